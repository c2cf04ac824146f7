#include "runtime/dbComponents.h"

#include <QWidget>

void TComponentList::Add(QObject *component) { m_items.append(component); }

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

TFormOwner *OwnerOf(const QObject *component)
{
    for (const QObject *o = component; o; o = o->parent())
        if (const auto *widget = qobject_cast<const QWidget *>(o); widget && widget->isWindow())
            return dynamic_cast<TFormOwner *>(const_cast<QWidget *>(widget));
    return nullptr;
}

TRunForm::TRunForm(QWidget *parent) : QDialog(parent) {}
