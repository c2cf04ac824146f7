/*
 * Translates the "tables.ini" model between IniFile sections and plain table values. It decodes
 * each field key by its first character into a kind and a name, and it builds each table's CREATE
 * TABLE statement from those fields. readTableModel copies sections and keys as they stand.
 * readTableModelChecked reads the same way and also collects faults for anything a designer would
 * not write. writeTableModel erases the file's sections and writes the tables back. The
 * kindPrefixes and typeWords tables are used for both encoding and decoding, so the two directions
 * stay in step.
 */
#include "formats/TableModel.h"

#include <QSet>

#include <algorithm>
#include <array>

namespace formats {

namespace {

struct KindPrefix {
    TTableFieldKind kind;
    char prefix;
};

// Each kind has one prefix character. fieldKindPrefix and fieldKindOfKey both scan this table
// linearly, one from the kind and the other from the character.
constexpr std::array kindPrefixes{
    KindPrefix{TTableFieldKind::tfkNullable, '_'},    KindPrefix{TTableFieldKind::tfkNotNull, '-'},
    KindPrefix{TTableFieldKind::tfkLink, '>'},        KindPrefix{TTableFieldKind::tfkLinkNotNull, '+'},
    KindPrefix{TTableFieldKind::tfkLinkCascade, '^'}, KindPrefix{TTableFieldKind::tfkCounter, '*'},
    KindPrefix{TTableFieldKind::tfkCalculated, '%'},
};

// Indexed by the value of TStoredType, so this order must match the enum, from Text at 0 to File
// at 8.
constexpr std::array<const char *, 9> typeWords{"TEXT", "INTEGER", "REAL",  "BOOLEAN", "DATETIME",
                                                "DATE", "TIME",    "IMAGE", "FILE"};

const QString equallyCode = QStringLiteral("^equally^");
const QString lineBreakCode = QStringLiteral("\\r\\n");

// The column type of a stored type word; a word that is none of the nine stands as it is.
QString sqlColumnType(const QString &word)
{
    // For example, "BOOLEAN" becomes INTEGER and "IMAGE" becomes BLOB, while "text" in lower case
    // matches no word and is returned unchanged.
    const auto type = storedTypeOfWord(word);
    if (!type)
        return word;
    switch (*type) {
    case TStoredType::Text: return QStringLiteral("TEXT");
    case TStoredType::Integer: return QStringLiteral("INTEGER");
    case TStoredType::Real: return QStringLiteral("REAL");
    case TStoredType::Boolean: return QStringLiteral("INTEGER");
    case TStoredType::DateTime:
    case TStoredType::Date:
    case TStoredType::Time: return QStringLiteral("TEXT");
    case TStoredType::Image:
    case TStoredType::File: return QStringLiteral("BLOB");
    }
    return word;
}

} // namespace

const QString isDictionaryKey = QStringLiteral("isdictionary");
const QString counterFieldName = QStringLiteral("record_count");

namespace {
// SQLite's words that cannot stand unquoted as a table or column name, or that a statement
// takes for something else where a name is meant (CAST, CURRENT_DATE, IF, ...).
constexpr const char *reservedSqlWords[]{
    "ADD", "ALL", "ALTER", "AND", "AS", "AUTOINCREMENT", "BETWEEN", "CASE", "CAST", "CHECK",
    "COLLATE", "COMMIT", "CONSTRAINT", "CREATE", "CURRENT_DATE", "CURRENT_TIME",
    "CURRENT_TIMESTAMP", "DEFAULT", "DEFERRABLE", "DELETE", "DISTINCT", "DROP", "ELSE", "ESCAPE",
    "EXCEPT", "EXISTS", "FOREIGN", "FROM", "GROUP", "HAVING", "IF", "IN", "INDEX", "INSERT",
    "INTERSECT", "INTO", "IS", "ISNULL", "JOIN", "LIMIT", "NOT", "NOTHING", "NOTNULL", "NULL",
    "ON", "OR", "ORDER", "PRIMARY", "RAISE", "REFERENCES", "RETURNING", "SELECT", "SET", "TABLE",
    "THEN", "TO", "TRANSACTION", "UNION", "UNIQUE", "UPDATE", "USING", "VALUES", "WHEN", "WHERE"};

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
} // namespace

bool isUsableFieldName(const QString &name)
{
    // isLetter also accepts non-ASCII letters, while digits are limited to ASCII 0–9.
    if (name.isEmpty() || !(name.front().isLetter() || name.front() == QLatin1Char('_')))
        return false;
    for (const QChar c : name)
        if (!(c.isLetter() || isAsciiDigit(c) || c == QLatin1Char('_')))
            return false;
    // The comparison ignores case, so "ID" and "Record_Count" are refused as well.
    return name.compare(QLatin1String("id"), Qt::CaseInsensitive) != 0
        && name.compare(counterFieldName, Qt::CaseInsensitive) != 0 && !isReservedSqlWord(name);
}

bool isReservedSqlWord(const QString &word)
{
    // Folded once: every table and field name of a project is looked up here when it opens.
    static const QSet<QString> folded = [] {
        QSet<QString> words;
        for (const char *reserved : reservedSqlWords)
            words.insert(QString::fromLatin1(reserved).toCaseFolded());
        return words;
    }();
    // Both sides are case-folded, so "Order" matches "ORDER".
    return folded.contains(word.toCaseFolded());
}

QStringList fieldColumns(const TTableFieldDef &field)
{
    switch (field.kind) {
    case TTableFieldKind::tfkNullable:
    case TTableFieldKind::tfkNotNull:
        // For example, "_photo" = IMAGE gives the columns photo and photo_filename, the same pair
        // that createTableStatement declares.
        if (sqlColumnType(field.value) == QLatin1String("BLOB"))
            return {field.fieldName, field.fieldName + QStringLiteral("_filename")};
        return {field.fieldName};
    case TTableFieldKind::tfkCalculated: return {};
    default: return {field.fieldName};
    }
}

QString TTableFieldDef::key() const { return fieldKindPrefix(kind) + fieldName; }

QChar fieldKindPrefix(TTableFieldKind kind)
{
    for (const KindPrefix &p : kindPrefixes)
        if (p.kind == kind)
            return QLatin1Char(p.prefix);
    return {};
}

bool isLinkKind(TTableFieldKind kind)
{
    return kind == TTableFieldKind::tfkLink || kind == TTableFieldKind::tfkLinkNotNull
        || kind == TTableFieldKind::tfkLinkCascade;
}

std::optional<TTableFieldKind> fieldKindOfKey(const QString &key)
{
    if (key.isEmpty())
        return std::nullopt;
    for (const KindPrefix &p : kindPrefixes)
        if (key.front() == QLatin1Char(p.prefix))
            return p.kind;
    return std::nullopt;
}

std::optional<TTableFieldDef> decodeFieldKey(const QString &table, const QString &key,
                                             const QString &value)
{
    const auto kind = fieldKindOfKey(key);
    if (!kind)
        return std::nullopt;
    // mid(1) drops the prefix. For example, "^id_orders" = "orders" gives the field name
    // "id_orders", the kind tfkLinkCascade and the value "orders".
    return TTableFieldDef{table, key.mid(1), *kind, value};
}

QString storedTypeWord(TStoredType type)
{
    // The precondition is that type is one of the nine enumerators, because the value is used
    // directly as the array index.
    return QString::fromLatin1(typeWords[static_cast<std::size_t>(type)]);
}

std::optional<TStoredType> storedTypeOfWord(const QString &word)
{
    // The comparison is exact, so letter case counts.
    for (std::size_t i = 0; i < typeWords.size(); ++i)
        if (word == QLatin1String(typeWords[i]))
            return static_cast<TStoredType>(i);
    return std::nullopt;
}

QString encodeCalculatedExpression(const QString &expression)
{
    // "=" is replaced before the line breaks, and decoding undoes the steps in the opposite order.
    // For example, "a=b" CR LF "c" is stored as "a^equally^b\r\nc".
    QString stored = expression;
    stored.replace(QLatin1Char('='), equallyCode);
    stored.replace(QLatin1String("\r\n"), lineBreakCode);
    return stored;
}

QString decodeCalculatedExpression(const QString &stored)
{
    QString expression = stored;
    expression.replace(lineBreakCode, QStringLiteral("\r\n"));
    expression.replace(equallyCode, QStringLiteral("="));
    return expression;
}

QList<TTableFieldDef> TTableModelTable::fields() const
{
    QList<TTableFieldDef> result;
    for (const Key &k : keys)
        if (auto field = decodeFieldKey(name, k.key, k.value))
            result.append(*field);
    return result;
}

// A worked example: table orders with "-total" = REAL and "^id_client" = "clients" gives "CREATE
// TABLE orders (id INTEGER PRIMARY KEY ASC, total REAL NOT NULL, id_client INTEGER NOT NULL,
// FOREIGN KEY(id_client) REFERENCES clients(id) ON DELETE CASCADE); ".
QString TTableModelTable::createTableStatement() const
{
    const QList<TTableFieldDef> all = fields();
    QString sql = QStringLiteral("CREATE TABLE ") + name + QStringLiteral(" (id INTEGER PRIMARY KEY ASC");
    for (const TTableFieldDef &f : all) {
        switch (f.kind) {
        case TTableFieldKind::tfkNullable:
        case TTableFieldKind::tfkNotNull: {
            const QString notNull =
                f.kind == TTableFieldKind::tfkNotNull ? QStringLiteral(" NOT NULL") : QString();
            const QString type = sqlColumnType(f.value);
            sql += QStringLiteral(", ") + f.fieldName + QLatin1Char(' ') + type + notNull;
            // A BLOB column gets a companion _filename TEXT column with the same null rule,
            // matching fieldColumns.
            if (type == QLatin1String("BLOB"))
                sql += QStringLiteral(", ") + f.fieldName + QStringLiteral("_filename TEXT") + notNull;
            break;
        }
        case TTableFieldKind::tfkLink:
        case TTableFieldKind::tfkLinkNotNull:
        case TTableFieldKind::tfkLinkCascade:
            // Only ">" links may be null; "+" and "^" links are NOT NULL.
            sql += QStringLiteral(", ") + f.fieldName + QStringLiteral(" INTEGER")
                 + (f.kind == TTableFieldKind::tfkLink ? QString() : QStringLiteral(" NOT NULL"));
            break;
        case TTableFieldKind::tfkCounter:
            sql += QStringLiteral(", ") + f.fieldName + QStringLiteral(" INTEGER");
            break;
        case TTableFieldKind::tfkCalculated:
            break; // evaluated in queries, no column
        }
    }
    // The cascade clauses come in a second pass because SQLite wants table constraints after every
    // column definition.
    for (const TTableFieldDef &f : all)
        if (f.kind == TTableFieldKind::tfkLinkCascade)
            sql += QStringLiteral(", FOREIGN KEY(") + f.fieldName + QStringLiteral(") REFERENCES ")
                 + f.value + QStringLiteral("(id) ON DELETE CASCADE");
    return sql + QStringLiteral("); ");
}

QList<TTableModelTable> readTableModel(const IniFile &file)
{
    QList<TTableModelTable> tables;
    for (const QString &section : file.sections()) {
        TTableModelTable table;
        table.name = section;
        // When the key is absent, the table is not a dictionary.
        table.isDictionary = file.readBool(section, isDictionaryKey, false);
        // "isdictionary" is left out in any letter case, because it is kept in its own field
        // rather than in keys.
        for (const QString &key : file.keys(section))
            if (key.compare(isDictionaryKey, Qt::CaseInsensitive) != 0)
                table.keys.append({key, file.readString(section, key)});
        tables.append(table);
    }
    return tables;
}

QList<TTableModelTable> readTableModel(const QString &fileName)
{
    return readTableModel(IniFile(fileName));
}

TTableModelReading readTableModelChecked(const IniFile &file)
{
    using Kind = TTableModelFault::Kind;
    TTableModelReading reading;
    // A file all in the code page is one as Windows programs write them; only in a UTF-8 file
    // are such lines strays, whose names may have come out garbled.
    if (file.isUtf8())
        for (const IniFile::NumberedLine &line : file.codePageLines())
            reading.faults.append({Kind::CodePageLine, {}, line.text,
                                   QString::number(file.codePage()), line.number});
    const QStringList sections = file.sections();
    for (const QString &header : file.repeatedSectionHeaders()) {
        // The fault names the first section that matches the repeated header, ignoring case. When
        // none matches, it falls back to the header as written.
        const auto first = std::find_if(sections.begin(), sections.end(), [&](const QString &s) {
            return s.compare(header, Qt::CaseInsensitive) == 0;
        });
        reading.faults.append({Kind::RepeatedTable, first == sections.end() ? header : *first,
                               header, {}});
    }
    // The names are case-folded once here, so the link check below ignores letter case.
    QSet<QString> tableNames;
    for (const QString &section : sections)
        tableNames.insert(section.toCaseFolded());
    for (const QString &section : sections) {
        TTableModelTable table;
        table.name = section;
        table.isDictionary = file.readBool(section, isDictionaryKey, false);
        QSet<QString> seen;
        for (const auto &entry : file.entries(section)) {
            // Named references, not a structured binding: the fault lambda below captures them.
            const QString &key = entry.first;
            const QString &value = entry.second;
            // Skipped in any letter case, so it never counts as an unknown or repeated key.
            if (key.compare(isDictionaryKey, Qt::CaseInsensitive) == 0)
                continue;
            table.keys.append({key, value});
            const auto fault = [&](Kind kind) {
                reading.faults.append({kind, section, key, value});
            };
            // The check comes before the insert, so only the second and later occurrences are
            // reported. A repeated key is still appended, which means the table keeps both lines.
            if (seen.contains(key.toCaseFolded()))
                fault(Kind::RepeatedKey);
            seen.insert(key.toCaseFolded());
            const auto kind = fieldKindOfKey(key);
            const bool dataField = kind == TTableFieldKind::tfkNullable
                                || kind == TTableFieldKind::tfkNotNull;
            // Beyond a possible RepeatedKey, each key gets at most one of these faults, in this
            // order of priority. For example, "*record_count" passes while "*total" is an
            // UnknownKey. A "_" key with an empty name skips the name check and goes straight to
            // the type check. A link to its own section is reported as LinkToNoTable.
            if (!kind || (*kind == TTableFieldKind::tfkCounter && key.mid(1) != counterFieldName))
                fault(Kind::UnknownKey);
            else if ((dataField || *kind == TTableFieldKind::tfkCalculated)
                     && !key.mid(1).isEmpty() && !isUsableFieldName(key.mid(1)))
                fault(Kind::UnusableName);
            else if (dataField) {
                if (!storedTypeOfWord(value))
                    fault(Kind::UnknownType);
            } else if (value.isEmpty()) {
                fault(Kind::EmptyValue);
            } else if (isLinkKind(*kind)
                       && (!tableNames.contains(value.toCaseFolded())
                           || value.compare(section, Qt::CaseInsensitive) == 0)) {
                // The database could not make the link, or no search could follow it.
                fault(Kind::LinkToNoTable);
            }
        }
        for (const IniFile::NumberedLine &line : file.otherLines(section))
            reading.faults.append({Kind::LineWithoutKey, section, line.text, {}, line.number});
        reading.tables.append(table);
    }
    return reading;
}

void writeTableModel(IniFile &file, const QList<TTableModelTable> &tables)
{
    // Sections are erased first, so the tables are rewritten into an empty file in list order.
    file.eraseAllSections();
    for (const TTableModelTable &table : tables) {
        file.writeBool(table.name, isDictionaryKey, table.isDictionary);
        for (const TTableModelTable::Key &k : table.keys)
            file.writeString(table.name, k.key, k.value);
    }
}

} // namespace formats
