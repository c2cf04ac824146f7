/*
 * Tests that rows typed into the table designer's grids and the "tables.ini" file turn into one
 * another, and that what the file holds makes tables the database takes. Rows are written by
 * SaveTablesIni or the Save commands and read back by LoadTablesIni or Open;
 * formats::readTableModel then turns the file into per-table CREATE statements that run in an
 * in-memory SQLite database. Each slot builds a fresh DesignerFixture, drives the main window,
 * scripts the host's dialog answers and compares messages, grid cells and file bytes. The helpers
 * build the expected model, type rows, read back what the panels show and exercise a database.
 * cleanup puts the English texts back after every slot, since some slots switch language.
 */
#include "DesignerFixture.h"
#include "RuntimeSchema.h"
#include "TableInput.h"

#include "designer/base/uLang.h"
#include "designer/editors/frm_CalcField.h"
#include "designer/project/uSaveLoad.h"
#include "designer/tables/frm_Counter.h"
#include "designer/tables/frm_ForeignKey.h"
#include "designer/tables/uStringGridTable.h"
#include "platform/Error.h"
#include "platform/Locale.h"
#include "tests/support/Files.h"
#include "tests/support/TestMain.h"
#include "formats/TableModel.h"

#include <QSqlError>
#include <QSqlQuery>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QToolButton>

#include <unistd.h>

using designer::Lang;

namespace {

using Row = EditorRow;
using Table = EditorTable;

// The shop as the grids show it in the current interface language: every field kind, Cyrillic
// names, a dictionary, a cascading link and a counter with a begin value.
QList<Table> shopModel()
{
    // The cell holds real CR LF characters and a plain "=". In shopFile the same expression stands
    // with the two-character escape "\r\n" and with "^equally^" where the "=" was, and reading the
    // file back gives this text again.
    const QString total = TableCells::calculatedType(
        QStringLiteral("CASE WHEN Количество = 0 THEN 0\r\nELSE Количество * 2 END"));
    // Each row is {name, type, notNull}, and the table's flag is its dictionary box. Comparing
    // with shopFile: a checked plain field becomes "-" and an unchecked one "_", a plain link ">",
    // a checked link "+", a cascading link "^" (checked or not), the counter "*" with its begin
    // value, and a calculated field "%". NUMBER is written as INTEGER and DATE_TIME as DATETIME.
    return {
        {QStringLiteral("Clients"), true,
         {{QStringLiteral("Имя"), Lang.type_TEXT, true},
          {QStringLiteral("Телефон"), Lang.type_TEXT},
          {QStringLiteral("Рейтинг"), Lang.type_REAL},
          {QStringLiteral("Активен"), Lang.type_BOOLEAN},
          {QStringLiteral("Фото"), Lang.type_IMAGE},
          {QStringLiteral("Договор"), Lang.type_FILE, true}}},
        {QStringLiteral("Suppliers"), false, {}},
        {QStringLiteral("Goods"), false,
         {{QStringLiteral("Title"), Lang.type_TEXT, true},
          {TableCells::linkName(QStringLiteral("Suppliers")),
           TableCells::linkType(QStringLiteral("Suppliers"), false)}}},
        {QStringLiteral("Orders"), false,
         {{TableCells::counterName(), TableCells::counterType(QStringLiteral("100"))},
          {TableCells::linkName(QStringLiteral("Clients")),
           TableCells::linkType(QStringLiteral("Clients"), true), true},
          {TableCells::linkName(QStringLiteral("Goods")),
           TableCells::linkType(QStringLiteral("Goods"), false), true},
          {QStringLiteral("Количество"), Lang.type_NUMBER, true},
          {QStringLiteral("Дата"), Lang.type_DATE},
          {QStringLiteral("Время"), Lang.type_TIME},
          {QStringLiteral("Создан"), Lang.type_DATE_TIME},
          {QStringLiteral("Сумма"), total}}},
    };
}

// The exact bytes Save must give for shopModel, whatever the interface language: CR LF line ends,
// each section opened by its isdictionary line, keys in row order. Type words are the file's own
// words, not the grid's texts, so the Russian and English grids both produce these bytes.
const QByteArray shopFile =
    "[Clients]\r\nisdictionary=1\r\n-Имя=TEXT\r\n_Телефон=TEXT\r\n_Рейтинг=REAL\r\n"
    "_Активен=BOOLEAN\r\n_Фото=IMAGE\r\n-Договор=FILE\r\n"
    "[Suppliers]\r\nisdictionary=0\r\n"
    "[Goods]\r\nisdictionary=0\r\n-Title=TEXT\r\n>id_Suppliers=Suppliers\r\n"
    "[Orders]\r\nisdictionary=0\r\n*record_count=100\r\n^id_Clients=Clients\r\n+id_Goods=Goods\r\n"
    "-Количество=INTEGER\r\n_Дата=DATE\r\n_Время=TIME\r\n_Создан=DATETIME\r\n"
    "%Сумма=CASE WHEN Количество ^equally^ 0 THEN 0\\r\\nELSE Количество * 2 END\r\n";

// Types the rows in as the table editor takes them: a completed last row gets the next one.
void typeRows(TStringGridTable &grid, const QList<Row> &rows)
{
    // Each row goes into the grid's last row, which is the empty new-field row. AddRowIfNeed then
    // appends a fresh empty row because that row is now complete; without it, the next row would
    // overwrite this one.
    for (const Row &row : rows) {
        // Row 0 is the header. A grid that holds only its empty row has RowCount 2, so the first
        // row is typed into row 1.
        const int r = grid.RowCount() - 1;
        grid.SetCells(0, r, row.name);
        grid.SetCells(1, r, row.type);
        // The check column holds the row's notNull flag.
        grid.SetCheckValue(r, row.notNull);
        grid.AddRowIfNeed();
    }
}

// The table panels as they stand, each grid's empty last row left out.
QList<Table> shownTables(TfrmMain &m)
{
    // Rows start at 1 to skip the header. Only a last row equal to a default Row (no name, no
    // type, unchecked) is dropped. A half-typed new row, such as a name with no type, therefore
    // stays in the result, and the tests rely on that.
    QList<Table> tables;
    for (const TTablePanel *panel : m.TableEditor().Panels()) {
        // The dictionary flag comes from the panel's check box, not from the grid.
        Table table{panel->Grid->TableName(), panel->DictionaryCheck->isChecked(), {}};
        const TStringGridTable &grid = *panel->Grid;
        for (int r = 1; r < grid.RowCount(); ++r)
            table.rows.append({grid.Cells(0, r), grid.Cells(1, r), grid.CheckValue(r)});
        if (!table.rows.isEmpty() && table.rows.last() == Row{})
            table.rows.removeLast();
        tables.append(table);
    }
    return tables;
}

// The tables the runtime made: each one's statement as sqlite_master keeps it.
QStringList shopSchema(const QString &folder)
{
    // The runtime reads the project beside its executable, as when the designer builds it.
    const QString runtime = QDir(folder).filePath(QStringLiteral("Shop"));
    // QFile::copy does not overwrite an existing file. On failure, a one-line list that no
    // expected schema equals makes the caller's QCOMPARE fail and show the reason.
    if (!QFile::copy(QStringLiteral(CORVINA_RUNTIME_EXE), runtime))
        return {QStringLiteral("runtime not copied")};
    return runtimeSchema(runtime, 4);
}

// The columns a table of the model has besides "id".
QStringList columnsOf(const formats::TTableModelTable &table)
{
    // A field may give more than one column. In the runtime's schema, an IMAGE or FILE field adds
    // a "_filename" column, and a calculated field has no column at all.
    QStringList columns;
    for (const formats::TTableFieldDef &field : table.fields())
        columns += formats::fieldColumns(field);
    return columns;
}

// Writes a record into every table, each column and link given 1 (links thus name the first
// record of their tables), and deletes the records again, with foreign keys on as the runtime
// has them; the database's first error, empty when all is taken.
QString recordsWrittenAndDeleted(QSqlDatabase &db, const QList<formats::TTableModelTable> &model)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA foreign_keys = ON")) || !db.transaction())
        return db.lastError().text();
    // The links are checked once every record is there, so that tables may link in any order.
    query.exec(QStringLiteral("PRAGMA defer_foreign_keys = ON"));
    for (const formats::TTableModelTable &table : model) {
        // Every column, id included, gets 1. For Goods this gives "INSERT INTO Goods (id, Title,
        // id_Suppliers) VALUES (1, 1, 1)", and id_Suppliers then names Suppliers' record 1, which
        // the same loop inserts.
        const QStringList columns = QStringList{QStringLiteral("id")} + columnsOf(table);
        QStringList values(columns.size(), QStringLiteral("1"));
        // Table and column names go into the statement as they stand, so a name the database
        // cannot take as an identifier fails here and its error is returned.
        if (!query.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table.name, columns.join(QStringLiteral(", ")),
                                 values.join(QStringLiteral(", "))))) {
            const QString error = query.lastError().text();
            // The error text is taken before the rollback, and the rollback leaves the connection
            // outside a transaction for the caller.
            db.rollback();
            return error;
        }
    }
    // Deferred link violations surface at commit. A failed COMMIT leaves the SQLite transaction
    // open, hence the rollback.
    if (!db.commit()) {
        const QString error = db.lastError().text();
        db.rollback();
        return error;
    }
    // The deletes run one by one outside a transaction with foreign keys on. Deleting a parent
    // also removes rows that link to it through a cascading link; a later DELETE of a row already
    // gone affects nothing and does not fail.
    for (const formats::TTableModelTable &table : model)
        if (!query.exec(QStringLiteral("DELETE FROM %1 WHERE id = 1").arg(table.name)))
            return query.lastError().text();
    return {};
}

