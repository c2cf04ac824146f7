#include "runtime/actions/dbRecordActions.h"

#include "platform/Host.h"
#include "runtime/actions/dbFillForm.h"
#include "runtime/actions/dbProject.h"
#include "runtime/controls/dbStringGridEx.h"
#include "runtime/controls/uLang.h"
#include "runtime/data/dbConnection.h"
#include "runtime/data/dbSchema.h"
#include "runtime/data/dbSqlValues.h"

#include <optional>

namespace {

const QString comma = QStringLiteral(",");

// What one save did, so that an automatic save can tell whether the form now has a record.
enum class TSaveResult { Nothing, Inserted, Updated };

// A save that closes its form empties the pictures and files it wrote.
void clearSavedContents(const TdbButton &button, const QList<TdbDataControl *> &saved)
{
    if (!button.dbDoCloseForm)
        return;
    for (TdbDataControl *control : saved)
        control->dbClearSaved();
}

void closeAfterSave(TdbButton &button, TFormOwner &owner)
{
    if (button.dbDoCloseForm)
        owner.FormWidget()->close();
    button.dbDoCloseForm = true;
}

// One INSERT or UPDATE from the controls the save button lists. A statement the database
// rejects throws, and nothing after it runs: the form stays open with what was typed.
TSaveResult saveRecord(TRunProject &project, TdbButton &button, TFormOwner &owner)
{
    const bool inserting = button.dbGeneralTableId == -1;
    TSqlValues values;
    TRecordSave save{project.SQLConnection, owner, inserting, values, {}, {}};
    for (const QString &name : button.dbListControls.split(comma)) {
        QObject *control = name.isEmpty() ? nullptr : owner.Components.Find(name);
        if (auto *data = dynamic_cast<TdbDataControl *>(control))
            data->dbSave(save);
    }
    QStringList columns;
    QStringList items;
    for (const TColumnValue &column : save.columns) {
        columns.append(column.column);
        items.append(column.value);
    }
    const QList<TdbDataControl *> &saved = save.saved;

    const QString &table = button.dbGeneralTable;
    if (inserting) {
        if (columns.isEmpty()) {
            platform::messageBox(project.MessageOwner(), Lang.No_data_to_add, Lang.Error,
                                 platform::Icon::Information);
            return TSaveResult::Nothing;
        }
        if (button.dbParentTableId >= 0) {
            columns.append(QStringLiteral("id_") + button.dbParentTable);
            items.append(QString::number(button.dbParentTableId));
        }
        project.SQLConnection.Execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (")
                                          + columns.join(comma) + QStringLiteral(") VALUES (")
                                          + items.join(comma) + QStringLiteral(");"),
                                      values);
        clearSavedContents(button, saved);
        FillDictionaries(project, table);
        owner.Hint = table;
        if (button.dbDoCloseForm) {
            button.dbParentTable.clear();
            button.dbParentTableId = -1;
        }
        closeAfterSave(button, owner);
        return TSaveResult::Inserted;
    }

    QStringList assignments;
    for (qsizetype i = 0; i < columns.size(); ++i)
        assignments.append(columns[i] + QLatin1Char('=') + items[i]);
    project.SQLConnection.Execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ")
                                      + assignments.join(comma) + QStringLiteral(" WHERE id = ")
                                      + QString::number(button.dbGeneralTableId),
                                  values);
    clearSavedContents(button, saved);
    owner.Hint = table;
    FillDictionaries(project, table);
    closeAfterSave(button, owner);
    return TSaveResult::Updated;
}

// Before a new record on an edit form whose own record is not saved yet: the form's first save
// button writes it, the form stays open and its buttons point at that record. False when the
// form has no record to point at, so that the action stops (the save has told the user why).
bool autoSave(TRunProject &project, TdbButton &button, TFormOwner &owner)
{
    if (owner.Name() == project.MainForm().Name() || !button.dbParentTable.isEmpty())
        return true;
    TdbButton *save = nullptr;
    for (TdbButton *candidate : owner.Components.ItemsOf<TdbButton>()) {
        if (candidate->dbActionType == TActionDbType::adbSaveRecord) {
            save = candidate;
            break;
        }
    }
    if (!save)
        return true;

    // A later plain click must close the form again, whether this save wrote or not.
    struct RestoreClose {
        TdbButton *button;
        ~RestoreClose() { button->dbDoCloseForm = true; }
    } restore{save};
    save->dbDoCloseForm = false;

    int id = -1;
    switch (saveRecord(project, *save, owner)) {
    case TSaveResult::Nothing:
        return false;
    case TSaveResult::Updated:
        id = save->dbGeneralTableId;
        break;
    case TSaveResult::Inserted:
        id = GetLastInsertId(project.SQLConnection, save->dbGeneralTable);
        break;
    }
    FillForm2(id, &owner, save->dbGeneralTable);
    return true;
}

