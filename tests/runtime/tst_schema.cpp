/*
 * Checks the schema look-ups and text helpers against a small table model written to tables.ini
 * and loaded once into the shared schema cache. initTestCase writes and loads the model before any
 * row runs. lookups sends each data row by operation name to one free function and compares the
 * text result, with booleans rendered as true or false. dateDisplay checks ReformatDbDateTime
 * under en_US settings. cleanupTestCase frees the cache and checks both its maps are empty before
 * the fixture's files go.
 */
#include "RuntimeFixture.h"

#include "runtime/data/dbSchema.h"
#include "tests/support/TestMain.h"

// The table model as the cache's look-ups see it.
static const QByteArray tablesIni =
    "[t]\r\nisdictionary=0\r\n_name=TEXT\r\n_photo=IMAGE\r\n*record_count=0\r\nweird=value\r\n"
    "[orders]\r\nisdictionary=0\r\n-name=TEXT\r\n+id_t=t\r\n%total=price+qty\r\n"
    "%note=a^equally^b\\r\\nc\r\n"
    "[a]\r\nisdictionary=0\r\n_x=TEXT\r\n"
    "[b]\r\nisdictionary=1\r\n_y=TEXT\r\n"
    "[c]\r\nisdictionary=0\r\n_w=TEXT\r\n"
    "[p]\r\nisdictionary=1\r\n[q]\r\nisdictionary=0\r\n[r]\r\nisdictionary=0x1\r\n";

class tst_Schema : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void lookups_data();
    void lookups();
    void dateDisplay_data();
    void dateDisplay();

private:
    std::unique_ptr<RuntimeFixture> m_fixture;
};

void tst_Schema::initTestCase()
{
    m_fixture = std::make_unique<RuntimeFixture>();
    m_fixture->writeFile(QStringLiteral("tables.ini"), tablesIni);
    // The cache is global and loaded once, so every row of both data-driven slots reads the same
    // model.
    LoadSchemaCache(m_fixture->path(QStringLiteral("tables.ini")));
}

void tst_Schema::cleanupTestCase()
{
    FreeSchemaCache();
    // Freeing must empty both the field map and the calculated map.
    QVERIFY(SchemaCache.fields.isEmpty() && SchemaCache.calculated.isEmpty());
    m_fixture.reset();
}