// Creates the tables of a "tables.ini" as the runtime does, with its statements, in a new
// database; the database's error for the first statement it refuses, empty when all are taken.
// A table is then written to and read through every column, as the runtime's actions do.
QString createdFrom(const QString &tablesFile)
{
    QString error;
    // One fixed connection name. The inner block makes sure the QSqlDatabase and QSqlQuery handles
    // are gone before removeDatabase, which Qt expects of a connection it removes.
    const QString connection = QStringLiteral("created-from");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        // ":memory:" gives each call a new, empty database, so earlier calls leave nothing behind.
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (!db.open())
            return db.lastError().text();
        const QList<formats::TTableModelTable> model = formats::readTableModel(tablesFile);
        // Tables are made in file order. SQLite accepts a REFERENCES clause naming a table not
        // made yet, so a link to a later section does not fail at this point.
        for (const formats::TTableModelTable &table : model) {
            QSqlQuery query(db);
            // A CREATE the database refuses stops the loop, and its error becomes the result.
            if (!query.exec(table.createTableStatement())) {
                error = query.lastError().text();
                break;
            }
            // The SELECT names every column and uses the first one in WHERE and ORDER BY (arg
            // fills each "%3"). For Clients this reads "SELECT Имя, Телефон, … FROM Clients WHERE
            // Имя IS NULL ORDER BY Имя", so a column the CREATE left out or named otherwise fails.
            const QStringList columns = columnsOf(table);
            // A table with no column but id, like Suppliers, has nothing to select.
            if (columns.isEmpty())
                continue;
            const QString list = columns.join(QStringLiteral(", "));
            const QString select = QStringLiteral("SELECT %1 FROM %2 WHERE %3 IS NULL ORDER BY %3")
                                       .arg(list, table.name, columns.first());
            if (!query.exec(select)) {
                error = query.lastError().text();
                break;
            }
        }
        // Records are written only once every table exists, since a record links to records of
        // other tables.
        if (error.isEmpty())
            error = recordsWrittenAndDeleted(db, model);
    }
    QSqlDatabase::removeDatabase(connection);
    return error;
}

// The field keys of a "tables.ini", table by table.
QStringList fieldKeys(const QString &tablesFile)
{
    // Keys come in file order and carry their prefix. For example, a "_Name=TEXT" key under
    // [Orders] becomes "Orders._Name=TEXT". The tests expect no isdictionary entries among them.
    QStringList keys;
    for (const formats::TTableModelTable &table : formats::readTableModel(tablesFile))
        for (const formats::TTableModelTable::Key &k : table.keys)
            keys.append(table.name + QLatin1Char('.') + k.key + QLatin1Char('=') + k.value);
    return keys;
}

// The message Save gives for the rows of the grids it leaves out of a "tables.ini".
QString rowsNotKept(const QString &tablesFile, const QStringList &rows)
{
    // The header takes the file's path with native separators.
    QString text = Lang.Tables_rows_not_kept.arg(QDir::toNativeSeparators(tablesFile));
    // Lines are joined with "\r", the separator the host's message texts use. Two rows give the
    // header, "\r- " plus the first, "\r- " plus the second, then "\r" and the closing advice.
    for (const QString &row : rows)
        text += QStringLiteral("\r- ") + row;
    return text + QStringLiteral("\r") + Lang.Tables_rows_not_kept_mend;
}

} // namespace

// Qt test object whose private slots QtTest runs in declaration order; each slot ending in "_data"
// supplies rows to the slot of the same name without it, and cleanup runs after every slot.
class tst_TablesFile : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void roundTripThroughTheRuntime();
    void rowsToKeysAndBack_data();
    void rowsToKeysAndBack();
    void handEditedFileOpensWithOneMessage_data();
    void handEditedFileOpensWithOneMessage();
    void handEditedLinesSurviveOrAreNamed_data();
    void handEditedLinesSurviveOrAreNamed();
    void projectWithoutTablesWritesNothing();
    void openedTablesStandInRows();
    void failedWriteKeepsThePreviousFile_data();
    void failedWriteKeepsThePreviousFile();
    void madeUpNamesNeverReachTheFile_data();
    void madeUpNamesNeverReachTheFile();
    void typedFieldNames_data();
    void typedFieldNames();
    void usableNamesAreTakenByTheDatabase();
    void openNameEditorIsTakenBySaveAndClose();
    void linksFollowARenamedTable();
    void linksGoWithADeletedTable();
    void manyTablesOpenEditSaveAndGo();
};

// QtTest calls cleanup after each test function, including failed ones. Lang is shared, so a slot
// that switched to Russian would otherwise leave later slots expecting English texts.
void tst_TablesFile::cleanup() { designer::SetEnglishTexts(Lang); }

void tst_TablesFile::roundTripThroughTheRuntime()
{
    DesignerFixture f;
    TfrmMain &m = *f.main();
    // The project sits in its own folder, so the runtime copied there reads it as its own.
    const QString project = f.path(QStringLiteral("Shop/Shop.crv"));
    QVERIFY(QDir().mkpath(f.path(QStringLiteral("Shop"))));
    const QString tablesFile = f.path(QStringLiteral("Shop/tables.ini"));

    // Typed in under the Russian interface and saved through the project command.
    designer::SetRussianTexts(Lang);
    // The type cells now hold Russian texts. Save must still write the language-independent type
    // words of shopFile.
    const QList<Table> russian = shopModel();
    enterModel(m, f.host, russian);
    // Confirms that enterModel put the model into the grids before anything is saved.
    QCOMPARE(shownTables(m), russian);
    // The Save As dialog's answer is scripted: it returns the project path.
    f.host.saveAnswers = {project};
    m.mniSaveAs->trigger();
    // No message means Save left no row out.
    QCOMPARE(f.host.messageTexts(), QStringList());
    QCOMPARE(readBytes(tablesFile), shopFile);

    // The runtime makes the tables from it as the model says.
    const QStringList schema = shopSchema(f.path(QStringLiteral("Shop")));
    // Traced from shopFile: BOOLEAN becomes INTEGER; IMAGE and FILE become BLOB plus a "_filename"
    // TEXT column, and FILE's NOT NULL holds on both; DATE, TIME and DATETIME become TEXT. The
    // calculated Сумма has no column. Only the cascading link gets a FOREIGN KEY clause with ON
    // DELETE CASCADE; the other links are bare INTEGER columns.
    QCOMPARE(schema,
             (QStringList{
                 "CREATE TABLE Clients (id INTEGER PRIMARY KEY ASC, Имя TEXT NOT NULL, Телефон "
                 "TEXT, Рейтинг REAL, Активен INTEGER, Фото BLOB, Фото_filename TEXT, Договор BLOB "
                 "NOT NULL, Договор_filename TEXT NOT NULL)",
                 "CREATE TABLE Suppliers (id INTEGER PRIMARY KEY ASC)",
                 "CREATE TABLE Goods (id INTEGER PRIMARY KEY ASC, Title TEXT NOT NULL, id_Suppliers "
                 "INTEGER)",
                 "CREATE TABLE Orders (id INTEGER PRIMARY KEY ASC, record_count INTEGER, id_Clients "
                 "INTEGER NOT NULL, id_Goods INTEGER NOT NULL, Количество INTEGER NOT NULL, Дата "
                 "TEXT, Время TEXT, Создан TEXT, FOREIGN KEY(id_Clients) REFERENCES Clients(id) ON "
                 "DELETE CASCADE)"}));

    // Opened under the English interface: the same model in English texts, and saved again the
    // file is the same to the byte.
    designer::SetEnglishTexts(Lang);
    // Closing first makes Open start from no panels, so the comparison below sees only what the
    // file gave.
    m.mniCloseProject->trigger();
    QVERIFY(m.TableEditor().Panels().isEmpty());
    f.host.fileAnswers = {project};
    m.mniOpenProject->trigger();
    QCOMPARE(f.host.messageTexts(), QStringList());
    // shopModel() is built again under English, so its type cells are English texts. Equality
    // proves the reader maps the file's type words to the current language.
    QCOMPARE(shownTables(m), shopModel());
    // shownTables dropped each grid's last row, so here it is checked to be the empty, unchecked
    // new-field row.
    for (const TTablePanel *panel : m.TableEditor().Panels()) {
        const TStringGridTable &grid = *panel->Grid;
        QCOMPARE(grid.Cells(0, grid.RowCount() - 1), QString());
        QVERIFY(!grid.CheckValue(grid.RowCount() - 1));
    }
    // Open leaves the project marked saved. The file is removed so that the bytes compared next
    // come from this Save, not from the earlier file.
    QVERIFY(ProjectInfo.IsSaved);
    QFile::remove(tablesFile);
    m.mniSave->trigger();
    QCOMPARE(readBytes(tablesFile), shopFile);
}

