#pragma once

#include <QString>
#include <optional>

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
                  Buttons buttons = Buttons::Ok);
// A plain notice: the application's name as caption, no icon, OK.
void showMessage(const QString &text);
std::optional<QString> inputBox(QWidget *owner, const QString &caption, const QString &prompt,
                                const QString &value = QString());
QString openFileDialog(QWidget *owner, const QString &title = QString(),
                       const QString &filter = QString(), const QString &folder = QString());
bool openDocument(const QString &pathOrUrl);
bool startProgram(const QString &program, const QString &workingFolder);
bool spreadsheetProgramAvailable();

// The caption the class library gives its own boxes: the application's name.
QString applicationTitle();

} // namespace platform
