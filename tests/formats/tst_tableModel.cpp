#include "formats/IniFile.h"
#include "formats/TableModel.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QTemporaryDir>

using namespace formats;

namespace {

TTableModelTable readOne(const QTemporaryDir &dir, const QByteArray &section)
{
    const QString path = dir.filePath(QStringLiteral("tables.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(section);
    file.close();
    const QList<TTableModelTable> tables = readTableModel(path);
    return tables.value(0);
}

} // namespace

class tst_TableModel : public QObject {
    Q_OBJECT
private slots:
    void createTableStatement_data();
    void createTableStatement();
    void fieldKeys();
    void typeWordsAreExact();
    void calculatedExpressionEncoding();
    void readsTablesInFileOrder();

private:
    QTemporaryDir m_dir;
};

void tst_TableModel::createTableStatement_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QString>("statement");
    QTest::newRow("orders example")
        << QByteArray("[orders]\r\nisdictionary=0\r\n-name=TEXT\r\n_photo=IMAGE\r\n"
                      "^id_customers=customers\r\n*record_count=0\r\n%total=price+qty\r\n")
        << "CREATE TABLE orders (id INTEGER PRIMARY KEY ASC, name TEXT NOT NULL, photo BLOB, "
           "photo_filename TEXT, id_customers INTEGER NOT NULL, record_count INTEGER, FOREIGN "
           "KEY(id_customers) REFERENCES customers(id) ON DELETE CASCADE); ";
    QTest::newRow("no keys") << QByteArray("[t]\r\n")
                             << "CREATE TABLE t (id INTEGER PRIMARY KEY ASC); ";
    QTest::newRow("dictionary alone") << QByteArray("[t]\r\nisdictionary=1\r\n")
                                      << "CREATE TABLE t (id INTEGER PRIMARY KEY ASC); ";
    QTest::newRow("NOT NULL picture and file")
        << QByteArray("[t]\r\n-pic=IMAGE\r\n-doc=FILE\r\n")
        << "CREATE TABLE t (id INTEGER PRIMARY KEY ASC, pic BLOB NOT NULL, pic_filename TEXT NOT "
           "NULL, doc BLOB NOT NULL, doc_filename TEXT NOT NULL); ";
    QTest::newRow("every type word")
        << QByteArray("[t]\r\n_a=TEXT\r\n_b=INTEGER\r\n_c=REAL\r\n_d=BOOLEAN\r\n_e=DATETIME\r\n"
                      "_f=DATE\r\n-g=TIME\r\n_h=FILE\r\n")
        << "CREATE TABLE t (id INTEGER PRIMARY KEY ASC, a TEXT, b INTEGER, c REAL, d INTEGER, e "
           "TEXT, f TEXT, g TEXT NOT NULL, h BLOB, h_filename TEXT); ";
    QTest::newRow("unknown and lower-case words stand as they are")
        << QByteArray("[t]\r\n_d=date\r\n-v=VARCHAR(20)\r\n")
        << "CREATE TABLE t (id INTEGER PRIMARY KEY ASC, d date, v VARCHAR(20) NOT NULL); ";
    QTest::newRow("links without cascade get no foreign key")
        << QByteArray("[t]\r\n>id_p=p\r\n+id_q=q\r\n^id_r=r\r\n")
        << "CREATE TABLE t (id INTEGER PRIMARY KEY ASC, id_p INTEGER, id_q INTEGER NOT NULL, id_r "
           "INTEGER NOT NULL, FOREIGN KEY(id_r) REFERENCES r(id) ON DELETE CASCADE); ";
    QTest::newRow("calculated and unknown keys add nothing")
        << QByteArray("[t]\r\n%sum=a+b\r\nplain=TEXT\r\n_x=TEXT\r\n")
        << "CREATE TABLE t (id INTEGER PRIMARY KEY ASC, x TEXT); ";
}

void tst_TableModel::createTableStatement()
{
    QFETCH(QByteArray, section);
    QFETCH(QString, statement);
    QCOMPARE(readOne(m_dir, section).createTableStatement(), statement);
}

void tst_TableModel::fieldKeys()
{
    const struct {
        const char *key;
        TTableFieldKind kind;
    } rows[] = {
        {"_name", TTableFieldKind::tfkNullable},     {"-name", TTableFieldKind::tfkNotNull},
        {">id_p", TTableFieldKind::tfkLink},         {"+id_p", TTableFieldKind::tfkLinkNotNull},
        {"^id_p", TTableFieldKind::tfkLinkCascade},  {"*record_count", TTableFieldKind::tfkCounter},
        {"%total", TTableFieldKind::tfkCalculated},
    };
    for (const auto &row : rows) {
        const auto field = decodeFieldKey(QStringLiteral("t"), QString::fromLatin1(row.key),
                                          QStringLiteral("v"));
        QVERIFY(field.has_value());
        QCOMPARE(field->kind, row.kind);
        QCOMPARE(field->fieldName, QString::fromLatin1(row.key + 1));
        QCOMPARE(field->key(), QString::fromLatin1(row.key));
    }
    QVERIFY(!decodeFieldKey(QStringLiteral("t"), QStringLiteral("isdictionary"), QStringLiteral("1")));
    QVERIFY(!decodeFieldKey(QStringLiteral("t"), QString(), QStringLiteral("1")));
}

void tst_TableModel::typeWordsAreExact()
{
    const QStringList words{"TEXT", "INTEGER", "REAL", "BOOLEAN", "DATETIME",
                            "DATE", "TIME",    "IMAGE", "FILE"};
    for (qsizetype i = 0; i < words.size(); ++i) {
        QCOMPARE(storedTypeWord(static_cast<TStoredType>(i)), words[i]);
        QCOMPARE(storedTypeOfWord(words[i]), std::optional(static_cast<TStoredType>(i)));
        QVERIFY(!storedTypeOfWord(words[i].toLower()));
    }
}

void tst_TableModel::calculatedExpressionEncoding()
{
    const QString expression = QStringLiteral("CASE WHEN qty = 0 THEN 'none'\r\nELSE price*qty END");
    const QString stored = QStringLiteral("CASE WHEN qty ^equally^ 0 THEN 'none'\\r\\nELSE price*qty END");
    QCOMPARE(encodeCalculatedExpression(expression), stored);
    QCOMPARE(decodeCalculatedExpression(stored), expression);
}

void tst_TableModel::readsTablesInFileOrder()
{
    const QString path = m_dir.filePath(QStringLiteral("order.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[zeta]\r\nisdictionary=1\r\n_b=TEXT\r\n_a=TEXT\r\n[alpha]\r\n_c=REAL\r\n"
               "IsDictionary=0\r\n");
    file.close();
    const QList<TTableModelTable> tables = readTableModel(path);
    QCOMPARE(tables.size(), 2);
    QCOMPARE(tables[0].name, QStringLiteral("zeta"));
    QVERIFY(tables[0].isDictionary);
    QCOMPARE(tables[0].keys, (QList<TTableModelTable::Key>{{"_b", "TEXT"}, {"_a", "TEXT"}}));
    QCOMPARE(tables[1].name, QStringLiteral("alpha"));
    QVERIFY(!tables[1].isDictionary);
    QCOMPARE(tables[1].keys, (QList<TTableModelTable::Key>{{"_c", "REAL"}}));
    QVERIFY(readTableModel(m_dir.filePath(QStringLiteral("missing.ini"))).isEmpty());
}

CORVINA_TEST(tst_TableModel)
#include "tst_tableModel.moc"
