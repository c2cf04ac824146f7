// The placeholders of a button's statement: "{control}" and "$id" replaced.
#pragma once

#include <QString>

class TFormOwner;

// The marks a project author puts into a button's statement: "{control}" for the values of the
// form's controls, "$id" for the button's record. Letter case is ignored in both.
enum class TPlaceholderUse { Query, Report };

// Every component of the owner in component order; controls that hold no value leave their
// marks in the text.
QString ReplaceControlPlaceholders(QString text, const TFormOwner &owner, TPlaceholderUse use);
// "$id" becomes the id; with -1 (no record) the mark stays.
QString ReplaceRecordIdPlaceholder(QString text, int id);
