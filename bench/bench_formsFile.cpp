// The "forms.xml" writer and reader against Qt's XML stream classes doing the least any writer
// or reader of the same file must do. The file is a project of 40 forms x 50 controls built on
// the design surface and saved by the designer's own Save. In alternating rounds:
//   save:   the forms on screen to the file's bytes (FormsXmlBytes, what Save writes), against
//           QXmlStreamWriter writing the same elements, attributes and values (taken from the
//           file beforehand) into text encoded as the file is, UTF-16 little-endian with its
//           mark. Goal <= 1.5.
//   read:   formats::readFormsDocument of the file's bytes, against a bare QXmlStreamReader
//           loop over the same bytes that visits every element's name and every attribute's
//           name and value. Goal <= 1.3.
// Also timed, for where the time of a save goes: formats::formsFileBytes alone writing the
// document read from the file. Freed memory is kept by the process throughout (see main).
// Prints median and range of each case, and the ratios as median and range and round by round.
//   bench_formsFile [ROUNDS] [--write FILE]     FILE receives the generated file
// Run with QT_QPA_PLATFORM=offscreen where there is no display.

#include "DesignerProjects.h"
#include "Timing.h"
#include "designer/app/DesignerWindows.h"
#include "designer/app/IDE.h"
#include "designer/base/uProjectInfo.h"
#include "designer/project/uSaveLoad.h"
#include "designer/surface/uDesignControls.h"
#include "designer/surface/uDesigner.h"
#include "formats/FormsFile.h"
#include "QuietHost.h"
#include "platform/Error.h"
#include "platform/Host.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cstdio>
#include <malloc.h>

namespace {

constexpr int defaultRuns = 15;
constexpr int formCount = 40;
constexpr int controlsPerForm = 50;

// Captions, filters and statements hold what the writer must escape.
void buildForms(TfrmMain &m)
{
    m.DeleteAllForms();
    for (int f = 0; f < formCount; ++f) {
        const QList<QWidget *> controls = benchProject::addForm(
            m, benchProject::formName(f), benchProject::dataEntryPattern, controlsPerForm);
        for (int i = 0; i < controls.size(); ++i) {
            QWidget *control = controls[i];
            if (auto *label = qobject_cast<TdbLabel *>(control)) {
                label->setCaption(QStringLiteral("Field & \"%1\" <a>:").arg(i));
            } else if (auto *edit = qobject_cast<TdbEdit *>(control)) {
                edit->dbTable = QStringLiteral("people");
                edit->dbField = QStringLiteral("name");
                edit->dbFilter = QStringLiteral("<>");
            } else if (auto *button = qobject_cast<TdbButton *>(control)) {
                button->dbActionType = formats::TActionDbType::adbSaveRecord;
                button->dbGeneralTable = QStringLiteral("people");
                button->dbSQL = QStringLiteral("SELECT *\r\nFROM people");
                button->ApplyIconName(QStringLiteral("Save"));
            }
        }
    }
}

// Everything of an element as QXmlStreamWriter writes it.
void writeElement(QXmlStreamWriter &writer, const formats::TXmlElement &element)
{
    writer.writeStartElement(element.name);
    for (const auto &[name, value] : element.attributes)
        writer.writeAttribute(name, value);
    for (const formats::TXmlElement &child : element.children)
        writeElement(writer, child);
    writer.writeEndElement();
}

QByteArray streamWriterBytes(const formats::TFormsDocument &document)
{
    QString text;
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(-1);
    writer.writeStartDocument(QStringLiteral("1.0"));
    writer.writeStartElement(QStringLiteral("main"));
    for (const formats::TXmlElement &form : document.forms)
        writeElement(writer, form);
    writer.writeEndElement();
    writer.writeEndDocument();
    QStringEncoder encoder(QStringConverter::Utf16LE);
    return QByteArray("\xFF\xFE", 2) + encoder.encode(text);
}

// The least a reader does: every element's name, every attribute's name and value seen once.
qint64 streamReaderLoop(const QByteArray &bytes, bool *failed = nullptr)
{
    QStringDecoder decoder(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(bytes).sliced(2));
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    qint64 sum = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        sum += reader.qualifiedName().size();
        const QXmlStreamAttributes attributes = reader.attributes();
        for (const QXmlStreamAttribute &attribute : attributes)
            sum += attribute.qualifiedName().size() + attribute.value().size();
    }
    if (failed)
        *failed = reader.hasError();
    return sum;
}

