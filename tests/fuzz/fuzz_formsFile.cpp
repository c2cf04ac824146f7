// "forms.xml": a document the reader takes is one the writer can write, and what it writes
// reads back as the same document.

#include "FuzzSupport.h"
#include "formats/FormsFile.h"
#include "platform/Error.h"

CORVINA_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    formats::TFormsDocument document;
    try {
        document = formats::readFormsDocument(fuzz::bytesOf(data, size), QStringLiteral("forms.xml"));
    } catch (const platform::Error &) {
        return 0; // refused with a message: what a damaged file must give
    }
    QByteArray written;
    try {
        written = formats::formsDocumentBytes(document);
    } catch (const platform::Error &e) {
        fuzz::fail("a document that was read can be written", e.message());
    }
    formats::TFormsDocument again;
    try {
        again = formats::readFormsDocument(written, QStringLiteral("written.xml"));
    } catch (const platform::Error &e) {
        fuzz::fail("what the writer wrote can be read", e.message());
    }
    fuzz::expect(again == document, "written back, the document reads the same",
                 QString::fromUtf16(reinterpret_cast<const char16_t *>(written.constData() + 2),
                                    (written.size() - 2) / 2));
    fuzz::expect(formats::formsDocumentBytes(again) == written,
                 "a second writing gives the same bytes");

    // The value readers take every attribute.
    for (const formats::TXmlElement &form : document.forms)
        for (const auto &[name, value] : form.attributes) {
            formats::readInteger(value, 0);
            formats::readAnchors(value);
            formats::readFilter(value);
            formats::readSql(value);
            formats::tabOrderKey(value);
        }
    return 0;
}
