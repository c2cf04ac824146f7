#include "runtime/controls/dbComponents.h"

#include "platform/Error.h"
#include "platform/ExceptionHandler.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>

TFormOwner::~TFormOwner() = default;

void CenterOnScreen(QWidget *window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

TFormOwner *OwnerOf(const QObject *component)
{
    for (const QObject *o = component; o; o = o->parent())
        if (const auto *widget = qobject_cast<const QWidget *>(o); widget && widget->isWindow())
            return dynamic_cast<TFormOwner *>(const_cast<QWidget *>(widget));
    return nullptr;
}

bool TFormOwner::HandleDialogKey(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QPushButton *button = enter                            ? DefaultButton.data()
                        : event->key() == Qt::Key_Escape ? CancelButton.data()
                                                           : nullptr;
    if (!button || event->modifiers() & ~Qt::KeypadModifier)
        return false;
    if (button->isVisible() && button->isEnabled())
        button->click();
    return true;
}

TRunForm::TRunForm(QWidget *parent) : QDialog(parent) {}

// A dialog being shown hands its focus widget a Tab focus, and a line edit selects its whole
// text on that, so the first key typed into a form just opened to edit a record would wipe
// the field. The caret goes to the end instead; a field reached by Tab still selects.
void TRunForm::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    if (!visible)
        return;
    QWidget *focused = focusWidget();
    auto *edit = qobject_cast<QLineEdit *>(focused);
    if (auto *combo = qobject_cast<QComboBox *>(focused))
        edit = combo->lineEdit();
    if (edit && edit->hasSelectedText() && edit->selectedText() == edit->text())
        edit->end(false);
}

void TRunForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (OnShow && !event->spontaneous())
        platform::runGuarded([this] { OnShow(this); });
}

// Esc closes a form only through its cancel button, as in the class library; Enter only
// presses a default button.
void TRunForm::keyPressEvent(QKeyEvent *event)
{
    if (HandleDialogKey(event))
        return;
    const bool dialogKey = event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return
                        || event->key() == Qt::Key_Enter;
    if (dialogKey && event->modifiers() == Qt::NoModifier) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
