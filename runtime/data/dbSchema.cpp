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
        m_longest = longest();
    }

    // The time of a valid hour, minute, second and millisecond, after `before` (a date and a
    // blank, or nothing).
    void appendTo(QString &text, int hour, int minute, int second, int msec,
                  QStringView before = {}) const
    {
        // Written straight into room made at once for the longest time the format gives: a
        // character at a time, the text would be asked for room for each.
        const qsizetype start = text.size();
        text.resize(start + before.size() + m_longest);
        char16_t *const begin = reinterpret_cast<char16_t *>(text.data()) + start;
        char16_t *out = begin;
        // Parts are a few characters: copied one by one rather than by a call.
        const auto add = [&out](QStringView part) {
            for (const QChar c : part)
                *out++ = c.unicode();
        };
        add(before);
        for (const Part &p : m_parts) {
            switch (p.kind) {
            case Literal: add(p.text); break;
            case Hour24: out = writeNumber(out, hour, p.width); break;
            case Hour12: out = writeNumber(out, hour % 12 == 0 ? 12 : hour % 12, p.width); break;
            case Minute: out = writeNumber(out, minute, p.width); break;
            case Second: out = writeNumber(out, second, p.width); break;
            case Millisecond: out = writeNumber(out, msec, p.width); break;
            case AmPmUpper: add(hour < 12 ? m_amUpper : m_pmUpper); break;
            case AmPmLower: add(hour < 12 ? m_amLower : m_pmLower); break;
            }
        }
        text.truncate(start + (out - begin));
    }

private:
    enum Kind { Literal, Hour24, Hour12, Minute, Second, Millisecond, AmPmUpper, AmPmLower };
    struct Part {
        Kind kind;
        QString text;
        int width;
    };
    // The digits of a value below 1000, at least `width` of them; gives where they end.
    static char16_t *writeNumber(char16_t *out, int value, int width)
    {
        const int digits = value >= 100 ? 3 : value >= 10 ? 2 : 1;
        for (int i = digits; i < width; ++i)
            *out++ = u'0';
        if (digits == 3)
            *out++ = char16_t(u'0' + value / 100);
        if (digits >= 2)
            *out++ = char16_t(u'0' + value / 10 % 10);
        *out++ = char16_t(u'0' + value % 10);
        return out;
    }
    // The most characters a time of this format takes.
    qsizetype longest() const
    {
        qsizetype most = 0;
        for (const Part &p : m_parts)
            most += p.kind == Literal     ? p.text.size()
                  : p.kind == AmPmUpper   ? std::max(m_amUpper.size(), m_pmUpper.size())
                  : p.kind == AmPmLower   ? std::max(m_amLower.size(), m_pmLower.size())
                                          : 3;
        return most;
    }

    QString m_amUpper, m_pmUpper, m_amLower, m_pmLower;
    QList<Part> m_parts;
    qsizetype m_longest = 0;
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
    // The text of a year, month and day; null when they make no date. Rows in a grid tend to
    // follow one another by day, so the last day asked for is answered without a look-up.
    const QString *day(int year, int month, int day)
    {
        if (year != m_lastYear || month != m_lastMonth || day != m_lastDay) {
            const QDate value(year, month, day);
            m_lastDayValid = value.isValid();
            m_lastDayText = m_lastDayValid ? date(value) : QString();
            m_lastDayAndBlank = m_lastDayText + QLatin1Char(' ');
            m_lastYear = year;
            m_lastMonth = month;
            m_lastDay = day;
        }
        return m_lastDayValid ? &m_lastDayText : nullptr;
    }
    // The text of the day last asked for, with a blank after it.
    QStringView lastDayAndBlank() const { return m_lastDayAndBlank; }
    void appendShortTime(QString &text, const TStoredDateNumbers &n) const
    {
        m_shortTime.appendTo(text, n.hour, n.minute, n.second, n.msec);
    }
    void appendLongTime(QString &text, const TStoredDateNumbers &n, QStringView before) const
    {
        m_longTime.appendTo(text, n.hour, n.minute, n.second, n.msec, before);
    }

private:
    QLocale m_locale = QLocale::system();
    QString m_shortDate = m_locale.dateFormat(QLocale::ShortFormat);
    TTimeFormat m_shortTime{m_locale, m_locale.timeFormat(QLocale::ShortFormat)};
    TTimeFormat m_longTime{m_locale, longTimeFormat(m_locale)};
    QHash<qint64, QString> m_dates;
    // No day has year 0.
    int m_lastYear = 0, m_lastMonth = 0, m_lastDay = 0;
    bool m_lastDayValid = false;
    QString m_lastDayText;
    QString m_lastDayAndBlank;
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
    TDateTexts &texts = dateTexts();
    TStoredDateNumbers n;
    const QString *day = nullptr;
    if (ReadStoredDateNumbers(stored, n)) {
        day = texts.day(n.year, n.month, n.day);
        if (!day || !QTime::isValid(n.hour, n.minute, n.second, n.msec))
            return;
    } else {
        QDate date;
        QTime time;
        if (!ParseStoredDateParts(stored, date, time))
            return;
        day = texts.day(date.year(), date.month(), date.day());
        if (!day)
            return;
        n = {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(),
             time.msec()};
    }
    switch (display) {
    case TDateDisplay::ShortDate: text += *day; return;
    case TDateDisplay::ShortTime: texts.appendShortTime(text, n); return;
    case TDateDisplay::DateAndTime:
        if ((n.hour | n.minute | n.second | n.msec) == 0) {
            text += *day;
            return;
        }
        // The day and a blank go into the room made for the time.
        texts.appendLongTime(text, n, texts.lastDayAndBlank());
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
