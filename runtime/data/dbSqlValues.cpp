#include "runtime/data/dbSqlValues.h"

#include "runtime/data/dbSchema.h"

#include <QLocale>

QString StoredText(const QString &typed)
{
    return HasNonLatinText(typed) ? QLocale::system().toUpper(typed) : typed;
}

QString TSqlValues::Text(const QString &typed) { return Value(StoredText(typed)); }

QString TSqlValues::Value(const QVariant &value)
{
    // Not a name a picture or file parameter (":" and a field name) could take.
    const QString placeholder = QStringLiteral(":_v%1").arg(m_values.size());
    m_values.append({placeholder, value});
    return placeholder;
}

QString StoredDateText(const QDateTime &value)
{
    // Built from the numbers, so that no regional separator or digit can slip in.
    const QDate date = value.date();
    const QTime time = value.time();
    return QStringLiteral("%1-%2-%3 %4:%5:%6.000")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'));
}

namespace {

// Digits at [from, from + count) of a text, or -1 when any of them is no digit.
int digitsAt(QStringView text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The form the runtime itself writes, read without a parser: grids show thousands of these.
bool parseExactStoredForm(QStringView t, QDate &date, QTime &time)
{
    TStoredDateNumbers n;
    if (!ReadStoredDateNumbers(t, n))
        return false;
    date = QDate(n.year, n.month, n.day);
    time = QTime(n.hour, n.minute, n.second, n.msec);
    return date.isValid() && time.isValid();
}

} // namespace

bool ReadStoredDateNumbers(QStringView t, TStoredDateNumbers &n)
{
    if (t.size() != 23 || t[4] != u'-' || t[7] != u'-' || t[10] != u' ' || t[13] != u':'
        || t[16] != u':' || t[19] != u'.')
        return false;
    n = {digitsAt(t, 0, 4),  digitsAt(t, 5, 2),  digitsAt(t, 8, 2), digitsAt(t, 11, 2),
         digitsAt(t, 14, 2), digitsAt(t, 17, 2), digitsAt(t, 20, 3)};
    // A place without its digit is some other text, which the general reading judges.
    return (n.year | n.month | n.day | n.hour | n.minute | n.second | n.msec) >= 0;
}

bool ParseStoredDateParts(QStringView text, QDate &date, QTime &time)
{
    if (parseExactStoredForm(text, date, time))
        return true;
    const QString trimmed = text.trimmed().toString();
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
    // Months, days, hours, minutes and seconds of one digit or two, as the class library reads
    // dates.
    date = QDate::fromString(blank < 0 ? trimmed : trimmed.left(blank), QStringLiteral("yyyy-M-d"));
    time = QTime(0, 0);
    if (blank >= 0) {
        const QString timeText = trimmed.mid(blank + 1).trimmed();
        for (const char *format : {"h:m:s.zzz", "h:m:s", "h:m"}) {
            time = QTime::fromString(timeText, QLatin1String(format));
            if (time.isValid())
                break;
        }
    }
    return date.isValid() && time.isValid();
}

QDateTime ParseStoredDateText(const QString &text)
{
    QDate date;
    QTime time;
    if (!ParseStoredDateParts(text, date, time))
        return QDateTime();
    return QDateTime(date, time, Qt::UTC);
}
