/*
 * Builds TSearchQuery values directly, with no widgets, and compares the SQL each produces against
 * expected text. Each bound value is written in place as :[value]. A small table model is loaded
 * once into the shared schema cache. Each data row gives the list fields, conditions made by
 * TSearchCondition's factory functions, a parent id and the expected statement. statement() fixes
 * the general table, sort field and parent table, then compares both the SQL and the refused
 * non-numeric inputs as control:text.
 */
#include "RuntimeFixture.h"

#include "runtime/data/dbSchema.h"
#include "runtime/data/dbSearchQuery.h"
#include "tests/support/TestMain.h"

// The search as a value, with no widget: the statement a set of conditions gives.

namespace {

// Orders link a customer and a city; cities are a dictionary.
const QByteArray tablesIni =
    "[customers]\r\nisdictionary=0\r\n_name=TEXT\r\n"
    "[cities]\r\nisdictionary=1\r\n_title=TEXT\r\n"
    "[orders]\r\nisdictionary=0\r\n_name=TEXT\r\n_qty=INTEGER\r\n_paid=BOOLEAN\r\n"
    "_made=DATETIME\r\n_due=DATE\r\n>id_cities=cities\r\n>id_customers=customers\r\n"
    "*record_count=1\r\n%total=qty*2\r\n";

using C = TSearchCondition;
const QString day = QStringLiteral("2024-03-05 00:00:00.000");
// Each statement is SELECT DISTINCT with the sort field added as the last column.
const QString from = QStringLiteral("SELECT DISTINCT orders.name,orders.id FROM orders");
const QString order = QStringLiteral(" ORDER BY orders.id ASC");
const QString joinCustomers =
    QStringLiteral(" LEFT OUTER JOIN customers ON orders.id_customers=customers.id");
// Both joins are LEFT OUTER, from the linking column in orders to the linked table's id.
const QString joinCities = QStringLiteral(" LEFT OUTER JOIN cities ON orders.id_cities=cities.id");

// The statement as it reads with its values in place, each bound one as :[value]: the
// placeholders are named, so their numbers say nothing.
QString withValues(const TSearchStatement &statement)
{
    // An example: ":_v1" bound to "X" reads as ":[X]" in the result.
    QString sql = statement.sql;
    const auto &values = statement.values.values();
    // The higher numbers first, so that :_v1 does not take the front of :_v10.
    for (auto value = values.crbegin(); value != values.crend(); ++value) {
        const qsizetype at = sql.indexOf(value->first);
        // A placeholder missing or appearing twice returns an explanatory text, which then fails
        // the comparison.
        if (at < 0 || sql.indexOf(value->first, at + 1) >= 0)
            return QStringLiteral("placeholder %1 not once").arg(value->first);
        sql.replace(at, value->first.size(),
                    QStringLiteral(":[") + value->second.toString() + QLatin1Char(']'));
    }
    return sql;
}

} // namespace

// QFETCH of a list of conditions needs the element type registered with the meta-type system.
Q_DECLARE_METATYPE(TSearchCondition)

class tst_SearchQuery : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void statement_data();
    void statement();

private:
    std::unique_ptr<RuntimeFixture> m_fixture;
};

void tst_SearchQuery::initTestCase()
{
    m_fixture = std::make_unique<RuntimeFixture>();
    m_fixture->writeFile(QStringLiteral("tables.ini"), tablesIni);
    LoadSchemaCache(m_fixture->path(QStringLiteral("tables.ini")));
}

void tst_SearchQuery::cleanupTestCase()
{
    FreeSchemaCache();
    m_fixture.reset();
}

