/*
 * Tests the report preview window and the report object that drives it, with a TestHost whose
 * fields supply dialog answers (saveAnswers, printToFile) and record what the code asked for
 * (printRequests, saveDialogs, messages, openedDocuments). Helpers build prepared reports of
 * solid-coloured pages, so a test can grab the viewport and tell from pixel colours which page is
 * in view. Other helpers find toolbar actions, spin boxes and combo boxes by object name and drive
 * them with synthetic clicks, keys and wheel events, as a user would. Template-based tests pair
 * listTemplate with fillRows, whose data set name "Data" must match the band's dataSetName.
 * whenModal registers a callback that inspects the modal window a call such as showReport opens.
 */
#include "platform/Error.h"
#include "report/Designer.h"
#include "report/Preview.h"
#include "report/Renderer.h"
#include "report/Report.h"
#include "tests/support/Modal.h"
#include "tests/support/Programs.h"
#include "tests/support/TestHost.h"
#include "tests/support/TestMain.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QMenu>
#include <QProgressDialog>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>
#include <functional>

using namespace report;

namespace {

// A4 in report pixels; tests transpose it for landscape, and the print test expects it to come out
// as 595 x 842 points.
const QSizeF a4(210 * pixelsPerMillimetre, 297 * pixelsPerMillimetre);
// The grey the view leaves around its pages, in screen pixels.
constexpr int gap = 12;

// Hue advances 47 degrees per page, wrapping at 360, at full saturation and value 220: page 0 is
// hue 0, page 1 is 47, page 5 is 235. For the six pages used here at most, every hue differs, so a
// sampled pixel can match only one page.
QColor pageColour(int page) { return QColor::fromHsv((page * 47) % 360, 255, 220); }

// Pages filled with a colour of their own, so that the screen shows which one is in view.
TPreparedReport colouredPages(int count, QSizeF size = a4)
{
    // Each page holds a rectangle over its whole area in its own fill style and a "Page N" text
    // that the print and export tests search for in the PDF text.
    TPreparedReport report;
    TPreparedStyle text;
    text.font.setPixelSize(24);
    // addStyle returns the index that items refer to; the text style is added once, before the
    // loop, and shared by every page.
    const int textStyle = report.addStyle(text);
    for (int i = 0; i < count; ++i) {
        TPreparedStyle fill;
        fill.fillColor = pageColour(i);
        fill.frameWidth = 0;
        TPreparedPage page;
        page.size = size;
        // The rectangle spans the whole page with empty text, so the page's colour fills it up to
        // its edges.
        page.items.push_back({TPrimitiveKind::Rectangle, QRectF(QPointF(0, 0), size), {},
                              report.addStyle(fill)});
        // The label is 1-based: the page at index 0 reads "Page 1".
        page.items.push_back({TPrimitiveKind::Text, QRectF(40, 40, 300, 40),
                              QStringLiteral("Page %1").arg(i + 1), textStyle});
        report.pages.push_back(page);
    }
    return report;
}

QAbstractScrollArea *pagesView(QWidget &window)
{
    // findChild returns nullptr if no scroll area has this object name, and callers dereference
    // the result without checking.
    return window.findChild<QAbstractScrollArea *>(QStringLiteral("pages"));
}

// The page whose colour the view shows at `y` (or just above it, across a gap); -1 for none.
int pageOnScreen(TReportPreviewWindow &window, int y)
{
    // The viewport is grabbed once, and the centre column is read from `y` upwards. The first
    // pixel close to a page's colour decides the page, so a `y` that falls in the grey gap between
    // pages resolves to the page above it.
    const QImage shot = pagesView(window)->viewport()->grab().toImage();
    for (; y >= 0; --y) {
        const QColor seen = shot.pixelColor(shot.width() / 2, y);
        for (int page = 0; page < window.pageCount(); ++page) {
            const QColor expected = pageColour(page);
            // A total RGB difference below 6 counts as a match, allowing for small rounding in
            // painting: (220, 0, 0) against page 0's (220, 0, 0) differs by 0.
            if (qAbs(seen.red() - expected.red()) + qAbs(seen.green() - expected.green())
                    + qAbs(seen.blue() - expected.blue())
                < 6)
                return page;
        }
    }
    // Reached only when no pixel from `y` up to the top matches any page, for example when `y`
    // lies in the gap above the first page.
    return -1;
}

// QVERIFY2 inside a helper returns only from the helper; the failure is still recorded for the
// running test.
void clickTool(QWidget &window, const char *actionName)
{
    auto *action = window.findChild<QAction *>(QLatin1String(actionName));
    QVERIFY2(action, actionName);
    // The action's own button on the first toolbar is clicked, so the test goes through the widget
    // rather than triggering the action directly.
    QWidget *button = window.findChild<QToolBar *>()->widgetForAction(action);
    QVERIFY2(button, actionName);
    QTest::mouseClick(button, Qt::LeftButton);
}

void typeInto(QLineEdit *edit, const QString &text)
{
    // Selecting everything first makes the typed text replace the current value rather than add to
    // it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // Return commits the text the way a user would; without it, the widget may still hold the old
    // value.
    QTest::keyClick(edit, Qt::Key_Return);
}

void wheel(QWidget &window, int delta, Qt::KeyboardModifiers modifiers)
{
    QWidget *viewport = pagesView(window)->viewport();
    // Centre of the viewport, in viewport coordinates; the global position is derived from it.
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    // Vertical angle delta only, with no pixel delta; 120 is one standard wheel notch, and
    // negative values scroll down. With Ctrl the same event is used to zoom.
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    // sendEvent delivers synchronously, so the view has handled the wheel step before the helper
    // returns.
    QApplication::sendEvent(viewport, &event);
}

void exportAction(QWidget &window, TExportFormat format)
{
    auto *exportTool = window.findChild<QAction *>(QStringLiteral("actExport"));
    QVERIFY(exportTool && exportTool->menu());
    // The export action's menu holds one entry per format; the entry is found by its visible text,
    // which must equal the format's filter name.
    for (QAction *action : exportTool->menu()->actions())
        if (action->text() == exportFilterInfo(format).name) {
            action->trigger();
            return;
        }
    // Reached only if no menu entry carries that name.
    QFAIL("no such export format");
}

TReportObject memo(const QString &name, const QString &text, double left, double width)
{
    TReportObject object;
    object.name = name;
    object.text = text;
    object.left = left;
    object.width = width;
    // Every memo is 18 high and lies inside the 20-high band built by band().
    object.height = 18;
    return object;
}

TReportBand band(TBandKind kind, const QString &className, const QString &name, double top)
{
    TReportBand band;
    band.kind = kind;
    band.className = className;
    band.name = name;
    band.top = top;
    // Every band is 718 wide and 20 high; only its top differs.
    band.width = 718;
    band.height = 20;
    return band;
}

// One line per row of the data set "Data" and the page number at each page's foot; stretched
// memos are measured row by row, which makes a long report slow to lay out.
TReportTemplate listTemplate(bool stretched = false)
{
    // The template starts from newReportTemplate, and the bands of its first page are replaced.
    TReportTemplate report = newReportTemplate();
    TReportBand rows = band(TBandKind::MasterData, QStringLiteral("TfrxMasterData"),
                            QStringLiteral("MasterData1"), 40);
    // The band reads rows from the data set whose UserName is "Data", the name fillRows gives.
    rows.dataSetName = QStringLiteral("Data");
    // The bracketed texts take each row's name and amount fields; the tests later find "Row N" in
    // the output.
    rows.objects = {memo(QStringLiteral("Memo1"), QStringLiteral("[Data.\"name\"]"), 0, 300),
                    memo(QStringLiteral("Memo2"), QStringLiteral("[Data.\"amount\"]"), 320, 100)};
    for (TReportObject &object : rows.objects)
        object.stretch = stretched;
    TReportBand foot = band(TBandKind::PageFooter, QStringLiteral("TfrxPageFooter"),
                            QStringLiteral("PageFooter1"), 200);
    // Page# gives each page its number in the footer.
    foot.objects = {memo(QStringLiteral("Memo3"), QStringLiteral("Page [Page#]"), 0, 200)};
    report.pages[0].bands = {rows, foot};
    return report;
}

void fillRows(TReportDataSet &data, int count)
{
    // Must equal the band's dataSetName in listTemplate, or the master band finds no rows.
    data.UserName = QStringLiteral("Data");
    data.setFields({QStringLiteral("name"), QStringLiteral("amount")});
    // Rows are 1-based: row 3 is ("Row 3", 30). A count of 0 leaves the fields defined but no
    // rows.
    for (int i = 1; i <= count; ++i)
        data.appendRow({QStringLiteral("Row %1").arg(i), i * 10});
}

} // namespace

