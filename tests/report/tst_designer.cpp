/*
 * Qt Test cases that drive the report designer window with simulated mouse clicks, key presses and
 * triggered actions, then check the template it edits, the files it saves and what a preview
 * prints. Each test builds a `Designer` fixture, finds widgets and actions by object name, and
 * compares `report.pages[0].bands` and their objects. Where a file dialog or message box would
 * appear, the test first queues answers in `host` and afterwards reads what `host` recorded. Saved
 * files are read back with `readReportFile` so that results are checked on disk as well as in
 * memory. Modal windows such as the preview or the designer's own `exec` are handled by a
 * zero-delay single-shot timer queued before the blocking call, so the timer's body runs inside
 * that window's event loop.
 */
#include "report/DataSet.h"
#include "report/Designer.h"
#include "report/DesignerPage.h"
#include "report/Preview.h"
#include "report/ReportFile.h"
#include "report/Renderer.h"
#include "tests/support/Files.h"
#include "tests/support/TestHost.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <memory>

using namespace report;

namespace {

// Path to a sample `.fr3` template, built at compile time by pasting the string literal onto the
// fixtures-directory macro.
const QString fixture = QStringLiteral(CORVINA_FIXTURES_DIR "/fr3/attendance-report.fr3");

// A designer over a data set "Report" (id, name), shown but not modal.
struct Designer {
    // Tests push answers for file, save and message dialogs here before the action that needs
    // them, then inspect `fileDialogs`, `saveDialogs` and `messages` afterwards.
    TestHost host;
    // The temporary directory is removed with the fixture, so every saved file is scratch; the
    // open folder is a path under it that is never created.
    QTemporaryDir folder;
    TReportDataSet people;
    // Passed to the designer, which edits it in place; tests read `d.report` directly after each
    // action.
    TReportTemplate report = newReportTemplate();
    // Starts empty; the tests show the designer writing the chosen path back here on save or open.
    QString fileName;
    std::unique_ptr<TReportDesigner> window;

    // Always filled, but only handed to the designer when `withLines` is set.
    TReportDataSet lines; // with `withLines`: "Lines" (item), two rows

    explicit Designer(bool withLines = false)
    {
        people.UserName = QStringLiteral("Report");
        people.setFields({QStringLiteral("id"), QStringLiteral("name")});
        for (int i = 1; i <= 3; ++i)
            people.appendRow({i, QStringLiteral("Person %1").arg(i)});
        lines.UserName = QStringLiteral("Lines");
        lines.setFields({QStringLiteral("item")});
        lines.appendRow({QStringLiteral("bolt")});
        lines.appendRow({QStringLiteral("nut")});
        // `people` is always first; in these tests a new master data band gets "Report" and a
        // detail band gets "Lines".
        QList<const TReportDataSet *> dataSets{&people};
        if (withLines)
            dataSets.append(&lines);
        // Built last, once both data sets hold their rows, so the designer's field list sees every
        // field.
        window = std::make_unique<TReportDesigner>(report, fileName, dataSets);
        // Open and save folders differ on purpose, so the dialog checks in the save test and the
        // open test can tell which one each dialog was given.
        window->setOpenFolder(folder.filePath(QStringLiteral("open")));
        window->setSaveFolder(folder.path());
    }

