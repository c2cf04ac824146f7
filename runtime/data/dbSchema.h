// The table model the runtime holds from start-up: its tables, fields and links.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QLocale;
class TSQLConnection;
namespace formats {
struct TTableModelTable;
}

// What the runtime knows of the database's structure: the table model of "tables.ini", held
// from start-up until the main window goes. Every look-up compares names exactly, letter case
// included.
struct TSchemaCache {
    // One line per field key of every table, in file order.
    struct FieldLine {
        QString table;
        QString field; // the key without its prefix character (the whole key when it has none)
        QString value; // stored type word; "INTEGER" for links; counter begin value; expression
    };
    // One line per calculated field, in file order, its expression still encoded.
    struct CalculatedLine {
        QString table;
        QString field;
        QString expression;
        QString qualifiedName() const { return table + QLatin1Char('.') + field; }
    };

    QList<FieldLine> fields;
    QList<CalculatedLine> calculated;
};

extern TSchemaCache SchemaCache;

void LoadSchemaCache(const QString &tablesFile);
// The same from a table model already read.
void LoadSchemaCache(const QList<formats::TTableModelTable> &model);
void FreeSchemaCache();

// Reads the flag from the exe folder's "tables.ini" each time it is asked.
bool IsDictionaryTable(const QString &table);
bool FieldExists(const QString &table, const QString &field);
// "t.a,t.b,...": every field of the table; a picture or file field adds its "_filename".
QString GetTableFieldList(const QString &table);
// The cached value of the field's first line ("" when there is none).
QString GetCachedFieldType(const QString &table, const QString &field);
// Replaces each calculated item of a comma list by its expression with an alias: the
// qualified name with `aliasWithTable`, the field name alone without it.
QString ExpandCalculatedFields(const QString &list, bool aliasWithTable);
bool IsCalculatedField(const QString &qualifiedName);
// The tables a list of qualified names reaches, other than `table`; dictionaries moved back.
QStringList GetReferencedTables(const QString &table, const QString &list);

// The id of this connection's last insert, -1 when the table has no rows.
int GetLastInsertId(TSQLConnection &connection, const QString &table);
// The counter value of the table's next record.
int GetNextCounterValue(TSQLConnection &connection, const QString &table);

// The display forms of stored date text, under the user's regional settings.
enum class TDateDisplay {
    ShortDate,  // DATE fields
    ShortTime,  // TIME fields
    DateAndTime // DATETIME fields: short date, blank, long time; no time at exact midnight
};
// Stored date text ("yyyy-mm-dd hh:nn:ss.zzz") for display; "" when it is no date.
QString ReformatDbDateTime(const QString &stored, TDateDisplay display);
// The same appended to a text; nothing when it is no date.
void AppendDbDateTime(QString &text, QStringView stored, TDateDisplay display);
// The locale's long time format without the time zone, which stored times do not have.
QString longTimeFormat(const QLocale &locale);

// Whether the text holds a character of code 247 or more: non-Latin text, which is stored
// upper-cased and shown with only its first letter upper-case.
bool HasNonLatinText(QStringView text);
QString CapitalizeNonLatin(const QString &text);
// The inside of a double-quoted SQL literal for a project author's own SQL text.
QString PrepareSqlText(const QString &text);
