#include "runtime/actions/dbFillForm.h"

#include "runtime/actions/dbProject.h"
#include "runtime/controls/dbControls.h"
#include "runtime/data/dbConnection.h"
#include "runtime/data/dbSchema.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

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

const QString filenameSuffix = QStringLiteral("_filename");

TdbDataControl *dataControl(QObject *component)
{
    return dynamic_cast<TdbDataControl *>(component);
}

void resetControls(TFormOwner &form)
{
    for (QObject *component : form.Components.Items())
        if (TdbDataControl *data = dataControl(component))
            data->dbReset();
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

// Puts the values of the record's row into the form's controls, in component order.
void loadControls(TFormOwner &form, const TRecordRow &row, const QString &table, int id,
                  const TdbButton &opener)
{
    const TRecordLoad load{row, table, id, form, opener};
    for (QObject *component : form.Components.Items()) {
        if (auto *button = qobject_cast<TdbButton *>(component))
            applyToButton(*button, id, opener);
        else if (TdbDataControl *data = dataControl(component))
            data->dbLoad(load);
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
            const TdbDataControl *data = dataControl(component);
            if (!data || !data->dbShowsField() || data->dbDataTable().isEmpty()
                || data->dbDataTable() == table)
                continue;
            const QString column = data->dbDataTable() + QLatin1Char('.') + data->dbDataField();
            addSortedUnique(tables, data->dbDataTable());
            addSortedUnique(columns, column);
            if (data->dbHasFileName())
                addSortedUnique(columns, column + filenameSuffix);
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
            TRecordRow row;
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
