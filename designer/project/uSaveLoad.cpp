#include "designer/project/uSaveLoad.h"

#include "designer/app/uLang.h"
#include "designer/tables/uStringGridTable.h"
#include "formats/IniFile.h"
#include "formats/TableModel.h"
#include "platform/Error.h"
#include "platform/Host.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <QSet>

using designer::Lang;
using formats::TStoredType;
using formats::TTableFieldKind;
using formats::TTableModelFault;

namespace {

const QString listSeparator = QStringLiteral("\r\n");
const QString trueFlag = QStringLiteral("True");
constexpr int maxNameAttempts = 1000;

// The text between a special type cell's opening and its last character.
QString innerText(const QString &cell, const QString &opening)
{
    return cell.mid(opening.size(), cell.size() - opening.size() - 1);
}

// The key of one grid row ("name=type=flag"); none for a row the file does not keep.
std::optional<formats::TTableFieldDef> fieldOfRow(const QString &table, const QString &row)
{
    const QStringList parts = row.split(QLatin1Char('='));
    if (parts.size() != 3)
        return std::nullopt;
    const QString &type = parts[1];
    const bool notNull = parts[2] == trueFlag;
    formats::TTableFieldDef field{table, {}, TTableFieldKind::tfkNullable, {}};
    if (const auto stored = TableCells::storedTypeOfText(type)) {
        field.kind = notNull ? TTableFieldKind::tfkNotNull : TTableFieldKind::tfkNullable;
        field.fieldName = parts[0];
        field.value = formats::storedTypeWord(*stored);
    } else if (type.startsWith(QLatin1Char('['))) {
        // A cascading link must not be empty, whatever its check box shows.
        field.kind = type.endsWith(QLatin1Char('^')) ? TTableFieldKind::tfkLinkCascade
                   : notNull                          ? TTableFieldKind::tfkLinkNotNull
                                                      : TTableFieldKind::tfkLink;
        const qsizetype close = type.indexOf(QLatin1Char(']'));
        field.value = close < 0 ? QString() : type.mid(1, close - 1);
        field.fieldName = QStringLiteral("id_") + field.value;
    } else if (type.startsWith(TableCells::counterPrefix)) {
        field.kind = TTableFieldKind::tfkCounter;
        field.fieldName = formats::counterFieldName;
        field.value = innerText(type, TableCells::counterPrefix);
    } else if (type.startsWith(TableCells::calculatedPrefix)) {
        // The cell holds the expression encoded already.
        field.kind = TTableFieldKind::tfkCalculated;
        field.fieldName = parts[0];
        field.value = innerText(type, TableCells::calculatedPrefix);
    }
    if (field.fieldName.isEmpty() || field.value.isEmpty())
        return std::nullopt;
    return field;
}

struct GridRow {
    QString name;
    QString type;
    bool notNull = false;
};

// A key as the grid shows it; a key of no kind is shown as it stands.
GridRow rowOfKey(const QString &key, const QString &value)
{
    const auto kind = formats::fieldKindOfKey(key);
    if (!kind)
        return {key, value};
    switch (*kind) {
    case TTableFieldKind::tfkNullable:
    case TTableFieldKind::tfkNotNull: {
        const auto stored = formats::storedTypeOfWord(value);
        return {key.mid(1), stored ? TableCells::storedTypeText(*stored) : value,
                *kind == TTableFieldKind::tfkNotNull};
    }
    case TTableFieldKind::tfkLinkCascade:
        return {TableCells::linkName(value), TableCells::linkType(value, true), true};
    case TTableFieldKind::tfkLink:
    case TTableFieldKind::tfkLinkNotNull:
        return {TableCells::linkName(value), TableCells::linkType(value, false),
                *kind == TTableFieldKind::tfkLinkNotNull};
    case TTableFieldKind::tfkCounter:
        if (key.mid(1) != formats::counterFieldName)
            return {key, value};
        return {TableCells::counterName(), TableCells::counterType(value)};
    case TTableFieldKind::tfkCalculated:
        return {key.mid(1), TableCells::calculatedPrefix + value + QLatin1Char(')')};
    }
    return {key, value};
}

// Appends the keys' rows below the grid's filled rows, leaving one empty row at the end. The
// rows are made at once, not one by one, so that the view lays itself out once.
void fillGrid(TStringGridTable &grid, const QList<formats::TTableModelTable::Key> &keys)
{
    int row = grid.RowCount();
    if (row > 1 && grid.Cells(0, row - 1).isEmpty() && grid.Cells(1, row - 1).isEmpty())
        --row;
    grid.SetRowCount(row + static_cast<int>(keys.size()) + 1);
    for (const formats::TTableModelTable::Key &k : keys) {
        const GridRow cells = rowOfKey(k.key, k.value);
        grid.SetCells(0, row, cells.name);
        grid.SetCells(1, row, cells.type);
        grid.SetCheckValue(row, cells.notNull);
        ++row;
    }
    grid.SetCheckValue(row, false);
}

// A name the grid takes for a table whose own name it refuses: every character that cannot
// stand in a component name becomes "_", and a number follows while the file names that table
// already. `number` counts the candidates given so far.
QString usableTableName(const QString &name, const QSet<QString> &taken, int &number)
{
    QString base;
    for (const QChar c : name)
        base += c.isLetterOrNumber() ? c : QLatin1Char('_');
    if (base.isEmpty())
        base = QStringLiteral("Table");
    for (;;) {
        const QString candidate = number == 0 ? base : base + QString::number(number + 1);
        ++number;
        if (!taken.contains(candidate.toCaseFolded()))
            return candidate;
    }
}

QString faultText(const TTableModelFault &fault)
{
    switch (fault.kind) {
    case TTableModelFault::Kind::RepeatedTable:
        return Lang.Tables_file_repeated_table.arg(fault.table, fault.text);
    case TTableModelFault::Kind::RepeatedKey:
        return Lang.Tables_file_repeated_key.arg(fault.table, fault.text);
    case TTableModelFault::Kind::UnknownType:
        return Lang.Tables_file_unknown_type.arg(fault.table, fault.text.mid(1), fault.value);
    case TTableModelFault::Kind::UnknownKey:
        return Lang.Tables_file_unknown_key.arg(fault.table, fault.text);
    case TTableModelFault::Kind::EmptyValue:
        return Lang.Tables_file_empty_value.arg(fault.table, fault.text);
    }
    return {};
}

// One message for the whole file; a long list is cut, the rest counted.
void reportFaults(QWidget *owner, const QString &fileName, const QStringList &faults)
{
    constexpr qsizetype shown = 12;
    QString text = Lang.Tables_file_holds_faults.arg(platform::nativeAbsolutePath(fileName));
    for (qsizetype i = 0; i < faults.size() && i < shown; ++i)
        text += QStringLiteral("\r- ") + faults[i];
    if (faults.size() > shown)
        text += QStringLiteral("\r") + Lang.Tables_file_more_faults.arg(faults.size() - shown);
    platform::messageBox(owner, text, Lang.Error, platform::Icon::Warning);
}

} // namespace

