// The values of the runtime's statements: bound placeholders, stored text, stored dates.
#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// The values of one statement that the runtime builds. Each value stands in the SQL text as a
// placeholder and is bound when the statement runs: a double-quoted literal would be read by
// SQLite as a column name whenever the typed text names a column ("id" would store the id).
// Placeholders are named, so the order in which a statement's text is put together does not
// matter.
class TSqlValues {
public:
    // A text the user typed, as the runtime stores text: non-Latin text upper-cased.
    QString Text(const QString &typed);
    // A value bound exactly as given: stored date text, a search pattern, a number.
    QString Value(const QVariant &value);

    // Each placeholder with its value.
    const QList<QPair<QString, QVariant>> &values() const { return m_values; }
    bool isEmpty() const { return m_values.isEmpty(); }

private:
    QList<QPair<QString, QVariant>> m_values;
};

// A typed text as it is stored: the value the double-quoted literal of PrepareSqlText denotes.
QString StoredText(const QString &typed);

// The stored date form of a date and time: "-" and ":" whatever the region, milliseconds "000".
QString StoredDateText(const QDateTime &value);
// Reads stored date text ("yyyy-mm-dd", optionally a blank and "hh:nn:ss.zzz", "hh:nn:ss" or
// "hh:nn"); invalid when it is no date. The result carries no time zone (Qt::UTC), so that no
// daylight-saving gap can make a stored value unreadable.
QDateTime ParseStoredDateText(const QString &text);
// The same, as a date and a time of day; false when it is no date.
bool ParseStoredDateParts(QStringView text, QDate &date, QTime &time);
// The numbers of stored date text in the form the runtime writes, "yyyy-mm-dd hh:nn:ss.zzz";
// false for any other form. Whether they make a date and a time is not checked: grids that show
// thousands of values check each day once.
struct TStoredDateNumbers {
    int year, month, day, hour, minute, second, msec;
};
bool ReadStoredDateNumbers(QStringView text, TStoredDateNumbers &numbers);
