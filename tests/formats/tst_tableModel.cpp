/*
 * Tests the table model kept in an INI file, where each section is a table and the first character
 * of each key marks the field kind: _ nullable, - not null, > link, + link not null, ^ cascading
 * link, * counter, % calculated. readOne writes one section to a file and reads back its first
 * table for the CREATE TABLE checks. The other tests drive the key decoder, the type words, the
 * expression encoding, writing through IniFile and the checked reader, which reports faults by
 * table, key, value and line.
 */
#include "formats/CodePage.h"
#include "formats/IniFile.h"
#include "formats/TableModel.h"
#include "platform/Locale.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QTemporaryDir>

using namespace formats;

namespace {

// Each call overwrites the same tables.ini; if the file cannot be opened, or it holds no section,
// a default-constructed table comes back.
TTableModelTable readOne(const QTemporaryDir &dir, const QByteArray &section)
{
    const QString path = dir.filePath(QStringLiteral("tables.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(section);
    file.close();
    const QList<TTableModelTable> tables = readTableModel(path);
    // value(0) returns a default table when the list is empty, where first() would not be allowed.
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
    void writeReplacesTheWholeModel();
    void checkedReadingNamesFaults_data();
    void checkedReadingNamesFaults();

private:
    // One folder for every test; each test overwrites its own file name inside it.
    QTemporaryDir m_dir;
};

void tst_TableModel::createTableStatement_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QString>("statement");
    // Traces each kind: -name adds NOT NULL, _photo=IMAGE becomes a BLOB plus photo_filename,
    // ^id_customers becomes an INTEGER NOT NULL column with a cascading foreign key listed after
    // all the columns, *record_count becomes an INTEGER, and %total gets no column.
    QTest::newRow("orders example")
        << QByteArray("[orders]\r\nisdictionary=0\r\n-name=TEXT\r\n_photo=IMAGE\r\n"
                      "^id_customers=customers\r\n*record_count=0\r\n%total=price+qty\r\n")
        << "CREATE TABLE orders (id INTEGER PRIMARY KEY ASC, name TEXT NOT NULL, photo BLOB, "
           "photo_filename TEXT, id_customers INTEGER NOT NULL, record_count INTEGER, FOREIGN "
           "KEY(id_customers) REFERENCES customers(id) ON DELETE CASCADE); ";
    // Every statement starts with the id primary key and ends with "; ", even for an empty
    // section.
    QTest::newRow("no keys") << QByteArray("[t]\r\n")
                             << "CREATE TABLE t (id INTEGER PRIMARY KEY ASC); ";
    // isdictionary changes nothing in the statement.
    QTest::newRow("dictionary alone") << QByteArray("[t]\r\nisdictionary=1\r\n")
                                      << "CREATE TABLE t (id INTEGER PRIMARY KEY ASC); ";
    // NOT NULL reaches the companion _filename column too.
    QTest::newRow("NOT NULL picture and file")
        << QByteArray("[t]\r\n-pic=IMAGE\r\n-doc=FILE\r\n")
        << "CREATE TABLE t (id INTEGER PRIMARY KEY ASC, pic BLOB NOT NULL, pic_filename TEXT NOT "
           "NULL, doc BLOB NOT NULL, doc_filename TEXT NOT NULL); ";
    // BOOLEAN is stored as INTEGER, and the date and time words are stored as TEXT.
    QTest::newRow("every type word")
        << QByteArray("[t]\r\n_a=TEXT\r\n_b=INTEGER\r\n_c=REAL\r\n_d=BOOLEAN\r\n_e=DATETIME\r\n"
                      "_f=DATE\r\n-g=TIME\r\n_h=FILE\r\n")
        << "CREATE TABLE t (id INTEGER PRIMARY KEY ASC, a TEXT, b INTEGER, c REAL, d INTEGER, e "
           "TEXT, f TEXT, g TEXT NOT NULL, h BLOB, h_filename TEXT); ";
    // Type words match case-sensitively, so "date" is copied into the statement verbatim rather
    // than mapped to TEXT.
    QTest::newRow("unknown and lower-case words stand as they are")
        << QByteArray("[t]\r\n_d=date\r\n-v=VARCHAR(20)\r\n")
        << "CREATE TABLE t (id INTEGER PRIMARY KEY ASC, d date, v VARCHAR(20) NOT NULL); ";
    // > gives a plain INTEGER, + adds NOT NULL, and only ^ produces a FOREIGN KEY clause.
    QTest::newRow("links without cascade get no foreign key")
        << QByteArray("[t]\r\n>id_p=p\r\n+id_q=q\r\n^id_r=r\r\n")
        << "CREATE TABLE t (id INTEGER PRIMARY KEY ASC, id_p INTEGER, id_q INTEGER NOT NULL, id_r "
           "INTEGER NOT NULL, FOREIGN KEY(id_r) REFERENCES r(id) ON DELETE CASCADE); ";
    // A key without a kind character, such as plain, is ignored along with the calculated one.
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
        // fieldName drops exactly the one kind character and key() puts it back, so decoding and
        // re-encoding give the original key.
        QCOMPARE(field->fieldName, QString::fromLatin1(row.key + 1));
        QCOMPARE(field->key(), QString::fromLatin1(row.key));
    }
    // isdictionary and an empty key are not fields, so decodeFieldKey returns nothing for them.
    QVERIFY(!decodeFieldKey(QStringLiteral("t"), QStringLiteral("isdictionary"), QStringLiteral("1")));
    QVERIFY(!decodeFieldKey(QStringLiteral("t"), QString(), QStringLiteral("1")));
}

void tst_TableModel::typeWordsAreExact()
{
    // Listed in the order of TStoredType, so index i is the enum value whose word is words[i].
    const QStringList words{"TEXT", "INTEGER", "REAL", "BOOLEAN", "DATETIME",
                            "DATE", "TIME",    "IMAGE", "FILE"};
    for (qsizetype i = 0; i < words.size(); ++i) {
        QCOMPARE(storedTypeWord(static_cast<TStoredType>(i)), words[i]);
        QCOMPARE(storedTypeOfWord(words[i]), std::optional(static_cast<TStoredType>(i)));
        // The lookup is case-sensitive: the lower-case word finds nothing.
        QVERIFY(!storedTypeOfWord(words[i].toLower()));
    }
}

void tst_TableModel::calculatedExpressionEncoding()
{
    // "=" is stored as ^equally^, and CR and LF are stored as the two-character escapes \r and \n,
    // so the stored expression stays on one INI line.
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
    // zeta comes before alpha and _b before _a, so the reader must keep the file order rather than
    // sort. IsDictionary, in a different case and placed after the keys, is still read as the flag
    // and not as a key.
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
    // A missing file yields an empty list, not an error.
    QVERIFY(readTableModel(m_dir.filePath(QStringLiteral("missing.ini"))).isEmpty());
}

void tst_TableModel::writeReplacesTheWholeModel()
{
    const QString path = m_dir.filePath(QStringLiteral("write.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The old file holds a comment, a section that the new model lacks, and a section that differs
    // only in letter case from one the model writes.
    file.write("; notes\r\n[gone]\r\n_x=TEXT\r\n[Clients]\r\nisdictionary=1\r\n_old=TEXT\r\n");
    file.close();
    IniFile ini(path);
    // "_Name" and "_name" differ only in case and count as one key: it stays in the first place
    // and takes the later value, REAL.
    const QList<TTableModelTable> model{
        {QStringLiteral("clients"), false,
         {{"_Name", "TEXT"}, {"-Имя", "INTEGER"}, {"_name", "REAL"}, {"%s", "a^equally^b"}}},
        {QStringLiteral("empty"), true, {}},
    };
    writeTableModel(ini, model);
    ini.save();
    // Nothing of the earlier model survives; a key written twice keeps its first place and the
    // later value; the lines before the first section stay.
    QFile back(path);
    QVERIFY(back.open(QIODevice::ReadOnly));
    // Each section is written with isdictionary first, then its keys in model order; the section
    // takes the model's spelling, "clients".
    QCOMPARE(back.readAll(), QByteArray("; notes\r\n[clients]\r\nisdictionary=0\r\n_Name=REAL\r\n"
                                        "-\xd0\x98\xd0\xbc\xd1\x8f=INTEGER\r\n%s=a^equally^b\r\n"
                                        "[empty]\r\nisdictionary=1\r\n"));
    // Reading back gives the merged keys, with the Cyrillic name unchanged.
    const QList<TTableModelTable> read = readTableModel(path);
    QCOMPARE(read.size(), 2);
    QCOMPARE(read[0].keys, (QList<TTableModelTable::Key>{{"_Name", "REAL"}, {"-Имя", "INTEGER"},
                                                         {"%s", "a^equally^b"}}));
    QVERIFY(read[1].isDictionary);
}

void tst_TableModel::checkedReadingNamesFaults_data()
{
    using Kind = TTableModelFault::Kind;
    // A fault lists its kind, table, key or line text, value and, for line faults, a line number;
    // the expected list is compared in order.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<TTableModelFault>>("faults");
    QTest::addColumn<QStringList>("keys"); // of the first table, each with its own value
    // The layout the designer writes must raise no fault.
    QTest::newRow("as the designer writes it")
        << QByteArray("[t]\r\nisdictionary=0\r\n_a=TEXT\r\n+id_p=p\r\n*record_count=5\r\n"
                      "[p]\r\nisdictionary=0\r\n")
        << QList<TTableModelFault>{} << QStringList{"_a=TEXT", "+id_p=p", "*record_count=5"};
    // Link targets match table names regardless of case, so +id_P=P finds [p]; ^id_T=T is still
    // reported even though [t] exists, because that is the table holding the key.
    QTest::newRow("links to no other table, letter case aside")
        << QByteArray("[t]\r\n>id_gone=gone\r\n^id_T=T\r\n+id_P=P\r\n[p]\r\n")
        << QList<TTableModelFault>{{Kind::LinkToNoTable, "t", ">id_gone", "gone"},
                                   {Kind::LinkToNoTable, "t", "^id_T", "T"}}
        << QStringList{">id_gone=gone", "^id_T=T", "+id_P=P"};
    // A repeated section, matched regardless of case, merges its keys into the first one. The
    // fault names the first and the later spelling. _A repeats _a and is reported with its value,
    // yet it stays among the keys.
    QTest::newRow("two sections differing in letter case")
        << QByteArray("[Clients]\r\n_a=TEXT\r\n[other]\r\n[clients]\r\n_b=REAL\r\n_A=DATE\r\n")
        << QList<TTableModelFault>{{Kind::RepeatedTable, "Clients", "clients", {}},
                                   {Kind::RepeatedKey, "Clients", "_A", "DATE"}}
        << QStringList{"_a=TEXT", "_b=REAL", "_A=DATE"};
    // Faulty keys are reported but stay in the table, while IsDictionary is neither a fault nor a
    // key. *count is unknown even though * marks a counter, whereas *record_count passes in the
    // first row.
    QTest::newRow("unknown words, keys and empty values")
        << QByteArray("[t]\r\n_a=VARCHAR\r\n-b=text\r\nplain=1\r\n*count=0\r\n>id_p=\r\n"
                      "%c=\r\nIsDictionary=1\r\n")
        << QList<TTableModelFault>{{Kind::UnknownType, "t", "_a", "VARCHAR"},
                                   {Kind::UnknownType, "t", "-b", "text"},
                                   {Kind::UnknownKey, "t", "plain", "1"},
                                   {Kind::UnknownKey, "t", "*count", "0"},
                                   {Kind::EmptyValue, "t", ">id_p", ""},
                                   {Kind::EmptyValue, "t", "%c", ""}}
        << QStringList{"_a=VARCHAR", "-b=text", "plain=1", "*count=0", ">id_p=", "%c="};
    // The first "=" ends the key: the rest, more of them among it, is the expression.
    QTest::newRow("an expression holding a raw =")
        << QByteArray("[t]\r\n%is_long=minutes >= 60\r\n") << QList<TTableModelFault>{}
        << QStringList{"%is_long=minutes >= 60"};
    QTest::newRow("lines that hold no key, blank lines aside")
        << QByteArray("; before any table\r\n[t]\r\n_a=TEXT\r\njust words\r\n  \r\n=orphan\r\n"
                      "[u]\r\n; a note\r\n")
        << QList<TTableModelFault>{{Kind::LineWithoutKey, "t", "just words", {}, 4},
                                   {Kind::LineWithoutKey, "t", "=orphan", {}, 6},
                                   {Kind::LineWithoutKey, "u", "; a note", {}, 8}}
        << QStringList{"_a=TEXT"};
    // The expected text is decoded with the same user code page that the reader falls back to, so
    // the rows hold on any machine.
    const int codePage = platform::userAnsiCodePage();
    QTest::newRow("a line that is not UTF-8")
        << QByteArray("[t]\r\n_Имя=TEXT\r\n_Caf\xE9=TEXT\r\n")
        << QList<TTableModelFault>{{Kind::CodePageLine, {},
                                    "_Caf" + decodeWindowsCodePage("\xE9", codePage) + "=TEXT",
                                    QString::number(codePage), 3}}
        << QStringList{"_Имя=TEXT", "_Caf" + decodeWindowsCodePage("\xE9", codePage) + "=TEXT"};
    // A file of the code page throughout, as Windows programs write it, is read as it is.
    QTest::newRow("a file all in the code page")
        << QByteArray("[t]\r\n_Caf\xE9=TEXT\r\n") << QList<TTableModelFault>{}
        << QStringList{"_Caf" + decodeWindowsCodePage("\xE9", codePage) + "=TEXT"};
}

void tst_TableModel::checkedReadingNamesFaults()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<TTableModelFault>, faults);
    QFETCH(QStringList, keys);
    const QString path = m_dir.filePath(QStringLiteral("checked.ini"));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(file);
    out.close();
    // The checked reader takes an IniFile rather than a path, unlike readTableModel.
    const TTableModelReading reading = readTableModelChecked(IniFile(path));
    QCOMPARE(reading.faults, faults);
    QStringList read;
    // value(0) gives an empty key list when no table was read.
    for (const TTableModelTable::Key &k : reading.tables.value(0).keys)
        read.append(k.key + QLatin1Char('=') + k.value);
    QCOMPARE(read, keys);
}

CORVINA_TEST(tst_TableModel)
#include "tst_tableModel.moc"