    TDesignPage *page() const
    {
        // Looked up by object name on every call; returns null if no child has that name.
        return window->findChild<TDesignPage *>(QStringLiteral("designPage"));
    }
    template <typename T>
    T *child(const char *name) const
    {
        // Recursive lookup by object name and type; a wrong name or type yields null rather than
        // an error.
        return window->findChild<T *>(QLatin1String(name));
    }
    void trigger(const char *action) const
    {
        QAction *found = child<QAction>(action);
        // A failed `QVERIFY2` returns only from this helper; the failure is recorded, but the
        // calling test carries on.
        QVERIFY2(found, action);
        found->trigger();
    }
    void clickTool(const char *action) const
    {
        // Clicks the toolbar's own button for the action rather than triggering the action, so the
        // real button path is exercised.
        QWidget *button = child<QToolBar>("designTools")->widgetForAction(child<QAction>(action));
        QVERIFY2(button, action);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Precondition: `index` must be valid for the first page; there is no bounds check.
    TReportBand &band(int index) { return report.pages[0].bands[index]; }
    // Linear search by band name over the first page; returns -1 when no band matches, so callers
    // verify `>= 0` before using it.
    int bandIndex(const QString &name) const
    {
        const QList<TReportBand> &bands = report.pages[0].bands;
        for (int b = 0; b < bands.size(); ++b)
            if (bands[b].name == name)
                return b;
        return -1;
    }
    // A point of the page widget, (x, y) measured from the band's top-left corner.
    QPoint at(int bandIndex, double x, double y) const
    {
        // Page origin in widget coordinates plus the band's top, plus the offset, rounded by
        // `toPoint`. For example, origin (20, 30), band top 50 and offset (8, 4) give (28, 84); x
        // is not offset by a band left.
        return (page()->origin() + QPointF(x, report.pages[0].bands[bandIndex].top + y))
            .toPoint();
    }
    // Press, a move to the midpoint, a move to the end, then release, so the page receives a move
    // event between the two ends as it would in a real drag.
    void drag(const QPoint &from, const QPoint &to) const
    {
        QTest::mousePress(page(), Qt::LeftButton, {}, from);
        QTest::mouseMove(page(), (from + to) / 2);
        QTest::mouseMove(page(), to);
        QTest::mouseRelease(page(), Qt::LeftButton, {}, to);
    }
};

// Packs an object's left, top, width and height into one rectangle, so a single `QCOMPARE` checks
// position and size together.
QRectF box(const TReportObject &object)
{
    return QRectF(object.left, object.top, object.width, object.height);
}

} // namespace

// Each slot builds its own `Designer`, so no state carries over between tests or data rows.
class tst_Designer : public QObject {
    Q_OBJECT
private slots:
    void designsWithMouseAndPanel();
    void toolsPlaceObjects_data();
    void toolsPlaceObjects();
    void fieldCreatesMemoInBandAndPreviews();
    void pageSetupTurnsThePaper();
    void fixtureSavedUnchangedKeepsItsObjects();
    void everyDataBandTakesADataSet();
    void insertsDetailBandsUnderTheirMaster();
    void everyBandOfTheMenuIsInserted();
    void closeAsksToSaveChanges_data();
    void closeAsksToSaveChanges();
};

// Builds a one-band report by hand, edits a memo's text, position and size, deletes a second memo,
// then saves and checks the file.
void tst_Designer::designsWithMouseAndPanel()
{
    Designer d;
    d.window->show();
    QCOMPARE(d.window->windowTitle(), QStringLiteral("Report designer"));

    d.trigger("bandMasterData");
    QCOMPARE(d.report.pages[0].bands.size(), 1);
    QCOMPARE(d.band(0).kind, TBandKind::MasterData);
    QCOMPARE(d.band(0).name, QStringLiteral("MasterData1"));
    QCOMPARE(d.band(0).dataSetName, QStringLiteral("Report"));

    // The band's bottom edge sets its height, on the grid.
    d.drag(d.at(0, 300, d.band(0).height), d.at(0, 300, 41));
    QCOMPARE(d.band(0).height, 40.0);

    d.clickTool("toolMemo");
    // With the memo tool, dragging from (8, 4) to (108, 24) places a 100 × 20 memo whose corner is
    // where the drag began.
    d.drag(d.at(0, 8, 4), d.at(0, 108, 24));
    QCOMPARE(d.band(0).objects.size(), 1);
    const TReportObject &memo = d.band(0).objects[0];
    QCOMPARE(memo.name, QStringLiteral("Memo1"));
    QCOMPARE(memo.kind, TObjectKind::Memo);
    QCOMPARE(box(memo), QRectF(8, 4, 100, 20));

    auto *text = d.child<QPlainTextEdit>("objectText");
    // The click gives the editor focus before typing; the memo's text follows the editor as each
    // key arrives.
    QTest::mouseClick(text->viewport(), Qt::LeftButton);
    QTest::keyClicks(text, QStringLiteral("Name: "));
    QCOMPARE(memo.text, QStringLiteral("Name: "));
    auto *fields = d.child<QListWidget>("fieldList");
    const QList<QListWidgetItem *> nameItems = fields->findItems(QStringLiteral("Report.name"),
                                                                 Qt::MatchExactly);
    QCOMPARE(nameItems.size(), 1);
    QTest::mouseClick(fields->viewport(), Qt::LeftButton, {},
                      fields->visualItemRect(nameItems[0]).center());
    // Inserts the selected field at the cursor, in bracket form with the field name quoted, after
    // the text already typed.
    QTest::mouseClick(d.child<QPushButton>("insertField"), Qt::LeftButton);
    QCOMPARE(memo.text, QStringLiteral("Name: [Report.\"name\"]"));

    // Dragging from inside the memo moves it by the drag's offset (20, 4), from (8, 4) to (28, 8);
    // the size is kept.
    d.drag(d.at(0, 50, 14), d.at(0, 70, 18));
    QCOMPARE(box(memo), QRectF(28, 8, 100, 20));
    // The right-hand grab handle.
    d.drag(d.at(0, 128, 18), d.at(0, 169, 18));
    QCOMPARE(box(memo), QRectF(28, 8, 140, 20));
    // Arrow keys nudge the selection by one unit each, off the grid: (28, 8) becomes (29, 9).
    QTest::keyClick(d.page(), Qt::Key_Right);
    QTest::keyClick(d.page(), Qt::Key_Down);
    QCOMPARE(box(memo), QRectF(29, 9, 140, 20));

    d.clickTool("toolMemo");
    d.drag(d.at(0, 200, 4), d.at(0, 260, 24));
    QCOMPARE(d.band(0).objects.size(), 2);
    QCOMPARE(d.band(0).objects[1].name, QStringLiteral("Memo2"));
    // Delete removes the selected object, which is the memo just drawn, so `Memo1` remains.
    QTest::keyClick(d.page(), Qt::Key_Delete);
    QCOMPARE(d.band(0).objects.size(), 1);

    const QString target = d.folder.filePath(QStringLiteral("people.fr3"));
    // The save answer is queued before the save action, which asks for a file name because
    // `fileName` is still empty.
    d.host.saveAnswers.push_back(target);
    d.trigger("fileSave");
    QCOMPARE(d.host.saveDialogs.size(), 1);
    QCOMPARE(d.host.saveDialogs[0].filter, QStringLiteral("Report (*.fr3)"));
    QCOMPARE(d.host.saveDialogs[0].defaultSuffix, QStringLiteral("fr3"));
    QCOMPARE(d.host.saveDialogs[0].folder, d.folder.path());
    QCOMPARE(d.fileName, target);
    QCOMPARE(d.window->windowTitle(), QStringLiteral("Report designer - people.fr3"));
    QVERIFY(d.host.messages.isEmpty());

    // The saved file is read back and compared against the edits above, including the nudged box.
    const TReportTemplate saved = readReportFile(target);
    QCOMPARE(saved.pages.size(), 1);
    QCOMPARE(saved.pages[0].bands.size(), 1);
    const TReportBand &band = saved.pages[0].bands[0];
    QCOMPARE(band.kind, TBandKind::MasterData);
    QCOMPARE(band.dataSetName, QStringLiteral("Report"));
    QCOMPARE(band.height, 40.0);
    QCOMPARE(band.objects.size(), 1);
    QCOMPARE(band.objects[0].name, QStringLiteral("Memo1"));
    QCOMPARE(band.objects[0].text, QStringLiteral("Name: [Report.\"name\"]"));
    QCOMPARE(box(band.objects[0]), QRectF(29, 9, 140, 20));
}

// One row per drawing tool; every tool gets the same drag and expects the same box, name pattern
// and kind.
void tst_Designer::toolsPlaceObjects_data()
{
    QTest::addColumn<QByteArray>("tool");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRectF>("placed");
    // Dragged from (8, 4) to (108, 24) of the band; a line keeps its direction.
    QTest::newRow("memo") << QByteArray("toolMemo") << int(TObjectKind::Memo)
                          << QStringLiteral("Memo1") << QRectF(8, 4, 100, 20);
    // A line drawn left-to-right and top-to-bottom is stored with the same box as the other
    // objects.
    QTest::newRow("line") << QByteArray("toolLine") << int(TObjectKind::Line)
                          << QStringLiteral("Line1") << QRectF(8, 4, 100, 20);
    QTest::newRow("shape") << QByteArray("toolShape") << int(TObjectKind::Shape)
                           << QStringLiteral("Shape1") << QRectF(8, 4, 100, 20);
    QTest::newRow("picture") << QByteArray("toolPicture") << int(TObjectKind::Picture)
                             << QStringLiteral("Picture1") << QRectF(8, 4, 100, 20);
}

void tst_Designer::toolsPlaceObjects()
{
    QFETCH(QByteArray, tool);
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QRectF, placed);
    Designer d;
    d.window->show();
    QByteArray png;
    // Only the picture tool asks for a file: a 4 × 3 red PNG is written and queued as the answer,
    // and its bytes must end up in `object.picture`; for other tools `png` stays empty.
    if (TObjectKind(kind) == TObjectKind::Picture) {
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        const QString file = d.folder.filePath(QStringLiteral("dot.png"));
        writeBytes(file, png);
        d.host.fileAnswers.push_back(file);
    }
    // A report title band gives the tool a band to draw in at index 0.
    d.trigger("bandReportTitle");
    d.clickTool(tool.constData());
    d.drag(d.at(0, 8, 4), d.at(0, 108, 24));
    QCOMPARE(d.band(0).objects.size(), 1);
    const TReportObject &object = d.band(0).objects[0];
    QCOMPARE(int(object.kind), kind);
    QCOMPARE(object.name, name);
    QCOMPARE(box(object), placed);
    QCOMPARE(object.picture, png);
    // One object per choice of the tool: the next drag selects instead of placing.
    QVERIFY(d.child<QAction>("toolSelect")->isChecked());
}