// Each slot ending in _data supplies the rows that QTest runs through the slot of the same name.
class tst_Preview : public QObject {
    Q_OBJECT
private slots:
    void navigation_data();
    void navigation();
    void wheelScrollsAndFollowsPage();
    void zoomSteps_data();
    void zoomSteps();
    void zoomToFit_data();
    void zoomToFit();
    void closes_data();
    void closes();
    void destroyedWhileZoomBoxHasFocus();
    void printFromPreview_data();
    void printFromPreview();
    void printCancelled();
    void exportFromPreview_data();
    void exportFromPreview();
    void firstPageShownWhilePreparing();
    void showReport_data();
    void showReport();
    void unevaluableTextsAreReportedOnce();
    void manyUnevaluableTextsKeepThePreviewOnScreen();
    void printThroughReport();
    void longJobShowsProgress();
    void exportTo_data();
    void exportTo();
    void loadFromFile();
    void clearForgetsEverything();
    void designReportOpensDesigner();
};

void tst_Preview::navigation_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("expected");
    // Steps are space-separated: key names, "box:N" for typing into the page box, and other words
    // that name a page tool. The expected value is a 0-based page index of a 5-page report.
    QTest::newRow("start") << "" << 0;
    QTest::newRow("next") << "next" << 1;
    QTest::newRow("next twice, previous") << "next next previous" << 1;
    QTest::newRow("previous at the start") << "previous" << 0;
    QTest::newRow("last") << "last" << 4;
    // Next at the last page leaves the index at 4; previous at the first page likewise stays at 0.
    QTest::newRow("next at the end") << "last next" << 4;
    QTest::newRow("last, first") << "last first" << 0;
    QTest::newRow("page down twice") << "PgDown PgDown" << 2;
    QTest::newRow("end, page up") << "End PgUp" << 3;
    QTest::newRow("end, home") << "End Home" << 0;
    // The page box is 1-based, so typing 3 shows index 2.
    QTest::newRow("page box") << "box:3" << 2;
    QTest::newRow("page box, last page") << "box:5" << 4;
}

