/*
 * Answers each question from a platform::Host caller out of queues the test fills beforehand, and
 * appends every request to a list first, so a test can check afterwards what was asked. The
 * constructor installs the object with platform::setHost and the destructor sets nullptr. Each
 * queue is read front first and popped, so answers go to questions in the order they come; an
 * empty queue falls back to a default answer or a cancel.
 */
#include "tests/support/TestHost.h"

#include <QDialog>
#include <QPrinter>

TestHost::TestHost() { platform::setHost(this); }

TestHost::~TestHost()
{
    // The desktop's own host stands behind every replacement.
    platform::setHost(nullptr);
}

platform::Answer TestHost::message(const platform::MessageRequest &request)
{
    // The request is recorded before onMessage runs, so the callback already finds it in messages.
    messages.append(request);
    if (onMessage)
        onMessage(request);
    if (!messageAnswers.empty()) {
        const platform::Answer answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }
    // With no queued answer, Ok and OkCancel get Ok and any other set of buttons gets Yes, so a
    // yes/no question is confirmed.
    return request.buttons == platform::Buttons::Ok || request.buttons == platform::Buttons::OkCancel
               ? platform::Answer::Ok
               : platform::Answer::Yes;
}

std::optional<QString> TestHost::input(const platform::InputRequest &request)
{
    inputs.append(request);
    if (inputAnswers.empty())
        return std::nullopt;
    // A nullopt entry stands for a cancelled box and is used up like a typed one, so the next
    // entry answers the next box.
    const bool typed = inputAnswers.front().has_value();
    const QString text = inputAnswers.front().value_or(QString());
    inputAnswers.pop_front();
    return typed ? std::optional<QString>(text) : std::nullopt;
}

QString TestHost::openFile(const platform::FileDialogRequest &request)
{
    fileDialogs.append(request);
    if (fileAnswers.empty())
        return QString();
    QString answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

QString TestHost::saveFile(const platform::FileDialogRequest &request)
{
    saveDialogs.append(request);
    if (saveAnswers.empty())
        return QString();
    QString answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

bool TestHost::choosePrinter(QPrinter &printer, QWidget *)
{
    ++printRequests;
    // An empty printToFile cancels the print dialog; otherwise the pages go to that PDF file.
    if (printToFile.isEmpty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printToFile);
    return true;
}

std::optional<QColor> TestHost::chooseColor(const QColor &initial, QWidget *)
{
    colorDialogs.append(initial);
    if (colorAnswers.empty())
        return std::nullopt;
    const QColor answer = colorAnswers.front();
    colorAnswers.pop_front();
    return answer;
}

std::optional<QFont> TestHost::chooseFont(const QFont &initial, QWidget *)
{
    fontDialogs.append(initial);
    if (fontAnswers.empty())
        return std::nullopt;
    const QFont answer = fontAnswers.front();
    fontAnswers.pop_front();
    return answer;
}

QSize TestHost::screenSize() { return screen; }

int TestHost::showModal(QDialog &dialog)
{
    modalWindows.append(dialog.objectName());
    // A value from onModal returns without showing the dialog; nullopt or no callback runs it with
    // exec, where whenModal can answer it.
    if (onModal)
        if (const std::optional<int> result = onModal(dialog))
            return *result;
    return dialog.exec();
}

bool TestHost::openDocument(const QString &pathOrUrl)
{
    openedDocuments.append(pathOrUrl);
    return true;
}

bool TestHost::startProgram(const QString &program, const QString &workingFolder)
{
    // Recorded as "program|workingFolder", the form the walk-through compares against, and
    // reported as started without starting anything.
    startedPrograms.append(program + QLatin1Char('|') + workingFolder);
    return true;
}

bool TestHost::spreadsheetProgramAvailable()
{
    ++spreadsheetProgramQueries;
    return spreadsheetProgram;
}

QStringList TestHost::messageTexts() const
{
    QStringList texts;
    for (const auto &m : messages)
        texts.append(m.text);
    return texts;
}