void tst_TablesFile::rowsToKeysAndBack_data()
{
    // Each case types rows into a table T and gives the keys T's section must hold and the rows T
    // shows once the file is read back.
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<QByteArray>("keys");    // the section's lines after "isdictionary"
    QTest::addColumn<QList<Row>>("readBack"); // the rows the file gives back
    // A cascading link row with its box checked, the way it reads back.
    const Row clients{TableCells::linkName(QStringLiteral("Clients")),
                      TableCells::linkType(QStringLiteral("Clients"), true), true};
    // The expression already holds a quoted backslash-r-backslash-n and the word "^equally^". Both
    // are written and read back exactly as typed.
    QTest::newRow("literal backslash-r-backslash-n in an expression stays as it is")
        << QList<Row>{{"Path", "(CALCULATED:'C:\\r\\n' || a ^equally^ b)"}}
        << QByteArray("%Path='C:\\r\\n' || a ^equally^ b\r\n")
        << QList<Row>{{"Path", "(CALCULATED:'C:\\r\\n' || a ^equally^ b)"}};
    // The key ends at the first "=", so an "=" later in the value, here in ">=", needs no escape
    // and is written as it stands.
    QTest::newRow("a raw = in an expression is written as it stands")
        << QList<Row>{{"is_long", "(CALCULATED:minutes >= 60)"}}
        << QByteArray("%is_long=minutes >= 60\r\n")
        << QList<Row>{{"is_long", "(CALCULATED:minutes >= 60)"}};
    // "^" is written even with the box unchecked, and the row reads back checked.
    QTest::newRow("a cascade link is written whatever its box shows and read back set")
        << QList<Row>{{clients.name, clients.type, false}} << QByteArray("^id_Clients=Clients\r\n")
        << QList<Row>{clients};
    // The typed names "anything" and "my counter" are dropped: the link's row reads back as
    // "(id_Goods)" and the counter's as "(COUNTER)". The link keeps its check as "+", while the
    // counter row reads back unchecked with its begin value 7.
    QTest::newRow("link and counter names are rebuilt")
        << QList<Row>{{"anything", "[Goods]", true}, {"my counter", "(COUNTER:7)", true}}
        << QByteArray("+id_Goods=Goods\r\n*record_count=7\r\n")
        << QList<Row>{{"(id_Goods)", "[Goods]", true}, {"(COUNTER)", "(COUNTER:7)"}};
    // Left out of the file: a name holding "=", a counter with no begin value, a link naming no
    // table, an empty calculated expression and a type word the file does not know. Only Kept is
    // written.
    QTest::newRow("rows the file cannot keep are not written")
        << QList<Row>{{"a=b", "TEXT"}, {"Empty counter", "(COUNTER:)"}, {"Link", "[]"},
                      {"Calc", "(CALCULATED:)"}, {"Odd", "VARCHAR"}, {"Kept", "DATE"}}
        << QByteArray("_Kept=DATE\r\n") << QList<Row>{{"Kept", "DATE"}};
    // A name the database cannot take ("%share") is not written.
    QTest::newRow("a name beginning with a prefix keeps its kind")
        << QList<Row>{{"%share", "REAL", true}, {"_x", "TEXT"}}
        << QByteArray("__x=TEXT\r\n")
        << QList<Row>{{"_x", "TEXT"}};
    // Refused names: the made-up link and counter forms, a name with a blank, the SQL word Order,
    // ID (the key column in other letter case) and "(x)" even as a calculated field.
    QTest::newRow("names the database cannot take are not written")
        << QList<Row>{{"(COUNTER)", "TEXT"}, {"(id_Goods)", "INTEGER"}, {"my field", "TEXT"},
                      {"Order", "DATE"}, {"ID", "TEXT"}, {"(x)", "(CALCULATED:1)"},
                      {"Kept", "TEXT"}}
        << QByteArray("_Kept=TEXT\r\n") << QList<Row>{{"Kept", "TEXT"}};
    // Names that clash regardless of letter case are written once, as the first row: "name"
    // clashes with Name, "photo_FILENAME" with Photo's file-name column, and "id_goods" with the
    // link's column. The later "name" row's check does not reach the file.
    QTest::newRow("a column is written once")
        << QList<Row>{{"Name", "TEXT"}, {"name", "TEXT", true}, {"Photo", "IMAGE"},
                      {"photo_FILENAME", "TEXT"}, {"(id_Goods)", "[Goods]"}, {"id_goods", "TEXT"}}
        << QByteArray("_Name=TEXT\r\n_Photo=IMAGE\r\n>id_Goods=Goods\r\n")
        << QList<Row>{{"Name", "TEXT"}, {"Photo", "IMAGE"}, {"(id_Goods)", "[Goods]"}};
    // Two rows spelled the same give one key carrying the later row's type.
    QTest::newRow("one key of two rows of one name holds the later type")
        << QList<Row>{{"Name", "TEXT"}, {"Name", "INTEGER"}} << QByteArray("_Name=INTEGER\r\n")
        << QList<Row>{{"Name", "INTEGER"}};
}

void tst_TablesFile::rowsToKeysAndBack()
{
    QFETCH(QList<Row>, rows);
    QFETCH(QByteArray, keys);
    QFETCH(QList<Row>, readBack);
    DesignerFixture f;
    TfrmMain &m = *f.main();
    // CreateNewTableGrid returns the new grid, checked non-null before typing into it.
    TStringGridTable *grid = m.CreateNewTableGrid(QStringLiteral("T"), false);
    QVERIFY(grid);
    typeRows(*grid, rows);
    // The tables the links name.
    for (const QString &parent : {QStringLiteral("Clients"), QStringLiteral("Goods")})
        QVERIFY(m.CreateNewTableGrid(parent, false));
    const QByteArray parents("[Clients]\r\nisdictionary=0\r\n[Goods]\r\nisdictionary=0\r\n");
    const QString file = f.path(QStringLiteral("tables.ini"));
    SaveTablesIni(file, m.TableEditor());
    // An empty table's section holds only its isdictionary line.
    QCOMPARE(readBytes(file), QByteArray("[T]\r\nisdictionary=0\r\n") + keys + parents);
    QCOMPARE(createdFrom(file), QString());

    // The panels are destroyed first; otherwise loading would add to the tables already there.
    m.DestroyTables();
    LoadTablesIni(file, m.TableEditor(), &m);
    QCOMPARE(f.host.messageTexts(), QStringList());
    QCOMPARE(shownTables(m), (QList<Table>{{QStringLiteral("T"), false, readBack},
                                           {QStringLiteral("Clients"), false, {}},
                                           {QStringLiteral("Goods"), false, {}}}));
}

