/*
 * Checks the runtime's database layer end to end: a RuntimeFixture writes a tables.ini, starts the
 * main window, and each test reads back what start-up and the SQL helpers left in SQLite. The
 * three helpers query the SQLite catalogue and single counts through main.SQLConnection.Open, so
 * the checks see the stored database rather than the schema model that FieldExists and
 * IsCalculatedField consult. The tests cover table creation from ini sections, cascading and plain
 * links, start-up going on after a failing CREATE, the counter and last-insert-id helpers, bound
 * values, and TResultCursor reading rows. The two cursor tests share one set of stored values
 * through storedKinds, storeKinds and startWithKinds.
 */
#include "RuntimeFixture.h"

#include "platform/Error.h"
#include "runtime/data/dbCursor.h"
#include "runtime/data/dbSchema.h"
#include "runtime/data/dbSqlValues.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QSqlQuery>

namespace {

// Names come sorted by sqlite_master's ORDER BY name, so comparisons do not depend on the order in
// which tables were created.
QStringList tableNames(TfrmMainCorvinaRun &main)
{
    QStringList names;
    QSqlQuery q = main.SQLConnection.Open(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
    while (q.next())
        names.append(q.value(0).toString());
    return names;
}

QStringList columns(TfrmMainCorvinaRun &main, const QString &table)
{
    QStringList names;
    QSqlQuery q = main.SQLConnection.Open(QStringLiteral("PRAGMA table_info(") + table + ')');
    while (q.next())
        names.append(q.value(1).toString() + ' ' + q.value(2).toString()
                     + (q.value(3).toInt() ? " NOT NULL" : ""));
    return names;
}

int count(TfrmMainCorvinaRun &main, const QString &sql)
{
    QSqlQuery q = main.SQLConnection.Open(sql);
    // Gives -1 when the statement returns no row, so an empty or failed result is told apart from
    // a count of zero.
    return q.next() ? q.value(0).toInt() : -1;
}

} // namespace

class tst_Database : public QObject {
    Q_OBJECT
private slots:
    void firstStartCreatesEveryTable();
    void cascadingAndPlainLinks();
    void failingStatementStopsTheRest();
    void counterAndLastInsertId();
    void valuesAreBound();
    void sampleProjectCreatesEveryKind();
    void cursorReadsCellsAsTheQuery_data();
    void cursorReadsCellsAsTheQuery();
    void cursorEndsAndFails();
};

void tst_Database::firstStartCreatesEveryTable()
{
    RuntimeFixture f;
    // orders links to customers, which comes later in the file.
    f.writeFile(QStringLiteral("tables.ini"),
                "[orders]\r\nisdictionary=0\r\n-name=TEXT\r\n_photo=IMAGE\r\n"
                "^id_customers=customers\r\n*record_count=0\r\n%total=price+qty\r\n"
                "[customers]\r\nisdictionary=1\r\n-name=TEXT\r\n");
    TfrmMainCorvinaRun &main = f.start();
    // The joined host messages become the failure text, so an unexpected start-up error shows what
    // was reported.
    QVERIFY2(f.host.messages.isEmpty(), qPrintable(f.host.messageTexts().join('|')));
    // customers is created even though orders, which links to it, comes first in the ini.
    QCOMPARE(tableNames(main), (QStringList{"customers", "orders"}));
    // The expected list shows how each key prefix maps to columns. "-" adds NOT NULL, "_" gives a
    // nullable column, and IMAGE becomes BLOB plus a photo_filename TEXT. "^" gives an INTEGER NOT
    // NULL link and "*" a plain INTEGER. "%total" gives no column at all: it lives only in the
    // model.
    QCOMPARE(columns(main, QStringLiteral("orders")),
             (QStringList{"id INTEGER", "name TEXT NOT NULL", "photo BLOB", "photo_filename TEXT",
                          "id_customers INTEGER NOT NULL", "record_count INTEGER"}));
    // The table model is loaded as well.
    QVERIFY(FieldExists(QStringLiteral("orders"), QStringLiteral("total")));

    // A second start creates nothing and loads the model again.
    f.writeFile(QStringLiteral("tables.ini"), "[orders]\r\n-name=TEXT\r\n[extra]\r\n_x=TEXT\r\n");
    // Same fixture, so the database file already holds both tables. The new ini's [extra] section
    // creates no table, yet the model is rebuilt from it: extra.x appears and orders.total is
    // gone.
    TfrmMainCorvinaRun &again = f.start();
    QCOMPARE(tableNames(again), (QStringList{"customers", "orders"}));
    QVERIFY(FieldExists(QStringLiteral("extra"), QStringLiteral("x")));
    QVERIFY(!FieldExists(QStringLiteral("orders"), QStringLiteral("total")));

    // The model goes with the main window.
    f.windows.reset();
    // SchemaCache is global state, so destroying the windows must empty it, or a later test would
    // see stale fields.
    QVERIFY(SchemaCache.fields.isEmpty());
}

void tst_Database::cascadingAndPlainLinks()
{
    RuntimeFixture f;
    f.writeFile(QStringLiteral("tables.ini"),
                "[customers]\r\n-name=TEXT\r\n"
                "[orders]\r\n^id_customers=customers\r\n_item=TEXT\r\n"
                "[notes]\r\n>id_customers=customers\r\n_text=TEXT\r\n");
    TfrmMainCorvinaRun &main = f.start();
    TSQLConnection &db = main.SQLConnection;
    db.Execute(QStringLiteral("INSERT INTO customers (id, name) VALUES (1, 'Ann'), (2, 'Bob')"));
    db.Execute(QStringLiteral("INSERT INTO orders (id_customers, item) VALUES (1, 'a'), (1, 'b'), (2, 'c')"));
    db.Execute(QStringLiteral("INSERT INTO notes (id_customers, text) VALUES (1, 'x'), (2, 'y')"));
    // Customer 1 has two orders and one note. Deleting the customer removes both orders through
    // the "^" link (3 orders become 1), while the ">" link leaves the note in place.
    db.Execute(QStringLiteral("DELETE FROM customers WHERE id = 1"));
    QCOMPARE(count(main, QStringLiteral("SELECT count(*) FROM orders")), 1);
    QCOMPARE(count(main, QStringLiteral("SELECT count(*) FROM notes WHERE id_customers = 1")), 1);
    // A plain link is not checked: it may point nowhere.
    db.Execute(QStringLiteral("INSERT INTO notes (id_customers, text) VALUES (99, 'z')"));
    // Row 99 has no customer yet is stored, giving 2 existing notes plus this one.
    QCOMPARE(count(main, QStringLiteral("SELECT count(*) FROM notes")), 3);
}

void tst_Database::failingStatementStopsTheRest()
{
    RuntimeFixture f;
    f.writeFile(QStringLiteral("tables.ini"),
                "[first]\r\n_a=TEXT\r\n[second]\r\n-b=TEXT NOT\r\n[third]\r\n_c=TEXT\r\n");
    TfrmMainCorvinaRun &main = f.start();
    // "TEXT NOT" makes the CREATE for second fail. Exactly one message is expected for the whole
    // start-up.
    QCOMPARE(f.host.messages.size(), 1);
    QVERIFY2(f.host.messages[0].text.startsWith(QLatin1String("Exception raised with message: ")),
             qPrintable(f.host.messages[0].text));
    // The prefix is 31 characters long, so anything longer means the database's own text follows
    // it.
    QVERIFY(f.host.messages[0].text.size() > 31);
    QCOMPARE(f.host.messages[0].icon, platform::Icon::None);
    // first was created before the failure, while neither second nor third was created.
    QCOMPARE(tableNames(main), QStringList{"first"});
    // Start-up went on: the model is loaded.
    QVERIFY(FieldExists(QStringLiteral("third"), QStringLiteral("c")));
}

void tst_Database::counterAndLastInsertId()
{
    RuntimeFixture f;
    f.writeFile(QStringLiteral("tables.ini"),
                "[counted]\r\n_name=TEXT\r\n*record_count=3\r\n"
                "[plain]\r\n_name=TEXT\r\n"
                "[numbered]\r\n*record_count=abc\r\n");
    TfrmMainCorvinaRun &main = f.start();
    TSQLConnection &db = main.SQLConnection;
    const QString counted = QStringLiteral("counted");

    // With an empty table the next counter is the ini's begin value, 3 here.
    QCOMPARE(GetNextCounterValue(db, counted), 3);
    // A non-numeric begin value ("abc") gives 0.
    QCOMPARE(GetNextCounterValue(db, QStringLiteral("numbered")), 0); // begin value no number
    // -1 stands for a table with no rows yet.
    QCOMPARE(GetLastInsertId(db, counted), -1);
    db.Execute(QStringLiteral("INSERT INTO counted (name, record_count) VALUES ('a', 5)"));
    // After a row with record_count 5 the next value is 5 + 1 = 6, so the result follows the
    // stored values rather than the begin value.
    QCOMPARE(GetNextCounterValue(db, counted), 6);
    QCOMPARE(GetLastInsertId(db, counted), 1);
    db.Execute(QStringLiteral("INSERT INTO counted (name, record_count) VALUES ('b', 6)"));
    QCOMPARE(GetLastInsertId(db, counted), 2);

    // Rows that all lack a counter value.
    db.Execute(QStringLiteral("ALTER TABLE plain ADD COLUMN record_count INTEGER"));
    db.Execute(QStringLiteral("INSERT INTO plain (name) VALUES ('x')"));
    // Rows whose counter is NULL give -1 rather than the begin value or 0.
    QCOMPARE(GetNextCounterValue(db, QStringLiteral("plain")), -1);

    // A database error reaches the caller.
    bool thrown = false;
    try {
        // The table does not exist, so SQLite's "no such table" error must surface as a
        // platform::Error instead of a sentinel like -1.
        GetLastInsertId(db, QStringLiteral("missing"));
    } catch (const platform::Error &e) {
        thrown = e.message().contains(QLatin1String("no such table"));
    }
    QVERIFY(thrown);
}

void tst_Database::valuesAreBound()
{
    RuntimeFixture f;
    f.writeFile(QStringLiteral("tables.ini"), "[people]\r\n_name=TEXT\r\n_born=DATE\r\n");
    TfrmMainCorvinaRun &main = f.start();
    // The texts carry quotes of both kinds, a non-Latin word and a statement that would drop the
    // table if spliced into the SQL.
    const QStringList typed{"id", "name", "say \"hi\"", "it's", "привет", "x\"); DROP TABLE people; --"};
    for (const QString &text : typed) {
        TSqlValues values;
        // values.Text and values.Value return placeholders and keep the values, which Execute then
        // binds, so none of the quoting ever reaches the SQL text.
        const QString sql = QStringLiteral("INSERT INTO people (name, born) VALUES (")
                          + values.Text(text) + QStringLiteral(", ")
                          + values.Value(QStringLiteral("2024-03-05 00:00:00.000")) + ')';
        main.SQLConnection.Execute(sql, values);
    }
    QSqlQuery q = main.SQLConnection.Open(QStringLiteral("SELECT name, born FROM people ORDER BY id"));
    QStringList stored;
    while (q.next()) {
        stored.append(q.value(0).toString());
        QCOMPARE(q.value(1).toString(), QStringLiteral("2024-03-05 00:00:00.000"));
    }
    // All texts come back as typed except the Cyrillic one, which Text stored in upper case. The
    // date passed through Value is kept unchanged.
    QCOMPARE(stored, (QStringList{"id", "name", "say \"hi\"", "it's", "ПРИВЕТ",
                                  "x\"); DROP TABLE people; --"}));

    // A search value finds them the same way.
    TSqlValues search;
    QSqlQuery found = main.SQLConnection.Open(
        QStringLiteral("SELECT count(*) FROM people WHERE name LIKE ") + search.Value("%\"%"), search);
    QVERIFY(found.next());
    QCOMPARE(found.value(0).toInt(), 2);
}

void tst_Database::sampleProjectCreatesEveryKind()
{
    RuntimeFixture f;
    f.copySampleProject();
    TfrmMainCorvinaRun &main = f.start();
    QVERIFY2(f.host.messages.isEmpty(), qPrintable(f.host.messageTexts().join('|')));
    // The sample project's tables.ini must create all five tables without any message.
    QCOMPARE(tableNames(main), (QStringList{"attachments", "calls", "categories", "cities", "contacts"}));
    QVERIFY(IsCalculatedField(QStringLiteral("contacts.full_name")));
    QVERIFY(IsDictionaryTable(QStringLiteral("cities")));
}

namespace {

// One stored value of every kind SQLite keeps, bound as the runtime binds values.
const QList<QVariant> storedKinds{
    QVariant(), 0, -1, qint64(9007199254740993), 0.1, 100.0, -2.5, 1e20, 1.0 / 3,
    QString(""), QStringLiteral("plain"), QStringLiteral("Привет, мир"),
    QStringLiteral("emoji \U0001F600 and \u00e9"), QString(QChar(0xFEFF)) + QStringLiteral("bom"),
    QByteArray("blob text"), QByteArray("\xd0\x9f\xd1\x80\xd0\xb8"), QByteArray("\xff\xfe bad", 6),
    // ASCII for eight bytes and more before another character, inside and after a run of eight.
    QStringLiteral("12345678\u00e9"), QStringLiteral("Sixteen letters, then \u00e9 and \u0416"),
    QStringLiteral("exactly sixteen!")};

// Stores every kind in a new table of the connection's database.
void storeKinds(TSQLConnection &connection)
{
    // The column has no declared type, so SQLite keeps each value in its own storage class:
    // integer, real, text, blob or NULL.
    connection.Execute(QStringLiteral("CREATE TABLE kinds (v)"));
    for (const QVariant &value : storedKinds) {
        // A fresh TSqlValues for each statement, so each INSERT binds only its own value.
        TSqlValues values;
        connection.Execute(
            QStringLiteral("INSERT INTO kinds (v) VALUES (") + values.Value(value) + ')', values);
    }
}

// Starts a project with one unrelated table, then adds the kinds table to the runtime's own
// database.
TfrmMainCorvinaRun &startWithKinds(RuntimeFixture &f)
{
    f.writeFile(QStringLiteral("tables.ini"), "[things]\r\n_name=TEXT\r\n");
    TfrmMainCorvinaRun &main = f.start();
    storeKinds(main.SQLConnection);
    return main;
}

} // namespace

void tst_Database::cursorReadsCellsAsTheQuery_data()
{
    // The database's own text encoding: the cursor reads UTF-8, which SQLite converts text to
    // where the database keeps it otherwise.
    QTest::addColumn<QString>("encoding");
    // An empty encoding means the runtime's database is used as it is.
    QTest::newRow("the runtime's database (UTF-8)") << QString();
    QTest::newRow("a UTF-16 database") << QStringLiteral("UTF-16le");
}

void tst_Database::cursorReadsCellsAsTheQuery()
{
    // The first row comes through the query, every later one from SQLite's statement: each cell
    // reads as the query's own value would, and integers are told apart.
    QFETCH(QString, encoding);
    RuntimeFixture f;
    TfrmMainCorvinaRun &started = startWithKinds(f);
    TSQLConnection other;
    if (!encoding.isEmpty()) {
        other.setDatabaseFile(f.path(QStringLiteral("other.db")));
        other.Execute(QStringLiteral("PRAGMA encoding = '") + encoding + '\'');
        storeKinds(other);
        QSqlQuery asked = other.Open(QStringLiteral("PRAGMA encoding"));
        QVERIFY(asked.next());
        QCOMPARE(asked.value(0).toString(), encoding);
    }
    TSQLConnection &connection = encoding.isEmpty() ? started.SQLConnection : other;
    const QString sql = QStringLiteral("SELECT rowid, v, typeof(v) FROM kinds ORDER BY rowid");

    QSqlQuery query = connection.Open(sql);
    QStringList expected;
    QList<bool> integers;
    // The reference is read entirely through QSqlQuery: the value's text with its SQLite type, and
    // whether Qt returned a non-null 64-bit integer.
    while (query.next()) {
        expected.append(query.value(1).toString() + '|' + query.value(2).toString());
        integers.append(query.value(1).typeId() == QMetaType::LongLong && !query.value(1).isNull());
    }
    QCOMPARE(expected.size(), storedKinds.size());

    // A second, fresh query on the same SQL, because the first one has already been read to its
    // end.
    QSqlQuery read = connection.Open(sql);
    TResultCursor cursor(read);
    QCOMPARE(cursor.columnCount(), 3);
    QStringList got;
    while (cursor.next()) {
        const qsizetype row = got.size();
        got.append(cursor.text(1).toString() + '|' + cursor.text(2).toString());
        // Rowids of the new table start at 1 and follow insertion order, so row n (counting from
        // 0) has rowid n + 1.
        QCOMPARE(cursor.integer(0), std::optional<qint64>(row + 1));
        // integer() must have a value exactly where the query gave a LongLong, so reals, texts,
        // blobs and NULL give none. This keeps 9007199254740993, which a double cannot hold,
        // exact.
        QCOMPARE(cursor.integer(1).has_value(), integers[row]);
        // Column 3 and column -1 are outside the three selected columns: text is empty and integer
        // has no value.
        QVERIFY(cursor.text(3).isEmpty());
        QVERIFY(!cursor.integer(-1));
    }
    QCOMPARE(got, expected);
}

void tst_Database::cursorEndsAndFails()
{
    RuntimeFixture f;
    TfrmMainCorvinaRun &main = startWithKinds(f);

    // No row, one row, two rows: at the end the cursor stays there, with no cell to read, and
    // does not run the statement again.
    for (const QString &limit : {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}) {
        QSqlQuery query =
            main.SQLConnection.Open(QStringLiteral("SELECT v FROM kinds ORDER BY rowid LIMIT ") + limit);
        TResultCursor cursor(query);
        int rows = 0;
        while (cursor.next())
            ++rows;
        // LIMIT 0, 1 and 2 must yield exactly that many rows.
        QCOMPARE(rows, limit.toInt());
        QVERIFY(!cursor.next());
        QVERIFY(!cursor.next());
        // Once the cursor is past the end there is no current row, so any cell reads empty.
        QVERIFY(cursor.text(0).isEmpty());
    }

    // A row that cannot be read ends the reading with the database's message, not with fewer
    // rows as if that were all.
    QSqlQuery query = main.SQLConnection.Open(QStringLiteral(
        "SELECT json(CASE WHEN rowid = 3 THEN '{' ELSE '1' END) FROM kinds ORDER BY rowid"));
    TResultCursor cursor(query);
    // The first two rows are valid JSON ('1'), so they read normally.
    QVERIFY(cursor.next());
    QVERIFY(cursor.next());
    try {
        // The third row's json('{') fails inside SQLite. The cursor must throw with that message
        // rather than return false as if the rows had run out.
        cursor.next();
        QFAIL("the third row was read");
    } catch (const platform::Error &error) {
        QVERIFY2(error.message().contains(QStringLiteral("malformed JSON")), qPrintable(error.message()));
    }
    // After the error the cursor stays ended.
    QVERIFY(!cursor.next());
}

CORVINA_TEST(tst_Database)
#include "tst_database.moc"
