#include "runtime/actions/dbRecordActions.h"

#include "platform/Host.h"
#include "platform/Paths.h"
#include "runtime/actions/dbFillForm.h"
#include "runtime/actions/dbProject.h"
#include "runtime/controls/dbPictureControls.h"
#include "runtime/controls/dbStringGridEx.h"
#include "runtime/controls/uLang.h"
#include "runtime/data/dbConnection.h"
#include "runtime/data/dbSchema.h"
#include "runtime/data/dbSqlValues.h"

#include <QDateTime>
#include <QFileInfo>
#include <optional>

namespace {

const QString comma = QStringLiteral(",");

// What one save did, so that an automatic save can tell whether the form now has a record.
enum class TSaveResult { Nothing, Inserted, Updated };

// One column of a statement: its name and the SQL text of its value (a bare number, NULL or a
// placeholder of the bound values).
struct TColumnValue {
    QString column;
    QString value;
};

// A time picker takes its day from the calendar it names; a DATE or TIME field keeps only its
// own part. The picker shows what is stored.
void adjustPicker(TdbDateTimePicker &picker, const TFormOwner &owner)
{
    QDateTime value = picker.DateTime();
    if (picker.Kind() == TDateTimeKind::dtkTime && !picker.dbCalendarControl.isEmpty()) {
        QObject *calendar = owner.Components.Find(picker.dbCalendarControl);
        if (auto *month = qobject_cast<TdbMonthCalendar *>(calendar))
            value.setDate(month->selectedDate());
        else if (auto *other = qobject_cast<TdbDateTimePicker *>(calendar))
            value.setDate(other->DateTime().date());
    }
    const QString type = GetCachedFieldType(picker.dbTable, picker.dbField);
    if (type == QLatin1String("DATE"))
        value.setTime(QTime(0, 0));
    else if (type == QLatin1String("TIME"))
        value.setDate(QDate(1899, 12, 30));
    picker.setDateTime(value);
}

// The column a listed control writes, or nothing. An INSERT leaves out what is empty, so that
// the column takes its default; an UPDATE writes it as NULL.
std::optional<TColumnValue> columnOf(TRunProject &project, QObject *control,
                                     const TFormOwner &owner, bool inserting,
                                     TSqlValues &values)
{
    const QString null = QStringLiteral("NULL");
    auto textColumn = [&](const QString &field,
                          const QString &text) -> std::optional<TColumnValue> {
        if (!text.isEmpty())
            return TColumnValue{field, values.Text(text)};
        if (inserting)
            return std::nullopt;
        return TColumnValue{field, null};
    };
    auto linkColumn = [&](const QString &table, int id) -> std::optional<TColumnValue> {
        const QString column = QStringLiteral("id_") + table;
        if (id != -1)
            return TColumnValue{column, QString::number(id)};
        if (inserting)
            return std::nullopt;
        return TColumnValue{column, null};
    };

    if (auto *edit = qobject_cast<TdbEdit *>(control))
        return textColumn(edit->dbField, edit->text());
    if (auto *memo = qobject_cast<TdbMemo *>(control))
        return textColumn(memo->dbField, memo->text());
    if (auto *count = qobject_cast<TdbEditCount *>(control)) {
        if (inserting)
            count->setText(
                QString::number(GetNextCounterValue(project.SQLConnection, count->dbTable)));
        // A counter is a number; anything else in the box is bound, never written as SQL.
        bool isNumber = false;
        const int counter = count->text().toInt(&isNumber);
        return TColumnValue{QStringLiteral("record_count"), isNumber
                                                                ? QString::number(counter)
                                                                : values.Value(count->text())};
    }
    if (auto *box = qobject_cast<TdbCheckBox *>(control))
        return TColumnValue{box->dbField, box->SqlValue()};
    if (auto *combo = qobject_cast<TdbComboBox *>(control))
        return linkColumn(combo->dbTable, combo->dbItemID());
    if (auto *grid = qobject_cast<TdbStringGridEx *>(control)) {
        if (grid->dbGeneralTable.isEmpty())
            return std::nullopt;
        return linkColumn(grid->dbGeneralTable, grid->dbItemID());
    }
    if (auto *picker = qobject_cast<TdbDateTimePicker *>(control)) {
        if (!picker->Checked())
            return TColumnValue{picker->dbField, null};
        adjustPicker(*picker, owner);
        return TColumnValue{picker->dbField, values.Value(picker->dbStringDateTime())};
    }
    if (auto *calendar = qobject_cast<TdbMonthCalendar *>(control))
        return TColumnValue{calendar->dbField, values.Value(calendar->dbStringDateTime())};
    return std::nullopt;
}

// The two columns of a picture or file: its content bound as a BLOB, and its "_filename".
// An INSERT leaves out a control without content; an UPDATE writes only a changed one, NULL
// for deleted content, and nothing for a chosen file that has gone since. `saved` collects
// the controls whose content is written.
QList<TColumnValue> contentColumns(QObject *control, bool inserting, TSqlValues &values,
                                   QList<QObject *> &saved)
{
    const QString null = QStringLiteral("NULL");
    const QString suffix = QStringLiteral("_filename");
    auto columns = [&](const QString &field, const QByteArray &content, const QString &name) {
        saved.append(control);
        // A picture that could not be loaded has no bytes: no content is stored for it.
        const QVariant blob = content.isNull() ? QVariant(QMetaType::fromType<QByteArray>())
                                               : QVariant(content);
        return QList<TColumnValue>{{field, values.Value(blob)},
                                   {field + suffix, values.Value(name)}};
    };
    auto nullColumns = [&](const QString &field) {
        return QList<TColumnValue>{{field, null}, {field + suffix, null}};
    };
    if (auto *image = qobject_cast<TdbImageDataBase *>(control)) {
        if (!inserting && !image->dbImageIsChanged)
            return {};
        if (image->dbFileName.isEmpty())
            return inserting ? QList<TColumnValue>() : nullColumns(image->dbField);
        return columns(image->dbField, image->Picture().data, image->dbFileName);
    }
    if (auto *box = qobject_cast<TdbFileToDatabase *>(control)) {
        if (!inserting && !box->dbFileIsChanged)
            return {};
        if (box->dbFileName.isEmpty())
            return inserting ? QList<TColumnValue>() : nullColumns(box->dbField);
        // A new record cannot go without the file it was given; a stored one keeps its own.
        if (!inserting && !QFileInfo(box->dbFileName).isFile())
            return {};
        return columns(box->dbField, platform::readWholeFile(box->dbFileName), box->dbFileName);
    }
    return {};
}

// A save that closes its form empties the pictures and files it wrote.
void clearSavedContents(const TdbButton &button, const QList<QObject *> &saved)
{
    if (!button.dbDoCloseForm)
        return;
    for (QObject *control : saved) {
        if (auto *image = qobject_cast<TdbImageDataBase *>(control))
            image->Clear();
        else if (auto *box = qobject_cast<TdbFileToDatabase *>(control))
            box->ClearEx();
    }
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
    QStringList columns;
    QStringList items;
    QList<QObject *> saved;
    for (const QString &name : button.dbListControls.split(comma)) {
        QObject *control = name.isEmpty() ? nullptr : owner.Components.Find(name);
        if (!control)
            continue;
        if (const auto column = columnOf(project, control, owner, inserting, values)) {
            columns.append(column->column);
            items.append(column->value);
        }
        for (const TColumnValue &column : contentColumns(control, inserting, values, saved)) {
            columns.append(column.column);
            items.append(column.value);
        }
    }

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
        if (auto *edit = qobject_cast<TdbEdit *>(component)) {
            edit->setText(edit->dbDefaultValue);
        } else if (auto *memo = qobject_cast<TdbMemo *>(component)) {
            memo->setText(memo->dbDefaultValue);
        } else if (auto *combo = qobject_cast<TdbComboBox *>(component)) {
            combo->setCurrentIndex(combo->dbDefaultID);
        } else if (auto *grid = qobject_cast<TdbStringGridEx *>(component)) {
            grid->dbFillColumnsName();
            if (grid->dbAutoExecute)
                grid->dbExecute();
        } else if (auto *box = qobject_cast<TdbCheckBox *>(component)) {
            box->setState(box->dbDefaultState);
        } else if (auto *picker = qobject_cast<TdbDateTimePicker *>(component)) {
            picker->setDateTime(QDateTime::currentDateTime());
            picker->setChecked(picker->dbDefaultChecked);
        } else if (auto *calendar = qobject_cast<TdbMonthCalendar *>(component)) {
            calendar->setSelectedDate(QDate::currentDate());
        } else if (auto *image = qobject_cast<TdbImageDataBase *>(component)) {
            image->Clear();
        } else if (auto *box = qobject_cast<TdbFileToDatabase *>(component)) {
            box->ClearEx();
        } else if (auto *count = qobject_cast<TdbEditCount *>(component)) {
            count->setText(
                QString::number(GetNextCounterValue(project.SQLConnection, count->dbTable)));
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
