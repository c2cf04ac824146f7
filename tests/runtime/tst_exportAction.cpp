/*
 * Checks the grid-to-spreadsheet export button: the project has a people table and a form with a
 * grid and two export buttons, one of which names a grid that does not exist. gridToSpreadsheet
 * opens the written xlsx with zipMember, then parses the sheet XML with sheetRows and the styles
 * XML with cellStyles, and compares each cell's text and style with the grid's own cells. init
 * gives every test its own temporary folder, so tempFolderFiles can show exactly what an export
 * leaves there. cleanup releases the window pointer and fixture before the folder override and the
 * folder. The remaining tests cover a host without a spreadsheet program, a missing grid and a
 * file that cannot be written.
 */
#include "ProjectTest.h"

#include "formats/SpreadsheetFile.h"
#include "platform/Error.h"
#include "runtime/controls/dbStringGridEx.h"
#include "tests/support/Files.h"
#include "tests/support/Programs.h"
#include "tests/support/TestMain.h"

#include <QXmlStreamReader>

namespace {

const QByteArray tablesIni = "[people]\r\nisdictionary=0\r\n_name=TEXT\r\n_note=TEXT\r\n";

const QByteArray formsXml = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<main>
  <frmMain Caption="Main" Width="700" Height="400">
    <TdbStringGrid Name="grdPeople" Left="0" Top="0" Width="500" Height="300"
      dbGeneralTable="people" dbListFields="people.name,people.note"
      dbListFieldsNames="Name,Note"/>
    <TdbButton Name="btnExport" Left="510" Top="0" Width="80" Height="25"
      dbActionType="adbGridToExcel" dbResultControl="grdPeople"/>
    <TdbButton Name="btnExportMissing" Left="510" Top="30" Width="80" Height="25"
      dbActionType="adbGridToExcel" dbResultControl="grdNone"/>
  </frmMain>
</main>
)xml";

// One cell as read from sheet1.xml: its text, its style index into cellXfs, its t attribute, and
// whether a v or t element gave it a value.
struct SheetCell {
    QString text;
    int style = -1;
    QString type;          // "inlineStr" for a text; none for a blank or a number
    bool hasValue = false;

    bool isText() const
    {
        // An inline string counts as text, and so does a cell with neither a type nor a value (a
        // blank). A cell holding a number, with no type but a value, does not.
        return type == QLatin1String("inlineStr") || (type.isEmpty() && !hasValue);
    }
};

// The cells of the sheet row by row. The workbook is written a row at a time, so its texts stand
// inline in the cells rather than in a table of shared strings.
QList<QList<SheetCell>> sheetRows(const QByteArray &xml)
{
    QList<QList<SheetCell>> rows;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const auto attributes = reader.attributes();
        // Each row element opens a new list. Cells are appended to the latest row, and v or t
        // elements fill the latest cell.
        if (reader.name() == QLatin1String("row")) {
            rows.emplaceBack();
        } else if (reader.name() == QLatin1String("c") && !rows.isEmpty()) {
            SheetCell &cell = rows.last().emplaceBack();
            // A missing s attribute reads as 0, the first cellXfs entry.
            cell.style = attributes.value(QLatin1String("s")).toInt();
            cell.type = attributes.value(QLatin1String("t")).toString();
        } else if ((reader.name() == QLatin1String("v") || reader.name() == QLatin1String("t"))
                   && !rows.isEmpty() && !rows.last().isEmpty()) {
            SheetCell &cell = rows.last().last();
            cell.hasValue = true;
            // For an inline string the text sits in the t element inside the cell's is element,
            // and that t element is matched here.
            cell.text = reader.readElementText();
        }
    }
    return rows;
}

struct CellStyle {
    QString fill;          // the fill's foreground colour, "" for none
    QStringList borders;   // left, right, top, bottom
    bool shrinkToFit = false;
};

