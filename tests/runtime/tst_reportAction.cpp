/*
 * Exercises the report button action by running projects, clicking their report buttons and
 * checking what the fixture's host recorded: messages, save dialogs, opened documents and print
 * requests, plus the text of the written files. Each test builds its project through startSample
 * (the shipped sample with three contacts) or startItems (the one-table project defined below),
 * and cleanup drops it afterwards. Handlers for forms and modal windows (preview, designer) are
 * registered with whenShown or whenModal before the click that opens them, so the handler is
 * waiting when the window appears.
 */
#include "ProjectTest.h"

#include "report/Designer.h"
#include "report/Preview.h"
#include "runtime/controls/dbControls.h"
#include "runtime/controls/dbStringGridEx.h"
#include "runtime/controls/uLang.h"
#include "tests/support/Modal.h"
#include "tests/support/Programs.h"
#include "tests/support/ReportTemplates.h"
#include "tests/support/TestMain.h"
#include "tests/support/Typing.h"

#include <QApplication>
#include <QImageReader>
#include <QMenu>
#include <QToolBar>

namespace {

// The text a written document holds, as a reader of that format gets it.
QString documentText(const QString &fileName)
{
    // The suffix is lower-cased, so "report.PDF" is read as a PDF too.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return pdfText(fileName);
    // These three formats are zip packages, so their text is read from a member inside the archive
    // rather than from the raw file.
    if (suffix == QLatin1String("xlsx") || suffix == QLatin1String("odt")
        || suffix == QLatin1String("ods"))
        return QString::fromUtf8(zipMember(fileName));
    return QString::fromUtf8(readBytes(fileName));
}

// The three contacts that startSample inserts, plus "Zed", which clickSampleReport types and saves
// just before the report runs.
const QStringList sampleNames{QStringLiteral("Adams"), QStringLiteral("Brown"),
                              QStringLiteral("Clark"), QStringLiteral("Zed")};

const QByteArray itemTables = "[items]\r\nisdictionary=0\r\n_name=TEXT\r\n";

// One master data band over the data set "Report".
const QByteArray itemTemplate = nameListTemplate("Item");

// btnGridReport needs a selected grid row for $id; btnMissing names a template that startItems
// never writes; btnDesign has no template at all; btnItemReport mixes "$Id" with the edit
// placeholder "{edName}", quoted with &quot; so the SQL holds double quotes.
const QByteArray itemForms = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<main>
  <frmMain Caption="Main" Width="600" Height="400">
    <TdbStringGrid Name="grdItems" Left="0" Top="0" Width="300" Height="150"
      dbGeneralTable="items" dbListFields="items.name" dbListFieldsNames="Name"/>
    <TdbButton Name="btnNew" Left="0" Top="160" Width="80" Height="25"
      dbActionType="adbNewRecord" dbFormName="frmItem"/>
    <TdbButton Name="btnGridReport" Left="90" Top="160" Width="80" Height="25"
      dbActionType="adbReport" dbResultControl="grdItems" dbReportFile="item.fr3"
      dbSQL="SELECT name FROM items WHERE id = $id"/>
    <TdbButton Name="btnMissing" Left="180" Top="160" Width="80" Height="25"
      dbActionType="adbReport" dbReportFile="missing.fr3" dbSQL="SELECT name FROM items"/>
    <TdbButton Name="btnDesign" Left="270" Top="160" Width="80" Height="25"
      dbActionType="adbReport" dbSQL="SELECT name, id FROM items ORDER BY name"/>
  </frmMain>
  <frmItem Caption="Item" Width="400" Height="200">
    <TdbEdit Name="edName" Left="0" Top="0" Width="100" Height="21"
      dbTable="items" dbField="name"/>
    <TdbButton Name="btnSave" Left="0" Top="30" Width="80" Height="25"
      dbActionType="adbSaveRecord" dbGeneralTable="items" dbListControls="edName,"/>
    <TdbButton Name="btnItemReport" Left="90" Top="30" Width="80" Height="25"
      dbActionType="adbReport" dbReportFile="item.fr3" dbReportOpenIn="rpoHTML"
      dbSQL="SELECT name FROM items WHERE id = $Id AND name = &quot;{edName}&quot;"/>
  </frmItem>
</main>
)xml";

} // namespace

