// The tests' host: every question to the desktop answered and recorded, nothing started.
#pragma once

#include "platform/Host.h"

#include <QList>
#include <QStringList>
#include <deque>
#include <functional>

// Answers every question the programs put to the desktop and keeps a record of it, so that
// no test waits on a modal window or starts another program. Installed for its lifetime.
class TestHost : public platform::Host {
public:
    TestHost();
    ~TestHost() override;

    platform::Answer message(const platform::MessageRequest &request) override;
    std::optional<QString> input(const platform::InputRequest &request) override;
    QString openFile(const platform::FileDialogRequest &request) override;
    QString saveFile(const platform::FileDialogRequest &request) override;
    bool choosePrinter(QPrinter &printer, QWidget *owner) override;
    std::optional<QColor> chooseColor(const QColor &initial, QWidget *owner) override;
    std::optional<QFont> chooseFont(const QFont &initial, QWidget *owner) override;
    QSize screenSize() override;
    int showModal(QDialog &dialog) override;
    bool openDocument(const QString &pathOrUrl) override;
    bool startProgram(const QString &program, const QString &workingFolder) override;
    bool spreadsheetProgramAvailable() override;

    QList<platform::MessageRequest> messages;
    QList<platform::InputRequest> inputs;
    QList<platform::FileDialogRequest> fileDialogs;
    QList<platform::FileDialogRequest> saveDialogs;
    int printRequests = 0;
    QStringList openedDocuments;
    QStringList startedPrograms;
    int spreadsheetProgramQueries = 0;

    // Answers given in turn; when they run out a message gets OK (or Yes), an input box is
    // cancelled and a file dialog is cancelled.
    std::deque<platform::Answer> messageAnswers;
    std::deque<std::optional<QString>> inputAnswers;
    std::deque<QString> fileAnswers;
    std::deque<QString> saveAnswers;
    // The colour and font dialogs: the answers in turn, then cancelled; what they started with.
    std::deque<QColor> colorAnswers;
    std::deque<QFont> fontAnswers;
    QList<QColor> colorDialogs;
    QList<QFont> fontDialogs;
    // A confirmed print dialog sends the pages to this PDF file instead of a printer;
    // empty: the print dialog is cancelled.
    QString printToFile;
    QSize screen{1920, 1080};
    // Whether a spreadsheet program is there to open an exported grid.
    bool spreadsheetProgram = true;
    // The object names of the program's own windows shown modally, in turn.
    QStringList modalWindows;
    // Answers a modal window without showing it when it gives a result; with no answer (or
    // none set) the window really runs, for a test that drives it with whenModal.
    std::function<std::optional<int>(QDialog &)> onModal;
    // Called for each message as it is shown, while the code that showed it waits.
    std::function<void(const platform::MessageRequest &)> onMessage;

    QStringList messageTexts() const;

};
