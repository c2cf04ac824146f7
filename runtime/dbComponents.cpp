/*
 * Supports the runtime's forms: a name list of components that skips destroyed objects, lookup of
 * a component's owning form, form centring, and Enter/Esc handling through a form's default and
 * cancel buttons.
 */
#include "runtime/dbComponents.h"

#include "platform/Error.h"
#include "platform/ExceptionHandler.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>

void TComponentList::Add(QObject *component) { m_items.append(component); }

// The name match ignores letter case, and objects already destroyed are passed over, so their
// QPointer entries stay in the list without matching.
QObject *TComponentList::Find(const QString &name) const
{
    for (const QPointer<QObject> &item : m_items)
        if (item && item->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return item;
    return nullptr;
}

QList<QObject *> TComponentList::Items() const
{
    QList<QObject *> alive;
    alive.reserve(m_items.size());
    for (const QPointer<QObject> &item : m_items)
        if (item)
            alive.append(item);
    return alive;
}

TFormOwner::~TFormOwner() = default;

void CenterOnScreen(QWidget *window)
{
    // When there is no primary screen the window keeps its position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

TFormOwner *OwnerOf(const QObject *component)
{
    // Only the first window on the parent chain is tried; if it is no TFormOwner the result is
    // null, even when a window further up is one.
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
    // Any modifier other than the keypad's leaves the key to the caller. A hidden or disabled
    // button still consumes the key without being clicked.
    if (!button || event->modifiers() & ~Qt::KeypadModifier)
        return false;
    if (button->isVisible() && button->isEnabled())
        button->click();
    return true;
}

void CheckComponentName(const TComponentList &components, const QString &name)
{
    // An empty name passes without any check.
    if (name.isEmpty())
        return;
    // A name must start with a letter or '_' and contain only letters, digits and '_'. Duplicates
    // are found through Find, so names differing only in case count as the same.
    bool valid = name.front().isLetter() || name.front() == QLatin1Char('_');
    for (const QChar c : name)
        valid = valid && (c.isLetterOrNumber() || c == QLatin1Char('_'));
    if (!valid)
        throw platform::Error(QStringLiteral("''%1'' is not a valid component name").arg(name));
    if (components.Find(name))
        throw platform::Error(QStringLiteral("A component named %1 already exists").arg(name));
}

TRunForm::TRunForm(QWidget *parent) : QDialog(parent) {}

void TRunForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only shows the program asks for run OnShow, not those the window system starts, and errors
    // in the handler are caught by runGuarded.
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
    // Ignoring the key keeps QDialog from closing the form or pressing an auto-default button, and
    // lets the key go to the parent.
    if (dialogKey && event->modifiers() == Qt::NoModifier) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