void tst_Schema::lookups_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("expected");

    // An all-capital Cyrillic phrase becomes capitalized: first letter upper, the rest lower.
    // Plain and accented Latin text is returned unchanged.
    QTest::newRow("capitalize Cyrillic") << "CapitalizeNonLatin" << "ПРИВЕТ МИР" << "" << "Привет мир";
    QTest::newRow("capitalize Latin") << "CapitalizeNonLatin" << "HELLO" << "" << "HELLO";
    QTest::newRow("capitalize accented Latin") << "CapitalizeNonLatin" << "Élan" << "" << "Élan";
    // Per this row, a character at code 247 or above counts as non-Latin, so "A÷B" is lowered
    // after its first letter to "A÷b".
    QTest::newRow("capitalize from code 247") << "CapitalizeNonLatin" << "A÷B" << "" << "A÷b";
    // Double quotes are doubled. Cyrillic is upper-cased, but Latin is left as typed.
    QTest::newRow("sql text quotes") << "PrepareSqlText" << "say \"hi\"" << "" << "say \"\"hi\"\"";
    QTest::newRow("sql text Cyrillic") << "PrepareSqlText" << "привет" << "" << "ПРИВЕТ";
    QTest::newRow("sql text Latin") << "PrepareSqlText" << "hello" << "" << "hello";

    // Field names lose their prefix and are qualified by the table, in file order. The IMAGE field
    // adds photo_filename right after itself.
    QTest::newRow("field list with picture")
        << "GetTableFieldList" << "t" << "" << "t.name,t.photo,t.photo_filename,t.record_count,t.weird";
    QTest::newRow("field list with link and calculated")
        << "GetTableFieldList" << "orders" << "" << "orders.name,orders.id_t,orders.total,orders.note";
    // Table names are matched with exact case, so "T" finds nothing and gives an empty list.
    QTest::newRow("field list of no table") << "GetTableFieldList" << "T" << "" << "";
    QTest::newRow("type of picture") << "GetCachedFieldType" << "t" << "photo" << "IMAGE";
    QTest::newRow("type of link") << "GetCachedFieldType" << "orders" << "id_t" << "INTEGER";
    QTest::newRow("type of counter is its begin value") << "GetCachedFieldType" << "t" << "record_count" << "0";
    QTest::newRow("unknown prefix kept whole") << "GetCachedFieldType" << "t" << "weird" << "value";
    QTest::newRow("type needs exact case") << "GetCachedFieldType" << "t" << "Name" << "";
    QTest::newRow("field exists") << "FieldExists" << "orders" << "total" << "true";
    QTest::newRow("field exists exact case") << "FieldExists" << "Orders" << "total" << "false";

    // A non-empty b sets the alias flag. It is on here, so the alias is the full table.field text;
    // in the next row, with the flag off, it is the field name alone.
    QTest::newRow("expand with table alias")
        << "ExpandCalculatedFields" << "orders.name,orders.total" << "alias"
        << "orders.name,price+qty AS 'orders.total'";
    QTest::newRow("expand with field alias")
        << "ExpandCalculatedFields" << "orders.name,orders.total" << ""
        << "orders.name,price+qty AS 'total'";
    // The stored expression is decoded before use: ^equally^ becomes = and the escaped line break
    // becomes a space, giving "a=b c".
    QTest::newRow("expand decodes to one line")
        << "ExpandCalculatedFields" << "orders.note" << "" << "a=b c AS 'note'";
    QTest::newRow("expand needs exact case")
        << "ExpandCalculatedFields" << "Orders.total" << "" << "Orders.total";
    // Items are matched whole: the space before the second item keeps it from being expanded.
    QTest::newRow("expand needs exact item")
        << "ExpandCalculatedFields" << "orders.name, orders.total" << "" << "orders.name, orders.total";
    // A trailing comma leaves an empty last item, which is dropped rather than kept as an empty
    // field.
    QTest::newRow("expand drops empty last item")
        << "ExpandCalculatedFields" << "orders.total,a.x," << "" << "price+qty AS 'total',a.x";
    QTest::newRow("expand empty") << "ExpandCalculatedFields" << "" << "" << "";
    QTest::newRow("is calculated") << "IsCalculatedField" << "orders.total" << "" << "true";
    QTest::newRow("is calculated exact") << "IsCalculatedField" << "orders.Total" << "" << "false";

    // The table passed first (a) is left out, and b and B count as one table. The rows fix the
    // output order, which is not the order of the field list.
    QTest::newRow("referenced, duplicates in other case once")
        << "GetReferencedTables" << "a" << "a.x,b.y,B.z,c.w" << "c,b";
    QTest::newRow("referenced, dictionaries swapped in order")
        << "GetReferencedTables" << "x" << "p.a,q.b,r.c" << "r,q,p";
    // An item without a dot yields an empty table name, which is still listed.
    QTest::newRow("referenced, item without dot") << "GetReferencedTables" << "a" << "q.b,name" << ",q";
    // Unlike FieldExists, this look-up ignores case: "B" finds dictionary b.
    QTest::newRow("dictionary flag") << "IsDictionaryTable" << "B" << "" << "true";
    QTest::newRow("dictionary flag absent table") << "IsDictionaryTable" << "zzz" << "" << "false";
}

