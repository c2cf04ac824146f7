// The button actions' registry: per action its stored name, its texts' keys and its editor page.
#pragma once

#include "formats/FormsFile.h"

#include <QList>

namespace formats {

// The pages of the designer's button action editor; an action with no settings of its own has
// none.
enum class TActionPage {
    None, Search, NewRecord, SaveRecord, ShowRecord, Delete, SQL, Report, ShowForm, CloseForm,
    ToExcel
};

// What the programs know of one button action. The texts are named by their field in the
// designer's texts record, which maps the names to the texts of either language.
struct TButtonAction {
    TActionDbType action;
    // The value of "dbActionType" in "forms.xml".
    const char *storedName;
    // The inspector's name of the action, and its item in the editor's list.
    const char *nameKey;
    const char *itemKey;
    TActionPage page;
};

// Every action, in the enum's order: an action's value is the index of its row, and of its item
// in the editor's list.
const QList<TButtonAction> &ButtonActions();
// The row of an action; none for a value outside the enum.
const TButtonAction *FindButtonAction(TActionDbType action);

} // namespace formats
