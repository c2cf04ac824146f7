/*
 * Carries out the programs' dialog, message and desktop requests through a replaceable Host. The
 * free functions forward to host(), which is the object given to setHost or, while none is set, a
 * built-in one using Qt's dialogs and desktop services. Beside them are helpers that size and
 * centre windows on the screen, open a combo box's popup on its current item, and turn
 * pipe-separated file filters into Qt's form.
 */
#include "platform/Host.h"

#include "platform/Error.h"
#include "platform/ExceptionHandler.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

namespace {

Host desktopHost;
// Null means the built-in desktop host; setHost only stores the pointer, so a replacement must
// stay alive while it is set.
Host *currentHost = nullptr;

// Messages are written with Windows line breaks ("\r" alone included); Qt's label breaks on "\n".
QString displayText(QString text)
{
    // Pairs are replaced before lone "\r"; the other order would turn each "\r\n" into two line
    // breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

Host::~Host() = default;

Answer Host::message(const MessageRequest &request)
{
    QMessageBox box(request.owner);
    box.setWindowTitle(request.caption);
    box.setText(displayText(request.text));
    // Plain text shows a message that happens to look like markup exactly as written.
    box.setTextFormat(Qt::PlainText);
    switch (request.icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Error: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (request.buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // A default answer whose button the box does not show is ignored, since button() gives null
    // for it; e.g. Answer::Yes on an OK-only box leaves Qt's own default.
    if (request.defaultAnswer) {
        const QMessageBox::StandardButton button =
              *request.defaultAnswer == Answer::Yes ? QMessageBox::Yes
            : *request.defaultAnswer == Answer::No  ? QMessageBox::No
            : *request.defaultAnswer == Answer::Ok  ? QMessageBox::Ok
                                                    : QMessageBox::Cancel;
        if (QAbstractButton *shown = box.button(button))
            box.setDefaultButton(qobject_cast<QPushButton *>(shown));
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Ok: return Answer::Ok;
    default:
        // Closing the box with Esc or its close button is the same as its way out.
        return request.buttons == Buttons::YesNo ? Answer::No
             : request.buttons == Buttons::Ok    ? Answer::Ok
                                                 : Answer::Cancel;
    }
}

std::optional<QString> Host::input(const InputRequest &request)
{
    QInputDialog dialog(request.owner);
    dialog.setWindowTitle(request.caption);
    dialog.setLabelText(request.prompt);
    dialog.setTextValue(request.value);
    dialog.setInputMode(QInputDialog::TextInput);
    // The box is no narrower than its caption, which the title bar would cut otherwise. Its
    // layout sets the box's own minimum size from its parts, so the width is asked of the prompt.
    if (auto *prompt = dialog.findChild<QLabel *>()) {
        const QStyle *style = dialog.style();
        // E.g. a caption needing 400 pixels with layout margins of 9 on each side makes the prompt
        // at least 382 pixels wide.
        const int margins = style->pixelMetric(QStyle::PM_LayoutLeftMargin)
                          + style->pixelMetric(QStyle::PM_LayoutRightMargin);
        prompt->setMinimumWidth(titleBarWidth(dialog) - margins);
    }
    // Cancel or closing gives no value, while OK on an empty field gives an empty string.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

namespace {

// The frame the window manager puts around a window; before it framed this one, the frame of
// another shown window stands in.
QSize frameAround(const QWidget &window)
{
    // Frame geometry less client size; e.g. a 1030x800 frame around a 1024x768 window gives 6x32,
    // and it is zero before the window is framed.
    QSize frame = window.frameGeometry().size() - window.size();
    if (window.isVisible() && !frame.isNull())
        return frame;
    for (const QWidget *other : QApplication::topLevelWidgets())
        if (other != &window && other->isVisible()
            && !(frame = other->frameGeometry().size() - other->size()).isNull())
            return frame;
    // With no framed window shown anywhere, no frame is allowed for.
    return QSize(0, 0);
}

} // namespace

void fitCentredOnScreen(QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Only a window with a layout is resized; one without keeps its size and is just centred.
    if (QLayout *layout = window.layout()) {
        // Invalidating first makes the size hints follow the window's current contents rather than
        // cached values.
        layout->invalidate();
        // The preferred size is capped at the free screen area less the frame, but never below the
        // layout's minimum, which wins on a small screen; e.g. a 1400x900 hint on a 1280x1000 area
        // with a 6x32 frame becomes 1274x900.
        const QSize size = layout->totalSizeHint()
                               .boundedTo(screen->availableGeometry().size() - frameAround(window))
                               .expandedTo(layout->totalMinimumSize());
        // A fixed size also keeps the user from resizing the window afterwards.
        window.setFixedSize(size);
    }
    centreOnScreen(window);
}

void centreOnScreen(QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // move places the frame's corner, so the frame is counted in the size that is centred.
    QRect placed(QPoint(), window.size() + frameAround(window));
    placed.moveCenter(area.center());
    // qMax keeps the top-left corner, and with it the title bar, inside the area when the window
    // is larger than the area.
    window.move(qMax(placed.left(), area.left()), qMax(placed.top(), area.top()));
}

namespace {

// Watches a list's popup view: when it is shown, its current item is the list's, or the first.
class CurrentItemHighlighter : public QObject {
public:
    // Parenting the filter to the combo box ends it with the box.
    explicit CurrentItemHighlighter(QComboBox &list) : QObject(&list), m_list(list) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the popup view's Show matters, and an empty list has no row to select.
        if (event->type() == QEvent::Show && watched == m_list.view() && m_list.count() > 0) {
            // With no current item currentIndex is -1, so the first row is taken.
            const int row = qMax(m_list.currentIndex(), 0);
            m_list.view()->setCurrentIndex(
                m_list.model()->index(row, m_list.modelColumn(), m_list.rootModelIndex()));
        }
        // The event goes on to the view unchanged.
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox &m_list;
};

} // namespace

void highlightCurrentWhenOpened(QComboBox &list)
{
    // The filter is owned by the list; calling this again installs a second filter that does the
    // same.
    list.view()->installEventFilter(new CurrentItemHighlighter(list));
}

int titleBarWidth(const QWidget &window)
{
    // The window manager draws the caption in a font of its own, as a rule the bold one of the
    // desktop, with the window's icon before it and three buttons after it; many centre it in
    // the bar, so that it keeps clear of the three buttons on either side.
    QFont font = window.font();
    font.setBold(true);
    // E.g. a 30-pixel title bar reserves 180 pixels for the buttons.
    const int buttons = 6 * window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return QFontMetrics(font).horizontalAdvance(window.windowTitle()) + buttons;
}

QString Host::openFile(const FileDialogRequest &request)
{
    // Folder and name are joined only when both are given, e.g. "/data" and "a.txt" give
    // "/data/a.txt"; a name without a folder is dropped.
    const QString start = request.fileName.isEmpty() || request.folder.isEmpty()
                              ? request.folder
                              : QDir(request.folder).filePath(request.fileName);
    // Cancelling gives an empty string.
    return QFileDialog::getOpenFileName(request.owner, request.title, start, request.filter);
}

QString Host::saveFile(const FileDialogRequest &request)
{
    QFileDialog dialog(request.owner, request.title, request.folder, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A typed name without an extension gets defaultSuffix appended by the dialog.
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // Cancel, or an accepted dialog with nothing selected, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

bool Host::choosePrinter(QPrinter &printer, QWidget *owner)
{
    QPrintDialog dialog(&printer, owner);
    return dialog.exec() == QDialog::Accepted;
}

int Host::showModal(QDialog &dialog) { return dialog.exec(); }

std::optional<QColor> Host::chooseColor(const QColor &initial, QWidget *owner)
{
    const QColor color = QColorDialog::getColor(initial, owner);
    // QColorDialog reports cancel as an invalid colour, which becomes no value here.
    return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
}

std::optional<QFont> Host::chooseFont(const QFont &initial, QWidget *owner)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, owner);
    // ok is false on cancel, when the returned font is just the initial one.
    return ok ? std::optional<QFont>(font) : std::nullopt;
}

QSize Host::screenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no screen at all, 1024x768 stands in.
    return screen ? screen->size() : QSize(1024, 768);
}

bool Host::openDocument(const QString &pathOrUrl)
{
    // An absolute path opens as a local file; anything else, a web address or relative name, goes
    // through fromUserInput's guess.
    const QUrl url = QFileInfo(pathOrUrl).isAbsolute() ? QUrl::fromLocalFile(pathOrUrl)
                                                       : QUrl::fromUserInput(pathOrUrl);
    return QDesktopServices::openUrl(url);
}

bool Host::startProgram(const QString &program, const QString &workingFolder)
{
    // Started detached and without arguments, so it outlives this program; the result only says
    // whether it started.
    return QProcess::startDetached(program, {}, workingFolder);
}

bool Host::spreadsheetProgramAvailable()
{
    // Any of these found on PATH counts as available without asking the desktop.
    static const QStringList knownPrograms{
        QStringLiteral("localc"), QStringLiteral("libreoffice"), QStringLiteral("soffice"),
        QStringLiteral("gnumeric"), QStringLiteral("onlyoffice-desktopeditors")};
    for (const QString &program : knownPrograms)
        if (!QStandardPaths::findExecutable(program).isEmpty())
            return true;

    // Otherwise whatever the desktop has registered for the type opens it.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("grid.xlsx"),
                                                           QMimeDatabase::MatchExtension);
    // The default type means the extension is unknown, so nothing can be registered for it.
    if (!type.isValid() || type.isDefault())
        return false;
    QProcess query;
    // xdg-mime prints the desktop entry of the default application for the type; empty output
    // means none.
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             type.name()});
    // A desktop without xdg-utils, or one that does not answer soon, has nothing registered.
    if (!query.waitForFinished(3000)) {
        // A hung query is killed and given a second to end before the answer is no.
        query.kill();
        query.waitForFinished(1000);
        return false;
    }
    // Only a normal exit with code 0 and some output counts as a registered program.
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0
        && !query.readAllStandardOutput().trimmed().isEmpty();
}

Host &host() { return currentHost ? *currentHost : desktopHost; }

// Passing null goes back to the built-in desktop host.
void setHost(Host *replacement) { currentHost = replacement; }

Answer messageBox(QWidget *owner, const QString &text, const QString &caption, Icon icon,
                  Buttons buttons, std::optional<Answer> defaultAnswer)
{
    return host().message({owner, text, caption, icon, buttons, defaultAnswer});
}

void showMessage(const QString &text)
{
    // No owner window, and the application's title as caption.
    host().message({nullptr, text, applicationTitle(), Icon::None, Buttons::Ok, std::nullopt});
}

std::optional<QString> inputBox(QWidget *owner, const QString &caption, const QString &prompt,
                                const QString &value)
{
    return host().input({owner, caption, prompt, value});
}

void inputBoxUntilTaken(QWidget *owner, const QString &caption, const QString &prompt,
                        const QString &value, const std::function<bool(const QString &)> &take)
{
    QString text = value;
    for (;;) {
        // Each round shows the last text typed, so a refused entry can be corrected; cancelling or
        // clearing the field ends the loop.
        text = inputBox(owner, caption, prompt, text).value_or(QString());
        if (text.isEmpty())
            return;
        // take returning false asks again; an Error from it is shown and the prompt comes back,
        // while any other exception leaves to the caller.
        try {
            if (take(text))
                return;
        } catch (const Error &) {
            showException(std::current_exception());
        }
    }
}

QString openFileDialog(QWidget *owner, const QString &title, const QString &filter,
                       const QString &folder, const QString &fileName)
{
    // An open dialog has no default suffix.
    return host().openFile({owner, title, filter, folder, fileName, QString()});
}

QString saveFileDialog(QWidget *owner, const QString &title, const QString &filter,
                       const QString &fileName, const QString &defaultSuffix,
                       const QString &folder)
{
    return host().saveFile({owner, title, filter, folder, fileName, defaultSuffix});
}

bool choosePrinter(QPrinter &printer, QWidget *owner)
{
    return host().choosePrinter(printer, owner);
}

std::optional<QColor> chooseColor(const QColor &initial, QWidget *owner)
{
    return host().chooseColor(initial, owner);
}

std::optional<QFont> chooseFont(const QFont &initial, QWidget *owner)
{
    return host().chooseFont(initial, owner);
}

QSize screenSize() { return host().screenSize(); }

int showModal(QDialog &dialog) { return host().showModal(dialog); }

QString qtFileFilter(const QString &pipeFilter)
{
    // Parts alternate name and patterns, e.g. "Text (*.txt)|*.txt;*.log" gives "Text (*.txt
    // *.log)"; an odd last part with no patterns is dropped.
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        QString name = parts.at(i);
        // Qt reads the patterns from the parentheses of the entry's name.
        const qsizetype open = name.indexOf(QLatin1Char('('));
        // The name's own parenthesised patterns are cut, since Qt would read them, and the pattern
        // part takes their place.
        if (open >= 0)
            name = name.left(open).trimmed();
        entries.append(name + QStringLiteral(" (") + patterns.join(QLatin1Char(' '))
                       + QLatin1Char(')'));
    }
    // Qt separates filter entries with ";;".
    return entries.join(QStringLiteral(";;"));
}

bool openDocument(const QString &pathOrUrl) { return host().openDocument(pathOrUrl); }

bool startProgram(const QString &program, const QString &workingFolder)
{
    return host().startProgram(program, workingFolder);
}

bool spreadsheetProgramAvailable() { return host().spreadsheetProgramAvailable(); }

QString applicationTitle()
{
    const QString name = QCoreApplication::applicationName();
    // Without an application name set, the executable's file name with its last extension removed
    // serves.
    return name.isEmpty() ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                          : name;
}

} // namespace platform
