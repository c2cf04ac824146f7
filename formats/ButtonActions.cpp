#include "formats/ButtonActions.h"

// A new action without its row is an error, not a warning: the rows end at the first value
// that has none.
#pragma GCC diagnostic error "-Wswitch"

namespace formats {

namespace {

// The one row of each action; an action added to the enum is added here.
std::optional<TButtonAction> Row(TActionDbType action)
{
    using A = TActionDbType;
    using P = TActionPage;
    switch (action) {
    case A::adbNone:
        return TButtonAction{action, "adbNone", "bAction_no_action", "bActionItem_no_action",
                             P::None};
    case A::adbSearch:
        return TButtonAction{action, "adbSearch", "bAction_Search", "bActionItem_Search",
                             P::Search};
    case A::adbNewRecord:
        return TButtonAction{action, "adbNewRecord", "bAction_NewRecord",
                             "bActionItem_NewRecord", P::NewRecord};
    case A::adbSaveRecord:
        return TButtonAction{action, "adbSaveRecord", "bAction_SaveRecord",
                             "bActionItem_SaveRecord", P::SaveRecord};
    case A::adbShowRecord:
        return TButtonAction{action, "adbShowRecord", "bAction_ShowRecord",
                             "bActionItem_ShowRecord", P::ShowRecord};
    case A::adbDelete:
        return TButtonAction{action, "adbDelete", "bAction_DeleteRecord",
                             "bActionItem_DeleteRecord", P::Delete};
    case A::adbSQL:
        return TButtonAction{action, "adbSQL", "bAction_SQL", "bActionItem_SQL", P::SQL};
    case A::adbReport:
        return TButtonAction{action, "adbReport", "bAction_Report", "bActionItem_Report",
                             P::Report};
    case A::adbShowForm:
        return TButtonAction{action, "adbShowForm", "bAction_ShowForm", "bActionItem_ShowForm",
                             P::ShowForm};
    case A::adbCloseForm:
        return TButtonAction{action, "adbCloseForm", "bAction_CloseForm",
                             "bActionItem_CloseForm", P::CloseForm};
    case A::adbGridToExcel:
        return TButtonAction{action, "adbGridToExcel", "bAction_ExportToExcel",
                             "bActionItem_ExportToExcel", P::ToExcel};
    }
    return std::nullopt;
}

} // namespace

const QList<TButtonAction> &ButtonActions()
{
    // The enum's values run from 0 without gaps; the first value with no row is past its end.
    static const QList<TButtonAction> rows = [] {
        QList<TButtonAction> all;
        while (const std::optional<TButtonAction> row = Row(static_cast<TActionDbType>(all.size())))
            all.append(*row);
        return all;
    }();
    return rows;
}

const TButtonAction *FindButtonAction(TActionDbType action)
{
    const QList<TButtonAction> &rows = ButtonActions();
    const qsizetype index = static_cast<qsizetype>(action);
    return index >= 0 && index < rows.size() ? &rows.at(index) : nullptr;
}

} // namespace formats
