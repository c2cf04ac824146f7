#include "runtime/actions/dbFillForm.h"

#include "platform/ExceptionHandler.h"
#include "runtime/actions/dbProject.h"
#include "runtime/controls/dbPictureControls.h"
#include "runtime/controls/dbStringGridEx.h"
#include "runtime/data/dbConnection.h"
#include "runtime/data/dbSchema.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <optional>

namespace {

const QChar comma(QLatin1Char(','));

// The field names of a combo box's display: the field itself, or the braced names of a
// template in their order.
QStringList displayFieldNames(const QString &field)
{
    if (!field.contains(QLatin1Char('{')) && !field.contains(QLatin1Char('}')))
        return {field};
    QStringList names;
    QString rest = field;
    for (;;) {
        const qsizetype open = rest.indexOf(QLatin1Char('{'));
        const qsizetype close = rest.indexOf(QLatin1Char('}'));
        if (open < 0 || close < 0 || close < open)
            break;
        names.append(rest.mid(open + 1, close - open - 1));
        rest.remove(open, close - open + 1);
    }
    return names;
}

// A combo box's items: the ids and the shown texts, the empty item first.
struct TComboItems {
    QList<int> ids{-1};
    QStringList texts{QString()};
};

// The statement that lists a combo box's items, empty when its settings name no field.
QString comboBoxSelect(const TdbComboBox &combo, QStringList &names)
{
    if (combo.dbTable.isEmpty() || combo.dbField.isEmpty())
        return {};
    names = displayFieldNames(combo.dbField);
    // A "{" without a "}" after it names no field: no query can be built, the list stays empty.
    if (names.isEmpty())
        return {};
    QStringList columns;
    QStringList order;
    for (const QString &name : names) {
        const QString item = combo.dbTable + QLatin1Char('.') + name;
        columns.append(item);
        if (!IsCalculatedField(item))
            order.append(item);
    }
    QString sql = QStringLiteral("SELECT id, ")
                + ExpandCalculatedFields(columns.join(comma), false) + QStringLiteral(" FROM ") + combo.dbTable;
    if (combo.dbSort && !order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(comma);
    return sql;
}

TComboItems readComboItems(TSQLConnection &connection, const QString &sql, const QString &field,
                           const QStringList &names)
{
    QSqlQuery query = connection.Open(sql);
    TComboItems items;
    // Column i + 1 is the one selected for name i, so no column is looked up by name per row.
    const bool plain = !field.contains(QLatin1Char('{'));
    while (query.next()) {
        items.ids.append(query.value(0).toInt());
        QString text;
        if (plain) {
            text = query.value(1).toString();
        } else {
            text = field;
            for (qsizetype i = 0; i < names.size(); ++i)
                text.replace(QLatin1Char('{') + names.at(i) + QLatin1Char('}'),
                             query.value(int(i) + 1).toString(), Qt::CaseInsensitive);
        }
        items.texts.append(CapitalizeNonLatin(text));
    }
    return items;
}

// Boxes of one table and field show the same items: a form of many of them, or many forms,
// read each list once. The items are kept for one filling only.
using TComboItemsRead = QHash<QString, TComboItems>;

void refillComboBox(TSQLConnection &connection, TdbComboBox &combo, TComboItemsRead &read)
{
    combo.Clear();
    QStringList names;
    const QString sql = comboBoxSelect(combo, names);
    if (sql.isEmpty())
        return;
    const QString key = sql + QLatin1Char('\n') + combo.dbField;
    auto found = read.constFind(key);
    if (found == read.constEnd())
        found = read.insert(key, readComboItems(connection, sql, combo.dbField, names));
    combo.AddRecords(found->ids, found->texts);
    combo.setCurrentIndex(combo.dbDefaultID);
}

// Adds an item to a list kept sorted without letter case, unless the list holds it already.
void addSortedUnique(QStringList &list, const QString &item)
{
    const auto less = [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    };
    const auto at = std::lower_bound(list.begin(), list.end(), item, less);
    if (at == list.end() || at->compare(item, Qt::CaseInsensitive) != 0)
        list.insert(at, item);
}

// The table and field of the controls that show a record's values.
struct DataField {
    QString table;
    QString field;
};

std::optional<DataField> dataFieldOf(QObject *component)
{
    if (auto *c = qobject_cast<TdbEdit *>(component))
        return DataField{c->dbTable, c->dbField};
    if (auto *c = qobject_cast<TdbMemo *>(component))
        return DataField{c->dbTable, c->dbField};
    if (auto *c = qobject_cast<TdbCheckBox *>(component))
        return DataField{c->dbTable, c->dbField};
    if (auto *c = qobject_cast<TdbDateTimePicker *>(component))
        return DataField{c->dbTable, c->dbField};
    if (auto *c = qobject_cast<TdbMonthCalendar *>(component))
        return DataField{c->dbTable, c->dbField};
    if (auto *c = qobject_cast<TdbImageDataBase *>(component))
        return DataField{c->dbTable, c->dbField};
    if (auto *c = qobject_cast<TdbFileToDatabase *>(component))
        return DataField{c->dbTable, c->dbField};
    return std::nullopt;
}

const QString filenameSuffix = QStringLiteral("_filename");

// Pictures and files keep their content in the field and its name in the field's "_filename".
bool hasFileName(const QObject *component)
{
    return qobject_cast<const TdbImageDataBase *>(component)
        || qobject_cast<const TdbFileToDatabase *>(component);
}

void resetControls(TFormOwner &form)
{
    for (QObject *component : form.Components.Items()) {
        if (auto *edit = qobject_cast<TdbEdit *>(component)) {
            edit->setText(QString());
        } else if (auto *image = qobject_cast<TdbImageDataBase *>(component)) {
            image->Clear();
            image->dbImageIsChanged = false;
        } else if (auto *box = qobject_cast<TdbFileToDatabase *>(component)) {
            box->ClearEx();
        } else if (auto *picker = qobject_cast<TdbDateTimePicker *>(component)) {
            picker->setChecked(true);
            picker->setDateTime(QDateTime::currentDateTime());
            picker->setChecked(false);
        }
    }
}

void applyToButton(TdbButton &button, int id, const TdbButton &opener)
{
    switch (button.dbActionType) {
    case TActionDbType::adbSaveRecord:
    case TActionDbType::adbReport:
    case TActionDbType::adbSQL:
        button.dbGeneralTableId = id;
        break;
    case TActionDbType::adbNewRecord:
        button.dbParentTable = opener.dbParentTable;
        button.dbParentTableId = opener.dbParentTableId;
        break;
    default:
        break;
    }
}

// One row of a record query, its columns by name as the database gives them.
struct RecordRow {
    QStringList names;
    QVariantList values;
};

// A picture of the record: its name comes from the field's "_filename" column, the qualified
// one winning over the bare one. A picture its format cannot decode is reported, and the rest
// of the record still loads.
void loadPicture(TdbImageDataBase &image, const RecordRow &row, const QString &table)
{
    const QString qualified = image.dbTable + QLatin1Char('.') + image.dbField;
    for (qsizetype i = 0; i < row.names.size(); ++i) {
        const QString &name = row.names.at(i);
        const QVariant &value = row.values.at(i);
        if (!((image.dbTable == table && image.dbField == name) || qualified == name)
            || value.isNull() || value.typeId() != QMetaType::QByteArray)
            continue;
        for (const QString &nameColumn : {image.dbField + filenameSuffix,
                                          qualified + filenameSuffix}) {
            const qsizetype at = row.names.indexOf(nameColumn);
            if (at >= 0)
                image.dbFileName = row.values.at(at).toString();
        }
        platform::runGuarded(
            [&] { image.LoadPictureFromStream(value.toByteArray(), image.dbFileName); });
    }
}

// A file of the record. The box works on the record that holds the file: the shown one, or
// for a file of a linked table the record its link column names.
void loadFile(TdbFileToDatabase &box, const RecordRow &row, const QString &table, int id)
{
    const bool ownTable = box.dbTable == table;
    const QString qualified = box.dbTable + QLatin1Char('.') + box.dbField + filenameSuffix;
    int holder = id;
    if (!ownTable) {
        const qsizetype link = row.names.indexOf(QStringLiteral("id_") + box.dbTable);
        holder = link >= 0 && !row.values.at(link).isNull() ? row.values.at(link).toInt() : -1;
    }
    for (qsizetype i = 0; i < row.names.size(); ++i) {
        const QString &name = row.names.at(i);
        if (!((ownTable && box.dbField + filenameSuffix == name) || qualified == name)
            || row.values.at(i).isNull())
            continue;
        box.dbFileName = row.values.at(i).toString();
        box.setText(StoredFileName(box.dbFileName));
        box.dbID = holder;
        box.RightButton()->setEnabled(true);
    }
}

// Puts the values of the record's row into the form's controls, in component order.
void loadControls(TFormOwner &form, const RecordRow &row, const QString &table, int id,
                  const TdbButton &opener)
{
    const QString recordCount = QStringLiteral("record_count");
    for (QObject *component : form.Components.Items()) {
        if (auto *button = qobject_cast<TdbButton *>(component)) {
            applyToButton(*button, id, opener);
            continue;
        }
        if (auto *grid = qobject_cast<TdbStringGridEx *>(component)) {
            if (grid->dbListFields.isEmpty() || grid->dbGeneralTable.isEmpty())
                continue;
            grid->dbParentTable = opener.dbParentTable;
            grid->dbParentTableId = opener.dbParentTableId;
            grid->dbListControls.clear();
            grid->dbExecute();
            const qsizetype link = row.names.indexOf(QStringLiteral("id_") + grid->dbGeneralTable);
            if (link >= 0 && !row.values.at(link).isNull())
                grid->setDbItemID(row.values.at(link).toInt());
            continue;
        }
        if (auto *count = qobject_cast<TdbEditCount *>(component)) {
            const qsizetype column = row.names.indexOf(recordCount);
            if (count->dbTable == table && column >= 0)
                count->setText(row.values.at(column).toString());
            continue;
        }
        if (auto *combo = qobject_cast<TdbComboBox *>(component)) {
            const qsizetype column = row.names.indexOf(QStringLiteral("id_") + combo->dbTable);
            if (column < 0)
                continue;
            if (row.values.at(column).isNull())
                combo->setCurrentIndex(combo->dbDefaultID);
            else
                combo->setDbItemID(row.values.at(column).toInt());
            continue;
        }
        if (auto *image = qobject_cast<TdbImageDataBase *>(component)) {
            loadPicture(*image, row, table);
            continue;
        }
        if (auto *box = qobject_cast<TdbFileToDatabase *>(component)) {
            loadFile(*box, row, table, id);
            continue;
        }
        const std::optional<DataField> data = dataFieldOf(component);
        if (!data)
            continue;
        const QString qualified = data->table + QLatin1Char('.') + data->field;
        const bool ownTable = data->table == table;
        for (qsizetype i = 0; i < row.names.size(); ++i) {
            const QString &name = row.names.at(i);
            if (!((ownTable && data->field == name) || qualified == name))
                continue;
            const QVariant &value = row.values.at(i);
            if (auto *edit = qobject_cast<TdbEdit *>(component)) {
                edit->setText(CapitalizeNonLatin(value.toString()));
            } else if (auto *memo = qobject_cast<TdbMemo *>(component)) {
                memo->setText(CapitalizeNonLatin(value.toString()));
            } else if (auto *check = qobject_cast<TdbCheckBox *>(component)) {
                if (value.isNull())
                    check->setState(TCheckBoxState::cbGrayed);
                else if (value.toInt() == 1)
                    check->setState(TCheckBoxState::cbChecked);
                else if (value.toInt() == 0)
                    check->setState(TCheckBoxState::cbUnchecked);
            } else if (auto *picker = qobject_cast<TdbDateTimePicker *>(component)) {
                if (!ownTable)
                    break;
                if (value.isNull())
                    break;
                picker->setChecked(true);
                picker->setDbStringDateTime(value.toString());
                QObject *linked = picker->dbCalendarControl.isEmpty()
                                      ? nullptr
                                      : form.Components.Find(picker->dbCalendarControl);
                if (auto *calendar = qobject_cast<TdbMonthCalendar *>(linked)) {
                    calendar->setSelectedDate(picker->DateTime().date());
                } else if (auto *other = qobject_cast<TdbDateTimePicker *>(linked)) {
                    other->setDateTime(
                        QDateTime(picker->DateTime().date(), other->DateTime().time(), Qt::UTC));
                }
            } else if (auto *calendar = qobject_cast<TdbMonthCalendar *>(component)) {
                if (!ownTable)
                    break;
                calendar->setDbStringDateTime(value.isNull() ? QString() : value.toString());
            }
        }
    }
}

} // namespace

void FillDictionaries(TRunProject &project, const QString &TableName)
{
    TComboItemsRead read;
    for (TFormOwner *form : project.Forms()) {
        for (TdbComboBox *combo : form->Components.ItemsOf<TdbComboBox>()) {
            if (!TableName.isEmpty() && TableName != combo->dbTable)
                continue;
            refillComboBox(project.SQLConnection, *combo, read);
        }
    }
}

QString FillForm(TRunProject &project, int id, TdbButton *Button)
{
    const QString &table = Button->dbGeneralTable;
    QString result;
    for (TFormOwner *owner : project.Forms()) {
        auto *form = dynamic_cast<TRunForm *>(owner);
        if (!form || form->Name() != Button->dbFormName)
            continue;

        // Values of other tables come through their link columns, aliased by table and field.
        QStringList tables;
        QStringList columns;
        for (QObject *component : form->Components.Items()) {
            const std::optional<DataField> data = dataFieldOf(component);
            if (!data || data->table.isEmpty() || data->table == table)
                continue;
            addSortedUnique(tables, data->table);
            addSortedUnique(columns, data->table + QLatin1Char('.') + data->field);
            if (hasFileName(component))
                addSortedUnique(columns,
                                data->table + QLatin1Char('.') + data->field + filenameSuffix);
        }
        QString extraColumns;
        QString joins;
        if (!tables.isEmpty() && !columns.isEmpty()) {
            for (const QString &column : columns)
                extraColumns += comma + column + QStringLiteral(" AS \"") + column
                              + QLatin1Char('"');
            for (const QString &other : tables)
                joins += QStringLiteral(" LEFT OUTER JOIN ") + other + QStringLiteral(" ON ")
                       + table + QStringLiteral(".id_") + other + QStringLiteral(" = ") + other
                       + QStringLiteral(".id");
        }
        const QString sql = QStringLiteral("SELECT ")
                          + ExpandCalculatedFields(GetTableFieldList(table), true) + extraColumns
                          + QStringLiteral(" FROM ") + table + joins + QStringLiteral(" WHERE ")
                          + table + QStringLiteral(".id=") + QString::number(id);
        QSqlQuery query = project.SQLConnection.Open(sql);

        resetControls(*form);
        if (query.next()) {
            const QSqlRecord record = query.record();
            RecordRow row;
            for (int i = 0; i < record.count(); ++i) {
                row.names.append(record.fieldName(i));
                row.values.append(query.value(i));
            }
            // The grids run queries of their own.
            query.finish();
            loadControls(*form, row, table, id, *Button);
        }

        form->Hint.clear();
        form->exec();
        result = form->Hint;
    }
    return result;
}

void FillForm2(int id, TFormOwner *Form, const QString &Table)
{
    for (TdbButton *button : Form->Components.ItemsOf<TdbButton>()) {
        switch (button->dbActionType) {
        case TActionDbType::adbSaveRecord:
            button->dbGeneralTableId = id;
            break;
        case TActionDbType::adbNewRecord:
            button->dbParentTable = Table;
            button->dbParentTableId = id;
            break;
        case TActionDbType::adbReport:
        case TActionDbType::adbSQL:
            button->dbGeneralTable = Table;
            button->dbGeneralTableId = id;
            break;
        default:
            break;
        }
    }
}