void tst_Schema::lookups()
{
    QFETCH(QString, operation);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, expected);
    // Booleans are turned into text so that every operation is compared as one string.
    auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    QString actual;
    if (operation == QLatin1String("CapitalizeNonLatin"))
        actual = CapitalizeNonLatin(a);
    else if (operation == QLatin1String("PrepareSqlText"))
        actual = PrepareSqlText(a);
    else if (operation == QLatin1String("GetTableFieldList"))
        actual = GetTableFieldList(a);
    else if (operation == QLatin1String("GetCachedFieldType"))
        actual = GetCachedFieldType(a, b);
    else if (operation == QLatin1String("FieldExists"))
        actual = flag(FieldExists(a, b));
    else if (operation == QLatin1String("ExpandCalculatedFields"))
        actual = ExpandCalculatedFields(a, !b.isEmpty());
    else if (operation == QLatin1String("IsCalculatedField"))
        actual = flag(IsCalculatedField(a));
    else if (operation == QLatin1String("GetReferencedTables"))
        actual = GetReferencedTables(a, b).join(QLatin1Char(','));
    else if (operation == QLatin1String("IsDictionaryTable"))
        actual = flag(IsDictionaryTable(a));
    else
        QFAIL("unknown operation");
    QCOMPARE(actual, expected);
}

void tst_Schema::dateDisplay_data()
{
    // The tests run under en_US regional settings.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("display");
    QTest::addColumn<QString>("expected");
    // The enum values are stored as int so they fit the int column and are cast back in
    // dateDisplay.
    const int date = int(TDateDisplay::ShortDate), time = int(TDateDisplay::ShortTime),
              both = int(TDateDisplay::DateAndTime);
    QTest::newRow("date") << "2024-03-05 00:00:00.000" << date << "3/5/24";
    // A TIME field is stored on the 1899-12-30 base date; only its time is shown.
    QTest::newRow("time of a TIME field") << "1899-12-30 08:05:00.000" << time << "8:05 AM";
    QTest::newRow("date and time") << "2024-03-05 13:45:10.000" << both << "3/5/24 1:45:10 PM";
    // A time of exactly midnight is treated as a date alone, so no time is shown.
    QTest::newRow("midnight shows no time") << "2024-03-05 00:00:00.000" << both << "3/5/24";
    QTest::newRow("date alone") << "2024-03-05" << both << "3/5/24";
    QTest::newRow("one-digit month and day") << "2024-3-5" << date << "3/5/24";
    QTest::newRow("one-digit parts with a time") << "2024-3-5 9:05:07.000" << both
                                                 << "3/5/24 9:05:07 AM";
    // One-digit minutes are accepted and missing seconds read as zero, giving 1:05:00 PM.
    QTest::newRow("one-digit minutes") << "2024-12-25 13:5" << both << "12/25/24 1:05:00 PM";
    // Out-of-range or malformed parts give an empty string instead of a guessed date.
    QTest::newRow("month 13") << "2024-13-05" << date << "";
    QTest::newRow("three-digit day") << "2024-03-005" << date << "";
    QTest::newRow("no date") << "yesterday" << date << "";
    QTest::newRow("empty") << "" << both << "";
    QTest::newRow("bad time") << "2024-03-05 25:00:00.000" << both << "";
    // The written form, day after day and back: each shows its own day.
    QTest::newRow("no such day") << "2024-02-30 10:00:00.000" << both << "";
    QTest::newRow("the next real day") << "2024-03-01 10:00:00.000" << both << "3/1/24 10:00:00 AM";
    QTest::newRow("same day, TIME display") << "2024-03-01 13:05:09.000" << time << "1:05 PM";
    QTest::newRow("no such day again") << "2024-02-30 10:00:00.000" << date << "";
    QTest::newRow("a letter for a digit") << "2O24-03-05 13:45:10.000" << both << "";
    // One millisecond past midnight is no longer midnight, so the time is shown as 12:00:00 AM.
    QTest::newRow("a millisecond after midnight") << "2024-03-05 00:00:00.001" << both
                                                  << "3/5/24 12:00:00 AM";
}

void tst_Schema::dateDisplay()
{
    QFETCH(QString, stored);
    QFETCH(int, display);
    QFETCH(QString, expected);
    QCOMPARE(ReformatDbDateTime(stored, TDateDisplay(display)), expected);
}

CORVINA_TEST(tst_Schema)
#include "tst_schema.moc"
