// The table model of "tables.ini": tables and field keys, their kinds and types, read and written.
#pragma once

#include "formats/IniFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace formats {

// "tables.ini": one section per table, the key "isdictionary", then one key per field. A field
// key is a prefix character, which says what kind of field it is, followed by a name.

enum class TTableFieldKind {
    tfkNullable,    // "_" field name = stored type word
    tfkNotNull,     // "-" field name = stored type word
    tfkLink,        // ">" "id_" + parent = parent table
    tfkLinkNotNull, // "+" "id_" + parent = parent table
    tfkLinkCascade, // "^" "id_" + parent = parent table; deleting the parent deletes the record
    tfkCounter,     // "*" "record_count" = begin value
    tfkCalculated,  // "%" field name = encoded SQL expression
};

// One field key as a reader sees it.
struct TTableFieldDef {
    QString table;
    QString fieldName;
    TTableFieldKind kind = TTableFieldKind::tfkNullable;
    QString value;

    // The key as it stands in the file: the prefix and the field name.
    QString key() const;
    bool operator==(const TTableFieldDef &) const = default;
};

QChar fieldKindPrefix(TTableFieldKind kind);
// ">", "+" and "^": the kinds whose value names a parent table.
bool isLinkKind(TTableFieldKind kind);
// The kind a key's first character stands for; nothing for a key no designer writes.
std::optional<TTableFieldKind> fieldKindOfKey(const QString &key);
// The field key of a section's key, or nothing when its prefix is none of the seven.
std::optional<TTableFieldDef> decodeFieldKey(const QString &table, const QString &key,
                                             const QString &value);

extern const QString isDictionaryKey; // "isdictionary"
extern const QString counterFieldName; // "record_count"

// SQLite's words that cannot stand unquoted where the runtime's statements name a table or a
// column, letter case aside ("Order", "group", "SELECT").
bool isReservedSqlWord(const QString &word);
// Whether a field name can stand, unquoted, as a column name in the statements the runtime
// builds from the model: a letter or "_" first, then letters, digits and "_"; no reserved SQL
// word; neither "id" nor "record_count", which every table or its counter has already. Letter
// case aside.
bool isUsableFieldName(const QString &name);
// The columns a field gives its table: a data field its name (and name + "_filename" for a
// picture or file), a link "id_" + parent, the counter "record_count", a calculated field none.
QStringList fieldColumns(const TTableFieldDef &field);

// The nine stored type words of "_" and "-" keys, compared exactly, letter case included.
enum class TStoredType { Text, Integer, Real, Boolean, DateTime, Date, Time, Image, File };
QString storedTypeWord(TStoredType type);
std::optional<TStoredType> storedTypeOfWord(const QString &word);

// A calculated expression stands on one line: "=" as "^equally^", CR LF as the four characters
// "\r\n". Decoding gives the expression back as the user wrote it.
QString encodeCalculatedExpression(const QString &expression);
QString decodeCalculatedExpression(const QString &stored);

// One table of the model, as a plain value.
struct TTableModelTable {
    struct Key {
        QString key;
        QString value;
        bool operator==(const Key &) const = default;
    };

    QString name;
    bool isDictionary = false;
    QList<Key> keys; // every key but "isdictionary", in file order

    // The keys of the seven field kinds, in file order.
    QList<TTableFieldDef> fields() const;
    // The statement that creates the table, its trailing blank included.
    QString createTableStatement() const;
};

QList<TTableModelTable> readTableModel(const IniFile &file);
// A missing file is an empty model.
QList<TTableModelTable> readTableModel(const QString &fileName);

// What a reader meets in a file that no designer writes.
struct TTableModelFault {
    enum class Kind {
        RepeatedTable, // a section header naming a table read before; text: the header
        RepeatedKey,   // a key the table holds already, in any letter case; text: the key
        UnknownType,   // a "_" or "-" key whose value is none of the stored words
        UnknownKey,    // a key of none of the seven kinds ("*" keys other than "*record_count")
        EmptyValue,    // a link, counter or calculated key with nothing after "="
        UnusableName,  // a data or calculated field whose name no statement can use
        LinkToNoTable, // a link whose parent is no other table of the file
        // A line of a table's section that holds something but no key (nothing before an
        // "="); text: the line as it stood. Such a line is no part of the model.
        LineWithoutKey,
        // A line of a UTF-8 file that was not UTF-8 and was read in the code page; text: the
        // line as read, value: the code page's number. The table is empty.
        CodePageLine,
    };
    Kind kind;
    QString table;
    QString text;
    QString value;
    int line = 0; // the fault's line in the file, for the kinds that name one
    bool operator==(const TTableModelFault &) const = default;
};

struct TTableModelReading {
    // Each key with its own value: a key that stands twice, or whose table's section stands
    // twice, keeps every line.
    QList<TTableModelTable> tables;
    QList<TTableModelFault> faults;
};
TTableModelReading readTableModelChecked(const IniFile &file);

// Replaces the whole model in the file: every section is erased first, so that nothing of an
// earlier model survives, then one section per table with "isdictionary" first. Two keys of
// one name (letter case aside) leave one, holding the later value. The file is not saved.
void writeTableModel(IniFile &file, const QList<TTableModelTable> &tables);

} // namespace formats
