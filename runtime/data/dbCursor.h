// Reading a result forward, each cell as text, without a QVariant per cell.
#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringDecoder>
#include <optional>

struct sqlite3_stmt;

// Reads a forward-only result row by row, each cell as the text QSqlQuery::value().toString()
// gives. Qt's driver has SQLite convert every text cell to UTF-16 in an allocation of its own and
// wraps it in a QVariant; over a large result that is most of the time. With SQLite's statement
// behind the query, the cursor steps it itself and decodes each cell's UTF-8 into one reused
// buffer. Any other result is read through the query.
class TResultCursor {
public:
    // `query` has been executed and is read only through the cursor from now on.
    explicit TResultCursor(QSqlQuery &query);

    int columnCount() const { return m_columns; }
    // Moves to the next row, the first on the first call; false after the last. Throws
    // platform::Error with the database's message when a row cannot be read.
    bool next();
    // The cell as text, empty for NULL. Valid until the next call.
    QStringView text(int column);
    // Whether the text last read is known to be ASCII alone (false where the cursor could not
    // tell without looking at it again).
    bool lastTextIsAscii() const { return m_ascii; }
    // The cell's value when it is stored as an integer.
    std::optional<qint64> integer(int column);

private:
    // Before the first row and after the last there is no cell to read.
    bool onRow() const { return m_started && !m_done && (m_onQueryRow || m_statement); }

    QSqlQuery &m_query;
    sqlite3_stmt *m_statement = nullptr;
    int m_columns = 0;
    bool m_started = false;
    bool m_done = false;
    // The query has read the current row itself (the first one): the statement is on it too.
    bool m_onQueryRow = false;
    // Room for `units` characters at the start of the buffer.
    char16_t *room(qsizetype units);
    // UTF-8 bytes into the buffer.
    QStringView decode(const char *bytes, qsizetype size);

    // The one buffer every cell is read into; m_room of it may be written (0 after it was
    // replaced as a whole, which may have left it shared).
    QString m_text;
    qsizetype m_room = 0;
    bool m_ascii = false;
    QStringDecoder m_utf8{QStringDecoder::Utf8,
                          QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
};
