// The rule for form and control names, and its refusals, for the designer and the runtime.
#pragma once

#include "platform/Components.h"

#include <QString>

class QObject;

namespace formats {

// The one rule for the name of a form or a control, in the designer and the runtime alike.
// A component name is an identifier as the class library takes them: a letter or underscore,
// then letters, decimal digits and underscores. Since a form's name is its element's name in
// "forms.xml" and a control's name goes through the same readers, the letters are only those
// that the forms file's reader takes in a name as well: a name that would not open again is
// no name at all.
bool IsValidComponentName(const QString &name);

// Refuses, with the class library's messages, a name that is not valid (the empty name too:
// a component is stored and referred to by its name) or that another component of the same
// owner bears, letter case aside. A component being renamed may take its own name in another
// letter case. Throws platform::Error.
void CheckComponentName(const TComponentList &components, const QString &name,
                        const QObject *renamed = nullptr);

// The messages of the two refusals.
QString InvalidComponentNameMessage(const QString &name);
QString DuplicateComponentNameMessage(const QString &name);

} // namespace formats