void tst_Preview::navigation()
{
    QFETCH(QString, steps);
    QFETCH(int, expected);
    TestHost host;
    const TPreparedReport pages = colouredPages(5);
    TReportPreviewWindow window;
    // The window gets only a pointer; declaring pages before window keeps them alive until the
    // window is destroyed.
    window.setReport(&pages);
    window.show();
    // Waiting for exposure gives the viewport real geometry, so grabs and scroll values mean
    // something.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.pageCount(), 5);

    const QHash<QString, Qt::Key> keys{{QStringLiteral("PgDown"), Qt::Key_PageDown},
                                       {QStringLiteral("PgUp"), Qt::Key_PageUp},
                                       {QStringLiteral("Home"), Qt::Key_Home},
                                       {QStringLiteral("End"), Qt::Key_End}};
    // The page spin box, whose line edit receives typed page numbers.
    auto *pageBox = window.findChild<QSpinBox *>(QStringLiteral("pageBox"));
    // Any other word becomes a tool name: "next" gives actNextPage, "previous" gives
    // actPreviousPage.
    for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (keys.contains(step))
            QTest::keyClick(pagesView(window), keys.value(step));
        else if (step.startsWith(QLatin1String("box:")))
            typeInto(pageBox->findChild<QLineEdit *>(), step.mid(4));
        else
            clickTool(window, qPrintable(QStringLiteral("act") + step.at(0).toUpper()
                                         + step.mid(1) + QStringLiteral("Page")));
    }
    QCOMPARE(window.currentPage(), expected);
    // The page box is 1-based while currentPage is 0-based, hence the + 1.
    QCOMPARE(pageBox->value(), expected + 1);
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("pageLabel"))->text(),
             QStringLiteral("Page %1 of 5").arg(expected + 1));
    // The page is on the screen, from its top.
    QCOMPARE(pageOnScreen(window, gap + 20), expected);
}

void tst_Preview::wheelScrollsAndFollowsPage()
{
    TestHost host;
    const TPreparedReport pages = colouredPages(6);
    TReportPreviewWindow window;
    window.setReport(&pages);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QScrollBar *down = pagesView(window)->verticalScrollBar();
    // Twelve notches down with no modifier, which scrolls the view rather than zooming it.
    for (int i = 0; i < 12; ++i)
        wheel(window, -120, Qt::NoModifier);
    QVERIFY(down->value() > 0);
    // A wheel without Ctrl must leave the zoom at 100%.
    QCOMPARE(window.zoom(), 1.0);
    QVERIFY(window.currentPage() > 0);
    // The page counted as current is the one in the middle of the view.
    QCOMPARE(pageOnScreen(window, pagesView(window)->viewport()->height() / 2),
             window.currentPage());
}

void tst_Preview::zoomSteps_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<double>("expected");
    // From 100% the zoom tools and Ctrl+wheel step by 25 points: in gives 125%, in twice 150%, out
    // 75%.
    QTest::newRow("start") << "" << 1.0;
    QTest::newRow("zoom in") << "in" << 1.25;
    QTest::newRow("zoom in twice") << "in in" << 1.5;
    QTest::newRow("zoom out") << "out" << 0.75;
    QTest::newRow("ctrl+wheel up") << "wheel+" << 1.25;
    QTest::newRow("ctrl+wheel down") << "wheel-" << 0.75;
    QTest::newRow("typed percent") << "box:50" << 0.5;
    QTest::newRow("typed with sign") << "box:150%" << 1.5;
    // Down in the zoom box selects the entry after 100%, which is 75%.
    QTest::newRow("next in the list") << "list" << 0.75;
    // Text that is not a number leaves the zoom as it was.
    QTest::newRow("typed nonsense") << "box:abc" << 1.0;
    // Typed values are clamped: 5000 becomes 800%, and zoom in at 800% stays there.
    QTest::newRow("beyond the largest") << "box:5000" << 8.0;
    QTest::newRow("zoom in at the largest") << "box:800 in" << 8.0;
}

