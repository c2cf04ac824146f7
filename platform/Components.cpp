#include "platform/Components.h"

#include "platform/Error.h"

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

bool IsValidComponentName(const QString &name)
{
    if (name.isEmpty() || !(name.front().isLetter() || name.front() == QLatin1Char('_')))
        return false;
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    return true;
}

void CheckComponentName(const TComponentList &components, const QString &name)
{
    if (name.isEmpty())
        return;
    if (!IsValidComponentName(name))
        throw platform::Error(QStringLiteral("''%1'' is not a valid component name").arg(name));
    if (components.Find(name))
        throw platform::Error(QStringLiteral("A component named %1 already exists").arg(name));
}