void tst_SearchQuery::statement_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QList<TSearchCondition>>("conditions");
    QTest::addColumn<int>("parentId");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("refused"); // control: text

    const QString name = QStringLiteral("orders.name");
    // Most rows list orders.name only and use parent id -1, which means a plain search.
    const auto row = [&](const char *title, const QList<C> &conditions, const QString &sql,
                         const QStringList &refused = {}) {
        QTest::newRow(title) << name << conditions << -1 << sql << refused;
    };

    row("nothing asked", {}, from + order);
    // The text is upper-cased and compared with LIKE, so "=" on text matches regardless of letter
    // case.
    row("alike, stored upper case",
        {C::typed("edName", "orders", "name", "=", "привет")},
        from + " WHERE orders.name LIKE :[ПРИВЕТ]" + order);
    // "%s%" wraps the upper-cased text in % for a contains match. The quotes inside are bound as
    // they are, not doubled.
    row("holding the text",
        {C::typed("edName", "orders", "name", "%s%", "say \"hi\"")},
        from + " WHERE orders.name LIKE :[%SAY \"HI\"%]" + order);
    // The operator adds no WHERE, but the customers join the condition names is still made.
    row("unknown operator asks nothing, still joins",
        {C::typed("edName", "customers", "name", "?", "x")}, from + joinCustomers + order);
    // A numeric field's value is written into the SQL as a number, not bound: 0x10 becomes 16.
    row("number, written as a number",
        {C::typed("edQty", "orders", "qty", ">=", "0x10")},
        from + " WHERE orders.qty>=16" + order);
    // Text that does not read as a number is left out of WHERE and reported as control:text. Its
    // table's join and the other conditions remain.
    row("not a number is refused, its join kept",
        {C::typed("edQty", "customers", "name", "<", "1 OR 1=1"),
         C::flag("chkPaid", "orders", "paid", true)},
        from + joinCustomers + " WHERE orders.paid=1" + order, {"edQty:1 OR 1=1"});
    row("a refused control named again is refused once",
        {C::typed("edQty", "orders", "qty", ">", "abc"),
         C::typed("edQty", "orders", "qty", ">", "abc")},
        from + order, {"edQty:abc"});
    // The counter's value is bound as typed, with no number check.
    row("counter as typed",
        {C::equals("edCount", "orders", "record_count", "3 OR 1=1")},
        from + " WHERE orders.record_count = :[3 OR 1=1]" + order);
    row("unchecked flag", {C::flag("chkPaid", "orders", "paid", false)},
        from + " WHERE orders.paid=0" + order);
    row("link joins the linked table",
        {C::link("cbCustomer", "customers", "name", 8)},
        from + joinCustomers + " WHERE orders.id_customers=8" + order);
    row("day of a DATE",
        {C::date("dtpDue", "orders", "due", "<=", day, "DATE", true)},
        from + " WHERE orders.due <= :[" + day + "]" + order);
    // "=" on a DATETIME becomes a range: from the day's start up to 23:59:59.999 of the same day.
    row("day of a DATETIME, both ends bound",
        {C::date("dtpMade", "orders", "made", "=", day, "DATETIME", true)},
        from + " WHERE (orders.made >= :[" + day + "] AND orders.made < :[2024-03-05 23:59:59.999])"
            + order);
    // "After the day" compares against the day's last millisecond, so times later on that same day
    // do not match.
    row("after the day of a DATETIME",
        {C::date("dtpMade", "orders", "made", ">", day, "DATETIME", true)},
        from + " WHERE orders.made > :[2024-03-05 23:59:59.999]" + order);
    // The last argument false (a calendar) makes the DATETIME condition ask nothing, unlike the
    // pickers above.
    row("calendar asks nothing of a DATETIME",
        {C::date("calMade", "orders", "made", "=", day, "DATETIME", false)}, from + order);
    row("date operator alike asks nothing",
        {C::date("dtpDue", "orders", "due", "%s%", day, "DATE", true)}, from + order);
    row("join only", {C::joinOnly("dtpTime", "cities", "title")}, from + joinCities + order);
    row("conditions all hold",
        {C::typed("edName", "orders", "name", "%s%", "a"),
         C::link("grdCustomers", "customers", "id", 7),
         C::date("dtpDue", "orders", "due", "=", day, "DATE", true)},
        from + joinCustomers
            + " WHERE orders.name LIKE :[%A%] AND orders.id_customers=7 AND orders.due = :["
            + day + "]" + order);

    // Dictionaries are joined after the tables, whatever order the fields name them in.
    QTest::newRow("dictionary joined last, calculated field expanded")
        << "cities.title,orders.total,customers.name" << QList<C>{} << -1
        << QStringLiteral("SELECT DISTINCT cities.title,qty*2 AS 'orders.total',customers.name,"
                          "orders.id FROM orders")
               + joinCustomers + joinCities + order
        << QStringList();
    // A detail grid lists the parent's rows and no condition.
    const QList<C> ignored{C::typed("edName", "cities", "title", "=", "x")};
    // A parent id of 7 limits the list to that customer's orders and drops the search condition.
    QTest::newRow("detail grid") << name << ignored << 7
                                 << from + " WHERE orders.id_customers=7" + order
                                 << QStringList();
    // A parent id of -2 gives neither a parent filter nor the conditions.
    QTest::newRow("neither parent nor search") << name << ignored << -2 << from + order
                                               << QStringList();
}

void tst_SearchQuery::statement()
{
    QFETCH(QString, fields);
    QFETCH(QList<TSearchCondition>, conditions);
    QFETCH(int, parentId);
    QFETCH(QString, sql);
    QFETCH(QStringList, refused);

    TSearchQuery search;
    search.generalTable = QStringLiteral("orders");
    search.listFields = fields;
    search.sortField = QStringLiteral("orders.id");
    // The parent table is set in every row; only the parent id decides whether it is used.
    search.parentTable = QStringLiteral("customers");
    search.parentTableId = parentId;
    search.conditions = conditions;
    const TSearchStatement statement = search.statement();

    QCOMPARE(withValues(statement), sql);
    QStringList refusals;
    for (const TSearchRefusal &refusal : statement.notANumber)
        refusals.append(refusal.control + QLatin1Char(':') + refusal.text);
    QCOMPARE(refusals, refused);
}

CORVINA_TEST(tst_SearchQuery)
#include "tst_searchQuery.moc"