QList<CellStyle> cellStyles(const QByteArray &xml)
{
    QStringList fills;
    QList<QStringList> borders;
    QList<CellStyle> styles;
    QXmlStreamReader reader(xml);
    // The name of the last container element seen decides how an element is read, since fill,
    // border and xf only mean something inside their own section.
    QString section;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const QStringView name = reader.name();
        const auto attributes = reader.attributes();
        if (name == QLatin1String("fills") || name == QLatin1String("borders")
            || name == QLatin1String("cellXfs") || name == QLatin1String("cellStyleXfs")) {
            section = name.toString();
        } else if (section == QLatin1String("fills") && name == QLatin1String("fill")) {
            // A fill without fgColor, such as a pattern of none, keeps the empty colour.
            fills.append(QString());
        } else if (section == QLatin1String("fills") && name == QLatin1String("fgColor")) {
            fills.last() = attributes.value(QLatin1String("rgb")).toString();
        } else if (section == QLatin1String("borders") && name == QLatin1String("border")) {
            borders.emplaceBack();
        } else if (section == QLatin1String("borders")
                   && QStringList{"left", "right", "top", "bottom"}.contains(name)) {
            // Border sides are appended in document order, which the test expects to be left,
            // right, top, bottom.
            borders.last().append(attributes.value(QLatin1String("style")).toString());
        } else if (section == QLatin1String("cellXfs") && name == QLatin1String("xf")) {
            CellStyle style;
            // QList::value gives an empty default for an id outside the list, so a bad id yields
            // no fill and no borders instead of a crash.
            style.fill = fills.value(attributes.value(QLatin1String("fillId")).toInt());
            style.borders = borders.value(attributes.value(QLatin1String("borderId")).toInt());
            styles.append(style);
        } else if (section == QLatin1String("cellXfs") && name == QLatin1String("alignment")) {
            // An alignment belongs to the xf that precedes it, which is the last style appended.
            styles.last().shrinkToFit =
                attributes.value(QLatin1String("shrinkToFit")) == QLatin1String("1");
        }
    }
    return styles;
}

QStringList tempFolderFiles()
{
    // Hidden files are listed too, so a leftover dot-file would also fail the checks.
    return QDir(QDir::tempPath()).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

class tst_ExportAction : public ProjectTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void gridToSpreadsheet();
    void noSpreadsheetProgram();
    void missingGrid();
    void unwritableFile();

private:
    // The temporary folder of each test is its own, so that what an export leaves there is seen.
    std::unique_ptr<QTemporaryDir> m_temp;
    // Built on m_temp's path in init. cleanup resets it before m_temp, so the override ends before
    // its folder is removed.
    std::unique_ptr<TempFolderOverride> m_tempFolder;
};

void tst_ExportAction::init()
{
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temp->isValid());
    m_tempFolder = std::make_unique<TempFolderOverride>(m_temp->path());
    // The folder override is in place before the project starts, so the runtime sees the test's
    // folder as its temporary folder.
    startProject(tablesIni, formsXml);
}

void tst_ExportAction::cleanup()
{
    // m_main points into the fixture's main window, so it is cleared before the fixture goes.
    m_main = nullptr;
    m_f.reset();
    m_tempFolder.reset();
    m_temp.reset();
}