void SaveTablesIni(const QString &FileName, const TTableEditor &tables)
{
    QList<formats::TTableModelTable> model;
    for (const QString &name : tables.GetListDBTables().split(listSeparator, Qt::SkipEmptyParts)) {
        formats::TTableModelTable table{name, tables.TableIsDictionary(name), {}};
        const QStringList rows = tables.GetListDBFieldsEx(name).split(listSeparator,
                                                                      Qt::SkipEmptyParts);
        for (const QString &row : rows)
            if (const auto field = fieldOfRow(name, row))
                table.keys.append({field->key(), field->value});
        model.append(table);
    }
    if (model.isEmpty() && !QFileInfo::exists(FileName))
        return;
    formats::IniFile file(FileName);
    formats::writeTableModel(file, model);
    file.save();
}

void LoadTablesIni(const QString &FileName, TTableEditor &tables, QWidget *messageOwner)
{
    const formats::IniFile file(FileName);
    const formats::TTableModelReading reading = formats::readTableModelChecked(file);
    QStringList faults;
    for (const TTableModelFault &fault : reading.faults)
        faults.append(faultText(fault));

    QSet<QString> taken;
    for (const formats::TTableModelTable &table : reading.tables)
        taken.insert(table.name.toCaseFolded());
    // The page is laid out once the last table is there, also when a fault ends the reading.
    const TTableEditor::LoadingGuard loading(tables);
    for (const formats::TTableModelTable &table : reading.tables) {
        QString name = table.name;
        TStringGridTable *grid = nullptr;
        int candidates = 0;
        for (int attempt = 0; !grid; ++attempt) {
            bool refused = false;
            try {
                grid = tables.CreateNewTableGrid(name, table.isDictionary);
            } catch (const platform::Error &) {
                // The grid refuses the name before anything exists; the table and its fields
                // are kept under a name it takes.
                if (attempt >= maxNameAttempts)
                    throw;
                refused = true;
            }
            // A table of that name on the page already takes the section's fields.
            if (!grid && !refused && attempt == 0)
                grid = tables.GridOf(name);
            if (!grid)
                name = usableTableName(table.name, taken, candidates);
        }
        if (name != table.name) {
            taken.insert(name.toCaseFolded());
            faults.append(Lang.Tables_file_renamed_table.arg(table.name, name));
        }
        fillGrid(*grid, table.keys);
    }
    if (!faults.isEmpty())
        reportFaults(messageOwner, FileName, faults);
}

void SaveAllForms(const QString &) {}
void LoadFormsXml(const QString &) {}