// QtTest runs cleanup after every slot, so each test starts its own project and none sees
// another's fixture.
class tst_ReportAction : public ProjectTest {
    Q_OBJECT
private slots:
    void cleanup();
    void sampleDestinations_data();
    void sampleDestinations();
    void samplePreviewAndPrint();
    void newRecordIsSavedFirst();
    void gridWithoutRow();
    void missingTemplate();
    void damagedTemplate_data();
    void damagedTemplate();
    void emptyTemplateOpensDesigner();

private:
    void startSample();
    void startItems();
    // Opens the sample's contact form for a new contact, types its name and clicks the report
    // button with the given destination.
    void clickSampleReport(TReportOpenIn openIn);
};

void tst_ReportAction::cleanup()
{
    // The main-window pointer is cleared together with the fixture, so no test finds one left over
    // from the previous test.
    m_main = nullptr;
    m_f.reset();
}

void tst_ReportAction::startSample()
{
    m_f = std::make_unique<RuntimeFixture>();
    m_f->copySampleProject();
    startPrepared();
    // A contact needs a category; the look-up lists are filled on the next start.
    execute(QStringLiteral("INSERT INTO categories (title) VALUES ('Friends')"));
    execute(QStringLiteral("INSERT INTO contacts (last_name, first_name, phone, children, weight, "
                           "id_categories) VALUES ('Adams', 'Ann', '555-01', 2, 60.5, 1), "
                           "('Brown', 'Bob', '555-02', 1, 80, 1), ('Clark', 'Cid', '555-03', 0, 70, 1)"));
    startPrepared();
}

void tst_ReportAction::startItems()
{
    prepareProject(itemTables, itemForms);
    // The template path is resolved under the project's Report folder, as the message checked in
    // missingTemplate shows.
    QVERIFY(QDir(m_f->folder.path()).mkpath(QStringLiteral("Report")));
    m_f->writeFile(QStringLiteral("Report/item.fr3"), itemTemplate);
    startPrepared();
}

void tst_ReportAction::clickSampleReport(TReportOpenIn openIn)
{
    // Registered before the click below, because that click opens the form and the handler must
    // already be waiting.
    whenShown("frmContact", [this, openIn] {
        typeText(control<TdbEdit>("frmContact", "edLastName"), QStringLiteral("Zed"));
        // The destination is set on the button object itself, overriding whatever the sample's
        // form file gives it.
        control<TdbButton>("frmContact", "btnContactsReport")->dbReportOpenIn = openIn;
        click("frmContact", "btnContactsReport");
    });
    click(nullptr, "btnNewContact");
}

// Every export destination writes a file holding every row, the contact saved just before
// included; the documents go to the desktop's program, the pictures where the user chose.
void tst_ReportAction::sampleDestinations_data()
{
    // The destination is stored as int so QTest needs no metatype for the enum; it is cast back
    // when the row runs.
    QTest::addColumn<int>("openIn");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("picture");
    QTest::newRow("spreadsheet") << int(TReportOpenIn::rpoExcel) << ".xlsx" << false;
    QTest::newRow("word") << int(TReportOpenIn::rpoWord) << ".rtf" << false;
    QTest::newRow("pdf") << int(TReportOpenIn::rpoPDF) << ".pdf" << false;
    QTest::newRow("html") << int(TReportOpenIn::rpoHTML) << ".html" << false;
    QTest::newRow("odt") << int(TReportOpenIn::rpoODT) << ".odt" << false;
    QTest::newRow("ods") << int(TReportOpenIn::rpoODS) << ".ods" << false;
    QTest::newRow("jpeg") << int(TReportOpenIn::rpoJPEG) << ".jpg" << true;
    QTest::newRow("tiff") << int(TReportOpenIn::rpoTIFF) << ".tiff" << true;
}

