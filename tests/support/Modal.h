// Answering a modal window from a test, so that no test waits on it.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <type_traits>

// Runs `answer` on the modal window of type T once exec() shows it, then closes it, so that no
// test waits on it. Gives up after about two seconds without such a window.
template <typename T = QWidget>
void whenModal(std::type_identity_t<std::function<void(T *)>> answer, int triesLeft = 100)
{
    QTimer::singleShot(triesLeft == 100 ? 0 : 20, [answer, triesLeft] {
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        T *window = qobject_cast<T *>(modal.data());
        if (!window) {
            if (triesLeft > 0)
                whenModal<T>(answer, triesLeft - 1);
            return;
        }
        answer(window);
        if (modal && modal->isVisible())
            modal->close();
        // A window that asks before it closes is left all the same.
        if (auto *dialog = qobject_cast<QDialog *>(modal.data()); dialog && dialog->isVisible())
            dialog->reject();
    });
}