// Double-clicking a field drops a memo bound to it into the selected band, then the preview's
// export proposes a name based on the saved report.
void tst_Designer::fieldCreatesMemoInBandAndPreviews()
{
    Designer d;
    d.window->show();
    d.trigger("bandMasterData");
    auto *fields = d.child<QListWidget>("fieldList");
    const QList<QListWidgetItem *> idItems = fields->findItems(QStringLiteral("Report.id"),
                                                               Qt::MatchExactly);
    QCOMPARE(idItems.size(), 1);
    const QPoint item = fields->visualItemRect(idItems[0]).center();
    // The single click selects the item; the double click then creates the memo.
    QTest::mouseClick(fields->viewport(), Qt::LeftButton, {}, item);
    QTest::mouseDClick(fields->viewport(), Qt::LeftButton, {}, item);
    QCOMPARE(d.band(0).objects.size(), 1);
    QCOMPARE(d.band(0).objects[0].text, QStringLiteral("[Report.\"id\"]"));
    QCOMPARE(d.band(0).objects[0].name, QStringLiteral("Memo1"));

    // Saved under a name, which the preview's export then proposes.
    d.host.saveAnswers.push_back(d.folder.filePath(QStringLiteral("people.fr3")));
    d.trigger("fileSave");
    // Stays -1 if no preview window becomes the active modal widget, which the final check would
    // catch.
    int pages = -1;
    // Queued before `filePreview`, which blocks in the preview's modal loop; the timer fires
    // inside that loop.
    QTimer::singleShot(0, [&] {
        auto *preview = qobject_cast<TReportPreviewWindow *>(QApplication::activeModalWidget());
        if (preview) {
            // The pages come from the event loop; a three-row report is one slice.
            const bool shown = QTest::qWaitFor([preview] { return preview->pageCount() > 0; });
            pages = shown ? preview->pageCount() : 0;
            // Queues the answer for the export's save dialog; only the file name that dialog
            // proposes is checked.
            d.host.saveAnswers.push_back(QString());
            for (QAction *action :
                 preview->findChild<QAction *>(QStringLiteral("actExport"))->menu()->actions())
                if (action->text() == exportFilterInfo(TExportFormat::RTF).name)
                    action->trigger();
            // Closing the preview ends its modal loop, so the `filePreview` trigger returns.
            preview->done(QDialog::Accepted);
        }
    });
    d.trigger("filePreview");
    QCOMPARE(pages, 1);
    QCOMPARE(d.host.saveDialogs.size(), 2);
    // The second save dialog is the RTF export, proposing the saved report's base name with an
    // `.rtf` suffix.
    QCOMPARE(d.host.saveDialogs[1].fileName, QStringLiteral("people.rtf"));
}

