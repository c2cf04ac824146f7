/*
 * Keeps the table model in the SchemaCache global and answers queries about the schema from it:
 * which fields exist, their types, field lists, calculated expressions and the tables a list
 * reaches. Dictionary flags are the exception and are read from the file on every call. The rest
 * covers counters and last ids through the connection, display of stored dates under the system
 * locale, and upper-casing of non-Latin text.
 */
#include "runtime/dbSchema.h"

#include "formats/IniFile.h"
#include "formats/TableModel.h"
#include "platform/Paths.h"
#include "runtime/dbConnection.h"

#include <QDate>
#include <QTime>
#include <QLocale>
#include <QSqlQuery>
#include <QVariant>

TSchemaCache SchemaCache;

namespace {

const QString filenameSuffix = QStringLiteral("_filename");

// The field-list value of a key: type words and counter values as stored, links as INTEGER.
QString cachedValue(const formats::TTableModelTable::Key &key)
{
    // Every link kind is cached as "INTEGER"; any other key keeps its value from the file.
    const auto kind = formats::fieldKindOfKey(key.key);
    if (kind == formats::TTableFieldKind::tfkLink || kind == formats::TTableFieldKind::tfkLinkNotNull
        || kind == formats::TTableFieldKind::tfkLinkCascade)
        return QStringLiteral("INTEGER");
    return key.value;
}

QString tableOfItem(const QString &item)
{
    // The table part of "table.field"; an item with no dot gives an empty name.
    const qsizetype dot = item.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : item.left(dot);
}

// The locale's long time without the time zone, which stored times do not have.
QString longTimeFormat(const QLocale &locale)
{
    QString format;
    bool quoted = false;
    // Unquoted 't' characters, the time-zone marks, are dropped, while quoted literal text keeps
    // its letters. simplified() then removes the blanks left behind, so "h:mm:ss t" becomes
    // "h:mm:ss".
    for (const QChar c : locale.timeFormat(QLocale::LongFormat)) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char('t'))
            format += c;
    }
    return format.simplified();
}

} // namespace

void LoadSchemaCache(const QString &tablesFile)
{
    // The cache is built apart and moved into the global in one step.
    TSchemaCache cache;
    for (const formats::TTableModelTable &table : formats::readTableModel(tablesFile)) {
        for (const auto &key : table.keys) {
            const auto kind = formats::fieldKindOfKey(key.key);
            // A key with a kind loses its prefix character. A calculated field is added to both
            // lists, so FieldExists and GetCachedFieldType also find it.
            const QString field = kind ? key.key.mid(1) : key.key;
            if (kind == formats::TTableFieldKind::tfkCalculated)
                cache.calculated.append({table.name, field, key.value});
            cache.fields.append({table.name, field, cachedValue(key)});
        }
    }
    SchemaCache = std::move(cache);
}

void FreeSchemaCache() { SchemaCache = TSchemaCache(); }

bool IsDictionaryTable(const QString &table)
{
    const formats::IniFile file(platform::exeFolder() + QStringLiteral("tables.ini"));
    return file.readBool(table, formats::isDictionaryKey, false);
}

bool FieldExists(const QString &table, const QString &field)
{
    for (const auto &line : SchemaCache.fields)
        if (line.table == table && line.field == field)
            return true;
    return false;
}

QString GetTableFieldList(const QString &table)
{
    QStringList items;
    // Fields follow file order. A FILE or IMAGE field is followed by its name column, so a field
    // "photo" of type IMAGE in table "t" gives "t.photo,t.photo_filename".
    for (const auto &line : SchemaCache.fields) {
        if (line.table != table)
            continue;
        const QString item = line.table + QLatin1Char('.') + line.field;
        items.append(item);
        if (line.value == QLatin1String("FILE") || line.value == QLatin1String("IMAGE"))
            items.append(item + filenameSuffix);
    }
    return items.join(QLatin1Char(','));
}

QString GetCachedFieldType(const QString &table, const QString &field)
{
    for (const auto &line : SchemaCache.fields)
        if (line.table == table && line.field == field)
            return line.value;
    return QString();
}

QString ExpandCalculatedFields(const QString &list, bool aliasWithTable)
{
    if (list.isEmpty())
        return list;
    // A trailing comma leaves an empty last item, which is dropped. Items match a calculated field
    // only when they are spelled exactly, blanks included.
    QStringList items = list.split(QLatin1Char(','));
    if (items.last().isEmpty())
        items.removeLast();
    for (QString &item : items) {
        for (const auto &line : SchemaCache.calculated) {
            if (line.qualifiedName() != item)
                continue;
            // In a query the expression stands on one line.
            QString expression = line.expression;
            // The stored expression is encoded. The four characters "\r\n" become a blank and
            // "^equally^" becomes "=". For example, "t.calc" holding "x^equally^1" becomes "x=1 AS
            // 't.calc'".
            expression.replace(QLatin1String("\\r\\n"), QLatin1String(" "));
            expression.replace(QLatin1String("^equally^"), QLatin1String("="));
            item = expression + QStringLiteral(" AS '")
                 + (aliasWithTable ? line.qualifiedName() : line.field) + QLatin1Char('\'');
            break;
        }
    }
    return items.join(QLatin1Char(','));
}