void tst_TablesFile::handEditedFileOpensWithOneMessage_data()
{
    // Each case gives a hand-written file, the tables Load shows, the fault lines of its one
    // message, and the bytes a later Save writes.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<Table>>("shown");
    QTest::addColumn<QStringList>("faults"); // the message's lines after the first
    QTest::addColumn<QByteArray>("saved");    // what saving the project then writes
    // [clients] is merged into Clients, and all three rows are shown. Goods has no isdictionary
    // line and is read as not a dictionary. On save Name stands once, in its first row's place and
    // spelling, with the DATE of the later "_name".
    QTest::newRow("two sections differing only in letter case")
        << QByteArray("[Clients]\r\nisdictionary=1\r\n_Name=TEXT\r\n[Goods]\r\n[clients]\r\n"
                      "_Phone=TEXT\r\n_name=DATE\r\n")
        << QList<Table>{{"Clients", true, {{"Name", "TEXT"}, {"Phone", "TEXT"}, {"name", "DATE"}}},
                        {"Goods", false, {}}}
        << QStringList{"the table Clients stands more than once (also as [clients]); its fields "
                       "are shown in one table",
                       "table Clients: the key _name stands more than once; each is shown, the "
                       "last one is saved"}
        << QByteArray("[Clients]\r\nisdictionary=1\r\n_Name=DATE\r\n_Phone=TEXT\r\n"
                      "[Goods]\r\nisdictionary=0\r\n");
    // "My Table" holds a blank. The name it is given, My_Table2, steers clear of the file's own
    // later [My_Table] section.
    QTest::newRow("a table name the grid cannot take")
        << QByteArray("[My Table]\r\n_a=TEXT\r\n[My_Table]\r\n_b=REAL\r\n")
        << QList<Table>{{"My_Table2", false, {{"a", "TEXT"}}}, {"My_Table", false, {{"b", "REAL"}}}}
        << QStringList{"the table name \"My Table\" cannot be used; the table is shown as My_Table2"}
        << QByteArray("[My_Table2]\r\nisdictionary=0\r\n_a=TEXT\r\n"
                      "[My_Table]\r\nisdictionary=0\r\n_b=REAL\r\n");
    // Reserved SQL words get a "2" appended. Select is renamed too although it holds no keys.
    QTest::newRow("a table name the database keeps for itself")
        << QByteArray("[Order]\r\n_a=TEXT\r\n[Select]\r\n")
        << QList<Table>{{"Order2", false, {{"a", "TEXT"}}}, {"Select2", false, {}}}
        << QStringList{"the table name \"Order\" cannot be used; the table is shown as Order2",
                       "the table name \"Select\" cannot be used; the table is shown as Select2"}
        << QByteArray("[Order2]\r\nisdictionary=0\r\n_a=TEXT\r\n[Select2]\r\nisdictionary=0\r\n");
    // The name the reader gives is none that a link of the file names already.
    QTest::newRow("links follow a table the reader renames")
        << QByteArray("[Lines]\r\n^id_Order=Order\r\n_Qty=INTEGER\r\n[Order]\r\n_a=TEXT\r\n"
                      "[Notes]\r\n>id_order=order\r\n+id_Order2=Order2\r\n")
        << QList<Table>{{"Lines", false, {{"(id_Order3)", "[Order3]^", true}, {"Qty", "INTEGER"}}},
                        {"Order3", false, {{"a", "TEXT"}}},
                        {"Notes", false,
                         {{"(id_Order3)", "[Order3]"}, {"(id_Order2)", "[Order2]", true}}}}
        << QStringList{"table Notes: the key +id_Order2 links to no other table of the file; it is "
                       "shown and left out when the project is saved",
                       "the table name \"Order\" cannot be used; the table is shown as Order3"}
        << QByteArray("[Lines]\r\nisdictionary=0\r\n^id_Order3=Order3\r\n_Qty=INTEGER\r\n"
                      "[Order3]\r\nisdictionary=0\r\n_a=TEXT\r\n"
                      "[Notes]\r\nisdictionary=0\r\n>id_Order3=Order3\r\n");
    // ">id_Gone" names a table the file lacks. "^id_t=t" names T itself in lower case, which
    // counts as no other table. Both are shown and dropped on save.
    QTest::newRow("links to no other table")
        << QByteArray("[T]\r\n>id_Gone=Gone\r\n^id_t=t\r\n_Kept=TEXT\r\n")
        << QList<Table>{{"T", false,
                         {{"(id_Gone)", "[Gone]"}, {"(id_t)", "[t]^", true}, {"Kept", "TEXT"}}}}
        << QStringList{"table T: the key >id_Gone links to no other table of the file; it is shown "
                       "and left out when the project is saved",
                       "table T: the key ^id_t links to no other table of the file; it is shown "
                       "and left out when the project is saved"}
        << QByteArray("[T]\r\nisdictionary=0\r\n_Kept=TEXT\r\n");
    // MEMO is shown as the type it is. "*count=3" is shown with its whole key as the name and its
    // value as the type. The empty link is shown as "(id_)" with "[]".
    QTest::newRow("unknown type word, key of no kind, empty link")
        << QByteArray("[T]\r\n-Notes=MEMO\r\n*count=3\r\n>id_P=\r\n_Kept=TIME\r\n")
        << QList<Table>{{"T", false,
                         {{"Notes", "MEMO", true}, {"*count", "3"}, {"(id_)", "[]"},
                          {"Kept", "TIME"}}}}
        << QStringList{"field Notes of table T: the type MEMO is none of the designer's; choose a "
                       "type, or the field is left out when the project is saved",
                       "table T: the key *count describes no field; it is shown as it stands and "
                       "left out when the project is saved",
                       "table T: the key >id_P has no value; it is shown and left out when the "
                       "project is saved"}
        << QByteArray("[T]\r\nisdictionary=0\r\n_Kept=TIME\r\n");
    // Each name is shown as it stands in the file, "(x)" as a calculated field. None of them is
    // saved.
    QTest::newRow("field names the database cannot take")
        << QByteArray("[T]\r\n_my field=TEXT\r\n-%share=REAL\r\n%(x)=1\r\n_Kept=TIME\r\n")
        << QList<Table>{{"T", false,
                         {{"my field", "TEXT"}, {"%share", "REAL", true},
                          {"(x)", "(CALCULATED:1)"}, {"Kept", "TIME"}}}}
        << QStringList{"field my field of table T: the database cannot take this name; rename the "
                       "field, or it is left out when the project is saved",
                       "field %share of table T: the database cannot take this name; rename the "
                       "field, or it is left out when the project is saved",
                       "field (x) of table T: the database cannot take this name; rename the "
                       "field, or it is left out when the project is saved"}
        << QByteArray("[T]\r\nisdictionary=0\r\n_Kept=TIME\r\n");
}

void tst_TablesFile::handEditedFileOpensWithOneMessage()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<Table>, shown);
    QFETCH(QStringList, faults);
    QFETCH(QByteArray, saved);
    DesignerFixture f;
    TfrmMain &m = *f.main();
    const QString path = f.path(QStringLiteral("tables.ini"));
    writeBytes(path, file);
    // Loads directly rather than through Open, so only the reader's own message is counted.
    LoadTablesIni(path, m.TableEditor(), &m);
    QCOMPARE(shownTables(m), shown);
    QCOMPARE(f.host.messages.size(), 1);
    QCOMPARE(f.host.messages[0].caption, Lang.Error);
    // Split on "\r": the first line is the header with the native path, and each fault follows as
    // "- " plus its text.
    QCOMPARE(f.host.messages[0].text.split(QLatin1Char('\r')),
             QStringList{Lang.Tables_file_holds_faults.arg(QDir::toNativeSeparators(path))}
                 + [&] {
                       QStringList lines;
                       for (const QString &fault : faults)
                           lines.append(QStringLiteral("- ") + fault);
                       return lines;
                   }());
    // Save must write exactly the kept keys, and the database must take them.
    SaveTablesIni(path, m.TableEditor());
    QCOMPARE(readBytes(path), saved);
    QCOMPARE(createdFrom(path), QString());
}

// Lines of a hand-edited file through Open and Save as the user gives the commands: what the
// runtime reads is kept as it stands, and what is not kept is named, on Open for a line that is
// no row, on Save for a row the file cannot hold (which stays in the grid to be mended).
void tst_TablesFile::handEditedLinesSurviveOrAreNamed_data()
{
    // Each case gives a file, the lines of the Open message, a name typed into the first table's
    // new-field row, the rows Save names as not kept, and the saved bytes.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("opened"); // the Open message's lines after the first
    QTest::addColumn<QString>("typed");      // typed into the first table's new-field row
    QTest::addColumn<QStringList>("notKept"); // the rows Save names
    QTest::addColumn<QByteArray>("saved");
    // In "%is_zero=minutes=0" the key ends at the first "=", so the value is "minutes=0", and the
    // file must come back byte for byte.
    const QByteArray raw = "[T]\r\nisdictionary=0\r\n_minutes=INTEGER\r\n"
                           "%is_long=minutes >= 60\r\n%is_zero=minutes=0\r\n";
    // No Open message, nothing typed, no Save message, and the file unchanged.
    QTest::newRow("an expression holding a raw =, as the runtime reads it")
        << raw << QStringList() << QString() << QStringList() << raw;
    QTest::newRow("lines of a section that hold no key")
        << QByteArray("[T]\r\nisdictionary=0\r\n_Kept=TEXT\r\njust words\r\n\r\n; a note\r\n"
                      "=orphan\r\n")
        << QStringList{"- table T: line 4 \"just words\" holds no key (no name before \"=\"); it "
                       "is left out when the project is saved",
                       "- table T: line 6 \"; a note\" holds no key (no name before \"=\"); it is "
                       "left out when the project is saved",
                       "- table T: line 7 \"=orphan\" holds no key (no name before \"=\"); it is "
                       "left out when the project is saved"}
        << QString() << QStringList() << QByteArray("[T]\r\nisdictionary=0\r\n_Kept=TEXT\r\n");
    // A Cyrillic UTF-8 file with one byte of another encoding: only that line is read in the
    // code page, and saving writes it in UTF-8 with the other names as they were.
    QTest::newRow("one stray byte")
        << QByteArray("[Clients]\r\nisdictionary=0\r\n_Имя=TEXT\r\n_Caf\xE9=TEXT\r\n"
                      "_Город=TEXT\r\n")
        << QStringList{"- line 4 is not UTF-8 and was read in code page 1252: _Caf\u00E9=TEXT",
                       "Check the names on the lines read in the code page and mend any that are "
                       "garbled: saving the project writes the file in UTF-8."}
        << QString() << QStringList()
        << QByteArray("[Clients]\r\nisdictionary=0\r\n_Имя=TEXT\r\n_Caf\xC3\xA9=TEXT\r\n"
                      "_Город=TEXT\r\n");
    // Open names the five faults of the file. The name "Loose" is then typed with no type. Save's
    // wording differs from Open's, and the *count row's "3" is treated as its type. Of Kept and
    // kept, only one key with the later DATE is written.
    QTest::newRow("rows the file cannot hold")
        << QByteArray("[T]\r\nisdictionary=0\r\n_my field=TEXT\r\n-Notes=MEMO\r\n"
                      ">id_Gone=Gone\r\n*count=3\r\n_Kept=TIME\r\n_kept=DATE\r\n")
        << QStringList{"- field my field of table T: the database cannot take this name; rename "
                       "the field, or it is left out when the project is saved",
                       "- field Notes of table T: the type MEMO is none of the designer's; choose "
                       "a type, or the field is left out when the project is saved",
                       "- table T: the key >id_Gone links to no other table of the file; it is "
                       "shown and left out when the project is saved",
                       "- table T: the key *count describes no field; it is shown as it stands and "
                       "left out when the project is saved",
                       "- table T: the key _kept stands more than once; each is shown, the last "
                       "one is saved"}
        << QStringLiteral("Loose")
        << QStringList{"field my field of table T: the database cannot take this name",
                       "field Notes of table T: the type MEMO is none the file can hold",
                       "field (id_Gone) of table T links to Gone, which is no other table of the "
                       "project",
                       "field *count of table T: the type 3 is none the file can hold",
                       "field Kept of table T stands in a later row too; only the later row is "
                       "kept",
                       "field Loose of table T has no type"}
        << QByteArray("[T]\r\nisdictionary=0\r\n_Kept=DATE\r\n");
}

