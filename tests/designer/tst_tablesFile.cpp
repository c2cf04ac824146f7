#include "DesignerFixture.h"
#include "RuntimeSchema.h"
#include "TableInput.h"

#include "designer/app/uLang.h"
#include "designer/editors/frm_CalcField.h"
#include "designer/project/uSaveLoad.h"
#include "designer/tables/frm_Counter.h"
#include "designer/tables/frm_ForeignKey.h"
#include "designer/tables/uStringGridTable.h"
#include "platform/Error.h"
#include "tests/support/Files.h"
#include "tests/support/TestMain.h"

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
    const QString total = TableCells::calculatedType(
        QStringLiteral("CASE WHEN Количество = 0 THEN 0\r\nELSE Количество * 2 END"));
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
    for (const Row &row : rows) {
        const int r = grid.RowCount() - 1;
        grid.SetCells(0, r, row.name);
        grid.SetCells(1, r, row.type);
        grid.SetCheckValue(r, row.notNull);
        grid.AddRowIfNeed();
    }
}

// The table panels as they stand, each grid's empty last row left out.
QList<Table> shownTables(TfrmMain &m)
{
    QList<Table> tables;
    for (const TTablePanel *panel : m.TableEditor().Panels()) {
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
    if (!QFile::copy(QStringLiteral(CORVINA_RUNTIME_EXE), runtime))
        return {QStringLiteral("runtime not copied")};
    return runtimeSchema(runtime, 4);
}

} // namespace

class tst_TablesFile : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void roundTripThroughTheRuntime();
    void rowsToKeysAndBack_data();
    void rowsToKeysAndBack();
    void handEditedFileOpensWithOneMessage_data();
    void handEditedFileOpensWithOneMessage();
    void projectWithoutTablesWritesNothing();
    void openedTablesStandInRows();
    void failedWriteKeepsThePreviousFile_data();
    void failedWriteKeepsThePreviousFile();
};

void tst_TablesFile::cleanup() { designer::SetEnglishTexts(Lang); }

void tst_TablesFile::roundTripThroughTheRuntime()
{
    DesignerFixture f;
    TfrmMain &m = *f.main();
    const QString project = f.path(QStringLiteral("Shop/Shop.crv"));
    QVERIFY(QDir().mkpath(f.path(QStringLiteral("Shop"))));
    const QString tablesFile = f.path(QStringLiteral("Shop/tables.ini"));

    // Typed in under the Russian interface and saved through the project command.
    designer::SetRussianTexts(Lang);
    const QList<Table> russian = shopModel();
    enterModel(m, f.host, russian);
    QCOMPARE(shownTables(m), russian);
    f.host.saveAnswers = {project};
    m.mniSaveAs->trigger();
    QCOMPARE(f.host.messageTexts(), QStringList());
    QCOMPARE(readBytes(tablesFile), shopFile);

    // The runtime makes the tables from it as the model says.
    const QStringList schema = shopSchema(f.path(QStringLiteral("Shop")));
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
    m.mniCloseProject->trigger();
    QVERIFY(m.TableEditor().Panels().isEmpty());
    f.host.fileAnswers = {project};
    m.mniOpenProject->trigger();
    QCOMPARE(f.host.messageTexts(), QStringList());
    QCOMPARE(shownTables(m), shopModel());
    for (const TTablePanel *panel : m.TableEditor().Panels()) {
        const TStringGridTable &grid = *panel->Grid;
        QCOMPARE(grid.Cells(0, grid.RowCount() - 1), QString());
        QVERIFY(!grid.CheckValue(grid.RowCount() - 1));
    }
    QVERIFY(ProjectInfo.IsSaved);
    QFile::remove(tablesFile);
    m.mniSave->trigger();
    QCOMPARE(readBytes(tablesFile), shopFile);
}

void tst_TablesFile::rowsToKeysAndBack_data()
{
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<QByteArray>("keys");    // the section's lines after "isdictionary"
    QTest::addColumn<QList<Row>>("readBack"); // the rows the file gives back
    const Row clients{TableCells::linkName(QStringLiteral("Clients")),
                      TableCells::linkType(QStringLiteral("Clients"), true), true};
    QTest::newRow("literal backslash-r-backslash-n in an expression stays as it is")
        << QList<Row>{{"Path", "(CALCULATED:'C:\\r\\n' || a ^equally^ b)"}}
        << QByteArray("%Path='C:\\r\\n' || a ^equally^ b\r\n")
        << QList<Row>{{"Path", "(CALCULATED:'C:\\r\\n' || a ^equally^ b)"}};
    QTest::newRow("a cascade link is written whatever its box shows and read back set")
        << QList<Row>{{clients.name, clients.type, false}} << QByteArray("^id_Clients=Clients\r\n")
        << QList<Row>{clients};
    QTest::newRow("link and counter names are rebuilt")
        << QList<Row>{{"anything", "[Goods]", true}, {"my counter", "(COUNTER:7)", true}}
        << QByteArray("+id_Goods=Goods\r\n*record_count=7\r\n")
        << QList<Row>{{"(id_Goods)", "[Goods]", true}, {"(COUNTER)", "(COUNTER:7)"}};
    QTest::newRow("rows the file cannot keep are not written")
        << QList<Row>{{"a=b", "TEXT"}, {"Empty counter", "(COUNTER:)"}, {"Link", "[]"},
                      {"Calc", "(CALCULATED:)"}, {"Odd", "VARCHAR"}, {"Kept", "DATE"}}
        << QByteArray("_Kept=DATE\r\n") << QList<Row>{{"Kept", "DATE"}};
    QTest::newRow("a name beginning with a prefix keeps its kind")
        << QList<Row>{{"%share", "REAL", true}, {"_x", "TEXT"}}
        << QByteArray("-%share=REAL\r\n__x=TEXT\r\n")
        << QList<Row>{{"%share", "REAL", true}, {"_x", "TEXT"}};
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
    TStringGridTable *grid = m.CreateNewTableGrid(QStringLiteral("T"), false);
    QVERIFY(grid);
    typeRows(*grid, rows);
    const QString file = f.path(QStringLiteral("tables.ini"));
    SaveTablesIni(file, m.TableEditor());
    QCOMPARE(readBytes(file), QByteArray("[T]\r\nisdictionary=0\r\n") + keys);

    m.DestroyTables();
    LoadTablesIni(file, m.TableEditor(), &m);
    QCOMPARE(f.host.messageTexts(), QStringList());
    QCOMPARE(shownTables(m), (QList<Table>{{QStringLiteral("T"), false, readBack}}));
}

