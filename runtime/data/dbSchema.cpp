#include "runtime/data/dbSchema.h"

#include "formats/IniFile.h"
#include "formats/TableModel.h"
#include "platform/Paths.h"
#include "runtime/data/dbConnection.h"
#include "runtime/data/dbSqlValues.h"

#include <QDate>
#include <QTime>
#include <QHash>
#include <QLocale>
#include <QSqlQuery>
#include <QVariant>
#include <QVarLengthArray>

#include <algorithm>
#include <optional>

TSchemaCache SchemaCache;

namespace {

const QString filenameSuffix = QStringLiteral("_filename");

// The field-list value of a key: type words and counter values as stored, links as INTEGER.
QString cachedValue(const formats::TTableModelTable::Key &key)
{
    const auto kind = formats::fieldKindOfKey(key.key);
    if (kind == formats::TTableFieldKind::tfkLink || kind == formats::TTableFieldKind::tfkLinkNotNull
        || kind == formats::TTableFieldKind::tfkLinkCascade)
        return QStringLiteral("INTEGER");
    return key.value;
}

QString tableOfItem(const QString &item)
{
    const qsizetype dot = item.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : item.left(dot);
}

// The table model file as last read for the dictionary flags, read again only once the file
// has changed: a search joining many dictionaries asks once per table.
struct TDictionaryFile {
    QString path;
    platform::FileStamp stamp;
    std::optional<formats::IniFile> file;
};

TDictionaryFile &dictionaryFile()
{
    static TDictionaryFile cached;
    return cached;
}

} // namespace

void LoadSchemaCache(const QString &tablesFile)
{
    LoadSchemaCache(formats::readTableModel(tablesFile));
}

