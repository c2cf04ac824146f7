// INI files: whatever a file holds, what is written back reads as the same sections, keys and
// values, and writes the same bytes again.

#include "FuzzSupport.h"
#include "formats/IniFile.h"

namespace {

QString describe(const formats::IniFile &file)
{
    QString text;
    for (const QString &section : file.sections()) {
        text += QLatin1Char('[') + section + QStringLiteral("]\n");
        for (const auto &[key, value] : file.entries(section))
            text += key + QStringLiteral(" = ") + value + QLatin1Char('\n');
    }
    return text;
}

} // namespace

CORVINA_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::inputFile(QStringLiteral("input.ini"), data, size);
    const formats::IniFile first(path);
    const QByteArray written = first.toBytes();

    fuzz::writeFile(path, written);
    const formats::IniFile second(path);
    fuzz::expect(describe(second) == describe(first), "written back, the file reads the same",
                 describe(first) + QStringLiteral("----\n") + describe(second));
    fuzz::expect(second.toBytes() == written, "a second writing gives the same bytes");

    // The readers of values answer every key without failing.
    for (const QString &section : first.sections())
        for (const QString &key : first.keys(section)) {
            first.readInteger(section, key, 0);
            first.readBool(section, key, false);
        }
    return 0;
}
