#include "runtime/data/dbCursor.h"

#include "platform/Error.h"
#include "runtime/data/dbConnection.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVariant>
#include <algorithm>
#include <cstring>

#if CORVINA_STEP_SQLITE
#include <sqlite3.h>
#endif

namespace {

// An integer's decimal digits written at `out` (room for 20 units), as QString::number writes
// them; gives how many.
qsizetype writeInteger(char16_t *out, qint64 value)
{
    char16_t digits[20];
    qsizetype count = 0;
    quint64 rest = value < 0 ? 0 - quint64(value) : quint64(value);
    do {
        digits[count++] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    qsizetype written = 0;
    if (value < 0)
        out[written++] = u'-';
    while (count > 0)
        out[written++] = digits[--count];
    return written;
}

} // namespace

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
    m_ascii = false;
    if (column < 0 || column >= m_columns || !onRow())
        return {};
    if (m_onQueryRow) {
        const QVariant value = m_query.value(column);
        if (value.typeId() == QMetaType::QString)
            m_text = *static_cast<const QString *>(value.constData());
        else
            m_text = value.toString();
        m_room = 0;
        return m_text;
    }
#if CORVINA_STEP_SQLITE
    // As the query would: integers as QString::number writes them, doubles through their
    // QVariant text, text and blobs as UTF-8. Each goes into the one buffer, which keeps its
    // room from cell to cell. The cell is taken once and then read as a value rather than
    // found again by each column call; SQLite lets a value taken so be read on the thread that
    // alone uses the connection, as the runtime's one thread does.
    sqlite3_value *cell = sqlite3_column_value(m_statement, column);
    const int type = sqlite3_value_type(cell);
    switch (type) {
    case SQLITE_NULL:
        m_ascii = true;
        return {};
    case SQLITE_INTEGER: {
        m_ascii = true;
        char16_t *out = room(20);
        return QStringView(out, writeInteger(out, sqlite3_value_int64(cell)));
    }
    case SQLITE_FLOAT:
        m_text.truncate(0);
        m_text += QVariant(sqlite3_value_double(cell)).toString();
        m_room = 0;
        return m_text;
    default: {
        // The pointer first, then its size, as SQLite asks.
        const void *bytes =
            type == SQLITE_BLOB ? sqlite3_value_blob(cell) : sqlite3_value_text(cell);
        const int size = sqlite3_value_bytes(cell);
        if (!bytes || size <= 0)
            return {};
        return decode(static_cast<const char *>(bytes), size);
    }
    }
#else
    return {};
#endif
}

char16_t *TResultCursor::room(qsizetype units)
{
    if (m_room < units) {
        // Grows only: the buffer keeps the room of the longest cell so far.
        m_text.resize(std::max(units, m_text.size()));
        m_room = m_text.size();
    }
    return reinterpret_cast<char16_t *>(m_text.data());
}

QStringView TResultCursor::decode(const char *bytes, qsizetype size)
{
    // UTF-8 gives at most one UTF-16 unit per byte.
    char16_t *out = room(size);
    // Most stored text is ASCII: widened as it is checked, eight bytes at a time, without the
    // decoder's set-up per cell. The first byte of another character hands the whole cell to
    // the decoder.
    const auto *in = reinterpret_cast<const unsigned char *>(bytes);
    qsizetype i = 0;
    bool ascii = true;
    for (; i + 8 <= size && ascii; i += 8) {
        // A copy of its own, which the compiler need not fear the writes change.
        unsigned char eight[8];
        std::memcpy(eight, in + i, sizeof eight);
        quint64 word;
        std::memcpy(&word, eight, sizeof word);
        ascii = (word & 0x8080808080808080ULL) == 0;
        for (int k = 0; k < 8; ++k)
            out[i + k] = eight[k];
    }
    for (; i < size && ascii; ++i) {
        ascii = in[i] < 0x80;
        out[i] = in[i];
    }
    if (ascii) {
        m_ascii = true;
        return QStringView(out, size);
    }
    const QChar *end =
        m_utf8.appendToBuffer(reinterpret_cast<QChar *>(out), QByteArrayView(bytes, size));
    return QStringView(out, end - reinterpret_cast<QChar *>(out));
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