qint64 attributeCount(const formats::TXmlElement &element)
{
    qint64 count = element.attributes.size();
    for (const formats::TXmlElement &child : element.children)
        count += attributeCount(child);
    return count;
}

} // namespace

int main(int argc, char *argv[])
{
    // Freed memory stays with the process, as in a designer that has been working a while:
    // otherwise whether the case before handed its pages back to the system decides how fast
    // the next one gets its memory, and which case follows which would decide the ratios.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : defaultRuns;
    const QString writeTo = argc > 3 && qstrcmp(argv[2], "--write") == 0
                                ? QString::fromLocal8Bit(argv[3])
                                : QString();
    QuietHost host;
    platform::setHost(&host);

    TDesignerWindows windows;
    TfrmMain &m = *windows.main;
    m.show();
    QCoreApplication::processEvents();
    buildForms(m);
    QCoreApplication::processEvents();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("forms.xml"));
    TDesignPages pages(*m.PageControl, m.Components);
    const QByteArray bytes = FormsXmlBytes(path, pages).value_or(QByteArray());
    const formats::TFormsDocument document = formats::readFormsDocument(bytes, path);
    bool failed = false;
    streamReaderLoop(bytes, &failed);
    if (failed || document.forms.size() != formCount) {
        std::fprintf(stderr, "the saved file does not read back\n");
        return 1;
    }

    if (!writeTo.isEmpty()) {
        QFile out(writeTo);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return 1;
    }

    qint64 checksum = 0;
    const std::vector<std::function<void()>> cases{
        [&] { checksum += FormsXmlBytes(path, pages).value_or(QByteArray()).size(); },
        [&] { checksum += streamWriterBytes(document).size(); },
        [&] { checksum += formats::readFormsDocument(bytes, path).forms.size(); },
        [&] { checksum += streamReaderLoop(bytes); },
        [&] { checksum += formats::formsFileBytes(path, document).size(); }};
    const std::vector<std::vector<double>> times = alternating(runs, cases);

    if (FormsXmlBytes(path, pages) != bytes)
        std::fprintf(stderr, "a second save gave other bytes\n");
    if (host.messages > 0)
        std::fprintf(stderr, "%d messages were shown\n", host.messages);
    qint64 controls = 0;
    for (const formats::TXmlElement &form : document.forms)
        controls += form.children.size();
    std::printf("forms.xml of %d forms, %lld controls, %lld attributes, %lld bytes "
                "(checksum %lld)\n",
                formCount, static_cast<long long>(controls),
                static_cast<long long>(attributeCount({QString(), {}, document.forms})),
                static_cast<long long>(bytes.size()), static_cast<long long>(checksum));
    printSpread("designer save to bytes", times[0], "ms");
    printSpread("  its writer alone, same document", times[4], "ms");
    printSpread("QXmlStreamWriter, same document", times[1], "ms");
    printSpread("forms reader", times[2], "ms");
    printSpread("bare QXmlStreamReader loop", times[3], "ms");
    printRatio("save / stream writer", times[0], times[1], 1.5);
    printRatio("reader / stream reader", times[2], times[3], 1.3);
    printRounds("  rounds save", times[0], times[1]);
    printRounds("  rounds read", times[2], times[3]);
    ProjectInfo.IsSaved = true;
    return 0;
}