void tst_Designer::pageSetupTurnsThePaper()
{
    Designer d;
    d.window->show();
    d.trigger("pageSetup");
    // Size of the page widget before the change, kept to show that it widens afterwards.
    const QSize portrait = d.page()->size();
    auto *paper = d.child<QComboBox>("paper");
    QCOMPARE(paper->currentText(), QStringLiteral("A4"));
    // One step down in the paper list, from A4 to Letter.
    QTest::keyClick(paper, Qt::Key_Down);
    QCOMPARE(paper->currentText(), QStringLiteral("Letter"));
    QTest::keyClick(d.child<QCheckBox>("landscape"), Qt::Key_Space);
    const TReportPage &page = d.report.pages[0];
    QCOMPARE(page.paperSize, 1);
    QVERIFY(page.landscape);
    // Letter is 215.9 × 279.4 mm; in landscape, width and height are swapped.
    QCOMPARE(page.paperWidth, 279.4);
    QCOMPARE(page.paperHeight, 215.9);
    QVERIFY(d.page()->width() > d.page()->height());
    QVERIFY(d.page()->width() > portrait.width());
}

// Master, detail and subdetail data bands each walk a data set chosen in the panel; other
// bands have none.
void tst_Designer::everyDataBandTakesADataSet()
{
    Designer d;
    d.window->show();
    // The open action uses this queued answer as the chosen file.
    d.host.fileAnswers.push_back(
        QStringLiteral(CORVINA_FIXTURES_DIR "/fr3-public/branches-employees-subdetail.fr3"));
    d.trigger("fileOpen");
    auto *dataSet = d.child<QComboBox>("bandDataSet");
    for (const auto &[name, enabled] :
         {std::pair{"ReportTitle1", false}, {"MasterData1", true}, {"DetailData1", true},
          {"SubdetailData1", true}}) {
        const int band = d.bandIndex(QLatin1String(name));
        QVERIFY2(band >= 0, name);
        // Clicks 4 units inside the band's right end, 2 below its top, so that the band itself is
        // selected and the panel shows its name.
        QTest::mouseClick(d.page(), Qt::LeftButton, {}, d.at(band, d.band(band).width - 4, 2));
        QCOMPARE(d.child<QLineEdit>("bandName")->text(), QLatin1String(name));
        QCOMPARE(dataSet->isEnabled(), enabled);
    }
    // After the loop `SubdetailData1` is selected, and its data set comes from the opened file.
    QCOMPARE(dataSet->currentText(), QStringLiteral("frxProjekti"));
    // The combo is editable: selecting all and typing replaces the name, and the band's
    // `dataSetName` follows the typed text.
    dataSet->lineEdit()->selectAll();
    QTest::keyClicks(dataSet->lineEdit(), QStringLiteral("Report"));
    QCOMPARE(d.band(d.bandIndex(QStringLiteral("SubdetailData1"))).dataSetName,
             QStringLiteral("Report"));
}