bool IsCalculatedField(const QString &qualifiedName)
{
    for (const auto &line : SchemaCache.calculated)
        if (line.qualifiedName() == qualifiedName)
            return true;
    return false;
}

QStringList GetReferencedTables(const QString &table, const QString &list)
{
    // Sorted without letter case, each name once in the spelling it first came in.
    QStringList names;
    // For table "a" and list "a.x,B.y,b.z,c.w" the result before reordering is "B","c": "b" is
    // dropped as the same name as "B".
    for (const QString &item : list.split(QLatin1Char(','))) {
        const QString name = tableOfItem(item);
        if (name == table)
            continue;
        const auto at = std::lower_bound(names.begin(), names.end(), name,
                                         [](const QString &a, const QString &b) {
                                             return a.compare(b, Qt::CaseInsensitive) < 0;
                                         });
        if (at == names.end() || at->compare(name, Qt::CaseInsensitive) != 0)
            names.insert(at, name);
    }
    // Dictionaries go to the back, each exchanging places with the last name in turn, so that
    // they are joined after the tables that link to them.
    for (qsizetype i = 0; i < names.size(); ++i)
        if (IsDictionaryTable(names[i]))
            names.swapItemsAt(i, names.size() - 1);
    return names;
}

int GetLastInsertId(TSQLConnection &connection, const QString &table)
{
    // One row per row of the table; only the first is read.
    QSqlQuery query = connection.Open(QStringLiteral("SELECT last_insert_rowid() FROM ") + table);
    // -1 when the query gives no row, that is, when the table is empty.
    return query.next() ? query.value(0).toInt() : -1;
}

int GetNextCounterValue(TSQLConnection &connection, const QString &table)
{
    QSqlQuery query = connection.Open(QStringLiteral("SELECT max(record_count) FROM ") + table);
    // A counter value that does not read as a whole number gives -1; otherwise the next value is
    // the maximum plus one, so 41 gives 42.
    if (query.next() && !query.isNull(0)) {
        bool ok = false;
        const int maximum = query.value(0).toInt(&ok);
        return ok ? maximum + 1 : -1;
    }
    // max() gives NULL both for a table without rows and for rows without a counter value.
    QSqlQuery anyRow =
        connection.Open(QStringLiteral("SELECT 1 FROM ") + table + QStringLiteral(" LIMIT 1"));
    // Rows exist but none has a counter value: -1.
    if (anyRow.next())
        return -1;
    // An empty table starts at the begin value cached for the counter field, or at 0 when that
    // value is missing or not a whole number.
    return formats::IniFile::parseInteger(GetCachedFieldType(table, formats::counterFieldName))
        .value_or(0);
}

QString ReformatDbDateTime(const QString &stored, TDateDisplay display)
{
    // Date and time are read apart: as one local date-time a stored value could fall into a
    // daylight-saving gap and read as no date.
    const QString text = stored.trimmed();
    // The date is the text before the first blank. Without a blank the time is midnight. Time
    // forms are tried from the longest to the shortest.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    const QDate date = QDate::fromString(blank < 0 ? text : text.left(blank),
                                         QStringLiteral("yyyy-MM-dd"));
    QTime time(0, 0);
    if (blank >= 0) {
        const QString timeText = text.mid(blank + 1).trimmed();
        for (const char *format : {"hh:mm:ss.zzz", "hh:mm:ss", "hh:mm"}) {
            time = QTime::fromString(timeText, QLatin1String(format));
            if (time.isValid())
                break;
        }
    }
    if (!date.isValid() || !time.isValid())
        return QString();
    const QLocale locale = QLocale::system();
    switch (display) {
    case TDateDisplay::ShortDate: return locale.toString(date, QLocale::ShortFormat);
    case TDateDisplay::ShortTime: return locale.toString(time, QLocale::ShortFormat);
    case TDateDisplay::DateAndTime:
        // In DateAndTime an exact midnight shows as the date alone, so date-only stored values
        // show no time.
        if (time == QTime(0, 0))
            return locale.toString(date, QLocale::ShortFormat);
        return locale.toString(date, QLocale::ShortFormat) + QLatin1Char(' ')
             + locale.toString(time, longTimeFormat(locale));
    }
    return QString();
}

bool HasNonLatinText(const QString &text)
{
    // Any character of code 247 or more counts, so a single one marks the whole text as non-Latin.
    for (const QChar c : text)
        if (c.unicode() >= 247)
            return true;
    return false;
}

QString CapitalizeNonLatin(const QString &text)
{
    if (!HasNonLatinText(text))
        return text;
    const QLocale locale = QLocale::system();
    // The whole text is lower-cased and then its first character upper-cased; text without
    // non-Latin characters is returned unchanged.
    QString result = locale.toLower(text);
    return locale.toUpper(result.left(1)) + result.mid(1);
}

QString PrepareSqlText(const QString &text)
{
    // Upper-casing matches StoredText, and doubling each '"' keeps the text inside its
    // double-quoted literal: say "hi" becomes say ""hi"".
    QString result = HasNonLatinText(text) ? QLocale::system().toUpper(text) : text;
    return result.replace(QLatin1Char('"'), QLatin1String("\"\""));
}