void tst_ReportAction::sampleDestinations()
{
    QFETCH(int, openIn);
    QFETCH(QString, extension);
    QFETCH(bool, picture);
    startSample();
    const QString chosen = m_f->path(QStringLiteral("pages") + extension);
    if (picture)
        m_f->host.saveAnswers.push_back(chosen);

    clickSampleReport(TReportOpenIn(openIn));

    QVERIFY2(m_f->host.messages.isEmpty(), qPrintable(m_f->host.messageTexts().join('|')));
    // Exactly one 'Zed' row shows the new contact was saved once before the report ran.
    QCOMPARE(rows(QStringLiteral("SELECT last_name FROM contacts WHERE last_name = 'Zed'")).size(),
             1);
    if (picture) {
        QCOMPARE(m_f->host.saveDialogs.size(), 1);
        QCOMPARE(m_f->host.saveDialogs.first().fileName, QStringLiteral("contacts") + extension);
        QVERIFY(m_f->host.openedDocuments.isEmpty());
        // The contacts fit on one A4 page: one picture of its size, and no second one.
        QImageReader reader(chosen);
        // 794 × 1123 is A4 (210 × 297 mm) at 96 pixels per inch: 210 / 25.4 × 96 ≈ 794 and 297 /
        // 25.4 × 96 ≈ 1123.
        QCOMPARE(reader.size(), QSize(794, 1123));
        // TIFF keeps all pages in one file, so its frame count is checked; JPEG has one page per
        // file, so a second page would show up as pages.2.jpg.
        if (extension == QLatin1String(".tiff"))
            QCOMPARE(reader.imageCount(), 1);
        else
            QVERIFY(!QFileInfo::exists(m_f->path(QStringLiteral("pages.2.jpg"))));
        return;
    }
    QCOMPARE(m_f->host.openedDocuments.size(), 1);
    const QString written = m_f->host.openedDocuments.first();
    QVERIFY2(written.endsWith(extension), qPrintable(written));
    QVERIFY(QFileInfo(written).fileName().startsWith(QLatin1String("tmp")));
    // tempPath is normalised through QFileInfo so it compares equal with the document's absolute
    // folder.
    QCOMPARE(QFileInfo(written).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    const QString text = documentText(written);
    // The file is removed before the name checks, so a failing check does not leave it in the temp
    // folder.
    QFile::remove(written);
    for (const QString &name : sampleNames)
        QVERIFY2(text.contains(name), qPrintable(name + QLatin1String(" not in ") + text.left(500)));
}

void tst_ReportAction::samplePreviewAndPrint()
{
    startSample();
    // -1 stays if the preview never appears, so the comparison with 1 below then fails.
    int pages = -1;
    // The preview's export proposes the report's name.
    const QString exported = m_f->path(QStringLiteral("exported.pdf"));
    m_f->host.saveAnswers.push_back(exported);
    whenModal<report::TReportPreviewWindow>([&pages](report::TReportPreviewWindow *preview) {
        // Pages may be laid out after the window shows, so this waits until at least one exists.
        QTRY_VERIFY(preview->pageCount() > 0);
        pages = preview->pageCount();
        auto *exportTool = preview->findChild<QAction *>(QStringLiteral("actExport"));
        QMenu *menu = exportTool->menu();
        menu->popup(preview->findChild<QToolBar *>()->mapToGlobal(QPoint()));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        // The first entry of the export menu is the one clicked; the proposed name checked below
        // shows it is the PDF export.
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(menu->actions().first()).center());
    });
    clickSampleReport(TReportOpenIn::rpoPreview);
    QCOMPARE(pages, 1);
    QCOMPARE(m_f->host.saveDialogs.size(), 1);
    QCOMPARE(m_f->host.saveDialogs.first().fileName, QStringLiteral("contacts.pdf"));
    QVERIFY(documentText(exported).contains(QLatin1String("Adams")));

    // With printToFile set, the print request writes a PDF there, so its text can be read back.
    m_f->host.printToFile = m_f->path(QStringLiteral("printed.pdf"));
    clickSampleReport(TReportOpenIn::rpoPrint);
    QCOMPARE(m_f->host.printRequests, 1);
    const QString text = documentText(m_f->host.printToFile);
    QVERIFY2(text.contains(QLatin1String("Page 1 of 1")), qPrintable(text));
    QVERIFY(text.contains(QLatin1String("Adams")));
}

// On an edit form opened for a new record the report first saves the record, so "$id" (in any
// letter case) is the new record's id; the edit's placeholder is its typed text.
void tst_ReportAction::newRecordIsSavedFirst()
{
    startItems();
    // The older row takes id 1, so the new record gets id 2, and a report that found 'older' would
    // show that $Id matched the wrong row.
    execute(QStringLiteral("INSERT INTO items (name) VALUES ('older')"));
    whenShown("frmItem", [this] {
        typeText(control<TdbEdit>("frmItem", "edName"), QStringLiteral("say \"hi\""));
        click("frmItem", "btnItemReport");
    });
    click(nullptr, "btnNew");

    QCOMPARE(rows(QStringLiteral("SELECT id, name FROM items ORDER BY id")),
             (QList<QStringList>{{"1", "older"}, {"2", "say \"hi\""}}));
    QCOMPARE(m_main->frxDBDataset.UserName, QStringLiteral("Report"));
    // One row: the query matches only id 2 whose name equals the typed text, quotes included.
    QCOMPARE(m_main->frxDBDataset.rowCount(), 1);
    QCOMPARE(m_main->frxDBDataset.value(0, 0).toString(), QStringLiteral("say \"hi\""));
    QCOMPARE(m_f->host.openedDocuments.size(), 1);
    const QString html = documentText(m_f->host.openedDocuments.first());
    QFile::remove(m_f->host.openedDocuments.first());
    // Only the text before the quotes is checked, since HTML output may escape the quote
    // characters.
    QVERIFY(html.contains(QLatin1String("Item say")));
}

