// A form's components: owned in creation order, looked up by name without letter case.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

// The components a form owns, in creation order. Code walks this list ("component order") and
// looks names up in it without letter case; Qt's parent tree is only the visual one. An index
// by folded name, kept up to date when a component is renamed, makes a look-up independent of
// the form's size.
class TComponentList {
public:
    TComponentList();
    ~TComponentList();
    // The index's rename watches point at this list.
    TComponentList(const TComponentList &) = delete;
    TComponentList &operator=(const TComponentList &) = delete;

    void Add(QObject *component);
    // The first component in creation order that bears the name, letter case aside.
    QObject *Find(const QString &name) const;
    template <typename T> T *FindAs(const QString &name) const
    {
        return qobject_cast<T *>(Find(name));
    }
    // The components still alive, in creation order.
    QList<QObject *> Items() const;
    template <typename T> QList<T *> ItemsOf() const
    {
        QList<T *> result;
        for (QObject *item : Items())
            if (T *typed = qobject_cast<T *>(item))
                result.append(typed);
        return result;
    }
    int Count() const { return static_cast<int>(m_items.size()); }

private:
    void Rename(qsizetype position, const QString &name);

    QList<QPointer<QObject>> m_items;
    // Each item's name as indexed, and the positions in m_items of each folded name, ascending.
    QList<QString> m_keys;
    QHash<QString, QList<qsizetype>> m_index;
    // The context of the rename connections: they end with the list.
    std::unique_ptr<QObject> m_watch;
};
