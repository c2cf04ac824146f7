// The seam to the desktop: message, input and file boxes, printers, colours and the shell.
#pragma once

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

class QComboBox;
class QDialog;
class QPrinter;
class QWidget;

namespace platform {

enum class Icon { None, Information, Warning, Error, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

struct MessageRequest {
    QWidget *owner = nullptr;
    QString text;
    QString caption;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    // The button that Enter presses; none: the first one. A question whose Yes loses work has
    // No here.
    std::optional<Answer> defaultAnswer;
};

struct InputRequest {
    QWidget *owner = nullptr;
    QString caption;
    QString prompt;
    QString value;
};

struct FileDialogRequest {
    QWidget *owner = nullptr;
    QString title;
    QString filter;  // Qt filter syntax; empty for all files
    QString folder;  // initial folder; empty for the dialog's own choice
    QString fileName;      // proposed name
    QString defaultSuffix; // added to a typed name without extension (save dialogs)
};

// Everything the programs ask of the desktop: modal questions and the shell.
// The default implementation talks to the real desktop; tests install their own
// so that nothing blocks on a modal window or starts another program.
class Host {
public:
    virtual ~Host();

    virtual Answer message(const MessageRequest &request);
    // The text the user typed, or nothing when the box was cancelled.
    virtual std::optional<QString> input(const InputRequest &request);
    // The chosen file's full path, or an empty text when cancelled.
    virtual QString openFile(const FileDialogRequest &request);
    // The chosen target's full path, or an empty text when cancelled.
    virtual QString saveFile(const FileDialogRequest &request);
    // The system print dialog on the given printer; false when cancelled.
    virtual bool choosePrinter(QPrinter &printer, QWidget *owner);
    // The colour and font dialogs, starting with the given value; nothing when cancelled.
    virtual std::optional<QColor> chooseColor(const QColor &initial, QWidget *owner);
    virtual std::optional<QFont> chooseFont(const QFont &initial, QWidget *owner);
    // The size of the screen windows are shown on, in pixels.
    virtual QSize screenSize();
    // Shows one of the program's own windows modally; its result code.
    virtual int showModal(QDialog &dialog);
    // Opens a document or link with the desktop's program for it.
    virtual bool openDocument(const QString &pathOrUrl);
    virtual bool startProgram(const QString &program, const QString &workingFolder);
    // Whether some program can open a workbook (.xlsx) the system writes.
    virtual bool spreadsheetProgramAvailable();
};

Host &host();
// Replaces the host; nullptr brings back the desktop. The caller keeps ownership.
void setHost(Host *replacement);

Answer messageBox(QWidget *owner, const QString &text, const QString &caption, Icon icon,
                  Buttons buttons = Buttons::Ok,
                  std::optional<Answer> defaultAnswer = std::nullopt);
// A plain notice: the application's name as caption, no icon, OK.
void showMessage(const QString &text);
std::optional<QString> inputBox(QWidget *owner, const QString &caption, const QString &prompt,
                                const QString &value = QString());
// Asks for a text until `take` accepts it (returns true), or the user cancels or leaves it
// empty. A refused text is offered again as it was typed, to be mended rather than typed anew:
// `take` refuses by returning false once it has told why, or by throwing platform::Error, whose
// message is shown.
void inputBoxUntilTaken(QWidget *owner, const QString &caption, const QString &prompt,
                        const QString &value, const std::function<bool(const QString &)> &take);
QString openFileDialog(QWidget *owner, const QString &title = QString(),
                       const QString &filter = QString(), const QString &folder = QString(),
                       const QString &fileName = QString());
QString saveFileDialog(QWidget *owner, const QString &title, const QString &filter,
                       const QString &fileName, const QString &defaultSuffix = QString(),
                       const QString &folder = QString());
bool choosePrinter(QPrinter &printer, QWidget *owner);
std::optional<QColor> chooseColor(const QColor &initial, QWidget *owner);
std::optional<QFont> chooseFont(const QFont &initial, QWidget *owner);
QSize screenSize();
int showModal(QDialog &dialog);
// Converts a "Name|*.a;*.b|Name2|*.c" filter, as the class library writes them, to Qt's
// ";;"-separated form.
QString qtFileFilter(const QString &pipeFilter);
bool openDocument(const QString &pathOrUrl);
bool startProgram(const QString &program, const QString &workingFolder);
bool spreadsheetProgramAvailable();

// The width a window needs for its title bar to show its whole caption: the caption in the bold
// desktop font with room for the icon and the buttons beside it.
int titleBarWidth(const QWidget &window);

// Sizes a window whose layout changes (a page shown for another) to what the layout asks for,
// within the free area of its screen and no smaller than the layout's minimum, and centres it
// there; a window larger than the area keeps its title bar on the screen. Its layout must leave
// the window's size to this (no size constraint).
void fitCentredOnScreen(QWidget &window);

// Moves a window to the middle of its screen's free area, its frame counted, from its first
// showing on: before the window manager framed it, the frame of another shown window stands in.
void centreOnScreen(QWidget &window);

// Makes a list open with its current item highlighted, the first one when none is current: the
// arrow keys step on from the item the list shows, and Enter takes that item. (Left alone, the
// list marks no item, yet the first Down goes to the second.)
void highlightCurrentWhenOpened(QComboBox &list);

// The caption the class library gives its own boxes: the application's name.
QString applicationTitle();

} // namespace platform