void tst_TablesFile::handEditedLinesSurviveOrAreNamed()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, opened);
    QFETCH(QString, typed);
    QFETCH(QStringList, notKept);
    QFETCH(QByteArray, saved);
    // The expected message names code page 1252, so the stray-byte case can only match where that
    // is the user's ANSI code page.
    if (platform::userAnsiCodePage() != 1252 && QTest::currentDataTag() == QLatin1String("one stray byte"))
        QSKIP("The line reads in another code page under this language");
    DesignerFixture f;
    TfrmMain &m = *f.main();
    const QString folder = f.path(QStringLiteral("Shop/"));
    QVERIFY(QDir().mkpath(folder));
    // A project file with only its info section is enough for Open to reach the tables file.
    writeBytes(folder + QStringLiteral("Shop.crv"), "[info]\r\nverTables=1\r\nverForms=1\r\n");
    const QString tablesFile = folder + QStringLiteral("tables.ini");
    writeBytes(tablesFile, file);
    f.host.fileAnswers = {folder + QStringLiteral("Shop.crv")};
    m.mniOpenProject->trigger();
    // Either no message, or one message joining the header and the Open lines with "\r".
    QCOMPARE(f.host.messageTexts(),
             opened.isEmpty()
                 ? QStringList()
                 : QStringList{(QStringList{Lang.Tables_file_holds_faults.arg(
                                    QDir::toNativeSeparators(tablesFile))}
                                + opened)
                                   .join(QLatin1Char('\r'))});
    TStringGridTable *grid = m.TableEditor().Panels().value(0)->Grid;
    // The name goes into the last row, the empty new-field row, with no type.
    if (!typed.isEmpty())
        typeName(grid, grid->RowCount() - 1, typed);
    // Taken before Save, to prove that Save leaves every row in the grids, kept or not.
    const QList<Table> shown = shownTables(m);

    // Cleared so that only Save's messages are compared.
    f.host.messages.clear();
    m.mniSave->trigger();
    QCOMPARE(f.host.messageTexts(),
             notKept.isEmpty() ? QStringList() : QStringList{rowsNotKept(tablesFile, notKept)});
    QCOMPARE(readBytes(tablesFile), saved);
    QCOMPARE(createdFrom(tablesFile), QString());
    // What is left out stays in the grids, to be mended.
    QCOMPARE(shownTables(m), shown);
    if (notKept.isEmpty())
        return;
    // Told again, the user may choose to mend first: then nothing is saved.
    writeBytes(tablesFile, file);
    MarkProjectChanged();
    f.host.messages.clear();
    f.host.messageAnswers = {platform::Answer::No};
    m.mniSave->trigger();
    QCOMPARE(f.host.messageTexts(), QStringList{rowsNotKept(tablesFile, notKept)});
    QCOMPARE(f.host.messages[0].buttons, platform::Buttons::YesNo);
    QCOMPARE(readBytes(tablesFile), file);
    QVERIFY(!ProjectInfo.IsSaved);
}

void tst_TablesFile::projectWithoutTablesWritesNothing()
{
    DesignerFixture f;
    TfrmMain &m = *f.main();
    const QString path = f.path(QStringLiteral("tables.ini"));
    // With no tables and no file, Save creates no file.
    SaveTablesIni(path, m.TableEditor());
    QVERIFY(!QFile::exists(path));
    // An earlier model is erased to the last section.
    writeBytes(path, "[Old]\r\nisdictionary=0\r\n_a=TEXT\r\n");
    // An existing file is emptied to zero bytes, not deleted.
    SaveTablesIni(path, m.TableEditor());
    QCOMPARE(readBytes(path), QByteArray());
}

// The reader lays the page out once at the end; the panels stand as if created one by one.
void tst_TablesFile::openedTablesStandInRows()
{
    DesignerFixture f;
    TfrmMain &m = *f.main();
    QVERIFY(m.CreateNewTableGrid(QStringLiteral("T0"), false));
    const QList<TTablePanel *> first = m.TableEditor().Panels();
    // One panel's size is the unit of the layout grid.
    const int w = first[0]->width();
    const int h = first[0]->height();
    // The number of panels that fit across the viewport. For example, a viewport 1000 wide and
    // panels 300 wide give (1000 − 1) / 300 = 3.
    const int perRow = (m.ScrollBoxTables->viewport()->width() - 1) / w;
    QVERIFY(perRow >= 1);
    QByteArray file;
    // T0 already stands, so perRow more tables fill row 0 and push the last panel to the start of
    // row 1.
    for (int i = 1; i <= perRow; ++i)
        file += QStringLiteral("[T%1]\r\nisdictionary=0\r\n").arg(i).toLatin1();
    const QString path = f.path(QStringLiteral("tables.ini"));
    writeBytes(path, file);
    LoadTablesIni(path, m.TableEditor(), &m);
    const QList<TTablePanel *> panels = m.TableEditor().Panels();
    // With perRow 3: T0 at (0,0), T1 at (300,0), T2 at (600,0), and T3 at (0,h).
    QCOMPARE(panels.size(), perRow + 1);
    for (int i = 0; i < perRow; ++i)
        QCOMPARE(panels[i]->pos(), QPoint(i * w, 0));
    QCOMPARE(panels.last()->pos(), QPoint(0, h));
    // The scroll area's widget must grow to hold two rows of panels.
    QVERIFY(m.ScrollBoxTables->widget()->height() >= 2 * h);
}

void tst_TablesFile::failedWriteKeepsThePreviousFile_data()
{
    // Each case names how the write is refused and how the error message begins.
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("says"); // how the message begins
    // The file may grow only 10 bytes beyond the old one, and the 200-letter field name makes the
    // new content longer than that.
    QTest::newRow("disk takes only part of the file") << "disk" << "Unable to write to ";
    QTest::newRow("read-only project folder") << "folder" << "Unable to write to ";
    // The earlier model is read first, to be erased; a folder there is not even read.
    QTest::newRow("a folder in the file's place") << "directory" << "Unable to read ";
}

