#include "runtime/data/dbCursor.h"

#include "platform/Error.h"
#include "runtime/data/dbConnection.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVariant>

#if CORVINA_STEP_SQLITE
#include <sqlite3.h>
#endif

void AppendInteger(QString &text, qint64 value)
{
    char digits[24];
    int count = 0;
    quint64 rest = value < 0 ? 0 - quint64(value) : quint64(value);
    do {
        digits[count++] = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (value < 0)
        text += QLatin1Char('-');
    while (count > 0)
        text += QLatin1Char(digits[--count]);
}

TResultCursor::TResultCursor(QSqlQuery &query) : m_query(query), m_columns(query.record().count())
{
#if CORVINA_STEP_SQLITE
    // Doubles come out of the query as doubles only under its default precision policy.
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (query.isActive() && query.isSelect() && query.at() == QSql::BeforeFirstRow
        && query.numericalPrecisionPolicy() == QSql::LowPrecisionDouble && handle.isValid()
        && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0)
        m_statement = *static_cast<sqlite3_stmt *const *>(handle.constData());
#endif
}

bool TResultCursor::next()
{
    if (m_done)
        return false;
    // The first row always comes through the query: however the driver fetches it, the
    // statement stands on that row afterwards.
    if (!m_started || !m_statement) {
        m_started = true;
        m_onQueryRow = m_query.next();
        if (!m_onQueryRow) {
            m_done = true;
            if (m_query.lastError().isValid())
                throw platform::Error(databaseMessage(m_query.lastError()));
        }
        return m_onQueryRow;
    }
#if CORVINA_STEP_SQLITE
    m_onQueryRow = false;
    const int status = sqlite3_step(m_statement);
    if (status == SQLITE_ROW)
        return true;
    // A finished statement is not stepped again: SQLite would run it anew.
    m_done = true;
    if (status != SQLITE_DONE)
        throw platform::Error(
            QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_statement))).trimmed());
#endif
    return false;
}

QStringView TResultCursor::text(int column)
{
    if (column < 0 || column >= m_columns || !onRow())
        return {};
    if (m_onQueryRow) {
        const QVariant value = m_query.value(column);
        if (value.typeId() == QMetaType::QString)
            m_text = *static_cast<const QString *>(value.constData());
        else
            m_text = value.toString();
        return m_text;
    }
#if CORVINA_STEP_SQLITE
    // As the query would: integers as QString::number writes them, doubles through their
    // QVariant text, text and blobs as UTF-8. Each goes into the one buffer, which keeps its
    // room from cell to cell.
    const int type = sqlite3_column_type(m_statement, column);
    switch (type) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        m_text.truncate(0);
        AppendInteger(m_text, sqlite3_column_int64(m_statement, column));
        return m_text;
    case SQLITE_FLOAT:
        m_text.truncate(0);
        m_text += QVariant(sqlite3_column_double(m_statement, column)).toString();
        return m_text;
    default: {
        // The pointer first, then its size, as SQLite asks.
        const void *bytes = type == SQLITE_BLOB ? sqlite3_column_blob(m_statement, column)
                                                : sqlite3_column_text(m_statement, column);
        const int size = sqlite3_column_bytes(m_statement, column);
        if (!bytes || size <= 0)
            return {};
        // UTF-8 gives at most one UTF-16 unit per byte.
        m_text.resize(size);
        const QChar *end = m_utf8.appendToBuffer(
            m_text.data(), QByteArrayView(static_cast<const char *>(bytes), size));
        return QStringView(m_text.constData(), end - m_text.constData());
    }
    }
#else
    return {};
#endif
}

std::optional<qint64> TResultCursor::integer(int column)
{
    if (column < 0 || column >= m_columns || !onRow())
        return std::nullopt;
    if (m_onQueryRow) {
        const QVariant value = m_query.value(column);
        if (value.typeId() == QMetaType::LongLong && !value.isNull())
            return value.toLongLong();
        return std::nullopt;
    }
#if CORVINA_STEP_SQLITE
    if (sqlite3_column_type(m_statement, column) == SQLITE_INTEGER)
        return sqlite3_column_int64(m_statement, column);
#endif
    return std::nullopt;
}
