/*
 * Checks a proposed component name in two steps, its shape first and then whether the owner
 * already has it, and throws platform::Error with the matching message. The shape test ends with
 * the forms file's own XML name rule, so a name that passes here can also be written out and read
 * back.
 */
#include "formats/ComponentName.h"

#include "formats/FormsFile.h"
#include "platform/Error.h"

#include <QObject>

namespace formats {

bool IsValidComponentName(const QString &name)
{
    if (name.isEmpty() || !(name.front().isLetter() || name.front() == QLatin1Char('_')))
        return false;
    for (const QChar c : name)
        if (!(c.isLetter() || c.isDigit() || c == QLatin1Char('_')))
            return false;
    return isValidXmlName(name);
}

QString InvalidComponentNameMessage(const QString &name)
{
    // No name: the quotes stand for the empty text.
    if (name.isEmpty())
        return QStringLiteral("'' is not a valid component name");
    return QStringLiteral("''%1'' is not a valid component name").arg(name);
}

QString DuplicateComponentNameMessage(const QString &name)
{
    return QStringLiteral("A component named %1 already exists").arg(name);
}

void CheckComponentName(const TComponentList &components, const QString &name,
                        const QObject *renamed)
{
    if (!IsValidComponentName(name))
        throw platform::Error(InvalidComponentNameMessage(name));
    // The component being renamed may keep its own name in another letter case. This is let
    // through before the duplicate search, which could otherwise match the component itself.
    if (renamed && QString::compare(renamed->objectName(), name, Qt::CaseInsensitive) == 0)
        return;
    if (components.Find(name))
        throw platform::Error(DuplicateComponentNameMessage(name));
}

} // namespace formats