void tst_Preview::zoomSteps()
{
    QFETCH(QString, steps);
    QFETCH(double, expected);
    TestHost host;
    const TPreparedReport pages = colouredPages(3);
    TReportPreviewWindow window;
    window.setReport(&pages);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *zoomBox = window.findChild<QComboBox *>(QStringLiteral("zoomBox"));
    for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Steps are "in", "out", "wheel+" or "wheel-" (Ctrl+wheel), "box:" text, and anything else
        // presses Down in the zoom box.
        if (step == QLatin1String("in"))
            clickTool(window, "actZoomIn");
        else if (step == QLatin1String("out"))
            clickTool(window, "actZoomOut");
        else if (step.startsWith(QLatin1String("wheel")))
            wheel(window, step.endsWith(QLatin1Char('+')) ? 120 : -120, Qt::ControlModifier);
        else if (step.startsWith(QLatin1String("box:")))
            typeInto(zoomBox->lineEdit(), step.mid(4));
        else
            QTest::keyClick(zoomBox, Qt::Key_Down);
    }
    QCOMPARE(window.zoom(), expected);
    // The box shows the zoom as a rounded percentage: 1.25 reads "125%".
    QCOMPARE(zoomBox->currentText(), QStringLiteral("%1%").arg(qRound(expected * 100)));
    // At every zoom tried here, page 0 stays at the top of the view.
    QCOMPARE(pageOnScreen(window, gap + 20), 0);
}

void tst_Preview::zoomToFit_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QSizeF>("pageSize");
    // Page width and whole page are checked for portrait A4; whole page is also checked for
    // landscape, where the height is the smaller side.
    QTest::newRow("page width") << "actPageWidth" << a4;
    QTest::newRow("whole page") << "actWholePage" << a4;
    QTest::newRow("whole landscape page") << "actWholePage" << a4.transposed();
}

void tst_Preview::zoomToFit()
{
    QFETCH(QString, tool);
    QFETCH(QSizeF, pageSize);
    TestHost host;
    const TPreparedReport pages = colouredPages(3, pageSize);
    TReportPreviewWindow window;
    window.setReport(&pages);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Moving to page 1 first shows that fitting keeps the current page rather than jumping back to
    // the first.
    clickTool(window, "actNextPage");
    clickTool(window, qPrintable(tool));

    // Fitting allows for the gap on both sides of the page: page width makes the zoomed width
    // equal to viewport width minus 2 * 12, within 1 pixel.
    const QSize view = pagesView(window)->viewport()->size();
    const QSizeF shown = pageSize * window.zoom();
    if (tool == QLatin1String("actPageWidth")) {
        QVERIFY(qAbs(shown.width() - (view.width() - 2 * gap)) < 1);
    } else {
        // Whole page must keep both dimensions within the viewport less its gaps, with half a
        // pixel for rounding, and one of them must touch.
        QVERIFY(shown.width() <= view.width() - 2 * gap + 0.5);
        QVERIFY(shown.height() <= view.height() - 2 * gap + 0.5);
        QVERIFY(qAbs(shown.width() - (view.width() - 2 * gap)) < 1
                || qAbs(shown.height() - (view.height() - 2 * gap)) < 1);
        // All of the current page is in view.
        QCOMPARE(pageOnScreen(window, gap + 2), 1);
        // A row 2 pixels inside the page's top and one 2 pixels inside its bottom must both show
        // page 1's colour.
        QCOMPARE(pageOnScreen(window, gap + int(shown.height()) - 2), 1);
    }
    QCOMPARE(window.currentPage(), 1);

    // The fit holds as the window changes size.
    window.resize(window.width() - 200, window.height() - 100);
    // The resize is applied through the event loop, so the test polls until the viewport size
    // changes.
    QTRY_VERIFY(pagesView(window)->viewport()->size() != view);
    const QSize smaller = pagesView(window)->viewport()->size();
    // The zoom is read again, since the fit is expected to follow the new size.
    const QSizeF after = pageSize * window.zoom();
    QVERIFY(after.width() <= smaller.width() - 2 * gap + 0.5);
    // Page width only fits the width; the height may then exceed the viewport.
    QVERIFY(after.height() <= smaller.height() - 2 * gap + 0.5
            || tool == QLatin1String("actPageWidth"));
}

void tst_Preview::closes_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("escape") << true;
    QTest::newRow("close tool") << false;
}

void tst_Preview::closes()
{
    QFETCH(bool, byKey);
    TestHost host;
    const TPreparedReport pages = colouredPages(2);
    TReportPreviewWindow window;
    window.setReport(&pages);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Escape is sent to the pages view itself, so the key reaches the window through its focused
    // child.
    if (byKey)
        QTest::keyClick(pagesView(window), Qt::Key_Escape);
    else
        clickTool(window, "actClose");
    QVERIFY(!window.isVisible());
    // Both ways of closing end with the dialog result Rejected.
    QCOMPARE(window.result(), int(QDialog::Rejected));
}