void tst_TablesFile::handEditedFileOpensWithOneMessage_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<Table>>("shown");
    QTest::addColumn<QStringList>("faults"); // the message's lines after the first
    QTest::addColumn<QByteArray>("saved");    // what saving the project then writes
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
    QTest::newRow("a table name the grid cannot take")
        << QByteArray("[My Table]\r\n_a=TEXT\r\n[My_Table]\r\n_b=REAL\r\n")
        << QList<Table>{{"My_Table2", false, {{"a", "TEXT"}}}, {"My_Table", false, {{"b", "REAL"}}}}
        << QStringList{"the table name \"My Table\" cannot be used; the table is shown as My_Table2"}
        << QByteArray("[My_Table2]\r\nisdictionary=0\r\n_a=TEXT\r\n"
                      "[My_Table]\r\nisdictionary=0\r\n_b=REAL\r\n");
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
    LoadTablesIni(path, m.TableEditor(), &m);
    QCOMPARE(shownTables(m), shown);
    QCOMPARE(f.host.messages.size(), 1);
    QCOMPARE(f.host.messages[0].caption, Lang.Error);
    QCOMPARE(f.host.messages[0].text.split(QLatin1Char('\r')),
             QStringList{Lang.Tables_file_holds_faults.arg(QDir::toNativeSeparators(path))}
                 + [&] {
                       QStringList lines;
                       for (const QString &fault : faults)
                           lines.append(QStringLiteral("- ") + fault);
                       return lines;
                   }());
    SaveTablesIni(path, m.TableEditor());
    QCOMPARE(readBytes(path), saved);
}

void tst_TablesFile::projectWithoutTablesWritesNothing()
{
    DesignerFixture f;
    TfrmMain &m = *f.main();
    const QString path = f.path(QStringLiteral("tables.ini"));
    SaveTablesIni(path, m.TableEditor());
    QVERIFY(!QFile::exists(path));
    // An earlier model is erased to the last section.
    writeBytes(path, "[Old]\r\nisdictionary=0\r\n_a=TEXT\r\n");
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
    const int w = first[0]->width();
    const int h = first[0]->height();
    const int perRow = (m.ScrollBoxTables->viewport()->width() - 1) / w;
    QVERIFY(perRow >= 1);
    QByteArray file;
    for (int i = 1; i <= perRow; ++i)
        file += QStringLiteral("[T%1]\r\nisdictionary=0\r\n").arg(i).toLatin1();
    const QString path = f.path(QStringLiteral("tables.ini"));
    writeBytes(path, file);
    LoadTablesIni(path, m.TableEditor(), &m);
    const QList<TTablePanel *> panels = m.TableEditor().Panels();
    QCOMPARE(panels.size(), perRow + 1);
    for (int i = 0; i < perRow; ++i)
        QCOMPARE(panels[i]->pos(), QPoint(i * w, 0));
    QCOMPARE(panels.last()->pos(), QPoint(0, h));
    QVERIFY(m.ScrollBoxTables->widget()->height() >= 2 * h);
}

void tst_TablesFile::failedWriteKeepsThePreviousFile_data()
{
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("says"); // how the message begins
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
    if (refusal == QLatin1String("directory"))
        QVERIFY(QDir().mkpath(QDir(path).filePath(QStringLiteral("inside"))));
    else
        writeBytes(path, old);
    TStringGridTable *grid = m.CreateNewTableGrid(QStringLiteral("New"), false);
    typeRows(*grid, {{QString(200, QLatin1Char('n')), Lang.type_TEXT}});

    QString message;
    const QFile::Permissions permissions = QFile::permissions(folder);
    {
        std::unique_ptr<FileSizeLimit> limit;
        if (refusal == QLatin1String("disk"))
            limit = std::make_unique<FileSizeLimit>(old.size() + 10);
        if (refusal == QLatin1String("folder")) {
            if (geteuid() == 0)
                QSKIP("Folder permissions do not hold for the superuser");
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        }
        try {
            SaveTablesIni(path, m.TableEditor());
        } catch (const platform::Error &e) {
            message = e.message();
        }
        QFile::setPermissions(folder, permissions);
    }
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

CORVINA_TEST(tst_TablesFile)
#include "tst_tablesFile.moc"