// After an edit form saved into `table`: the opener's grids of that table show the change.
// With `parentFrom`, grids that do not search by themselves take that button's parent record.
void refreshGrids(TFormOwner &owner, const QString &table, const TdbButton *parentFrom)
{
    for (TdbStringGridEx *grid : owner.Components.ItemsOf<TdbStringGridEx>()) {
        if (grid->dbGeneralTable != table)
            continue;
        if (grid->dbAutoExecute) {
            grid->dbExecute();
            continue;
        }
        if (parentFrom) {
            grid->dbParentTable = parentFrom->dbParentTable;
            grid->dbParentTableId = parentFrom->dbParentTableId;
        }
        if (grid->dbSQL.isEmpty())
            grid->dbExecute();
        else
            grid->dbSQLExecute();
    }
}

// Empties a form for a new record: defaults, fresh counters, and save buttons that insert
// under the clicked button's parent record.
void prepareNewRecord(TRunProject &project, TFormOwner &form, const TdbButton &clicked)
{
    for (QObject *component : form.Components.Items()) {
        if (auto *data = dynamic_cast<TdbDataControl *>(component)) {
            data->dbSetDefault(project.SQLConnection);
        } else if (auto *button = qobject_cast<TdbButton *>(component)) {
            switch (button->dbActionType) {
            case TActionDbType::adbNewRecord:
                button->dbParentTable.clear();
                break;
            case TActionDbType::adbReport:
                button->dbGeneralTableId = -1;
                break;
            case TActionDbType::adbSaveRecord:
                button->dbGeneralTableId = -1;
                button->dbParentTable = clicked.dbParentTable;
                button->dbParentTableId = clicked.dbParentTableId;
                break;
            default:
                break;
            }
        }
    }
}

} // namespace

namespace {

// The id of the record selected in a grid; without one the user is told why, and nothing comes.
std::optional<int> selectedRecordId(QWidget *messageOwner, const TdbStringGridEx &grid,
                                    const QString &noRowText, const QString &noRowCaption)
{
    if (grid.dbListId.isEmpty()) {
        platform::messageBox(messageOwner, noRowText, noRowCaption, platform::Icon::Information);
        return std::nullopt;
    }
    const int id = grid.dbItemID();
    if (id == -1) {
        platform::messageBox(messageOwner, Lang.Unable_to_determine_the_record_ID, Lang.Error,
                             platform::Icon::Information);
        return std::nullopt;
    }
    return id;
}

} // namespace

void NewRecordAction(TRunProject &project, TdbButton &button, TFormOwner &owner)
{
    if (!autoSave(project, button, owner))
        return;

    TRunForm *form = nullptr;
    for (TFormOwner *candidate : project.Forms()) {
        if (candidate->Name() == button.dbFormName) {
            form = dynamic_cast<TRunForm *>(candidate);
            break;
        }
    }
    if (!form)
        return;

    prepareNewRecord(project, *form, button);
    form->Hint.clear();
    form->exec();
    const QString changed = form->Hint;
    if (!changed.isEmpty())
        refreshGrids(owner, changed, &button);
}

void SaveRecordAction(TRunProject &project, TdbButton &button, TFormOwner &owner)
{
    saveRecord(project, button, owner);
}

void ShowRecordAction(TRunProject &project, TdbButton &button, TFormOwner &owner)
{
    TdbStringGridEx *grid = project.ResultGrid(button, owner);
    if (!grid)
        return;
    const std::optional<int> selected = selectedRecordId(
        project.MessageOwner(), *grid, Lang.Entry_to_edit_is_no_selected, Lang.Error);
    if (!selected)
        return;
    const int id = *selected;
    button.dbGeneralTable = grid->dbGeneralTable;
    button.dbParentTable = grid->dbGeneralTable;
    button.dbParentTableId = id;
    const QString changed = FillForm(project, id, &button);
    if (!changed.isEmpty())
        refreshGrids(owner, changed, nullptr);
}

void DeleteAction(TRunProject &project, TdbButton &button, TFormOwner &owner)
{
    TdbStringGridEx *grid = project.ResultGrid(button, owner);
    if (!grid)
        return;
    const std::optional<int> selected = selectedRecordId(
        project.MessageOwner(), *grid, Lang.Entry_to_be_deleted_is_not_selected, Lang.Info);
    if (!selected)
        return;
    const int id = *selected;
    if (button.dbConfirmDelete
        && platform::messageBox(project.MessageOwner(),
                                Lang.Are_you_sure_you_want_to_delete_the_record, Lang.Confirm,
                                platform::Icon::Question, platform::Buttons::YesNo)
               != platform::Answer::Yes)
        return;
    project.SQLConnection.Execute(QStringLiteral("DELETE FROM ") + grid->dbGeneralTable
                                  + QStringLiteral(" WHERE id=") + QString::number(id));
    // The grid found under that name is the one refreshed, whatever the letter case.
    if (grid->dbSQL.isEmpty())
        grid->dbExecute();
    else
        grid->dbSQLExecute();
}

bool AutoSaveRecord(TRunProject &project, TdbButton &button, TFormOwner &owner)
{
    return autoSave(project, button, owner);
}