void tst_Preview::destroyedWhileZoomBoxHasFocus()
{
    // Deleting the window takes the focus from the zoom box; its handlers must not run then
    // (the sanitizer build reports calls into the half-destroyed window).
    TestHost host;
    const TPreparedReport pages = colouredPages(2);
    // Heap-allocated so the test can delete it while its zoom box still has focus.
    auto *window = new TReportPreviewWindow;
    window->setReport(&pages);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QLineEdit *edit = window->findChild<QComboBox *>(QStringLiteral("zoomBox"))->lineEdit();
    // Focus arrives asynchronously once the window is active, hence the polled check below.
    window->activateWindow();
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    edit->selectAll();
    // The text is typed but never committed with Return, so the box still has edits pending at
    // deletion.
    QTest::keyClicks(edit, QStringLiteral("300"));
    // The QPointer turns null when the line edit is destroyed, which shows it went with the
    // window.
    const QPointer<QLineEdit> alive(edit);
    delete window;
    QVERIFY(alive.isNull());
}

void tst_Preview::printFromPreview_data()
{
    QTest::addColumn<QSizeF>("pageSize");
    QTest::addColumn<QString>("paper");
    // The expected paper string is the page-size entry that pdfInfo reads from the printed file,
    // in points.
    QTest::newRow("portrait") << a4 << "595 x 842 pts (A4)";
    QTest::newRow("landscape") << a4.transposed() << "842 x 595 pts (A4)";
}

void tst_Preview::printFromPreview()
{
    QFETCH(QSizeF, pageSize);
    QFETCH(QString, paper);
    TestHost host;
    QTemporaryDir folder;
    // Setting printToFile gives the print dialog a target file in a temporary folder.
    host.printToFile = folder.filePath(QStringLiteral("printed.pdf"));
    const TPreparedReport pages = colouredPages(4, pageSize);
    TReportPreviewWindow window;
    window.setReport(&pages);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    clickTool(window, "actPrint");

    // One click makes exactly one print request and no message to the user.
    QCOMPARE(host.printRequests, 1);
    QVERIFY(host.messages.isEmpty());
    // All four pages reach the file, each with its "Page N" label.
    QCOMPARE(pdfInfo(host.printToFile, QStringLiteral("Pages")), QStringLiteral("4"));
    QCOMPARE(pdfInfo(host.printToFile, QStringLiteral("Page size")), paper);
    const QString text = pdfText(host.printToFile);
    for (int page = 1; page <= 4; ++page)
        QVERIFY2(text.contains(QStringLiteral("Page %1").arg(page)), qPrintable(text));
    // Printing leaves the preview open.
    QVERIFY(window.isVisible());
}

void tst_Preview::printCancelled()
{
    TestHost host; // no print target: the dialog is cancelled
    const TPreparedReport pages = colouredPages(2);
    TReportPreviewWindow window;
    window.setReport(&pages);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    clickTool(window, "actPrint");
    // A cancelled print still counts as a request but shows no message.
    QCOMPARE(host.printRequests, 1);
    QVERIFY(host.messages.isEmpty());
}

void tst_Preview::exportFromPreview_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("written");
    QTest::newRow("file chosen") << "report.pdf" << true;
    // An empty answer stands for a cancelled save dialog; QFile::exists on the empty target is
    // then false.
    QTest::newRow("dialog cancelled") << "" << false;
    // A path in a folder that does not exist cannot be written, and the export must then report
    // this once.
    QTest::newRow("missing folder") << "missing/report.pdf" << false;
}

void tst_Preview::exportFromPreview()
{
    QFETCH(QString, answer);
    QFETCH(bool, written);
    TestHost host;
    QTemporaryDir folder;
    const QString target = answer.isEmpty() ? QString() : folder.filePath(answer);
    // One queued answer for the one save dialog the export is expected to open.
    host.saveAnswers.push_back(target);
    const TPreparedReport pages = colouredPages(3);
    TReportPreviewWindow window;
    window.setReport(&pages);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    exportAction(window, TExportFormat::PDF);

    // The dialog is offered the PDF filter and the "pdf" suffix.
    QCOMPARE(host.saveDialogs.size(), 1);
    QCOMPARE(host.saveDialogs[0].filter, exportFilterInfo(TExportFormat::PDF).dialogFilter);
    QCOMPARE(host.saveDialogs[0].defaultSuffix, QStringLiteral("pdf"));
    QCOMPARE(QFile::exists(target), written);
    if (written) {
        QVERIFY(host.messages.isEmpty());
        QCOMPARE(pdfInfo(target, QStringLiteral("Pages")), QStringLiteral("3"));
        QVERIFY(pdfText(target).contains(QStringLiteral("Page 3")));
    } else if (!answer.isEmpty()) {
        QCOMPARE(host.messages.size(), 1);
        QCOMPARE(host.messages[0].caption, QStringLiteral("Error"));
        QVERIFY2(host.messages[0].text.startsWith(QStringLiteral("Unable to write to ")),
                 qPrintable(host.messages[0].text));
    } else {
        QVERIFY(host.messages.isEmpty());
    }
    QVERIFY(window.isVisible());
}