void tst_TablesFile::failedWriteKeepsThePreviousFile()
{
    QFETCH(QString, refusal);
    QFETCH(QString, says);
    DesignerFixture f;
    TfrmMain &m = *f.main();
    const QString folder = f.path(QStringLiteral("Project"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("tables.ini"));
    const QByteArray old("[Old]\r\nisdictionary=0\r\n_a=TEXT\r\n");
    // In the "directory" case a folder named tables.ini, holding a folder of its own, stands where
    // the file would be.
    if (refusal == QLatin1String("directory"))
        QVERIFY(QDir().mkpath(QDir(path).filePath(QStringLiteral("inside"))));
    else
        writeBytes(path, old);
    TStringGridTable *grid = m.CreateNewTableGrid(QStringLiteral("New"), false);
    // A 200-character name makes the new content clearly larger than the old file.
    typeRows(*grid, {{QString(200, QLatin1Char('n')), Lang.type_TEXT}});

    QString message;
    // The folder's permissions are kept so they can be put back after the save.
    const QFile::Permissions permissions = QFile::permissions(folder);
    {
        std::unique_ptr<FileSizeLimit> limit;
        // The limit object lives only in this block and is destroyed before the file is read back.
        if (refusal == QLatin1String("disk"))
            limit = std::make_unique<FileSizeLimit>(old.size() + 10);
        if (refusal == QLatin1String("folder")) {
            // The superuser ignores permission bits, so a read-only folder would not refuse the
            // write.
            if (geteuid() == 0)
                QSKIP("Folder permissions do not hold for the superuser");
            // Owner read and execute only: nothing new can be created in the folder.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        }
        // SaveTablesIni reports the failure by throwing platform::Error. The message is caught
        // here so the permissions are restored before any check runs.
        try {
            SaveTablesIni(path, m.TableEditor());
        } catch (const platform::Error &e) {
            message = e.message();
        }
        QFile::setPermissions(folder, permissions);
    }
    // The message must begin with the expected words and name the native path.
    QVERIFY2(message.startsWith(says), qPrintable(message));
    QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
    if (refusal == QLatin1String("directory"))
        QVERIFY(QFileInfo(path).isDir());
    else
        QCOMPARE(readBytes(path), old);
    // No temporary file is left beside it.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("tables.ini")});
}

// A link's or the counter's row given a plain type or made a calculated field loses the name
// the editor made for it; the row is written once the user has named it, and the database is
// made from every save.
void tst_TablesFile::madeUpNamesNeverReachTheFile_data()
{
    QTest::addColumn<QString>("from"); // "counter" or "link"
    // item is the position in the type list. In these tests 0 gives TEXT and 1 gives NUMBER,
    // written as INTEGER.
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("key");  // the key of the row once named "Amount"
    // Both made-up rows, counter and link, are tried with each of the three types.
    for (const char *from : {"counter", "link"}) {
        QTest::addRow("%s to TEXT", from) << from << 0 << "_Amount=TEXT";
        QTest::addRow("%s to INTEGER", from) << from << 1 << "_Amount=INTEGER";
        QTest::addRow("%s to calculated", from)
            << from << int(TStringGridTable::TypeCalculated) << "%Amount=1 + 1";
    }
}

void tst_TablesFile::madeUpNamesNeverReachTheFile()
{
    QFETCH(QString, from);
    QFETCH(int, item);
    QFETCH(QString, key);
    DesignerFixture f;
    TfrmMain &m = *f.main();
    // The row that gets a made-up name, placed in Orders' row 1 ahead of a plain Name field.
    const Row made = from == QLatin1String("counter")
                         ? Row{TableCells::counterName(), TableCells::counterType(QStringLiteral("5"))}
                         : Row{TableCells::linkName(QStringLiteral("Clients")),
                               TableCells::linkType(QStringLiteral("Clients"), false)};
    enterModel(m, f.host, {{QStringLiteral("Clients"), false, {}},
                           {QStringLiteral("Orders"), false, {made, {QStringLiteral("Name"), Lang.type_TEXT}}}});
    TStringGridTable *grid = m.TableEditor().GridOf(QStringLiteral("Orders"));
    // Any calculated-field dialog gets the expression "1 + 1" and is accepted. Every other dialog
    // is rejected.
    f.host.onModal = [](QDialog &dialog) -> std::optional<int> {
        if (auto *calc = qobject_cast<TfrmCalcField *>(&dialog)) {
            calc->mmExpression->setPlainText(QStringLiteral("1 + 1"));
            return QDialog::Accepted;
        }
        return QDialog::Rejected;
    };
    // Changing the type clears the made-up name from the cell.
    chooseType(grid, 1, item);
    QCOMPARE(grid->Cells(TStringGridTable::ColName, 1), QString());

    // Save says which row it leaves out, and the row stays to be named.
    const QString folder = f.path(QStringLiteral("Shop/"));
    QVERIFY(QDir().mkpath(folder));
    f.host.saveAnswers = {folder + QStringLiteral("Shop.crv")};
    m.mniSaveAs->trigger();
    const QString tablesFile = folder + QStringLiteral("tables.ini");
    // Save names the nameless row by its table and its new type cell, and writes only Name.
    QCOMPARE(f.host.messageTexts(),
             QStringList{rowsNotKept(tablesFile, {Lang.Tables_row_no_name.arg(
                                                     QStringLiteral("Orders"),
                                                     grid->Cells(TStringGridTable::ColType, 1))})});
    QCOMPARE(fieldKeys(tablesFile), QStringList{QStringLiteral("Orders._Name=TEXT")});
    QCOMPARE(createdFrom(tablesFile), QString());

    f.host.messages.clear();
    // Once named Amount, the row is written in its place ahead of Name, with the key its type
    // gives.
    typeName(grid, 1, QStringLiteral("Amount"));
    m.mniSave->trigger();
    QCOMPARE(f.host.messageTexts(), QStringList());
    QCOMPARE(fieldKeys(tablesFile),
             (QStringList{QStringLiteral("Orders.") + key, QStringLiteral("Orders._Name=TEXT")}));
    QCOMPARE(createdFrom(tablesFile), QString());
}

// A typed name the database cannot take, or one another field of the table has, is refused
// where it is typed: the cell keeps its name, the editor comes back with the text as typed.
void tst_TablesFile::typedFieldNames_data()
{
    QTest::addColumn<QString>("typed");
    // Empty means the name is taken; "usable" and "exists" select the message expected.
    QTest::addColumn<QString>("refusal"); // empty: taken; "usable" or "exists"
    QTest::newRow("Cyrillic") << "Сумма" << "";
    QTest::newRow("underscore first") << "_note" << "";
    QTest::newRow("a word SQL takes as a name") << "First" << "";
    QTest::newRow("with a digit") << "Line2" << "";
    QTest::newRow("blank") << "my field" << "usable";
    QTest::newRow("made-up form") << "(COUNTER)" << "usable";
    QTest::newRow("SQL word") << "order" << "usable";
    QTest::newRow("the key column") << "ID" << "usable";
    QTest::newRow("the counter's column") << "record_count" << "usable";
    QTest::newRow("digit first") << "1st" << "usable";
    QTest::newRow("prefix character") << "%share" << "usable";
    QTest::newRow("equals sign") << "a=b" << "usable";
    // Clashes ignore letter case: PHONE meets Phone, photo_filename meets Photo's file-name
    // column, and ID_Goods meets the link's column.
    QTest::newRow("another field's name") << "PHONE" << "exists";
    QTest::newRow("a picture's file name column") << "photo_filename" << "exists";
    QTest::newRow("a link's column") << "ID_Goods" << "exists";
}

void tst_TablesFile::typedFieldNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    DesignerFixture f;
    // The expected refusal text, formatted with the name as typed.
    const QString message = refusal.isEmpty()            ? QString()
                            : refusal == QLatin1String("usable") ? Lang.Field_name_not_usable.arg(typed)
                                                         : Lang.Field_name_already_exists.arg(typed);
    TfrmMain &m = *f.main();
    enterModel(m, f.host, {{QStringLiteral("Goods"), false, {}},
                           {QStringLiteral("Clients"), false,
                            {{QStringLiteral("Name"), Lang.type_TEXT},
                             {QStringLiteral("Phone"), Lang.type_TEXT},
                             {QStringLiteral("Photo"), Lang.type_IMAGE},
                             {TableCells::linkName(QStringLiteral("Goods")),
                              TableCells::linkType(QStringLiteral("Goods"), false)}}}});
    TStringGridTable *grid = m.TableEditor().GridOf(QStringLiteral("Clients"));
    f.host.messages.clear();
    // Row 1 holds Name, so a refused name leaves "Name" in the cell.
    typeName(grid, 1, typed);
    QCOMPARE(f.host.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(grid->Cells(TStringGridTable::ColName, 1),
             message.isEmpty() ? typed : QStringLiteral("Name"));
    if (!message.isEmpty()) {
        QCOMPARE(f.host.messages[0].caption, Lang.Error);
        // The editor comes back once the refusal is over.
        QLineEdit *editor = nullptr;
        // QTRY_VERIFY evaluates the lambda again until a visible line editor appears in the grid's
        // viewport, which happens after the refusal message.
        QTRY_VERIFY([&] {
            for (QLineEdit *candidate : grid->viewport()->findChildren<QLineEdit *>())
                if (candidate->isVisible())
                    editor = candidate;
            return editor != nullptr;
        }());
        QCOMPARE(editor->text(), typed);
        // Escape drops the reopened edit so the cell keeps Name for the save below.
        QTest::keyClick(editor, Qt::Key_Escape);
    }
    const QString folder = f.path(QStringLiteral("Shop/"));
    QVERIFY(QDir().mkpath(folder));
    f.host.saveAnswers = {folder + QStringLiteral("Shop.crv")};
    m.mniSaveAs->trigger();
    // Row 1 is saved under the typed name when it was taken, otherwise as Name, followed by the
    // other fields in row order.
    QCOMPARE(fieldKeys(folder + QStringLiteral("tables.ini")),
             (QStringList{QStringLiteral("Clients._") + (message.isEmpty() ? typed : QStringLiteral("Name"))
                              + QStringLiteral("=TEXT"),
                          QStringLiteral("Clients._Phone=TEXT"),
                          QStringLiteral("Clients._Photo=IMAGE"),
                          QStringLiteral("Clients.>id_Goods=Goods")}));
    QCOMPARE(createdFrom(folder + QStringLiteral("tables.ini")), QString());
}

// Every word the rule takes as a field name makes a table the database takes, SQL's own words
// among them.
void tst_TablesFile::usableNamesAreTakenByTheDatabase()
{
    // SQL keywords followed by a few other names: the key and counter columns, rowid, a Cyrillic
    // name, a leading underscore, a digit and a dollar sign.
    const QStringList words = QStringLiteral(
        "ABORT ACTION ADD AFTER ALL ALTER ALWAYS ANALYZE AND AS ASC ATTACH AUTOINCREMENT BEFORE "
        "BEGIN BETWEEN BY CASCADE CASE CAST CHECK COLLATE COLUMN COMMIT CONFLICT CONSTRAINT CREATE "
        "CROSS CURRENT CURRENT_DATE CURRENT_TIME CURRENT_TIMESTAMP DATABASE DEFAULT DEFERRABLE "
        "DEFERRED DELETE DESC DETACH DISTINCT DO DROP EACH ELSE END ESCAPE EXCEPT EXCLUDE EXCLUSIVE "
        "EXISTS EXPLAIN FAIL FILTER FIRST FOLLOWING FOR FOREIGN FROM FULL GENERATED GLOB GROUP "
        "GROUPS HAVING IF IGNORE IMMEDIATE IN INDEX INDEXED INITIALLY INNER INSERT INSTEAD "
        "INTERSECT INTO IS ISNULL JOIN KEY LAST LEFT LIKE LIMIT MATCH MATERIALIZED NATURAL NO NOT "
        "NOTHING NOTNULL NULL NULLS OF OFFSET ON OR ORDER OTHERS OUTER OVER PARTITION PLAN PRAGMA "
        "PRECEDING PRIMARY QUERY RAISE RANGE RECURSIVE REFERENCES REGEXP REINDEX RELEASE RENAME "
        "REPLACE RESTRICT RETURNING RIGHT ROLLBACK ROW ROWS SAVEPOINT SELECT SET TABLE TEMP "
        "TEMPORARY THEN TIES TO TRANSACTION TRIGGER UNBOUNDED UNION UNIQUE UPDATE USING VACUUM "
        "VALUES VIEW VIRTUAL WHEN WHERE WINDOW WITH WITHOUT id record_count rowid Имя _x x1 a$b")
                                  .split(QLatin1Char(' '));
    DesignerFixture f;
    const QString file = f.path(QStringLiteral("words.ini"));
    int fields = 0;
    int tables = 0;
    for (const QString &word : words) {
        // Only names the rule accepts are tried, each as the one field of a table T.
        if (formats::isUsableFieldName(word)) {
            ++fields;
            writeBytes(file, (QStringLiteral("[T]\r\n_") + word + QStringLiteral("=TEXT\r\n")).toUtf8());
            const QString error = createdFrom(file);
            QVERIFY2(error.isEmpty(), qPrintable(word + QStringLiteral(": ") + error));
        }
        // A table name is Latin letters and digits; one that is no reserved word is made, and
        // linked to with a cascading link.
        const bool latin = std::all_of(word.begin(), word.end(), [](QChar c) {
            return (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
        });
        if (latin && !formats::isReservedSqlWord(word)) {
            ++tables;
            // The word names a table with one field, and T links to it with a cascading link, so a
            // FOREIGN KEY clause names the word.
            writeBytes(file, (QStringLiteral("[%1]\r\n_a=TEXT\r\n[T]\r\n^id_%1=%1\r\n")
                                  .arg(word))
                                 .toUtf8());
            const QString error = createdFrom(file);
            QVERIFY2(error.isEmpty(), qPrintable(word + QStringLiteral(": ") + error));
        }
    }
    // The rule leaves SQL's words alone where the database takes them as names.
    QVERIFY(fields > 80);
    QVERIFY(tables > 80);
}

// A name typed and not yet confirmed with Enter is the user's edit all the same: Ctrl+S saves
// it, and Close asks about it.
void tst_TablesFile::openNameEditorIsTakenBySaveAndClose()
{
    DesignerFixture f;
    TfrmMain &m = *f.main();
    enterModel(m, f.host, {{QStringLiteral("Clients"), false, {{QStringLiteral("Name"), Lang.type_TEXT}}}});
    const QString folder = f.path(QStringLiteral("Shop/"));
    QVERIFY(QDir().mkpath(folder));
    // Save As first gives the project a path, so the later Ctrl+S saves in place without asking.
    f.host.saveAnswers = {folder + QStringLiteral("Shop.crv")};
    m.mniSaveAs->trigger();
    TStringGridTable *grid = m.TableEditor().GridOf(QStringLiteral("Clients"));
    // F2 opens the name editor of row 1; the text replaces its selection and no Enter is pressed.
    const auto typeWithoutEnter = [grid](const QString &text) {
        clickCell(grid, TStringGridTable::ColName, 1);
        QTest::keyClick(grid, Qt::Key_F2);
        // The focused widget must be the opened line editor.
        QLineEdit *editor = QApplication::focusWidget() ? qobject_cast<QLineEdit *>(QApplication::focusWidget()) : nullptr;
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
    };
    // The window must be active for the key clicks to reach the focused widget.
    QVERIFY(QTest::qWaitForWindowActive(&m));
    typeWithoutEnter(QStringLiteral("Title"));
    // Ctrl+S goes to the still-open editor. The saved keys show that the unconfirmed text was
    // taken, and the project counts as saved.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(fieldKeys(folder + QStringLiteral("tables.ini")), QStringList{"Clients._Title=TEXT"});
    QVERIFY(ProjectInfo.IsSaved);

    typeWithoutEnter(QStringLiteral("Phone"));
    // Cancel to the save question abandons the close. The cell then holds Phone, so Close took the
    // open edit before asking.
    f.host.messageAnswers = {platform::Answer::Cancel};
    m.mniCloseProject->trigger();
    QCOMPARE(f.host.messageTexts(), QStringList{Lang.Save_changes_to_project});
    QCOMPARE(grid->Cells(TStringGridTable::ColName, 1), QStringLiteral("Phone"));
}

// A renamed table's links in other tables take its new name: the runtime makes a database in
// which a record links to it and deleting it deletes what links to it.
void tst_TablesFile::linksFollowARenamedTable()
{
    DesignerFixture f;
    TfrmMain &m = *f.main();
    // A cascading, checked link to Clients.
    const Row cascade{TableCells::linkName(QStringLiteral("Clients")),
                      TableCells::linkType(QStringLiteral("Clients"), true), true};
    enterModel(m, f.host,
               {{QStringLiteral("Clients"), false, {{QStringLiteral("Name"), Lang.type_TEXT}}},
                {QStringLiteral("Goods"), false,
                 {{TableCells::linkName(QStringLiteral("Clients")),
                   TableCells::linkType(QStringLiteral("Clients"), false)},
                  {QStringLiteral("id_Buyers"), Lang.type_TEXT}}},
                {QStringLiteral("Orders"), false,
                 {cascade, {QStringLiteral("Qty"), Lang.type_NUMBER}}}});
    TTablePanel *clients = m.TableEditor().Panels().first();

    // A name that would give Goods its link column twice is refused, and asked for again.
    f.host.messages.clear();
    f.host.inputs.clear();
    // The first answer, Buyers, is refused. The second prompt is offered with Buyers filled in,
    // and Customers is taken.
    f.host.inputAnswers = {QStringLiteral("Buyers"), QStringLiteral("Customers")};
    QTest::mouseClick(clients->bRenameTable, Qt::LeftButton);
    QCOMPARE(f.host.messageTexts(),
             QStringList{"The table Goods links to this table and already has a field id_Buyers."});
    QCOMPARE(f.host.inputs.size(), 2);
    QCOMPARE(f.host.inputs[1].value, QStringLiteral("Buyers"));
    QCOMPARE(clients->Grid->TableName(), QStringLiteral("Customers"));
    // Both links now name Customers. The cascade keeps its "^" mark and its check.
    const QList<Table> renamed{
        {"Customers", false, {{"Name", Lang.type_TEXT}}},
        {"Goods", false, {{"(id_Customers)", "[Customers]"}, {"id_Buyers", Lang.type_TEXT}}},
        {"Orders", false, {{"(id_Customers)", "[Customers]^", true}, {"Qty", Lang.type_NUMBER}}}};
    QCOMPARE(shownTables(m), renamed);

    const QString folder = f.path(QStringLiteral("Shop/"));
    QVERIFY(QDir().mkpath(folder));
    f.host.messages.clear();
    f.host.saveAnswers = {folder + QStringLiteral("Shop.crv")};
    m.mniSaveAs->trigger();
    QCOMPARE(f.host.messageTexts(), QStringList());
    QCOMPARE(readBytes(folder + QStringLiteral("tables.ini")),
             QByteArray("[Customers]\r\nisdictionary=0\r\n_Name=TEXT\r\n"
                        "[Goods]\r\nisdictionary=0\r\n>id_Customers=Customers\r\n"
                        "_id_Buyers=TEXT\r\n"
                        "[Orders]\r\nisdictionary=0\r\n^id_Customers=Customers\r\n"
                        "_Qty=INTEGER\r\n"));

    // The runtime's own database: every table takes a record with foreign keys on, and a
    // customer's orders go with the customer.
    const QString runtime = folder + QStringLiteral("Shop");
    // The runtime is copied beside the project, named after it, as in shopSchema.
    QVERIFY(QFile::copy(QStringLiteral(CORVINA_RUNTIME_EXE), runtime));
    QCOMPARE(runtimeSchema(runtime, 3).size(), 3);
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("shop"));
        // The database file in the project folder, opened once the runtime has made its tables.
        db.setDatabaseName(folder + QStringLiteral("sqlite.db"));
        QVERIFY(db.open());
        const auto model = formats::readTableModel(folder + QStringLiteral("tables.ini"));
        QCOMPARE(recordsWrittenAndDeleted(db, model), QString());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("PRAGMA foreign_keys = ON")));
        // The helper deleted its own records, so this order is the only one. Deleting customer 7
        // must cascade and leave Orders empty.
        QVERIFY(query.exec(QStringLiteral("INSERT INTO Customers (id, Name) VALUES (7, 'Ann')")));
        QVERIFY2(query.exec(QStringLiteral("INSERT INTO Orders (id_Customers, Qty) VALUES (7, 2)")),
                 qPrintable(query.lastError().text()));
        QVERIFY(query.exec(QStringLiteral("DELETE FROM Customers WHERE id = 7")));
        QVERIFY(query.exec(QStringLiteral("SELECT count(*) FROM Orders")) && query.next());
        QCOMPARE(query.value(0).toInt(), 0);
    }
    // Removed after the block, once the database and query handles are gone.
    QSqlDatabase::removeDatabase(QStringLiteral("shop"));

    // Opened again, the model is the one that was saved.
    m.mniCloseProject->trigger();
    f.host.fileAnswers = {folder + QStringLiteral("Shop.crv")};
    m.mniOpenProject->trigger();
    QCOMPARE(shownTables(m), renamed);
}

