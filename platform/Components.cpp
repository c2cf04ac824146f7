/*
 * Keeps a form's components in creation order, beside a list of their folded names and a hash from
 * each folded name to its ascending positions. Add appends a component and watches its renames.
 * Rename moves a position from its old hash entry to its new one. Find and Items skip components
 * already destroyed, which QPointer turns to null.
 */
#include "platform/Components.h"

#include <algorithm>

TComponentList::TComponentList() : m_watch(std::make_unique<QObject>()) {}

TComponentList::~TComponentList() = default;

void TComponentList::Add(QObject *component)
{
    // The position is taken before appending, so it is the new item's index; a null component
    // still takes a slot and an empty key but is never indexed.
    const qsizetype position = m_items.size();
    m_items.append(component);
    m_keys.append(QString());
    if (!component)
        return;
    m_keys.back() = component->objectName().toCaseFolded();
    m_index[m_keys.back()].append(position);
    QObject::connect(component, &QObject::objectNameChanged, m_watch.get(),
                     [this, position](const QString &name) { Rename(position, name); });
}

void TComponentList::Rename(qsizetype position, const QString &name)
{
    const QString key = name.toCaseFolded();
    if (key == m_keys[position])
        return;
    const auto old = m_index.find(m_keys[position]);
    if (old != m_index.end()) {
        // Positions stay ascending, so binary search finds this one; e.g. renaming item 4 of
        // {1,4,7} leaves {1,7}, and an emptied entry is dropped from the hash.
        const auto at = std::lower_bound(old->begin(), old->end(), position);
        if (at != old->end() && *at == position)
            old->erase(at);
        if (old->isEmpty())
            m_index.erase(old);
    }
    m_keys[position] = key;
    QList<qsizetype> &positions = m_index[key];
    positions.insert(std::lower_bound(positions.begin(), positions.end(), position) - positions.begin(),
                     position);
}

QObject *TComponentList::Find(const QString &name) const
{
    const auto found = m_index.constFind(name.toCaseFolded());
    if (found == m_index.cend())
        return nullptr;
    // A destroyed component keeps its position in the index, so the next position with that name
    // is tried.
    for (const qsizetype position : *found)
        if (QObject *item = m_items[position])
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
