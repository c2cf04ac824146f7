// "forms.xml" the designer's own way: its reader builds the forms on the real design pages of
// its main window. A file it refuses leaves no form; one it opens it saves, the saved file
// opens again, and a save of what that gave writes the same bytes as the first save.

#include "FuzzSupport.h"
#include "designer/app/DesignerWindows.h"
#include "designer/app/IDE.h"
#include "designer/project/uSaveLoad.h"
#include "designer/surface/uDesigner.h"
#include "platform/Error.h"
#include "platform/ExceptionHandler.h"
#include "platform/Host.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QStringDecoder>

#include <memory>

namespace {

// Many times what a project holds: larger inputs only slow the run down.
constexpr size_t kMaxInput = 256 * 1024;

// Answers every question as a user who goes on would (OK, Yes) and shows no window, so that
// nothing waits on the desktop; counts the messages, which are a reader's way to tell.
class FuzzHost : public platform::Host {
public:
    platform::Answer message(const platform::MessageRequest &request) override
    {
        ++messages;
        return request.buttons == platform::Buttons::Ok
                       || request.buttons == platform::Buttons::OkCancel
                   ? platform::Answer::Ok
                   : platform::Answer::Yes;
    }
    std::optional<QString> input(const platform::InputRequest &) override { return {}; }
    QString openFile(const platform::FileDialogRequest &) override { return {}; }
    QString saveFile(const platform::FileDialogRequest &) override { return {}; }
    bool choosePrinter(QPrinter &, QWidget *) override { return false; }
    std::optional<QColor> chooseColor(const QColor &, QWidget *) override { return {}; }
    std::optional<QFont> chooseFont(const QFont &, QWidget *) override { return {}; }
    QSize screenSize() override { return {1920, 1080}; }
    int showModal(QDialog &) override { return QDialog::Rejected; }
    bool openDocument(const QString &) override { return false; }
    bool startProgram(const QString &, const QString &) override { return false; }
    bool spreadsheetProgramAvailable() override { return false; }

    int messages = 0;
};

// The designer as the program starts it, made once: a window per input would be a hundredfold
// slower. Never destroyed, as the application is not (see fuzz::initialize).
struct Designer {
    FuzzHost host;
    std::unique_ptr<TDesignerWindows> windows;
    TDesignPages *pages = nullptr;
};
Designer *designer = nullptr;

// The forms file's text: UTF-16 after its mark, as the designer writes it.
QString textOf(const QByteArray &bytes)
{
    QStringDecoder decode(QStringDecoder::encodingForData(bytes).value_or(QStringConverter::Utf8));
    return decode(bytes);
}

// Where two saves part: the first line that differs in each, with its number.
QString firstDifference(const QByteArray &first, const QByteArray &second)
{
    const QStringList a = textOf(first).split(QLatin1Char('\n'));
    const QStringList b = textOf(second).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i))
            return QStringLiteral("line %1\n first:  %2\n second: %3")
                .arg(i + 1)
                .arg(a.value(i), b.value(i));
    return QStringLiteral("the same text in other bytes");
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Removes every form, and the widgets they leave to be deleted later, for the next input.
void clearForms()
{
    designer->windows->main->DeleteAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void save(const QString &path, const char *property)
{
    QFile::remove(path);
    try {
        SaveAllForms(path, *designer->pages);
    } catch (const platform::Error &e) {
        fuzz::fail(property, e.message());
    }
}

} // namespace

// The desktop's font library keeps what it loads in caches it never frees: no fault of ours.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The designer's windows need the widget application; fuzz::initialize takes it.
    new platform::Application(*argc, *argv);
    fuzz::initialize(argc, argv);
    platform::setDocumentsFolder(fuzz::scratchFile(QStringLiteral("Documents")));
    designer = new Designer;
    platform::setHost(&designer->host);
    designer->windows = std::make_unique<TDesignerWindows>();
    designer->windows->main->show();
    QCoreApplication::processEvents();
    designer->pages = designer->windows->main->findChild<TDesignPages *>();
    if (!designer->pages)
        fuzz::fail("the main window has its design pages");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kMaxInput)
        return 0;
    clearForms();
    const QString input = fuzz::inputFile(QStringLiteral("forms.xml"), data, size);
    try {
        LoadFormsXml(input, *designer->pages);
    } catch (const platform::Error &e) {
        // Refused with its reason: nothing of the file may stay to be saved over it.
        fuzz::expect(designer->pages->DesignForms().isEmpty(), "a refused file leaves no form",
                     e.message());
        return 0;
    }

    const QString first = fuzz::scratchFile(QStringLiteral("first.xml"));
    save(first, "an opened file saves");
    clearForms();
    // What the designer wrote holds nothing it would have to tell about on opening.
    const int messagesBefore = designer->host.messages;
    try {
        LoadFormsXml(first, *designer->pages);
    } catch (const platform::Error &e) {
        fuzz::fail("the saved file opens again", e.message());
    }
    fuzz::expect(designer->host.messages == messagesBefore, "the saved file opens without a word",
                 textOf(fileBytes(first)).left(4000));
    const QString second = fuzz::scratchFile(QStringLiteral("second.xml"));
    save(second, "the reopened forms save");
    const QByteArray firstBytes = fileBytes(first);
    const QByteArray secondBytes = fileBytes(second);
    fuzz::expect(firstBytes == secondBytes, "a second save writes what the first wrote",
                 firstDifference(firstBytes, secondBytes));
    clearForms();
    return 0;
}
