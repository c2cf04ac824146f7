// "*.fr3" templates: a template the reader takes is written as one it takes again, and that
// one writes the same bytes (the first writing may only settle how numbers are spelt).

#include "FuzzSupport.h"
#include "platform/Error.h"
#include "report/ReportFile.h"

CORVINA_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    report::TReportTemplate original;
    try {
        original = report::readReportXml(fuzz::bytesOf(data, size), QStringLiteral("input.fr3"));
    } catch (const platform::Error &) {
        return 0; // refused with a message: what a damaged template must give
    }
    const QByteArray written = report::writeReportXml(original);
    report::TReportTemplate again;
    try {
        again = report::readReportXml(written, QStringLiteral("written.fr3"));
    } catch (const platform::Error &e) {
        fuzz::fail("what the writer wrote can be read", e.message() + QLatin1Char('\n')
                                                           + QString::fromUtf8(written));
    }
    const QByteArray writtenAgain = report::writeReportXml(again);
    fuzz::expect(writtenAgain == written, "written back, the template writes the same bytes",
                 QString::fromUtf8(written) + QStringLiteral("\n----\n")
                     + QString::fromUtf8(writtenAgain));
    fuzz::expect(report::readReportXml(writtenAgain, QStringLiteral("again.fr3")) == again,
                 "written back, the template reads the same");
    return 0;
}