// Deleting a table deletes the links to it: the question names the tables that lose one, and
// the database made from the saved file takes records.
void tst_TablesFile::linksGoWithADeletedTable()
{
    DesignerFixture f;
    TfrmMain &m = *f.main();
    // The row's check matches the cascade flag.
    const auto link = [](const char *parent, bool cascade) {
        return Row{TableCells::linkName(QLatin1String(parent)),
                   TableCells::linkType(QLatin1String(parent), cascade), cascade};
    };
    enterModel(m, f.host,
               {{QStringLiteral("Clients"), false, {}},
                {QStringLiteral("Goods"), false, {link("Clients", false)}},
                {QStringLiteral("Orders"), false,
                 {link("Goods", false), link("Clients", true),
                  {QStringLiteral("Qty"), Lang.type_NUMBER}}}});
    // The project is marked saved and unchanged so that the deletion is seen to flip both flags.
    ProjectInfo.IsSaved = true;
    ProjectInfo.IsTablesChange = false;
    f.host.messages.clear();
    // The first delete is declined with No, the second confirmed with Yes.
    f.host.messageAnswers = {platform::Answer::No, platform::Answer::Yes};
    TTablePanel *clients = m.TableEditor().Panels().first();
    // The question names both tables that link to Clients.
    const QString question = QStringLiteral("Remove the table from the database?\rThe links to it "
                                            "in the tables Goods, Orders are removed with it.");
    QTest::mouseClick(clients->bDeleteTable, Qt::LeftButton);
    // After No, all three tables and both links to Clients remain.
    QCOMPARE(m.TableEditor().Panels().size(), 3);
    QCOMPARE(m.TableEditor().LinksTo(QStringLiteral("Clients")).size(), 2);
    QTest::mouseClick(clients->bDeleteTable, Qt::LeftButton);
    QCOMPARE(f.host.messageTexts(), (QStringList{question, question}));
    QCOMPARE(shownTables(m),
             (QList<Table>{{"Goods", false, {}},
                           {"Orders", false, {link("Goods", false), {"Qty", Lang.type_NUMBER}}}}));
    // The table that had its link alone keeps the empty row where a field is typed.
    QCOMPARE(m.TableEditor().GridOf(QStringLiteral("Goods"))->RowCount(), 2);
    QVERIFY(!ProjectInfo.IsSaved && ProjectInfo.IsTablesChange);

    const QString folder = f.path(QStringLiteral("Shop/"));
    QVERIFY(QDir().mkpath(folder));
    f.host.saveAnswers = {folder + QStringLiteral("Shop.crv")};
    m.mniSaveAs->trigger();
    const QString tablesFile = folder + QStringLiteral("tables.ini");
    QCOMPARE(readBytes(tablesFile),
             QByteArray("[Goods]\r\nisdictionary=0\r\n"
                        "[Orders]\r\nisdictionary=0\r\n>id_Goods=Goods\r\n_Qty=INTEGER\r\n"));
    QCOMPARE(createdFrom(tablesFile), QString());
}