// Detail and subdetail data go below the selected master, above its footer, with the second
// data set; saved and printed, each master row is followed by the detail rows.
void tst_Designer::insertsDetailBandsUnderTheirMaster()
{
    // `true` adds the "Lines" data set, so there is a second data set for the detail bands.
    Designer d(true);
    d.window->show();
    const auto select = [&](const QString &name) {
        const int band = d.bandIndex(name);
        QVERIFY2(band >= 0, qPrintable(name));
        QTest::mouseClick(d.page(), Qt::LeftButton, {}, d.at(band, d.band(band).width - 4, 2));
        QCOMPARE(d.child<QLineEdit>("bandName")->text(), name);
    };
    const auto field = [&](const QString &name) {
        auto *fields = d.child<QListWidget>("fieldList");
        const QList<QListWidgetItem *> items = fields->findItems(name, Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        const QPoint item = fields->visualItemRect(items[0]).center();
        QTest::mouseClick(fields->viewport(), Qt::LeftButton, {}, item);
        QTest::mouseDClick(fields->viewport(), Qt::LeftButton, {}, item);
    };
    d.trigger("bandMasterData");
    field(QStringLiteral("Report.name"));
    // The footer exists before the detail bands, so the test can check that they go above it.
    d.trigger("bandFooter");
    select(QStringLiteral("MasterData1"));
    // With the master selected, the new detail band goes between the master and its footer.
    d.trigger("bandDetailData");
    // The new detail band is now selected, so the double-clicked field's memo lands in it.
    field(QStringLiteral("Lines.item"));
    d.trigger("bandSubdetailData");
    // A column header is placed above the master even though the subdetail was selected.
    d.trigger("bandColumnHeader");

    // References are taken only after every insert, because further inserts could move the bands.
    const TReportBand &master = d.band(d.bandIndex(QStringLiteral("MasterData1")));
    const TReportBand &detail = d.band(d.bandIndex(QStringLiteral("DetailData1")));
    const TReportBand &subdetail = d.band(d.bandIndex(QStringLiteral("SubdetailData1")));
    const TReportBand &footer = d.band(d.bandIndex(QStringLiteral("Footer1")));
    const TReportBand &columnHeader = d.band(d.bandIndex(QStringLiteral("ColumnHeader1")));
    QCOMPARE(detail.className, QStringLiteral("TfrxDetailData"));
    QCOMPARE(subdetail.className, QStringLiteral("TfrxSubdetailData"));
    QCOMPARE(columnHeader.className, QStringLiteral("TfrxColumnHeader"));
    QCOMPARE(detail.dataSetName, QStringLiteral("Lines"));
    QVERIFY(columnHeader.top < master.top);
    QVERIFY(master.top + master.height <= detail.top);
    QVERIFY(detail.top + detail.height <= subdetail.top);
    QVERIFY(subdetail.top + subdetail.height <= footer.top);
    QCOMPARE(detail.objects.size(), 1);
    // The new band is selected, its data set shown.
    select(QStringLiteral("DetailData1"));
    QCOMPARE(d.child<QComboBox>("bandDataSet")->currentText(), QStringLiteral("Lines"));

    const QString file = d.folder.filePath(QStringLiteral("details.fr3"));
    d.host.saveAnswers.push_back(file);
    d.trigger("fileSave");
    const TReportTemplate saved = readReportFile(file);
    QStringList classes;
    for (const TReportBand &band : saved.pages[0].bands)
        classes.append(band.className + QLatin1Char(' ') + band.dataSetName);
    QVERIFY2(classes.contains(QStringLiteral("TfrxDetailData Lines")), qPrintable(classes.join(u',')));
    QVERIFY(classes.contains(QStringLiteral("TfrxSubdetailData Lines")));
    // Both data sets are passed to `prepareReport`; the detail rows are not filtered by master
    // row.
    const TPreparedReport prepared = prepareReport(saved, {&d.people, &d.lines});
    QStringList printed;
    for (const TPrimitive &item : prepared.pages.at(0).items)
        if (item.kind == TPrimitiveKind::Text
            && (item.text.startsWith(u"Person") || item.text == u"bolt" || item.text == u"nut"))
            printed.append(item.text);
    // Each of the three people is followed by both `Lines` rows: 3 × (1 + 2) = 9 texts.
    QCOMPARE(printed, (QStringList{"Person 1", "bolt", "nut", "Person 2", "bolt", "nut",
                                   "Person 3", "bolt", "nut"}));
}

// Each entry of Insert > Band has a title and adds a band of its class.
void tst_Designer::everyBandOfTheMenuIsInserted()
{
    Designer d;
    d.window->show();
    const QList<QAction *> entries = d.child<QMenu>("bandMenu")->actions();
    // One menu entry for each kind `designBandKinds` lists.
    QCOMPARE(entries.size(), qsizetype(designBandKinds().size()));
    for (QAction *entry : entries) {
        // Titles must be readable names, not class names that begin with "Tfrx".
        QVERIFY(!entry->text().isEmpty() && !entry->text().startsWith(u"Tfrx"));
        const qsizetype before = d.report.pages[0].bands.size();
        entry->trigger();
        QCOMPARE(d.report.pages[0].bands.size(), before + 1);
        // The object name minus its first four characters gives the class suffix: "bandDetailData"
        // becomes "TfrxDetailData".
        QCOMPARE(d.report.pages[0].bands.last().className,
                 QStringLiteral("Tfrx") + entry->objectName().mid(4));
    }
    QVERIFY(d.child<QAction>("bandDetailData"));
}

void tst_Designer::fixtureSavedUnchangedKeepsItsObjects()
{
    Designer d;
    d.window->show();
    d.host.fileAnswers.push_back(fixture);
    d.trigger("fileOpen");
    // A single open dialog, given the open folder rather than the save folder.
    QCOMPARE(d.host.fileDialogs.size(), 1);
    QCOMPARE(d.host.fileDialogs[0].filter, QStringLiteral("Report (*.fr3)"));
    QCOMPARE(d.host.fileDialogs[0].folder, d.folder.filePath(QStringLiteral("open")));
    QCOMPARE(d.fileName, fixture);
    QCOMPARE(d.window->windowTitle(), QStringLiteral("Report designer - attendance-report.fr3"));

    // Selecting by a click moves nothing.
    const int title = d.bandIndex(QStringLiteral("ReportTitle1"));
    QVERIFY(title >= 0);
    const TReportObject &memo = d.band(title).objects[0];
    // Band-relative coordinates of the memo's centre; the click only selects, and the file saved
    // next must keep the original boxes.
    QTest::mouseClick(d.page(), Qt::LeftButton, {},
                      d.at(title, memo.left + memo.width / 2, memo.top + memo.height / 2));
    QCOMPARE(d.child<QLineEdit>("objectName")->text(), QStringLiteral("Memo13"));

    const QString copy = d.folder.filePath(QStringLiteral("copy.fr3"));
    d.host.saveAnswers.push_back(copy);
    // "Save as" always asks for a name, even though `fileName` already holds the fixture's path.
    d.trigger("fileSaveAs");
    QVERIFY(d.host.messages.isEmpty());
    QCOMPARE(d.fileName, copy);

    const TReportTemplate original = readReportFile(fixture);
    const TReportTemplate saved = readReportFile(copy);
    // Besides the first page's bands, any other pages must survive the round trip in the same
    // number.
    QCOMPARE(saved.otherPages.size(), original.otherPages.size());
    QCOMPARE(saved.pages.size(), original.pages.size());
    const TReportPage &a = original.pages[0], &b = saved.pages[0];
    QCOMPARE(b.paperWidth, a.paperWidth);
    QCOMPARE(b.paperHeight, a.paperHeight);
    QCOMPARE(b.bands.size(), a.bands.size());
    for (int i = 0; i < a.bands.size(); ++i) {
        QCOMPARE(b.bands[i].name, a.bands[i].name);
        QCOMPARE(b.bands[i].top, a.bands[i].top);
        QCOMPARE(b.bands[i].height, a.bands[i].height);
        QCOMPARE(b.bands[i].objects.size(), a.bands[i].objects.size());
        for (int j = 0; j < a.bands[i].objects.size(); ++j) {
            const TReportObject &x = a.bands[i].objects[j], &y = b.bands[i].objects[j];
            QCOMPARE(y.name, x.name);
            QCOMPARE(y.text, x.text);
            QCOMPARE(box(y), box(x));
            // Only the attribute count is compared, not each attribute's value.
            QCOMPARE(y.attributes.size(), x.attributes.size());
        }
    }
}

// Rows: an unchanged report closes without asking; with a change, Cancel keeps it open, No closes
// without saving, and Yes saves to the queued path, then closes.
void tst_Designer::closeAsksToSaveChanges_data()
{
    QTest::addColumn<bool>("change");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    const int yes = int(platform::Answer::Yes), no = int(platform::Answer::No);
    const int cancel = int(platform::Answer::Cancel);
    QTest::newRow("unchanged") << false << no << false << true << false;
    QTest::newRow("cancel") << true << cancel << true << false << false;
    QTest::newRow("no") << true << no << true << true << false;
    QTest::newRow("yes") << true << yes << true << true << true;
}

void tst_Designer::closeAsksToSaveChanges()
{
    QFETCH(bool, change);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    Designer d;
    const QString target = d.folder.filePath(QStringLiteral("closed.fr3"));
    // Both answers are queued up front; when the designer does not ask, they simply go unused.
    d.host.messageAnswers.push_back(platform::Answer(answer));
    d.host.saveAnswers.push_back(target);

    QWidget *modal = nullptr;
    bool stillOpen = false;
    // `exec` blocks, so this timer, queued first, runs inside the designer's own modal loop.
    QTimer::singleShot(0, [&] {
        modal = QApplication::activeModalWidget();
        if (change)
            d.trigger("bandPageHeader");
        // `close` goes through the designer's close handling, which may ask to save; `isVisible`
        // then tells whether it stayed open.
        d.window->close();
        stillOpen = d.window->isVisible();
        // Never leave the test waiting on the window.
        if (stillOpen)
            d.window->done(QDialog::Rejected);
    });
    // `exec` shows the designer modally; it is never shown with `show` here.
    d.window->exec();
    QCOMPARE(modal, d.window.get());
    QCOMPARE(d.host.messages.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(d.host.messages[0].buttons, platform::Buttons::YesNoCancel);
        QCOMPARE(d.host.messages[0].caption, QStringLiteral("Report designer"));
    }
    QCOMPARE(!stillOpen, closed);
    // The target file exists only when the answer was Yes and the save went through.
    QCOMPARE(QFileInfo::exists(target), saved);
}

CORVINA_TEST(tst_Designer)
#include "tst_designer.moc"
