/*
 * Fills statement placeholders and carries out the search, statement and show-form button actions.
 * ReplaceControlPlaceholders walks the owner's components and asks each data control for its value
 * through placeholderValue. SQLAction fills control marks first, then "$id". It hands the result
 * to the named grid or executes it directly. SearchAction copies the button's search settings to
 * its result grid and runs it. ShowFormAction prepares a project form's auto-executing grids and
 * save buttons before showing it modally.
 */
#include "runtime/actions/dbQueryActions.h"

#include "runtime/actions/dbPlaceholders.h"
#include "runtime/actions/dbProject.h"
#include "runtime/controls/dbStringGridEx.h"
#include "runtime/data/dbConnection.h"
#include "runtime/data/dbSchema.h"

#include <optional>

namespace {

QString doubledQuotes(QString text)
{
    // For example, He said "hi" becomes He said ""hi"".
    return text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
}

// What a control's placeholder in the author's statement becomes; nothing for controls that
// hold no value, so that their placeholders stay in the text. Edit texts get their double
// quotes doubled and no quotes of their own: the statement says where its literals are. A
// query upper-cases non-Latin text as it is stored; a report's text is taken as typed.
std::optional<QString> placeholderValue(const QObject *component, TPlaceholderUse use)
{
    const auto editText = [use](const QString &text) {
        return use == TPlaceholderUse::Query ? PrepareSqlText(text) : doubledQuotes(text);
    };
    const auto *data = dynamic_cast<const TdbDataControl *>(component);
    // Components that are not data controls give no value, so their marks stay.
    const std::optional<TPlaceholderValue> value = data ? data->dbPlaceholder() : std::nullopt;
    if (!value)
        return std::nullopt;
    // Only typed values pass through editText; the others are inserted as they come.
    return value->typed ? editText(value->text) : value->text;
}

} // namespace

QString ReplaceControlPlaceholders(QString text, const TFormOwner &owner, TPlaceholderUse use)
{
    for (const QObject *component : owner.Components.Items()) {
        if (const std::optional<QString> value = placeholderValue(component, use))
            text.replace(QLatin1Char('{') + component->objectName() + QLatin1Char('}'), *value,
                         Qt::CaseInsensitive);
    }
    return text;
}

QString ReplaceRecordIdPlaceholder(QString text, int id)
{
    // With -1 every "$id" stays in the text.
    if (id != -1)
        text.replace(QStringLiteral("$id"), QString::number(id), Qt::CaseInsensitive);
    return text;
}

void SearchAction(TRunProject &project, TdbButton &button, TFormOwner &owner)
{
    TdbStringGridEx *grid = project.ResultGrid(button, owner);
    if (!grid)
        return;
    // The search no longer carries a parent record from an earlier use.
    grid->dbParentTable.clear();
    grid->dbParentTableId = -1;
    grid->dbGeneralTable = button.dbGeneralTable;
    grid->dbListFields = button.dbListFields;
    grid->dbListFieldsNames = button.dbListFieldsNames;
    grid->dbListControls = button.dbListControls;
    grid->dbSortField = button.dbSortField;
    grid->dbSortAsc = button.dbSortAsc;
    grid->dbExecute();
}

void SQLAction(TRunProject &project, TdbButton &button, TFormOwner &owner)
{
    // Control marks are filled before "$id", so a "$id" inside a control's value is replaced too.
    const QString text = ReplaceRecordIdPlaceholder(
        ReplaceControlPlaceholders(button.dbSQL, owner, TPlaceholderUse::Query),
        button.dbGeneralTableId);

    // With no grid name, or no grid of that name, the statement just runs and nothing is shown.
    // Unlike ResultGrid, no message box appears.
    auto *grid = button.dbResultControl.isEmpty()
                     ? nullptr
                     : owner.Components.FindAs<TdbStringGridEx>(button.dbResultControl);
    if (!grid) {
        project.SQLConnection.Execute(text);
        return;
    }
    grid->dbListFieldsNames = button.dbListFieldsNames;
    grid->dbSQL = text;
    grid->dbGeneralTable = button.dbGeneralTable;
    grid->dbSQLExecute();
}

void ShowFormAction(TRunProject &project, TdbButton &button)
{
    TFormOwner *found = nullptr;
    for (TFormOwner *candidate : project.Forms()) {
        // The first form whose name matches exactly wins.
        if (candidate->Name() == button.dbFormName) {
            found = candidate;
            break;
        }
    }
    // The main window is never shown modally.
    auto *form = dynamic_cast<TRunForm *>(found);
    if (!form)
        return;

    for (QObject *component : form->Components.Items()) {
        if (auto *grid = qobject_cast<TdbStringGridEx *>(component)) {
            // Grids that do not execute by themselves keep their earlier rows.
            if (grid->dbAutoExecute)
                grid->dbExecute();
        } else if (auto *save = qobject_cast<TdbButton *>(component)) {
            // -1 makes that save insert a new record instead of updating.
            if (save->dbActionType == TActionDbType::adbSaveRecord)
                save->dbGeneralTableId = -1;
        }
    }
    // Blocks until the user closes the form.
    form->exec();
}