// A project of many tables: the tables out of view are saved as they were read, a table
// scrolled to is edited as any, the type list stands over one grid at a time, and a refused
// Open afterwards leaves no table behind.
void tst_TablesFile::manyTablesOpenEditSaveAndGo()
{
    DesignerFixture f;
    TfrmMain &m = *f.main();
    // 300 tables. Each one after the first links to the one before, and every fifth is a
    // dictionary: Table5 has isdictionary=1, and Table2 holds ">id_Table1=Table1".
    constexpr int count = 300;
    QByteArray tables;
    for (int t = 1; t <= count; ++t) {
        const QByteArray name = "Table" + QByteArray::number(t);
        tables += "[" + name + "]\r\nisdictionary=" + (t % 5 == 0 ? "1" : "0")
                + "\r\n-Name=TEXT\r\n_Born=DATE\r\n";
        if (t > 1)
            tables += ">id_Table" + QByteArray::number(t - 1) + "=Table" + QByteArray::number(t - 1)
                    + "\r\n";
    }
    const QString folder = f.path(QStringLiteral("Many/"));
    QVERIFY(QDir().mkpath(folder));
    const QString project = folder + QStringLiteral("Many.crv");
    writeBytes(project, "[info]\r\nverTables=1\r\nverForms=1\r\n");
    // A minimal main form that reads, so Open succeeds, unlike the broken project below.
    writeBytes(folder + QStringLiteral("forms.xml"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main>\n<frmMain Caption=\"Main\" "
               "Width=\"400\" Height=\"300\" Color=\"-16777201\" Sizeable=\"True\">\n"
               "</frmMain>\n</main>\n");
    const QString tablesPath = folder + QStringLiteral("tables.ini");
    writeBytes(tablesPath, tables);
    f.host.fileAnswers = {project};
    m.mniOpenProject->trigger();
    QCOMPARE(f.host.messageTexts(), QStringList());
    // The tables page is shown and pending events are run before the panels are looked up.
    m.PageControl->setCurrentIndex(0);
    QCoreApplication::processEvents();

    // Saving unchanged must give the file byte for byte, including tables never scrolled into
    // view.
    m.mniSave->trigger();
    QCOMPARE(readBytes(tablesPath), tables);

    // The last table, scrolled to, shows its rows and takes a new type from the list.
    const QList<TTablePanel *> panels =
        m.ScrollBoxTables->widget()->findChildren<TTablePanel *>(Qt::FindDirectChildrenOnly);
    QCOMPARE(panels.size(), count);
    TTablePanel *last = panels.last();
    // The check polls until the last panel's grid is there and visible.
    m.ScrollBoxTables->ensureWidgetVisible(last);
    QTRY_VERIFY(last->Grid && last->Grid->isVisible());
    TStringGridTable *lastGrid = last->Grid;
    // The last table's rows are Name, Born and then the link to Table299 in row 3.
    QCOMPARE(lastGrid->Cells(TStringGridTable::ColName, 3),
             TableCells::linkName(QStringLiteral("Table%1").arg(count - 1)));
    // Item 1 on row 1 gives NUMBER, which saves as INTEGER.
    chooseType(lastGrid, 1, 1);
    QCOMPARE(lastGrid->Cells(TStringGridTable::ColType, 1), Lang.type_NUMBER);
    // The list goes to the grid whose type cell is chosen next, and leaves the other as it is.
    TStringGridTable *before = panels[count - 2]->Grid;
    QVERIFY(before && before->isVisible());
    // Table299's row 2, Born, is set to TEXT.
    chooseType(before, 2, 0);
    QCOMPARE(before->Cells(TStringGridTable::ColType, 2), Lang.type_TEXT);
    // The type list now stands over Table299's grid and stays shown, and the last grid's cells
    // keep their values.
    QVERIFY(!lastGrid->ComboBox->isHidden() && lastGrid->ComboBox->parentWidget() == before->parentWidget());
    QCOMPARE(lastGrid->Cells(TStringGridTable::ColType, 1), Lang.type_NUMBER);
    QCOMPARE(lastGrid->Cells(TStringGridTable::ColType, 2), Lang.type_DATE);

    m.mniSave->trigger();
    QByteArray expected = tables;
    // The prefix includes Table299's Name line, so only Table299's Born changes. Table299 is not a
    // multiple of 5 (isdictionary=0), while Table300 is (isdictionary=1).
    const QByteArray prefix = "[Table" + QByteArray::number(count - 1) + "]\r\nisdictionary=0\r\n-Name=TEXT\r\n";
    expected.replace(prefix + "_Born=DATE", prefix + "_Born=TEXT");
    expected.replace("[Table" + QByteArray::number(count) + "]\r\nisdictionary=1\r\n-Name=TEXT",
                     "[Table" + QByteArray::number(count) + "]\r\nisdictionary=1\r\n-Name=INTEGER");
    QCOMPARE(readBytes(tablesPath), expected);
    QVERIFY(ProjectInfo.IsSaved);

    // A project whose forms cannot be read is refused: the tables of the one before go.
    const QString broken = f.path(QStringLiteral("Broken/"));
    QVERIFY(QDir().mkpath(broken));
    writeBytes(broken + QStringLiteral("Broken.crv"), "[info]\r\nverTables=1\r\nverForms=1\r\n");
    writeBytes(broken + QStringLiteral("tables.ini"), "[T]\r\nisdictionary=0\r\n_a=TEXT\r\n");
    // A forms file cut off mid-element, so this Open is refused.
    writeBytes(broken + QStringLiteral("forms.xml"), "<main><frmMain");
    f.host.fileAnswers = {broken + QStringLiteral("Broken.crv")};
    m.mniOpenProject->trigger();
    // One message for the refusal. The earlier project's panels and table names are gone, and at
    // most one direct child is left in the scroll widget.
    QCOMPARE(f.host.messages.size(), 1);
    QVERIFY(m.TableEditor().Panels().isEmpty());
    QVERIFY(!m.TableEditor().TableExists(QStringLiteral("Table1")));
    QVERIFY(m.ScrollBoxTables->widget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)
                .size()
            <= 1);
}

CORVINA_TEST(tst_TablesFile)
#include "tst_tablesFile.moc"