void tst_Preview::firstPageShownWhilePreparing()
{
    TestHost host;
    const TReportTemplate layout = listTemplate(true);
    TReportDataSet data;
    // 100000 stretched rows take long enough to lay out that preparation is still running when the
    // first page appears.
    fillRows(data, 100000);
    TReportPreparer preparer(layout, {&data});
    TReportPreviewWindow window;
    window.setPreparer(&preparer);
    bool finishedAtFirstPage = true;
    int pagesAtFirstPage = 0;
    bool progressShown = false;
    // Connected before show so the handler records the state at the moment the first page is
    // shown, not later.
    connect(&window, &TReportPreviewWindow::firstPageShown, this, [&] {
        finishedAtFirstPage = preparer.finished();
        pagesAtFirstPage = window.pageCount();
        progressShown = window.findChild<QProgressBar *>()->isVisible();
    });
    QSignalSpy shown(&window, &TReportPreviewWindow::firstPageShown);
    window.show();
    QTRY_COMPARE(shown.count(), 1);
    // The first page is shown before preparation ends, with the progress bar visible.
    QVERIFY(!finishedAtFirstPage);
    QVERIFY(pagesAtFirstPage >= 1);
    QVERIFY(progressShown);
    // Polling shows that pages keep arriving after the first one was shown.
    QTRY_VERIFY(window.pageCount() > pagesAtFirstPage);

    // Closing the window stops the preparation.
    window.close();
    // Progress is sampled at close and again 200 ms later; an unchanged value and an unfinished
    // preparer show that closing stopped it.
    const double progress = preparer.progress();
    QTest::qWait(200);
    QCOMPARE(preparer.progress(), progress);
    QVERIFY(!preparer.finished());
    QCOMPARE(shown.count(), 1);
}

void tst_Preview::showReport_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("waitForLastPage");
    // The expected page count comes from a separate prepareReport run on the same template and
    // data.
    QTest::newRow("no rows") << 0 << true;
    QTest::newRow("several pages") << 150 << true;
    // With 100000 rows the callback does not wait, so the window closes before preparation ends.
    QTest::newRow("closed before the end") << 100000 << false;
}

void tst_Preview::showReport()
{
    QFETCH(int, rows);
    QFETCH(bool, waitForLastPage);
    TestHost host;
    TReportDataSet data;
    fillRows(data, rows);
    TReport report;
    report.addDataSet(&data);
    report.reportTemplate() = listTemplate(true);
    const size_t expected =
        waitForLastPage ? prepareReport(listTemplate(true), {&data}).pages.size() : 0;

    bool checked = false;
    // whenModal runs this callback with the window that showReport opens modally.
    whenModal([&](QWidget *modal) {
        auto *preview = qobject_cast<TReportPreviewWindow *>(modal);
        QVERIFY(preview);
        QCOMPARE(preview->windowTitle(), QStringLiteral("Preview"));
        QVERIFY(preview->width() >= host.screen.width() / 2);
        // When waiting, the progress bar's disappearance marks the end of preparation; End then
        // moves to the last page, index expected - 1.
        if (waitForLastPage) {
            QTRY_VERIFY(!preview->findChild<QProgressBar *>()->isVisible());
            QCOMPARE(size_t(preview->pageCount()), expected);
            QTest::keyClick(pagesView(*preview), Qt::Key_End);
            QCOMPARE(size_t(preview->currentPage()), expected - 1);
        }
        checked = true;
    });
    report.showReport(nullptr);
    QVERIFY(checked);
    // A finished run leaves the report's prepared pages equal to the separate run's; an unfinished
    // one leaves none.
    QCOMPARE(report.prepared().pages.size(), waitForLastPage ? expected : 0);
}

void tst_Preview::unevaluableTextsAreReportedOnce()
{
    TestHost host;
    TReportDataSet data;
    fillRows(data, 3);
    TReportTemplate layout = listTemplate();
    TReportObject unknown;
    unknown.name = QStringLiteral("MemoTotal");
    // The text calls a function, Foo, that the expression code does not know, so it cannot be
    // evaluated.
    unknown.text = QStringLiteral("[Foo(<Report.\"name\">)]");
    unknown.width = 100;
    unknown.height = 20;
    // Added to the master band, so the same failing text is met on each of the three rows.
    for (TReportBand &band : layout.pages[0].bands)
        if (band.kind == TBandKind::MasterData)
            band.objects.append(unknown);
    TReport report;
    report.addDataSet(&data);
    report.reportTemplate() = layout;

    // The preview says it in its status line, without a message box.
    whenModal([&](QWidget *modal) {
        // The preview names the object and the error in its status label.
        const QString status = modal->findChild<QLabel *>(QStringLiteral("problemLabel"))->text();
        QVERIFY2(status.contains(QLatin1String("MemoTotal")), qPrintable(status));
        QVERIFY2(status.contains(QLatin1String("unknown function Foo")), qPrintable(status));
        modal->close();
    });
    report.showReport(nullptr);
    // Previewing alone raises no message box.
    QVERIFY(host.messages.isEmpty());

    // Printing and exporting: nothing waits while the report is prepared; one message for the
    // whole report once it is printed, not one per row, and not again when printed again.
    QTemporaryDir folder;
    host.printToFile = folder.filePath(QStringLiteral("printed.pdf"));
    bool printedFirst = false;
    // The callback records whether the printed file already had content when the message came,
    // showing the message follows the printing.
    host.onMessage = [&](const platform::MessageRequest &) {
        printedFirst = QFileInfo(host.printToFile).size() > 0;
    };
    // Preparing alone produces no message; it only comes with printing.
    report.prepareReport();
    QVERIFY(host.messages.isEmpty());
    report.print(nullptr);
    QCOMPARE(host.messages.size(), 1);
    // The one message came after the file had been written.
    QVERIFY(printedFirst);
    QVERIFY(host.messageTexts().first().contains(QLatin1String("MemoTotal: [Foo(")));
    // Printing a second time adds no further message.
    report.print(nullptr);
    QCOMPARE(host.messages.size(), 1);
    // The failing text appears in no prepared item.
    for (const TPreparedPage &page : report.prepared().pages)
        for (const TPrimitive &item : page.items)
            QVERIFY(!item.text.contains(QLatin1String("Foo")));
}