void tst_ExportAction::gridToSpreadsheet()
{
    // Texts that a spreadsheet would read as numbers or formulas stay texts.
    m_main->SQLConnection.Execute(QStringLiteral(
        "INSERT INTO people (name, note) VALUES ('Alpha', '=1+2'), ('Пётр Иванов', ''), "
        "('007', 'a \"quoted\" <tag> & more')"));
    auto *grid = m_main->Components.FindAs<TdbStringGridEx>(QStringLiteral("grdPeople"));
    QVERIFY(grid);
    grid->dbExecute();
    // One header row plus the three records.
    QCOMPARE(grid->RowCount(), 4);
    QList<QStringList> expected;
    for (int row = 0; row < grid->RowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid->ColCount(); ++column)
            cells.append(grid->Cells(column, row));
        expected.append(cells);
    }
    // The header row holds the dbListFieldsNames captions.
    QCOMPARE(expected.first().mid(0, 2), (QStringList{"Name", "Note"}));
    // The grid shows the records in its own order and letter case.
    QStringList names;
    for (const QStringList &row : expected.mid(1))
        names.append(row.first().toLower());
    names.sort();
    QCOMPARE(names, (QStringList{"007", "alpha", "пётр иванов"}));

    click(nullptr, "btnExport");
    QVERIFY2(m_f->host.messages.isEmpty(), qPrintable(m_f->host.messageTexts().join('|')));
    QCOMPARE(m_f->host.openedDocuments.size(), 1);
    const QString opened = m_f->host.openedDocuments.first();
    const QFileInfo info(opened);
    QCOMPARE(info.suffix(), QStringLiteral("xlsx"));
    // The export is written to the temporary folder, which init made the test's own.
    QCOMPARE(info.absolutePath(), QDir(QDir::tempPath()).absolutePath());
    // The unique name's own empty file does not stay beside it.
    QCOMPARE(tempFolderFiles(), QStringList{info.fileName()});

    const auto rows = sheetRows(zipMember(opened, QStringLiteral("xl/worksheets/sheet1.xml")));
    const QList<CellStyle> styles =
        cellStyles(zipMember(opened, QStringLiteral("xl/styles.xml")));
    // The sheet has the same four rows as the grid, compared cell by cell with the grid's texts.
    QCOMPARE(rows.size(), 4);
    for (int row = 0; row < rows.size(); ++row) {
        QStringList texts;
        for (const SheetCell &cell : rows.at(row)) {
            texts.append(cell.text);
            QVERIFY(cell.isText());
            QVERIFY(cell.style >= 0 && cell.style < styles.size());
            const CellStyle &style = styles.at(cell.style);
            QCOMPARE(style.borders, (QStringList{"thin", "thin", "thin", "thin"}));
            QVERIFY(style.shrinkToFit);
            // The grey fill FFC8C8C8 marks only the header row (row 0). Every cell, header or not,
            // has thin borders on all four sides and shrink-to-fit.
            QCOMPARE(style.fill == QLatin1String("FFC8C8C8"), row == 0);
        }
        QCOMPARE(texts, expected.at(row));
    }
}

void tst_ExportAction::noSpreadsheetProgram()
{
    // The host now reports no spreadsheet program, so the export must stop before writing
    // anything.
    m_f->host.spreadsheetProgram = false;
    click(nullptr, "btnExport");
    // The host is asked exactly once.
    QCOMPARE(m_f->host.spreadsheetProgramQueries, 1);
    QCOMPARE(m_f->host.messageTexts(), QStringList{"Your computer does not have Excel"});
    QCOMPARE(m_f->host.messages.first().caption, QStringLiteral("Error"));
    QCOMPARE(m_f->host.messages.first().icon, platform::Icon::Information);
    QCOMPARE(m_f->host.messages.first().owner, m_main);
    QVERIFY(m_f->host.openedDocuments.isEmpty());
    QCOMPARE(tempFolderFiles(), QStringList());
}

void tst_ExportAction::missingGrid()
{
    click(nullptr, "btnExportMissing");
    QCOMPARE(m_f->host.messageTexts(),
             QStringList{"The form has no result grid named \"grdNone\"."});
    QCOMPARE(m_f->host.messages.first().caption, QStringLiteral("Error"));
    QVERIFY(m_f->host.openedDocuments.isEmpty());
    // No grid means no file is written to the temporary folder.
    QCOMPARE(tempFolderFiles(), QStringList());
}

void tst_ExportAction::unwritableFile()
{
    // The folder "missing" does not exist, so the workbook cannot be created.
    const QString fileName = m_temp->filePath(QStringLiteral("missing/grid.xlsx"));
    try {
        formats::writeGridSpreadsheet(fileName, {{"Name"}, {"Alpha"}});
        QFAIL("no error");
    } catch (const platform::Error &error) {
        // The error names the file by its native absolute path.
        QVERIFY2(error.message().contains(platform::nativeAbsolutePath(fileName)),
                 qPrintable(error.message()));
    }
    QVERIFY(!QFileInfo::exists(fileName));
    // Writing fails without creating the missing folder.
    QVERIFY(!QFileInfo::exists(m_temp->filePath(QStringLiteral("missing"))));
}

CORVINA_TEST(tst_ExportAction)
#include "tst_exportAction.moc"
