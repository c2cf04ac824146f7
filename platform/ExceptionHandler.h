// Where a failure no code caught ends: shown as the class library shows it, not left to Qt.
#pragma once

#include <QApplication>
#include <concepts>
#include <exception>
#include <utility>

namespace platform {

// Shows a failure the code did not catch, as the class library's default handler does:
// the message (with a full stop added when it ends in a letter or digit), the application's
// name as caption, an error icon and OK. Every entry from Qt's event loop into program code
// ends here, so that no exception crosses the event loop.
void showException(std::exception_ptr failure);

// Runs `action`; a failure is shown by showException and the action ends there.
template <typename F>
void runGuarded(F &&action)
{
    try {
        std::forward<F>(action)();
    } catch (...) {
        showException(std::current_exception());
    }
}

// Wraps a slot so that a failure inside it is shown instead of leaving through Qt.
template <typename F>
auto guarded(F action)
{
    // Constrained, so that Qt's connect finds how many of a signal's arguments it takes.
    return [action = std::move(action)]<typename... Args>(Args &&...args) mutable
               requires std::invocable<F &, Args...>
    {
        runGuarded([&] { action(std::forward<Args>(args)...); });
    };
}

// The application object of both programs: a last line behind runGuarded for any event.
class Application : public QApplication {
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace platform