void LoadSchemaCache(const QList<formats::TTableModelTable> &model)
{
    // A new start reads the flags afresh too, even from a file that looks the same; start-up
    // hands over the model it has read already, so the reset belongs here.
    dictionaryFile() = TDictionaryFile();
    TSchemaCache cache;
    for (const formats::TTableModelTable &table : model) {
        for (const auto &key : table.keys) {
            const auto kind = formats::fieldKindOfKey(key.key);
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
    TDictionaryFile &cached = dictionaryFile();
    const QString path = platform::exeFolder() + QStringLiteral("tables.ini");
    const platform::FileStamp stamp = platform::fileStamp(path);
    if (!cached.file || cached.path != path || cached.stamp != stamp) {
        cached.file.emplace(path);
        cached.path = path;
        cached.stamp = stamp;
    }
    return cached.file->readBool(table, formats::isDictionaryKey, false);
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
    QStringList items = list.split(QLatin1Char(','));
    if (items.last().isEmpty())
        items.removeLast();
    for (QString &item : items) {
        for (const auto &line : SchemaCache.calculated) {
            if (line.qualifiedName() != item)
                continue;
            // In a query the expression stands on one line.
            QString expression = line.expression;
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
    return query.next() ? query.value(0).toInt() : -1;
}

int GetNextCounterValue(TSQLConnection &connection, const QString &table)
{
    QSqlQuery query = connection.Open(QStringLiteral("SELECT max(record_count) FROM ") + table);
    if (query.next() && !query.isNull(0)) {
        bool ok = false;
        const int maximum = query.value(0).toInt(&ok);
        return ok ? maximum + 1 : -1;
    }
    // max() gives NULL both for a table without rows and for rows without a counter value.
    QSqlQuery anyRow =
        connection.Open(QStringLiteral("SELECT 1 FROM ") + table + QStringLiteral(" LIMIT 1"));
    if (anyRow.next())
        return -1;
    return formats::IniFile::parseInteger(GetCachedFieldType(table, formats::counterFieldName))
        .value_or(0);
}

namespace {

// A time format taken apart once, so that a grid of many times formats each without parsing the
// format again. It understands what regional time formats hold: h, hh, H, HH, m, mm, s, ss, z,
// zzz, AP, ap, A, a and quoted text.
class TTimeFormat {
public:
    TTimeFormat(const QLocale &locale, const QString &format)
        : m_amUpper(locale.amText().toUpper()), m_pmUpper(locale.pmText().toUpper()),
          m_amLower(locale.amText().toLower()), m_pmLower(locale.pmText().toLower())
    {
        const bool twelveHours = format.contains(QLatin1Char('a'), Qt::CaseInsensitive);
        for (qsizetype i = 0; i < format.size();) {
            const QChar c = format[i];
            qsizetype run = 1;
            while (i + run < format.size() && format[i + run] == c)
                ++run;
            if (c == QLatin1Char('\'')) {
                const qsizetype end = format.indexOf(QLatin1Char('\''), i + 1);
                const QString quoted = format.mid(i + 1, end < 0 ? -1 : end - i - 1);
                m_parts.append({Literal, quoted.isEmpty() ? QStringLiteral("'") : quoted, 0});
                i = end < 0 ? format.size() : end + 1;
                continue;
            }
            const char letter = c.toLatin1();
            if (letter == 'h' || letter == 'H')
                m_parts.append({letter == 'h' && twelveHours ? Hour12 : Hour24, {}, run >= 2 ? 2 : 1});
            else if (letter == 'm')
                m_parts.append({Minute, {}, run >= 2 ? 2 : 1});
            else if (letter == 's')
                m_parts.append({Second, {}, run >= 2 ? 2 : 1});
            else if (letter == 'z')
                m_parts.append({Millisecond, {}, run >= 3 ? 3 : 1});
            else if (letter == 'a' || letter == 'A') {
                const bool pair = i + 1 < format.size() && format[i + 1].toLower() == QLatin1Char('p');
                m_parts.append({letter == 'a' ? AmPmLower : AmPmUpper, {}, 0});
                i += pair ? 2 : 1;
                continue;
            } else {
                m_parts.append({Literal, QString(run, c), 0});
            }
            i += run;
        }
    }

    // `lead`, when not 0, comes first.
    void appendTo(QString &text, const QTime &t, char16_t lead = 0) const
    {
        // Written into room of its own and added at once: a character at a time, the text
        // would be asked for room for each.
        Room out;
        if (lead != 0)
            out.append(lead);
        const auto add = [&out](const QString &part) {
            out.append(reinterpret_cast<const char16_t *>(part.constData()), part.size());
        };
        for (const Part &p : m_parts) {
            switch (p.kind) {
            case Literal: add(p.text); break;
            case Hour24: appendNumber(out, t.hour(), p.width); break;
            case Hour12: appendNumber(out, t.hour() % 12 == 0 ? 12 : t.hour() % 12, p.width); break;
            case Minute: appendNumber(out, t.minute(), p.width); break;
            case Second: appendNumber(out, t.second(), p.width); break;
            case Millisecond: appendNumber(out, t.msec(), p.width); break;
            case AmPmUpper: add(t.hour() < 12 ? m_amUpper : m_pmUpper); break;
            case AmPmLower: add(t.hour() < 12 ? m_amLower : m_pmLower); break;
            }
        }
        text.append(QStringView(out.constData(), out.size()));
    }

private:
    enum Kind { Literal, Hour24, Hour12, Minute, Second, Millisecond, AmPmUpper, AmPmLower };
    struct Part {
        Kind kind;
        QString text;
        int width;
    };
    using Room = QVarLengthArray<char16_t, 32>;
    // Digits of a value below 1000, at least `width` of them.
    static void appendNumber(Room &out, int value, int width)
    {
        const int digits = value >= 100 ? 3 : value >= 10 ? 2 : 1;
        for (int i = digits; i < width; ++i)
            out.append(u'0');
        if (digits == 3)
            out.append(char16_t(u'0' + value / 100));
        if (digits >= 2)
            out.append(char16_t(u'0' + value / 10 % 10));
        out.append(char16_t(u'0' + value % 10));
    }

    QString m_amUpper, m_pmUpper, m_amLower, m_pmLower;
    QList<Part> m_parts;
};

// The user's regional formats, read once: the locale does not change while the program runs.
// Grids show the same days over and over, so the texts of the latest days are kept.
class TDateTexts {
public:
    const QString &date(const QDate &value)
    {
        const qint64 day = value.toJulianDay();
        if (const auto found = m_dates.constFind(day); found != m_dates.constEnd())
            return *found;
        if (m_dates.size() >= 4096)
            m_dates.clear();
        return *m_dates.insert(day, m_locale.toString(value, m_shortDate));
    }
    void appendShortTime(QString &text, const QTime &value) const
    {
        m_shortTime.appendTo(text, value);
    }
    void appendLongTime(QString &text, const QTime &value, char16_t lead = 0) const
    {
        m_longTime.appendTo(text, value, lead);
    }

private:
    QLocale m_locale = QLocale::system();
    QString m_shortDate = m_locale.dateFormat(QLocale::ShortFormat);
    TTimeFormat m_shortTime{m_locale, m_locale.timeFormat(QLocale::ShortFormat)};
    TTimeFormat m_longTime{m_locale, longTimeFormat(m_locale)};
    QHash<qint64, QString> m_dates;
};

TDateTexts &dateTexts()
{
    static TDateTexts texts;
    return texts;
}

} // namespace

QString longTimeFormat(const QLocale &locale)
{
    QString format;
    bool quoted = false;
    for (const QChar c : locale.timeFormat(QLocale::LongFormat)) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char('t'))
            format += c;
    }
    return format.simplified();
}

QString ReformatDbDateTime(const QString &stored, TDateDisplay display)
{
    QString text;
    AppendDbDateTime(text, stored, display);
    return text;
}

void AppendDbDateTime(QString &text, QStringView stored, TDateDisplay display)
{
    QDate date;
    QTime time;
    if (!ParseStoredDateParts(stored, date, time))
        return;
    TDateTexts &texts = dateTexts();
    switch (display) {
    case TDateDisplay::ShortDate: text += texts.date(date); return;
    case TDateDisplay::ShortTime: texts.appendShortTime(text, time); return;
    case TDateDisplay::DateAndTime:
        text += texts.date(date);
        if (time != QTime(0, 0))
            texts.appendLongTime(text, time, u' ');
        return;
    }
}

bool HasNonLatinText(QStringView text)
{
    // No early exit: the loop over a short text is cheaper without one.
    char16_t highest = 0;
    for (const QChar c : text)
        highest = std::max(highest, c.unicode());
    return highest >= 247;
}

QString CapitalizeNonLatin(const QString &text)
{
    if (!HasNonLatinText(text))
        return text;
    const QLocale locale = QLocale::system();
    QString result = locale.toLower(text);
    return locale.toUpper(result.left(1)) + result.mid(1);
}

QString PrepareSqlText(const QString &text)
{
    QString result = HasNonLatinText(text) ? QLocale::system().toUpper(text) : text;
    return result.replace(QLatin1Char('"'), QLatin1String("\"\""));
}
