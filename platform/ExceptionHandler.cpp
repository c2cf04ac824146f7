/*
 * Turns any thrown failure into one error box and keeps exceptions out of Qt's event loop:
 * Application::notify catches whatever event handling throws and hands it to showException, which
 * picks the message by exception type.
 */
#include "platform/ExceptionHandler.h"

#include "platform/Error.h"
#include "platform/Host.h"
#include "platform/Paths.h"

namespace platform {

void showException(std::exception_ptr failure)
{
    QString text;
    try {
        std::rethrow_exception(failure);
    } catch (const Error &e) {
        text = e.message();
    } catch (const std::exception &e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("Unknown error");
    }
    text = text.trimmed();
    // Any last character that sorts above '.', letters and digits among them, gets a full stop;
    // text ending in '.', '!' or ')' keeps its end.
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        text += QLatin1Char('.');
    try {
        messageBox(nullptr, text, applicationTitle(), Icon::Error, Buttons::Ok);
    } catch (...) {
        // Nothing is left to tell the user with; the program goes on.
    }
}

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    ignoreFileSizeSignal();
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showException(std::current_exception());
        return false;
    }
}

} // namespace platform