void tst_ReportAction::gridWithoutRow()
{
    startItems();
    // The items table is empty, so the grid has no selected row and the action stops with this
    // information message.
    click(nullptr, "btnGridReport");
    QCOMPARE(m_f->host.messageTexts(), QStringList{QStringLiteral("Please, select record in grid.")});
    QCOMPARE(m_f->host.messages.first().caption, QStringLiteral("Information"));
    QCOMPARE(m_f->host.messages.first().icon, platform::Icon::Information);
}

void tst_ReportAction::missingTemplate()
{
    startItems();
    click(nullptr, "btnMissing");
    QCOMPARE(m_f->host.messages.size(), 1);
    const platform::MessageRequest &message = m_f->host.messages.first();
    QCOMPARE(message.caption, QStringLiteral("Error"));
    const QString expected = QDir::toNativeSeparators(m_f->path(QStringLiteral("Report/missing.fr3")));
    // The text joins a fixed sentence and the path, in native separators, with a carriage return.
    QCOMPARE(message.text, QStringLiteral("Report file not found:\r") + expected);
}

// A template that cannot be read stops the action with the reader's message, naming the file.
void tst_ReportAction::damagedTemplate_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("not xml") << QByteArray("PK\x03\x04 not a template");
    // Truncated XML: the page element is never closed.
    QTest::newRow("cut short") << QByteArray("<?xml version=\"1.0\"?><TfrxReport><TfrxReportPage");
    // Well-formed XML whose band height of 1e12 is far beyond any page.
    QTest::newRow("absurd size")
        << QByteArray("<TfrxReport><TfrxReportPage Name=\"Page1\"><TfrxMasterData "
                      "Name=\"MasterData1\" Height=\"1e12\"/></TfrxReportPage></TfrxReport>");
}

void tst_ReportAction::damagedTemplate()
{
    QFETCH(QByteArray, bytes);
    startItems();
    // Writing to missing.fr3 lets btnMissing find a file, so the failure comes from reading it
    // rather than from its absence.
    m_f->writeFile(QStringLiteral("Report/missing.fr3"), bytes);
    click(nullptr, "btnMissing");
    QCOMPARE(m_f->host.messages.size(), 1);
    QVERIFY2(m_f->host.messages.first().text.contains(QLatin1String("missing.fr3")),
             qPrintable(m_f->host.messages.first().text));
    // No preview or designer may stay open after a failed read.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

// Without a template file the designer opens on an empty report whose data set is the query's
// result; the menu item opens the same designer.
void tst_ReportAction::emptyTemplateOpensDesigner()
{
    startItems();
    // 'b' goes in before 'a', so the first row being 'a' proves the data set follows the query's
    // ORDER BY.
    execute(QStringLiteral("INSERT INTO items (name) VALUES ('b'), ('a')"));
    bool designed = false;
    whenModal<report::TReportDesigner>([this, &designed](report::TReportDesigner *) {
        designed = true;
        const report::TReportTemplate &shown = m_main->frxReport.reportTemplate();
        QCOMPARE(shown.pages.size(), 1);
        QVERIFY(shown.pages.first().bands.isEmpty());
        // The query's result is the report's only data set.
        QCOMPARE(m_main->frxReport.dataSets(),
                 (QList<const report::TReportDataSet *>{&m_main->frxDBDataset}));
    });
    click(nullptr, "btnDesign");
    QVERIFY(designed);
    // Field order follows the SELECT list, not the table's column order.
    QCOMPARE(m_main->frxDBDataset.fields(), (QStringList{"name", "id"}));
    QCOMPARE(m_main->frxDBDataset.rowCount(), 2);
    QCOMPARE(m_main->frxDBDataset.value(0, 0).toString(), QStringLiteral("a"));

    designed = false;
    whenModal<report::TReportDesigner>([&designed](report::TReportDesigner *) { designed = true; });
    // The menu item is triggered directly; it opens the designer without any button or query.
    m_main->mniReport->trigger();
    QVERIFY(designed);
    // Neither way of opening the designer may show a message.
    QVERIFY(m_f->host.messages.isEmpty());
}

CORVINA_TEST(tst_ReportAction)
#include "tst_reportAction.moc"