void tst_Preview::manyUnevaluableTextsKeepThePreviewOnScreen()
{
    TestHost host;
    TReportDataSet data;
    fillRows(data, 3);
    TReportTemplate layout = listTemplate();
    // Forty unknown functions give a status line longer than the screen.
    for (int i = 0; i < 40; ++i) {
        TReportObject unknown;
        unknown.name = QStringLiteral("MemoUnknown%1").arg(i);
        unknown.text = QStringLiteral("[Unknown%1(<Report.\"name\">)]").arg(i);
        unknown.width = 20;
        unknown.height = 20;
        // bands[0] is the master band, since listTemplate puts it before the footer.
        layout.pages[0].bands[0].objects.append(unknown);
    }
    TReport report;
    report.addDataSet(&data);
    report.reportTemplate() = layout;

    // A status line longer than the screen is cut off there, not a window wider than the
    // screen; the list is in its tool tip too.
    bool checked = false;
    whenModal([&](QWidget *modal) {
        const auto *label = modal->findChild<QLabel *>(QStringLiteral("problemLabel"));
        QVERIFY(label->text().contains(QLatin1String("MemoUnknown9")));
        QVERIFY(label->toolTip().contains(QLatin1String("MemoUnknown9")));
        // Long status text must not widen the window beyond the screen, either as shown or by its
        // minimum size hint.
        QVERIFY2(modal->width() <= host.screen.width(), qPrintable(QString::number(modal->width())));
        QVERIFY(modal->minimumSizeHint().width() <= host.screen.width());
        checked = true;
        modal->close();
    });
    report.showReport(nullptr);
    QVERIFY(checked);
}

void tst_Preview::printThroughReport()
{
    TestHost host;
    QTemporaryDir folder;
    host.printToFile = folder.filePath(QStringLiteral("printed.pdf"));
    TReportDataSet data;
    // 120 rows are enough for at least two pages.
    fillRows(data, 120);
    TReport report;
    report.addDataSet(&data);
    report.reportTemplate() = listTemplate();
    report.prepareReport();
    QVERIFY(report.prepared().pages.size() >= 2);
    report.print(nullptr);

    QCOMPARE(host.printRequests, 1);
    QCOMPARE(pdfInfo(host.printToFile, QStringLiteral("Pages")),
             QString::number(report.prepared().pages.size()));
    const QString text = pdfText(host.printToFile);
    // The newline pins the first row: "Row 1" alone would also match "Row 10" and "Row 100".
    QVERIFY(text.contains(QStringLiteral("Row 1\n")));
    QVERIFY(text.contains(QStringLiteral("Row 120")));
}

void tst_Preview::longJobShowsProgress()
{
    QWidget owner;
    owner.show();
    {
        // Scoped so the test can check that the dialog is gone once the progress object is
        // destroyed.
        TJobProgress progress(&owner, QStringLiteral("Printing"));
        // An update right after creation shows no dialog.
        progress.update(1, 10);
        // A short job shows nothing.
        QVERIFY(!owner.findChild<QProgressDialog *>());
        // After 450 ms, the next update does show a dialog.
        QTest::qWait(450);
        progress.update(4, 10);
        auto *shown = owner.findChild<QProgressDialog *>();
        QVERIFY(shown && shown->isVisible());
        // The dialog is non-modal and no modal widget appears, so the owner window stays usable
        // during the job.
        QCOMPARE(shown->windowModality(), Qt::NonModal);
        QCOMPARE(shown->value(), 4);
        QCOMPARE(shown->maximum(), 10);
        QCOMPARE(shown->labelText(), QStringLiteral("Printing"));
        QVERIFY(!QApplication::activeModalWidget());
    }
    // Leaving the scope removed the dialog from the owner.
    QVERIFY(!owner.findChild<QProgressDialog *>());
}

void tst_Preview::exportTo_data()
{
    QTest::addColumn<bool>("showDialog");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("openResult");
    QTest::addColumn<QString>("written");
    // Columns: whether the save dialog is shown, its answer (empty means cancelled), whether the
    // result is opened, and the one file expected in the folder.
    QTest::newRow("named file, opened") << false << "" << true << "named.pdf";
    QTest::newRow("named file") << false << "" << false << "named.pdf";
    QTest::newRow("file from the dialog") << true << "chosen.pdf" << true << "chosen.pdf";
    // A cancelled dialog writes nothing and opens nothing, even with openResult set.
    QTest::newRow("dialog cancelled") << true << "" << true << "";
}

