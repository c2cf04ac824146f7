#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

// The components a form owns, in creation order. Code walks this list ("component order") and
// looks names up in it without letter case; Qt's parent tree is only the visual one.
class TComponentList {
public:
    void Add(QObject *component);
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
    QList<QPointer<QObject>> m_items;
};

// Whether a text is a component name as the class library takes them: a letter or underscore,
// then letters, digits and underscores.
bool IsValidComponentName(const QString &name);

// Checks a component name as the class library does: empty, or a valid identifier that no
// other component of the form bears. Throws platform::Error otherwise.
void CheckComponentName(const TComponentList &components, const QString &name);