void tst_Preview::exportTo()
{
    QFETCH(bool, showDialog);
    QFETCH(QString, answer);
    QFETCH(bool, openResult);
    QFETCH(QString, written);
    TestHost host;
    QTemporaryDir folder;
    // One queued save answer; it is read only when the dialog is shown.
    host.saveAnswers.push_back(answer.isEmpty() ? QString() : folder.filePath(answer));
    TReportDataSet data;
    fillRows(data, 3);
    TReport report;
    report.addDataSet(&data);
    report.reportTemplate() = listTemplate();
    // Passed as the file name; with the dialog shown, it becomes the dialog's suggested name.
    const QString named = folder.filePath(QStringLiteral("named.pdf"));
    // Nothing prepared yet: the export prepares the report itself.
    report.exportTo(TExportFormat::PDF, named, showDialog, openResult, nullptr);

    QCOMPARE(host.saveDialogs.size(), showDialog ? 1 : 0);
    if (showDialog) {
        QCOMPARE(host.saveDialogs[0].fileName, named);
        QCOMPARE(host.saveDialogs[0].filter, exportFilterInfo(TExportFormat::PDF).dialogFilter);
        QCOMPARE(host.saveDialogs[0].defaultSuffix, QStringLiteral("pdf"));
    }
    // The folder must hold exactly the expected file, or nothing at all.
    const QStringList files = QDir(folder.path()).entryList(QDir::Files);
    QCOMPARE(files, written.isEmpty() ? QStringList() : QStringList{written});
    if (!written.isEmpty())
        QVERIFY(pdfText(folder.filePath(written)).contains(QStringLiteral("Row 3")));
    const QStringList opened{folder.filePath(written)};
    // A document is opened only when openResult is set and a file was written.
    QCOMPARE(host.openedDocuments, openResult && !written.isEmpty() ? opened : QStringList());
}

void tst_Preview::loadFromFile()
{
    TestHost host;
    const QString fixture =
        QStringLiteral(CORVINA_FIXTURES_DIR "/fr3/attendance-report.fr3");
    TReport report;
    report.loadFromFile(fixture);
    QCOMPARE(report.fileName(), fixture);
    const qsizetype bands = report.reportTemplate().pages.value(0).bands.size();
    QVERIFY(bands > 0);

    QTemporaryDir folder;
    const QString damaged = folder.filePath(QStringLiteral("damaged.fr3"));
    // A truncated XML file that the loader must reject.
    QFile file(damaged);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?><TfrxReport><TfrxReportPage");
    file.close();
    // Preparing first gives the report pages that a failed load must leave in place.
    report.prepareReport();
    const size_t pages = report.prepared().pages.size();
    QVERIFY(pages > 0);
    // The failed load throws platform::Error and leaves file name, template and prepared pages as
    // they were.
    QVERIFY_THROWS_EXCEPTION(platform::Error, report.loadFromFile(damaged));
    QCOMPARE(report.fileName(), fixture);
    QCOMPARE(report.reportTemplate().pages.value(0).bands.size(), bands);
    QCOMPARE(report.prepared().pages.size(), pages);

    // Pages of the earlier template are not the new one's.
    report.loadFromFile(fixture);
    // A successful load drops pages prepared from the template it replaces.
    QVERIFY(report.prepared().pages.empty());
}

void tst_Preview::clearForgetsEverything()
{
    TestHost host;
    TReportDataSet data;
    fillRows(data, 2);
    TReport report;
    report.loadFromFile(QStringLiteral(CORVINA_FIXTURES_DIR "/fr3/attendance-report.fr3"));
    // Adding the same data set twice keeps one entry.
    report.addDataSet(&data);
    report.addDataSet(&data);
    QCOMPARE(report.dataSets().size(), 1);
    report.prepareReport();
    QVERIFY(!report.prepared().pages.empty());

    // Clearing empties data sets, file name and prepared pages, and resets the template to a
    // single page with no bands.
    report.clear();
    QVERIFY(report.dataSets().isEmpty());
    QVERIFY(report.fileName().isEmpty());
    QVERIFY(report.prepared().pages.empty());
    QCOMPARE(report.reportTemplate().pages.size(), 1);
    QVERIFY(report.reportTemplate().pages[0].bands.isEmpty());
}

void tst_Preview::designReportOpensDesigner()
{
    TestHost host;
    TReportDataSet data;
    fillRows(data, 2);
    TReport report;
    report.addDataSet(&data);
    bool shown = false;
    // The callback checks only that the modal window designReport opens is a designer.
    whenModal([&](QWidget *modal) { shown = qobject_cast<TReportDesigner *>(modal) != nullptr; });
    QTemporaryDir folder;
    report.designReport(nullptr, folder.path(), folder.path());
    QVERIFY(shown);
}

CORVINA_TEST(tst_Preview)
#include "tst_preview.moc"
