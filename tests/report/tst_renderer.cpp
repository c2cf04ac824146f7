/*
 * Tests report preparation and drawing: small helpers build templates of bands and memos plus
 * named data sets, `prepareReport` lays them out into pages of positioned primitives with a shared
 * style table and a problem list, and `renderPageImage` paints a prepared page into an image. Each
 * test builds a template in code or reads a fixture file, passes pointers to its data sets, and
 * then compares the printed texts, their rectangles measured from the printable area's corner, the
 * styles they refer to, or the colours of pixels. The data sets and templates are rebuilt for
 * every test, so no state is carried from one test to the next. `TReportPreparer` is driven slice
 * by slice in one test to show that pages come out before the whole run ends.
 */
#include "platform/Colors.h"
#include "report/Renderer.h"
#include "report/ReportFile.h"
#include "tests/support/TestMain.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <QFontInfo>
#include <QTemporaryDir>
#include <tuple>

using namespace report;

namespace {

// The tests take the printable area to start 10 mm inside the paper; every expected position below
// is this offset plus a position in design pixels.
const double pageTop = 10 * pixelsPerMillimetre;
// A4 is 297 mm tall, and the layout stops 10 mm above its edge; the page footer's bottom and the
// cut-off of over-tall bands are checked against this value.
const double pageBottom = (297 - 10) * pixelsPerMillimetre;
// The left margin matches the top one, so a design box at left 0 prints at this x.
const double pageLeft = 10 * pixelsPerMillimetre;

// Leaves the object at its default kind, which prints as one text primitive. The default 200 by 20
// box matches the 20-pixel row slots that most layout checks count in.
TReportObject memo(const QString &text, double left = 0, double top = 0, double width = 200,
                   double height = 20)
{
    TReportObject object;
    object.text = text;
    object.left = left;
    object.top = top;
    object.width = width;
    object.height = height;
    return object;
}

// Fills only the fields the tests need; the band's name is what aggregates such as
// `COUNT(MasterData1)` refer to.
TReportBand band(TBandKind kind, const QString &name, double top, double height,
                 const QList<TReportObject> &objects = {})
{
    TReportBand result;
    result.kind = kind;
    result.name = name;
    result.top = top;
    result.height = height;
    result.objects = objects;
    return result;
}

// Binds the band to the data set whose `UserName` is "Report", which is what `dataSet` gives by
// default. The fixed name "MasterData1" is the band that the `COUNT` and `SUM` expressions in the
// tests refer to.
TReportBand masterData(double top, const QList<TReportObject> &objects, double height = 20)
{
    TReportBand result = band(TBandKind::MasterData, QStringLiteral("MasterData1"), top, height,
                              objects);
    result.dataSetName = QStringLiteral("Report");
    return result;
}

// Replaces the bands of the first page of a fresh template. The order of the list does not have to
// match the printed order: several tests pass footers first and still expect them last.
TReportTemplate reportOf(const QList<TReportBand> &bands)
{
    TReportTemplate report = newReportTemplate();
    report.pages[0].bands = bands;
    return report;
}

// The fields are set before any row is appended, so each row's values line up with the fields in
// order. The name "Report" matches `masterData`; tests that need a second set rename it
// afterwards.
TReportDataSet dataSet(const QStringList &fields, const QList<QVariantList> &rows)
{
    TReportDataSet result;
    result.UserName = QStringLiteral("Report");
    result.setFields(fields);
    for (const QVariantList &row : rows)
        result.appendRow(row);
    return result;
}

// Rows "Row 1", "Row 2", ... with the amounts 1, 2, ...
TReportDataSet numberedRows(int count)
{
    // With `count` rows the amounts add up to count*(count+1)/2; for five rows that is 15, which
    // is what `pagesOfList` expects from the summing footer.
    QList<QVariantList> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({QStringLiteral("Row %1").arg(i), i});
    return dataSet({QStringLiteral("name"), QStringLiteral("amount")}, rows);
}

// Title, page header, one band per row, a footer with the count and the sum, and a page footer
// with the page count.
TReportTemplate listReport()
{
    // The page footer is designed at top 300 but prints at the page's bottom, and the master
    // band's two memos sit side by side, so each row gives a name and an amount at the same
    // height.
    return reportOf({
        band(TBandKind::PageFooter, QStringLiteral("PageFooter1"), 300, 20,
             {memo(QStringLiteral("Page [Page#] of [TotalPages#]"))}),
        band(TBandKind::ReportTitle, QStringLiteral("ReportTitle1"), 0, 40,
             {memo(QStringLiteral("Customers"))}),
        band(TBandKind::PageHeader, QStringLiteral("PageHeader1"), 50, 20,
             {memo(QStringLiteral("Name"))}),
        masterData(100, {memo(QStringLiteral("[Report.\"name\"]")),
                         memo(QStringLiteral("[Report.\"amount\"]"), 300, 0, 100)}),
        band(TBandKind::Footer, QStringLiteral("Footer1"), 130, 20,
             {memo(QStringLiteral("Count: [COUNT(MasterData1)]")),
              memo(QStringLiteral("Sum: [SUM(<Report.\"amount\">,MasterData1)]"), 300, 0, 100)}),
    });
}

// Matches the whole text exactly and returns the first match, or nullptr. The pointer points into
// `page.items`, so it is valid only while that prepared page lives.
const TPrimitive *findText(const TPreparedPage &page, const QString &text)
{
    for (const TPrimitive &item : page.items)
        if (item.kind == TPrimitiveKind::Text && item.text == text)
            return &item;
    return nullptr;
}

// The texts of a page in the order they were laid out.
QStringList textsOf(const TPreparedPage &page)
{
    // Skips lines, shapes and images, so the list holds only what a reader would see as text, in
    // the order the layout produced it.
    QStringList texts;
    for (const TPrimitive &item : page.items)
        if (item.kind == TPrimitiveKind::Text)
            texts.append(item.text);
    return texts;
}

// The text one memo in one master data band gives for the only row of `data`.
QString rowText(const TReportObject &object, const TReportDataSet &data)
{
    // A memo produces no primitive when its text comes out empty, so the marker string below is
    // what the expression tests expect for anything that cannot be evaluated.
    const TPreparedReport prepared = prepareReport(reportOf({masterData(0, {object})}), {&data});
    if (prepared.pages.size() != 1 || prepared.pages[0].items.size() != 1)
        return QStringLiteral("<no single text>");
    return prepared.pages[0].items[0].text;
}

// One of this project's own one-feature templates.
TReportTemplate ownTemplate(const char *name)
{
    // The folder comes from the `CORVINA_FIXTURES_DIR` build definition; the templates in its
    // "fr3-own" subfolder each exercise one feature.
    return readReportFile(QStringLiteral(CORVINA_FIXTURES_DIR "/fr3-own/")
                          + QLatin1String(name));
}

// The first item of `kind` at `topLeft`, relative to the printable area's corner.
const TPrimitive *itemAt(const TPreparedPage &page, TPrimitiveKind kind, const QPointF &topLeft)
{
    // The 0.01-pixel tolerance absorbs rounding in the conversion from millimetres to pixels. The
    // point is given relative to the printable corner, so callers can use design coordinates.
    for (const TPrimitive &item : page.items)
        if (item.kind == kind && qAbs(item.rect.left() - pageLeft - topLeft.x()) < 0.01
            && qAbs(item.rect.top() - pageTop - topLeft.y()) < 0.01)
            return &item;
    return nullptr;
}

// The rectangle, relative to `box`, that holds the pixels of `image` darker than light grey.
QRect darkPixels(const QImage &image, const QRect &box)
{
    // `found` starts as an empty rectangle, and uniting a 1-by-1 rectangle with an empty one gives
    // just that pixel. For example, a dark pixel 3 to the right of and 70 below the box's corner
    // first gives QRect(3, 70, 1, 1).
    QRect found;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                found |= QRect(x - box.left(), y - box.top(), 1, 1);
    return found;
}

// A 4 by 3 red picture; `objectsAndStyles` finds it again by that size among the prepared images.
QByteArray pngBytes()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Each private slot is one test; a slot ending in `_data` supplies the rows for the slot of the
// same name without that ending.
class tst_Renderer : public QObject {
    Q_OBJECT
private slots:
    void pagesOfList_data();
    void pagesOfList();
    void groupHeadersAndFooters_data();
    void groupHeadersAndFooters();
    void childBandAndStartNewPage();
    void detailRowsUnderEachMasterRow();
    void subdetailRowsUnderEachDetailRow();
    void templateVariables();
    void stretchedMemoGrowsItsBand();
    void hiddenBandsAndObjects();
    void gradientsShapesAndPictures();
    void firstPageBandsAndShiftBelowStretched();
    void dotMatrixPagePrintsText();
    void sumOfProductAndProblems();
    void expressions_data();
    void expressions();
    void displayFormats_data();
    void displayFormats();
    void objectsAndStyles();
    void limits();
    void paperWithinTheLongestSide();
    void incrementalRunShowsFirstPageEarly();
    void fixtureTemplate();
    void objectsOnThePage();
    void objectsOnPublicPages();
    void systemVariablesWithoutHash();
    void picturesKeepTheirProportions_data();
    void picturesKeepTheirProportions();
    void pageColumnsFillDownThenAcross();
    void bandColumnsFillAcross();
    void publicCatalogueInColumns();
    void pageFooterTotalsItsOwnPage();
    void shapesAndFramesWithoutOutline();
    void rotatedTexts();
    void filterAndParentFont();
    void masterRowKeptWithItsDetails();
};

void tst_Renderer::pagesOfList_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    // Slots of 20 pixels for rows and the footer: under the title and page header on the first
    // page, under the page header on the next.
    const int firstSlots = int((pageBottom - pageTop - 40 - 20 - 20) / 20);
    // On later pages only the page header (20) and the page footer (20) take space; on the first
    // page the 40-pixel title comes off as well. Rows and the summing footer both take 20-pixel
    // slots.
    const int nextSlots = int((pageBottom - pageTop - 20 - 20) / 20);
    // With no rows the report still prints one page: the title, the header, the footer with a
    // count of 0, and the page footer.
    QTest::newRow("no rows") << 0 << 1;
    QTest::newRow("one row") << 1 << 1;
    // One slot fewer rows than the first page has slots leaves exactly one slot for the 20-pixel
    // summing footer.
    QTest::newRow("exactly a page") << firstSlots - 1 << 1;
    // Here the rows fill every slot of the first page, so only the summing footer goes to a second
    // page.
    QTest::newRow("a page and one: the footer moves on") << firstSlots << 2;
    QTest::newRow("a row moves on") << firstSlots + 1 << 2;
    // The first page takes firstSlots rows, with no room left for the footer; the second page
    // takes nextSlots rows and is full, so the footer goes on to a third page.
    QTest::newRow("three pages") << firstSlots + nextSlots << 3;
}

void tst_Renderer::pagesOfList()
{
    QFETCH(int, rows);
    QFETCH(int, pages);
    const TReportDataSet data = numberedRows(rows);
    const TPreparedReport prepared = prepareReport(listReport(), {&data});

    QCOMPARE(int(prepared.pages.size()), pages);
    // Every memo has the same look: one style however many rows.
    QCOMPARE(int(prepared.styles.size()), 1);
    int nextRow = 1;
    for (int p = 0; p < pages; ++p) {
        const TPreparedPage &page = prepared.pages[size_t(p)];
        // The default template's paper is A4, 210 by 297 mm, converted to pixels.
        QCOMPARE(page.size, QSizeF(210 * pixelsPerMillimetre, 297 * pixelsPerMillimetre));
        const TPrimitive *title = findText(page, QStringLiteral("Customers"));
        // The report title prints only on the first page.
        QCOMPARE(title != nullptr, p == 0);
        // The page header sits under the 40-pixel title on the first page and at the top of the
        // printable area on every later page.
        const double headerTop = p == 0 ? pageTop + 40 : pageTop;
        const TPrimitive *header = findText(page, QStringLiteral("Name"));
        QVERIFY(header);
        QCOMPARE(header->rect, QRectF(pageLeft, headerTop, 200, 20));
        // The total is known only once every page has been laid out, yet every page footer must
        // already show it.
        const TPrimitive *footer =
            findText(page, QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages));
        QVERIFY2(footer, qPrintable(textsOf(page).join(QLatin1Char('|'))));
        // The page footer is anchored by its bottom edge to the bottom of the printable area,
        // whatever its design top of 300.
        QCOMPARE(footer->rect.bottom(), pageBottom);

        // Rows follow the header without gaps, 20 pixels apart. `nextRow` carries over from page
        // to page, so the numbering must go on where the previous page stopped.
        double y = headerTop + 20;
        for (const TPrimitive &item : page.items) {
            if (!item.text.startsWith(QLatin1String("Row ")))
                continue;
            QCOMPARE(item.text, QStringLiteral("Row %1").arg(nextRow));
            QCOMPARE(item.rect.top(), y);
            // No row may run into the page footer.
            QVERIFY(item.rect.bottom() <= footer->rect.top());
            // The amount memo prints the bare number, so row 3 also gives a text "3".
            QVERIFY(findText(page, QString::number(nextRow)));
            y += 20;
            ++nextRow;
        }
        const TPrimitive *count = findText(page, QStringLiteral("Count: %1").arg(rows));
        // The summing footer prints once, on the last page, directly below the last row laid out
        // there.
        QCOMPARE(count != nullptr, p == pages - 1);
        if (count) {
            QCOMPARE(count->rect.top(), y);
            // For example, with 5 rows the sum is 5*6/2 = 15.
            QVERIFY(findText(page, QStringLiteral("Sum: %1").arg(rows * (rows + 1) / 2)));
        }
    }
    // Every row was printed exactly once across all the pages.
    QCOMPARE(nextRow, rows + 1);
}

void tst_Renderer::groupHeadersAndFooters_data()
{
    QTest::addColumn<QString>("condition");
    // The plain field form of a group condition.
    QTest::newRow("field") << QStringLiteral("Report.\"city\"");
    // The bracketed form, with the field name in other letters' case, must group just the same, so
    // field names are matched without regard to case.
    QTest::newRow("in brackets") << QStringLiteral("[Report.\"CITY\"]");
}

void tst_Renderer::groupHeadersAndFooters()
{
    QFETCH(QString, condition);
    QList<QVariantList> rows;
    // The rows come already sorted by city; a group starts wherever the condition's value changes
    // from one row to the next.
    for (const auto &[city, name, qty] : {std::tuple{"A", "a1", 1}, {"A", "a2", 2}, {"B", "b1", 3},
                                          {"B", "b2", 4}, {"B", "b3", 5}, {"C", "c1", 6}})
        rows.append({QString::fromLatin1(city), QString::fromLatin1(name), qty});
    const TReportDataSet data =
        dataSet({QStringLiteral("city"), QStringLiteral("name"), QStringLiteral("qty")}, rows);
    TReportBand groupHeader = band(TBandKind::GroupHeader, QStringLiteral("GroupHeader1"), 10, 20,
                                   {memo(QStringLiteral("City [Report.\"city\"]"))});
    groupHeader.condition = condition;
    // The bands are given out of printed order and with gaps between their design tops; the
    // expected texts below show the order the renderer prints them in.
    const TReportTemplate report = reportOf({
        band(TBandKind::Footer, QStringLiteral("Footer1"), 100, 20,
             {memo(QStringLiteral("All: [COUNT(MasterData1)] / [SUM(<Report.\"qty\">)]"))}),
        band(TBandKind::GroupFooter, QStringLiteral("GroupFooter1"), 70, 20,
             {memo(QStringLiteral("[Report.\"city\"]: [COUNT(MasterData1)] / "
                                  "[SUM(<Report.\"qty\">,MasterData1)]"))}),
        masterData(40, {memo(QStringLiteral("[Report.\"name\"] [Line#]"))}),
        groupHeader,
    });
    const TPreparedReport prepared = prepareReport(report, {&data});
    QCOMPARE(int(prepared.pages.size()), 1);
    QCOMPARE(textsOf(prepared.pages[0]),
             QStringList({"City A", "a1 1", "a2 2", "A: 2 / 3", "City B", "b1 3", "b2 4",
                          "b3 5", "B: 3 / 12", "City C", "c1 6", "C: 1 / 6", "All: 6 / 21"}));
    // Every band is 20 pixels tall and they stack from the top of the printable area without gaps,
    // whatever their design tops.
    double y = pageTop;
    for (const TPrimitive &item : prepared.pages[0].items) {
        QCOMPARE(item.rect.top(), y);
        y += 20;
    }
}

void tst_Renderer::childBandAndStartNewPage()
{
    const TReportDataSet data = numberedRows(2);
    TReportBand master = masterData(10, {memo(QStringLiteral("[Report.\"name\"]"))});
    // The child is named "Child1" below; this name only differs in letter case and still links
    // them, so child names are matched without regard to case.
    master.childName = QStringLiteral("child1");
    TReportBand footer = band(TBandKind::Footer, QStringLiteral("Footer1"), 100, 20,
                              {memo(QStringLiteral("End"))});
    // Forces the footer onto a fresh page, even though it would fit under the rows.
    footer.startNewPage = true;
    const TReportTemplate report = reportOf({
        footer,
        band(TBandKind::Child, QStringLiteral("Child1"), 40, 30,
             {memo(QStringLiteral("after [Report.\"name\"]"))}),
        master,
    });
    const TPreparedReport prepared = prepareReport(report, {&data});
    QCOMPARE(int(prepared.pages.size()), 2);
    QCOMPARE(textsOf(prepared.pages[0]),
             QStringList({"Row 1", "after Row 1", "Row 2", "after Row 2"}));
    // The fourth text, "after Row 2", sits below Row 1 (20), its child (30) and Row 2 (20): 70
    // pixels under the top.
    QCOMPARE(prepared.pages[0].items[3].rect.top(), pageTop + 20 + 30 + 20);
    QCOMPARE(textsOf(prepared.pages[1]), QStringList({"End"}));
    // On its new page the footer opens at the very top.
    QCOMPARE(prepared.pages[1].items[0].rect.top(), pageTop);
}

// A detail data band prints all its rows, between its header and footer, after each master row;
// its footer totals them.
void tst_Renderer::detailRowsUnderEachMasterRow()
{
    const TReportDataSet masters = numberedRows(2);
    TReportDataSet items = dataSet({QStringLiteral("item"), QStringLiteral("n")},
                                   {{QStringLiteral("x"), 1}, {QStringLiteral("y"), 2}});
    items.UserName = QStringLiteral("Items");
    // The kind is left unknown; the class name alone makes this a detail band printed under each
    // master row.
    TReportBand detail = band(TBandKind::Unknown, QStringLiteral("DetailData1"), 80, 20,
                              {memo(QStringLiteral("[Items.\"item\"] [Line#]"))});
    detail.className = QStringLiteral("TfrxDetailData");
    detail.dataSetName = QStringLiteral("Items");
    // In the expected texts below, Header1 and Footer1 bracket each master row's items, and
    // Footer2 closes the whole list. The master band ends up at index 4 of this list, which the
    // loop below relies on.
    const TReportTemplate report = reportOf({
        band(TBandKind::Footer, QStringLiteral("Footer2"), 140, 20,
             {memo(QStringLiteral("All [SUM(<Items.\"n\">)]"))}),
        band(TBandKind::Footer, QStringLiteral("Footer1"), 110, 20,
             {memo(QStringLiteral("Items of [Report.\"name\"]: [COUNT(DetailData1)] "
                                  "[SUM(<Items.\"n\">)]"))}),
        detail,
        band(TBandKind::Header, QStringLiteral("Header1"), 50, 20, {memo(QStringLiteral("Item"))}),
        masterData(10, {memo(QStringLiteral("[Report.\"name\"] [Line#]"))}),
    });
    const TPreparedReport prepared = prepareReport(report, {&masters, &items});
    // `problems` collects every expression that failed; it must stay empty here.
    QVERIFY2(prepared.problems.isEmpty(), qPrintable(prepared.problems.join(u'\n')));
    QCOMPARE(int(prepared.pages.size()), 1);
    // The detail `[Line#]` restarts for each master row ("x 1", "y 2" both times). Footer1's `SUM`
    // without a band argument gives 3 per master, while Footer2 totals both: 6.
    QCOMPARE(textsOf(prepared.pages[0]),
             QStringList({"Row 1 1", "Item", "x 1", "y 2", "Items of Row 1: 2 3", "Row 2 2",
                          "Item", "x 1", "y 2", "Items of Row 2: 2 3", "All 6"}));

    // Kept together, a master row that does not fit below the one before moves to a new page
    // with its details; otherwise it is split.
    QList<QVariantList> many;
    // Thirty items of 20 pixels each under each of the two master rows are more than one page
    // holds.
    for (int i = 0; i < 30; ++i)
        many.append({QStringLiteral("i%1").arg(i), i});
    TReportDataSet longItems = dataSet({QStringLiteral("item"), QStringLiteral("n")}, many);
    longItems.UserName = QStringLiteral("Items");
    TReportTemplate kept = report;
    for (const bool keepTogether : {false, true}) {
        // Index 4 is the master band in the list above.
        kept.pages[0].bands[4].keepTogether = keepTogether;
        const TPreparedReport pages = prepareReport(kept, {&masters, &longItems});
        QCOMPARE(int(pages.pages.size()), 2);
        // Without keepTogether the second master row starts on the first page and its items are
        // split onto the next; with it, that row opens the second page.
        QCOMPARE(textsOf(pages.pages[0]).contains(QStringLiteral("Row 2 2")), !keepTogether);
        QCOMPARE(textsOf(pages.pages[1]).value(0) == QStringLiteral("Row 2 2"), keepTogether);
    }
}

// A template with master, detail and subdetail data: every subdetail row after each detail
// row, every detail row after each master row; a footer below the subdetail band totals the
// subdetail rows of one detail row, the next one the detail rows of one master row.
void tst_Renderer::subdetailRowsUnderEachDetailRow()
{
    // The fixture holds master, detail and subdetail bands bound to the three data set names built
    // below.
    TReportTemplate report = readReportFile(
        QStringLiteral(CORVINA_FIXTURES_DIR "/fr3-public/branches-employees-subdetail.fr3"));
    // Rows numbered from 1, with a name in the first field after ID and nothing in the others.
    const auto rows = [](const QString &name, const QStringList &fields,
                         const QStringList &values) {
        // Row i gets the ID i+1 and the name, padded with empty strings to one more value than
        // there are fields. For example, two fields and the value "Split" give {1, "Split", ""}.
        QList<QVariantList> list;
        for (int i = 0; i < values.size(); ++i) {
            list.append({i + 1, values[i]});
            while (list.last().size() < fields.size() + 1)
                list.last().append(QString());
        }
        TReportDataSet data = dataSet(QStringList{QStringLiteral("ID")} + fields, list);
        data.UserName = name;
        return data;
    };
    const TReportDataSet branches =
        rows(QStringLiteral("frxPoslovnice"), {"Naziv", "Adresa"}, {"Split", "Zadar"});
    const TReportDataSet employees =
        rows(QStringLiteral("frxZaposlenici"), {"Ime", "Prezime"}, {"Ana", "Ivo"});
    const TReportDataSet projects =
        rows(QStringLiteral("frxProjekti"), {"Naziv"}, {"Most", "Luka", "Cesta"});
    const QList<const TReportDataSet *> data{&branches, &employees, &projects};
    // Keeps the texts that are not numbers and do not start with the given prefix, so only names
    // and totals remain to compare.
    const auto bodyTexts = [](const TPreparedReport &prepared) {
        QStringList texts;
        // A text that parses as a nonzero whole number is dropped; any other text gives 0 and is
        // kept.
        for (const QString &text : textsOf(prepared.pages.at(0)))
            if (!text.startsWith(QLatin1String("Izvje")) && text.toInt() == 0)
                texts.append(text);
        return texts;
    };
    const TPreparedReport plain = prepareReport(report, data);
    QVERIFY2(plain.problems.isEmpty(), qPrintable(plain.problems.join(u'\n')));
    const QStringList projectRows{"Most", "Luka", "Cesta"};
    QStringList expected;
    // The data sets are not linked by any key field, so every branch gets both employees, and
    // every employee gets all three projects.
    for (const char *branch : {"Split", "Zadar"}) {
        expected.append(QString::fromLatin1(branch));
        for (const char *employee : {"Ana", "Ivo"})
            expected += QStringList{QString::fromLatin1(employee)} + projectRows;
    }
    QCOMPARE(bodyTexts(plain), expected);

    TReportBand projectsFooter = band(TBandKind::Footer, QStringLiteral("Footer1"), 320, 20,
                                      {memo(QStringLiteral("Projects [COUNT(SubdetailData1)]"))});
    // Flag 2 keeps the sum running from one footer to the next instead of starting it again. Each
    // employee adds project IDs 1+2+3 = 6, so the first branch shows 12 and the second shows 24.
    TReportBand employeesFooter =
        band(TBandKind::Footer, QStringLiteral("Footer2"), 350, 20,
             {memo(QStringLiteral("Employees [COUNT(DetailData1)] of [SUM(<frxProjekti.\"ID\">, "
                                  "SubdetailData1, 2)]"))});
    // The new footers are appended after the fixture's bands, and their design tops place them
    // below the subdetail band.
    report.pages[0].bands += {employeesFooter, projectsFooter};
    const TPreparedReport totals = prepareReport(report, data);
    QVERIFY2(totals.problems.isEmpty(), qPrintable(totals.problems.join(u'\n')));
    const QStringList texts = bodyTexts(totals);
    // Four project footers: two branches times two employees.
    QCOMPARE(texts.count(QStringLiteral("Projects 3")), 4);
    QCOMPARE(texts.mid(0, 7), QStringList({"Split", "Ana", "Most", "Luka", "Cesta", "Projects 3",
                                           "Ivo"}));
    QCOMPARE(texts.filter(QStringLiteral("Employees")),
             QStringList({"Employees 2 of 12", "Employees 2 of 24"}));
}

// The template's variables read as their value expressions; one naming itself reads as empty.
void tst_Renderer::templateVariables()
{
    // Builds the "Variables" element as it would be read from a file: one child per variable, each
    // with Name and Value attributes.
    TXmlNode variables;
    variables.name = QStringLiteral("Variables");
    // The name with a leading space and no value gives an empty entry with no expression. "loop"
    // names itself, "empty" has no value, and "sum" refers to "title2", which is listed after it.
    for (const auto &[name, value] :
         {std::pair{" Category", ""}, {"Title", "'Hello'"}, {"loop", "<LOOP>"},
          {"empty", ""}, {"sum", "1 + <title2>"}, {"title2", "2"}}) {
        TXmlNode item;
        item.name = QStringLiteral("item");
        item.attributes = {{QStringLiteral("Name"), QString::fromUtf8(name)},
                           {QStringLiteral("Value"), QString::fromUtf8(value)}};
        variables.children.append(item);
    }
    // The memo writes `[title]` while the variable is called "Title", so variable names are
    // matched without regard to case.
    TReportTemplate report = reportOf({band(TBandKind::ReportTitle, QStringLiteral("Title1"), 0,
                                            20, {memo(QStringLiteral("[title]|[loop]|[empty]|"
                                                                     "[sum]"))})});
    // The variables ride on the template's other pages, beside the printed page.
    report.otherPages.append(variables);
    // No data sets at all: the title band prints once on its own.
    const TPreparedReport prepared = prepareReport(report, {});
    QVERIFY2(prepared.problems.isEmpty(), qPrintable(prepared.problems.join(u'\n')));
    // "Title" evaluates its quoted literal to the text Hello; "loop" and "empty" print nothing;
    // and "sum" gives 1 + 2 = 3.
    QCOMPARE(textsOf(prepared.pages.at(0)), QStringList({"Hello|||3"}));
}

void tst_Renderer::stretchedMemoGrowsItsBand()
{
    // Twenty pairs of words in an 80-pixel-wide memo wrap to many lines, so this row's memo has to
    // grow.
    const QString longText = QStringLiteral("many words ").repeated(20).trimmed();
    const TReportDataSet data = dataSet(
        {QStringLiteral("text")}, {{QStringLiteral("short")}, {longText}, {QStringLiteral("x")}});
    TReportObject stretched = memo(QStringLiteral("[Report.\"text\"]"), 0, 0, 80);
    // Only this memo may grow; the `[Line#]` memo beside it keeps its height.
    stretched.stretch = true;
    const TReportTemplate report =
        reportOf({masterData(0, {stretched, memo(QStringLiteral("[Line#]"), 100, 0, 20)})});
    const TPreparedReport prepared = prepareReport(report, {&data});
    QCOMPARE(int(prepared.pages.size()), 1);
    const TPreparedPage &page = prepared.pages[0];
    const TPrimitive *first = findText(page, QStringLiteral("short"));
    const TPrimitive *grown = findText(page, longText);
    const TPrimitive *third = findText(page, QStringLiteral("x"));
    QVERIFY(first && grown && third);
    // The short first row keeps its designed 80 by 20 box.
    QCOMPARE(first->rect, QRectF(pageLeft, pageTop, 80, 20));
    QCOMPARE(grown->rect.top(), pageTop + 20);
    // More than three rows of 20 pixels show that the memo really grew.
    QVERIFY2(grown->rect.height() > 60, qPrintable(QString::number(grown->rect.height())));
    // The other memo of the grown band keeps its box; the next band starts below the tallest.
    const TPrimitive *line = findText(page, QStringLiteral("2"));
    QVERIFY(line);
    // The memo beside the grown one keeps its own 20 by 20 box at left 100.
    QCOMPARE(line->rect, QRectF(pageLeft + 100, pageTop + 20, 20, 20));
    // The third row starts exactly where the grown memo ends.
    QCOMPARE(third->rect.top(), grown->rect.bottom());
}

void tst_Renderer::expressions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected"); // any of them
    // A default QLocale, so the expected date and time come out as the renderer is expected to
    // format them.
    const QLocale locale;
    const QDate today = QDate::currentDate();
    // The time is read while the rows are built, and the test runs a little later, so the next
    // minute is accepted as well.
    const QTime now = QTime::currentTime();
    const QStringList date = {locale.toString(today, QLocale::ShortFormat)};
    QTest::newRow("field") << "[Report.\"name\"]" << QStringList{"Alice"};
    QTest::newRow("letter case") << "[report.\"NAME\"]" << QStringList{"Alice"};
    QTest::newRow("angle brackets") << "[<Report.\"name\">]" << QStringList{"Alice"};
    QTest::newRow("text around") << "Dear [Report.\"name\"], hello!"
                                 << QStringList{"Dear Alice, hello!"};
    QTest::newRow("whole number") << "[Report.\"whole\"]" << QStringList{"12"};
    QTest::newRow("fraction") << "[Report.\"amount\"]" << QStringList{"2.5"};
    // The text outside the brackets stays as written, and the null field prints nothing between
    // the angle brackets.
    QTest::newRow("null") << "<[Report.\"nothing\"]>" << QStringList{"<>"};
    QTest::newRow("page numbers") << "[Page#]/[TotalPages#]" << QStringList{"1/1"};
    // Whole numbers beyond 64 bits go on as floating-point numbers instead of wrapping.
    QTest::newRow("sum beyond 64 bits") << "[9223372036854775807 + 1]"
                                        << QStringList{"9.22337203685478e+18"};
    QTest::newRow("page beyond 64 bits") << "[Page# + 9223372036854775807]"
                                         << QStringList{"9.22337203685478e+18"};
    QTest::newRow("difference beyond 64 bits") << "[-9223372036854775807 - 2]"
                                               << QStringList{"-9.22337203685478e+18"};
    // 2^32 times 2^32 is 2^64.
    QTest::newRow("product beyond 64 bits") << "[4294967296 * 4294967296]"
                                            << QStringList{"1.84467440737096e+19"};
    QTest::newRow("line") << "[Line#]" << QStringList{"1"};
    // `[Date]` uses the locale's short date format.
    QTest::newRow("date") << "[Date]" << date;
    QTest::newRow("time") << "[Time]"
                          << QStringList{locale.toString(now, QLocale::ShortFormat),
                                         locale.toString(now.addSecs(60), QLocale::ShortFormat)};
    // In a display format "mm" stands for the month in a date part, so it is matched to Qt's "MM".
    QTest::newRow("date format") << "[Date #dd.mm.yyyy]"
                                 << QStringList{today.toString(QStringLiteral("dd.MM.yyyy"))};
    // The field holds a date and time as text; "nn" stands for minutes, and the date-time is read
    // from the stored text.
    QTest::newRow("stored date") << "[Report.\"born\" #dd.mm.yyyy hh:nn]"
                                 << QStringList{"05.03.2024 10:20"};
    QTest::newRow("number format") << "[Report.\"amount\" #%2.2f]" << QStringList{"2.50"};
    // A letter between "#" and a printf-style format still gives the fixed-point result: 12 with
    // one decimal is "12.0".
    QTest::newRow("number format letter") << "[Report.\"whole\" #n%2.1f]" << QStringList{"12.0"};
    QTest::newRow("joined text") << "['Total: ' + Report.\"name\" + '!']"
                                 << QStringList{"Total: Alice!"};
    // A doubled quote inside a literal stands for one quote.
    QTest::newRow("quote in literal") << "['it''s']" << QStringList{"it's"};
    QTest::newRow("numbers add") << "[Report.\"whole\" + 1]" << QStringList{"13"};
    QTest::newRow("fractions add") << "[(Report.\"amount\" + Report.\"whole\")]"
                                   << QStringList{"14.5"};
    // A number added to a text joins as text: 12 and "x" give "12x".
    QTest::newRow("number and text join") << "[Report.\"whole\" + 'x']" << QStringList{"12x"};
    QTest::newRow("count") << "[COUNT(MasterData1)]" << QStringList{"1"};
    // `COUNT()` with no band counts the rows of the band the memo is in.
    QTest::newRow("count of its own band") << "[COUNT()]" << QStringList{"1"};
    QTest::newRow("sum") << "[SUM(<Report.\"amount\">,MasterData1)]" << QStringList{"2.5"};
    QTest::newRow("sum of its data set") << "[SUM(<Report.\"whole\">)]" << QStringList{"12"};
    // Brackets inside a quoted literal do not end the expression.
    QTest::newRow("brackets in literal") << "['[x]']" << QStringList{"[x]"};
    // What cannot be evaluated prints nothing; an unclosed bracket is no expression at all.
    const QStringList nothing = {QStringLiteral("<no single text>")};
    // Each of these fails to evaluate, so the memo prints nothing and `rowText` returns its marker
    // string.
    for (const char *malformed :
         {"[Report.\"missing\"]", "[Nobody.\"name\"]", "[1 +]", "[SUM(<Report.\"whole\">,Band9)]",
          "[]", "[Pages]", "[Foo(1)]", "[1 2]", "[Copy('a')]"})
        QTest::newRow(malformed) << QString::fromUtf8(malformed) << nothing;
    // Without a closing bracket the text is no expression and prints exactly as written.
    for (const char *unclosed : {"[Report.\"name\"", "['open]"})
        QTest::newRow(unclosed) << QString::fromUtf8(unclosed) << QStringList{unclosed};
    // Five thousand nested parentheses must not be evaluated; like any failure, they print
    // nothing.
    const QString deep = QLatin1Char('[') + QString(5000, QLatin1Char('(')) + QLatin1Char('1')
                       + QString(5000, QLatin1Char(')')) + QLatin1Char(']');
    QTest::newRow("nested too deep") << deep << nothing;
    const QString deepSums = QLatin1Char('[') + QStringLiteral("SUM(").repeated(5000)
                           + QLatin1Char('1') + QString(5000, QLatin1Char(')'))
                           + QLatin1Char(']');
    QTest::newRow("sums nested too deep") << deepSums << nothing;
    // Five thousand and one operands make the expression too long; it prints nothing.
    const QString longSum = QLatin1Char('[') + QStringLiteral("1+").repeated(5000)
                          + QLatin1String("1]");
    QTest::newRow("too long") << longSum << nothing;
    // Operators by the dialect's precedence, and its functions.
    const struct {
        // Some of these pin down points of the dialect. `div` and `mod` give whole-number results
        // (7 gives 3 and 1), and `Round` takes halves to the even number (2.5 gives 2, 3.5 gives
        // 4). `Int` cuts towards zero (-2.7 gives -2), and `DateToStr` writes the month first in
        // short form.
        const char *text, *expected;
    } evaluated[] = {
        {"[2 + 3 * 4]", "14"},
        {"[(2 + 3) * 4]", "20"},
        {"[10 - 4 - 3]", "3"},
        {"[7 / 2]", "3.5"},
        {"[7 div 2] [7 mod 2]", "3 1"},
        {"[-Report.\"whole\" + 2]", "-10"},
        {"[<Report.\"whole\"> * <Report.\"amount\">]", "30"},
        {"[Report.\"whole\" > 10]", "True"},
        {"[1 + 1 = 2]", "True"},
        {"[(1 < 2) and not (2 <= 1)]", "True"},
        {"[Report.\"name\" <> 'Bob']", "True"},
        {"[IIF(<Report.\"whole\"> >= 12, 'many', 'few')]", "many"},
        {"[IIF(Report.\"amount\" < 1, 'small', 'big')]", "big"},
        {"[FormatFloat('#,##0.00', 1234.5)]", "1,234.50"},
        {"[FormatDateTime('dd.mm.yyyy', Report.\"born\")]", "05.03.2024"},
        {"[Copy(Report.\"name\", 2, 3)]", "lic"},
        {"[UpperCase(Report.\"name\")][LowerCase('AB')]", "ALICEab"},
        {"[Trim('  x  ')][Length(Report.\"name\")]", "x5"},
        {"[Round(2.5)] [Round(3.5)] [Int(-2.7)] [Frac(2.25)]", "2 4 -2 0.25"},
        {"[IntToStr(7) + '!']", "7!"},
        {"[DateToStr(Report.\"born\")]", "3/5/24"},
        {"[FormatDateTime('yyyy', Now) = FormatDateTime('yyyy', Date)]", "True"},
        {"[SUM(<Report.\"whole\"> * 2, MasterData1)]", "24"},
        {"[AVG(<Report.\"whole\">)] [MIN(<Report.\"amount\">)] [MAX(<Report.\"whole\">)]",
         "12 2.5 12"},
    };
    // Each row is named by its own expression text.
    for (const auto &[text, expected] : evaluated)
        QTest::newRow(text) << QString::fromUtf8(text) << QStringList{QString::fromUtf8(expected)};
    // Angle-bracketed fields may sit inside parentheses at any depth: 12 + 1 = 13.
    QTest::newRow("nested") << "[((<(Report.\"whole\")>) + 1)]" << QStringList{"13"};
    // A failed expression prints nothing but leaves the text around it, so the good one beside it
    // still prints after the space between them.
    QTest::newRow("malformed beside good") << "[x] [Report.\"name\"]" << QStringList{" Alice"};
}

void tst_Renderer::gradientsShapesAndPictures()
{
    // Encodes a plain 20 by 20 picture of one colour as PNG bytes, as a picture field would hold
    // it.
    const auto png = [](const QColor &color) {
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(color);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    };
    // The temporary folder and the picture in it are removed when the test ends.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("blue.png"));
    QImage blue(20, 20, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QVERIFY(blue.save(file));
    // One row: the green picture's bytes in one field, and the path of the blue picture's file in
    // another.
    const TReportDataSet data =
        dataSet({QStringLiteral("photo"), QStringLiteral("path")}, {{png(Qt::green), file}});

    // Its kind is unknown, so only the class name and its attributes make this a gradient, running
    // from black to navy from top to bottom.
    TReportObject gradient = memo(QString(), 0, 0, 300, 60);
    gradient.kind = TObjectKind::Unknown;
    gradient.className = QStringLiteral("TfrxGradientView");
    gradient.attributes = {{QStringLiteral("BeginColor"), QStringLiteral("clBlack")},
                           {QStringLiteral("EndColor"), QStringLiteral("clNavy")},
                           {QStringLiteral("Style"), QStringLiteral("gsVertical")}};
    // Drawn over the gradient in the same box, so the white text has to stay visible on top of it.
    TReportObject white = memo(QStringLiteral("WWWWWWWW"), 0, 0, 300, 60);
    // A negative height is a size in pixels (compare `objectsAndStyles`, where -16 gives a pixel
    // size of 16).
    white.font.height = -40;
    white.font.style = fsBold;
    white.font.color = clWhite;
    TReportObject round = memo(QString(), 400, 0, 100, 60);
    round.kind = TObjectKind::Shape;
    round.shape = TShapeKind::skRoundRectangle;
    // Colours keep red in the lowest byte, so 0x0000FF is red.
    round.fillColor = 0x0000FF; // red
    // Frame width 0: the fill is drawn with no outline.
    round.frame.width = 0;
    TReportObject fromField = memo(QString(), 0, 100, 40, 40);
    fromField.kind = TObjectKind::Picture;
    fromField.dataSetName = QStringLiteral("Report");
    fromField.dataField = QStringLiteral("photo");
    // A copy of the field picture, moved 100 pixels right, that gets its file's path from an
    // expression instead of a field.
    TReportObject fromFile = fromField;
    fromFile.left = 100;
    fromFile.dataField.clear();
    fromFile.attributes = {{QStringLiteral("FileLink"), QStringLiteral("[Report.\"path\"]")}};
    // One 200-pixel band holds all five objects, so everything prints at its design position.
    const TPreparedReport prepared = prepareReport(
        reportOf({masterData(0, {gradient, white, round, fromField, fromFile}, 200)}), {&data});
    QVERIFY2(prepared.problems.isEmpty(), qPrintable(prepared.problems.join(u'\n')));
    const QImage page = renderPageImage(prepared, 0);
    // Reads the pixel at a design position, offset by the printable corner and rounded to whole
    // pixels.
    const auto at = [&](double x, double y) {
        return page.pixelColor(qRound(pageLeft + x), qRound(pageTop + y));
    };
    // White text stands out from the dark gradient: both are there.
    int light = 0, dark = 0;
    // Keeps 4 pixels inside the 300 by 60 box and sorts every pixel into light (grey above 200) or
    // dark.
    for (int x = 4; x < 296; ++x)
        for (int y = 4; y < 56; ++y)
            (qGray(at(x, y).rgb()) > 200 ? light : dark) += 1;
    QVERIFY2(light > 200 && dark > 2000, qPrintable(QStringLiteral("%1 %2").arg(light).arg(dark)));
    QVERIFY(at(150, 58).blue() > at(150, 2).blue() + 60); // black at the top to navy below
    // The round rectangle leaves its corners white.
    QCOMPARE(at(450, 30), QColor(Qt::red));
    // A point just inside the shape's corner lies outside the rounded outline, so it stays white.
    QCOMPARE(at(401, 1), QColor(Qt::white));
    // Inside the field picture's box at (0, 100, 40, 40).
    QCOMPARE(at(20, 120), QColor(Qt::green));
    // Inside the file picture's box at (100, 100, 40, 40).
    QCOMPARE(at(120, 120), QColor(Qt::blue));
}

void tst_Renderer::firstPageBandsAndShiftBelowStretched()
{
    // Twelve words in a 60-pixel-wide memo wrap to several lines.
    const TReportDataSet data = dataSet(
        {QStringLiteral("text")},
        {{QStringLiteral("one two three four five six seven eight nine ten eleven twelve")}});
    TReportBand header = band(TBandKind::PageHeader, QStringLiteral("PageHeader1"), 0, 20,
                              {memo(QStringLiteral("Header"))});
    // The header must not print on the first page, and with a single page it does not print at
    // all.
    header.attributes = {{QStringLiteral("PrintOnFirstPage"), QStringLiteral("False")}};
    TReportBand footer = band(TBandKind::PageFooter, QStringLiteral("PageFooter1"), 300, 20,
                              {memo(QStringLiteral("Footer"))});
    TReportObject grown = memo(QStringLiteral("[Report.\"text\"]"), 0, 0, 60, 20);
    grown.stretch = true;
    // "Below" starts 5 pixels under the growing memo's 20-pixel box; "Beside" shares its top, 100
    // pixels to the right.
    const TReportTemplate report = reportOf(
        {header, masterData(40, {grown, memo(QStringLiteral("Below"), 0, 25, 60, 20),
                                 memo(QStringLiteral("Beside"), 100, 0, 60, 20)}),
         footer});
    const TPreparedReport prepared = prepareReport(report, {&data});
    QCOMPARE(int(prepared.pages.size()), 1);
    const TPreparedPage &page = prepared.pages[0];
    QVERIFY(!findText(page, QStringLiteral("Header")));
    // A header marked ReprintOnNewPage opens every page of its rows.
    const TReportDataSet many = numberedRows(120);
    // A hundred and twenty rows need more than one page.
    TReportBand columns = band(TBandKind::Header, QStringLiteral("Header1"), 20, 20,
                               {memo(QStringLiteral("Columns"))});
    columns.attributes = {{QStringLiteral("ReprintOnNewPage"), QStringLiteral("True")}};
    const TPreparedReport listed = prepareReport(
        reportOf({columns, masterData(40, {memo(QStringLiteral("[Report.\"name\"]"))})}),
        {&many});
    QVERIFY(listed.pages.size() >= 2);
    // The first text of every page is the reprinted header.
    for (const TPreparedPage &each : listed.pages)
        QCOMPARE(textsOf(each).value(0), QStringLiteral("Columns"));
    // Column headers and footers open and close every page, inside the page's own.
    TReportBand columnHeader = band(TBandKind::Unknown, QStringLiteral("ColumnHeader1"), 10, 20,
                                    {memo(QStringLiteral("Column head"))});
    columnHeader.className = QStringLiteral("TfrxColumnHeader");
    TReportBand columnFooter = band(TBandKind::Unknown, QStringLiteral("ColumnFooter1"), 80, 20,
                                    {memo(QStringLiteral("Column foot"))});
    columnFooter.className = QStringLiteral("TfrxColumnFooter");
    // Page head, column head, rows, column foot and page foot; the 120 rows again spread over
    // several pages.
    const TPreparedReport columned = prepareReport(
        reportOf({band(TBandKind::PageHeader, QStringLiteral("PageHeader1"), 0, 20,
                       {memo(QStringLiteral("Page head"))}),
                  columnHeader, masterData(40, {memo(QStringLiteral("[Report.\"name\"]"))}),
                  columnFooter,
                  band(TBandKind::PageFooter, QStringLiteral("PageFooter1"), 100, 20,
                       {memo(QStringLiteral("Page foot"))})}),
        {&many});
    QVERIFY(columned.pages.size() >= 2);
    for (const TPreparedPage &each : columned.pages) {
        const QStringList texts = textsOf(each);
        QCOMPARE(texts.mid(0, 2), QStringList({"Page head", "Column head"}));
        // The last two texts of each page are the column foot and then the page foot.
        QCOMPARE(texts.mid(texts.size() - 2), QStringList({"Column foot", "Page foot"}));
    }
    // A group kept together moves to a new page rather than being split.
    QList<QVariantList> grouped;
    // Forty rows of A and then twenty of B.
    for (int i = 0; i < 60; ++i)
        grouped.append({i < 40 ? QStringLiteral("A") : QStringLiteral("B"), i});
    const TReportDataSet groups =
        dataSet({QStringLiteral("city"), QStringLiteral("n")}, grouped);
    TReportBand groupHeader = band(TBandKind::GroupHeader, QStringLiteral("GroupHeader1"), 10,
                                   20, {memo(QStringLiteral("City [Report.\"city\"]"))});
    groupHeader.condition = QStringLiteral("Report.\"city\"");
    groupHeader.keepTogether = true;
    const TPreparedReport kept = prepareReport(
        reportOf({groupHeader, masterData(40, {memo(QStringLiteral("[Report.\"n\"]"))})}),
        {&groups});
    // Group A's header and 40 rows fill the first page. B would not fit below them, so its header
    // and 20 rows, 21 texts in all, open the second page.
    QCOMPARE(int(kept.pages.size()), 2);
    QCOMPARE(textsOf(kept.pages[1]).value(0), QStringLiteral("City B"));
    QCOMPARE(textsOf(kept.pages[1]).size(), 21);
    // A band without data prints RowCount times.
    TReportBand rows = band(TBandKind::MasterData, QStringLiteral("MasterData2"), 0, 20,
                            {memo(QStringLiteral("Row [Line#]"))});
    // With no data set, the band prints as many times as RowCount says, and `[Line#]` counts those
    // prints.
    rows.attributes = {{QStringLiteral("RowCount"), QStringLiteral("3")}};
    QCOMPARE(textsOf(prepareReport(reportOf({rows}), {}).pages.at(0)),
             QStringList({"Row 1", "Row 2", "Row 3"}));
    // Back to the first report: its page footer prints even though the page header did not.
    QVERIFY(findText(page, QStringLiteral("Footer")));
    const TPrimitive *text = nullptr;
    // The last text starting with "one" is the wrapped memo.
    for (const TPrimitive &item : page.items)
        if (item.text.startsWith(QLatin1String("one")))
            text = &item;
    // Taller than two 20-pixel lines, so it grew.
    QVERIFY(text && text->rect.height() > 40);
    // Below the grown memo moves down by its growth; beside it stays.
    QCOMPARE(findText(page, QStringLiteral("Below"))->rect.top(),
             text->rect.bottom() + 5);
    // "Beside" does not lie below the growing memo, so it stays at the band's top.
    QCOMPARE(findText(page, QStringLiteral("Beside"))->rect.top(), pageTop);
}

void tst_Renderer::dotMatrixPagePrintsText()
{
    // The "DotMatrixReport" attribute with the DMP page and memo classes marks a dot-matrix
    // report; "&#34;" is the XML entity for a double quote inside the attribute.
    const QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport DotMatrixReport=\"True\">\n"
        "<TfrxDMPPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\">\n"
        "<TfrxMasterData Name=\"MasterData1\" Height=\"20\" DataSet=\"Report\">\n"
        "<TfrxDMPMemoView Name=\"Memo1\" Width=\"200\" Height=\"20\" "
        "Text=\"[Report.&#34;name&#34;]\"/>\n"
        "</TfrxMasterData>\n</TfrxDMPPage>\n</TfrxReport>\n";
    const TReportTemplate report = readReportXml(xml, QStringLiteral("dmp.fr3"));
    QCOMPARE(report.pages.size(), 1);
    const TReportDataSet data = numberedRows(2);
    const TPreparedReport prepared = prepareReport(report, {&data});
    QCOMPARE(textsOf(prepared.pages.at(0)), QStringList({"Row 1", "Row 2"}));
    // QFontInfo reports the font actually resolved, so the check holds only if a fixed-pitch font
    // is really used for dot-matrix text.
    QVERIFY(QFontInfo(prepared.styleOf(prepared.pages[0].items[0]).font).fixedPitch());
    // Written back with its own classes.
    const QByteArray written = writeReportXml(report);
    QVERIFY(written.contains("<TfrxDMPPage ") && written.contains("<TfrxDMPMemoView "));
}

void tst_Renderer::hiddenBandsAndObjects()
{
    QList<QVariantList> rows;
    // Per city, quantity times price: A gives 1*2.5 + 2*1.0 = 4.5, B gives 3*2.0 + 4*0.5 = 8, and
    // both together give 12.5.
    for (const auto &[city, qty, price] :
         {std::tuple{"A", 1, 2.5}, {"A", 2, 1.0}, {"B", 3, 2.0}, {"B", 4, 0.5}})
        rows.append({QString::fromLatin1(city), qty, price});
    const TReportDataSet data =
        dataSet({QStringLiteral("city"), QStringLiteral("qty"), QStringLiteral("price")}, rows);
    TReportBand groupHeader = band(TBandKind::GroupHeader, QStringLiteral("GroupHeader1"), 10, 20,
                                   {memo(QStringLiteral("City [Report.\"city\"]"))});
    groupHeader.condition = QStringLiteral("Report.\"city\"");
    TReportObject hiddenMemo = memo(QStringLiteral("secret"), 300, 0, 100);
    // A hidden memo is never printed, even in a band that is printed.
    hiddenMemo.visible = false;
    // The rows only feed the totals: flag 1 counts the hidden band's rows.
    TReportBand master = masterData(40, {memo(QStringLiteral("[Report.\"qty\"]"))});
    // With the master band hidden, its rows give no text but still feed the totals that ask for
    // them.
    master.visible = false;
    TReportBand hiddenFooter = band(TBandKind::ReportSummary, QStringLiteral("Summary1"), 200, 20,
                                    {memo(QStringLiteral("never"))});
    // A hidden band prints none of its objects.
    hiddenFooter.visible = false;
    // In the expected texts below, each group footer's plain `SUM` gives 0, since it leaves the
    // hidden band's rows out, while the sum and count with flag 1 include them. The footer's sum
    // with flag 3 totals both groups, 12.5.
    const TReportTemplate report = reportOf({
        groupHeader,
        master,
        band(TBandKind::GroupFooter, QStringLiteral("GroupFooter1"), 70, 20,
             {memo(QStringLiteral("[Report.\"city\"]: [SUM(<Report.\"qty\"> * "
                                  "<Report.\"price\">, MasterData1, 1)] "
                                  "[COUNT(MasterData1, 1)] [SUM(<Report.\"qty\">, MasterData1)]")),
              hiddenMemo}),
        band(TBandKind::Footer, QStringLiteral("Footer1"), 100, 20,
             {memo(QStringLiteral("All: [SUM(<Report.\"qty\"> * <Report.\"price\">, "
                                  "MasterData1, 3)]"))}),
        hiddenFooter,
    });
    const TPreparedReport prepared = prepareReport(report, {&data});
    QCOMPARE(int(prepared.pages.size()), 1);
    // Rows of a hidden band count only with flag 1; flag 2 keeps the total running.
    QCOMPARE(textsOf(prepared.pages[0]),
             QStringList({"City A", "A: 4.5 2 0", "City B", "B: 8 2 0", "All: 12.5"}));
    QVERIFY(prepared.problems.isEmpty());
}

void tst_Renderer::sumOfProductAndProblems()
{
    const TReportDataSet data =
        dataSet({QStringLiteral("qty"), QStringLiteral("price")}, {{2, 1.5}, {3, 10}, {1, 0.25}});
    // An unknown function: only its expression comes out empty, so the memo prints "Total: ", and
    // the failure is listed under the memo's name.
    TReportObject unknown = memo(QStringLiteral("Total: [Foo(<Report.\"qty\">)]"), 300, 0, 100);
    unknown.name = QStringLiteral("MemoUnknown");
    // A field the data set does not have; the whole text comes out empty, so this memo prints no
    // text at all.
    TReportObject noField = memo(QStringLiteral("[Report.\"weight\"]"), 400, 0, 100);
    noField.name = QStringLiteral("MemoWeight");
    const TReportTemplate report = reportOf({
        masterData(10, {memo(QStringLiteral("[Report.\"qty\"]"))}),
        band(TBandKind::Footer, QStringLiteral("Footer1"), 40, 20,
             {memo(QStringLiteral("[SUM(<Report.\"qty\"> * <Report.\"price\">, MasterData1)]")),
              unknown, noField}),
    });
    const TPreparedReport prepared = prepareReport(report, {&data});
    const QStringList texts = textsOf(prepared.pages[0]);
    QCOMPARE(texts, QStringList({"2", "3", "1", "33.25", "Total: "}));
    for (const QString &text : texts)
        QVERIFY2(!text.contains(QLatin1String("Foo")), qPrintable(text));
    // One problem per faulty memo: the unknown function and the missing field.
    QCOMPARE(prepared.problems.size(), 2);
    const QString message = problemsMessage(prepared);
    QVERIFY2(message.contains(QLatin1String("MemoUnknown: [Foo(<Report.\"qty\">)]: unknown "
                                            "function Foo")),
             qPrintable(message));
    QVERIFY2(message.contains(QLatin1String("MemoWeight")) && message.contains(QLatin1String(
                 "has no field \"weight\"")),
             qPrintable(message));
    // The failing memo is named only once in the message.
    QCOMPARE(message.count(QLatin1String("MemoUnknown")), 1);
}

void tst_Renderer::expressions()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    // One row: a name, a fraction, a whole number held as 12.0 (which prints as "12"), a date and
    // time stored as text, and a null.
    const TReportDataSet data =
        dataSet({QStringLiteral("name"), QStringLiteral("amount"), QStringLiteral("whole"),
                 QStringLiteral("born"), QStringLiteral("nothing")},
                {{QStringLiteral("Alice"), 2.5, 12.0, QStringLiteral("2024-03-05 10:20:00.000"),
                  QVariant()}});
    const QString result = rowText(memo(text), data);
    // The row passes if the printed text equals any one of the accepted texts.
    QVERIFY2(expected.contains(result), qPrintable(result));
}

void tst_Renderer::displayFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    const QString stored = QStringLiteral("2024-03-05 10:20:00.000");
    QTest::newRow("fixed") << "%2.2f" << QVariant(3.14159) << "3.14";
    // Width 6 with one decimal pads on the left: "   3.1".
    QTest::newRow("fixed, padded") << "%6.1f" << QVariant(3.14159) << "   3.1";
    // A text that reads as a number is formatted as a number.
    QTest::newRow("fixed of a text") << "%2.2f" << QVariant(QStringLiteral("2.5")) << "2.50";
    // `%d` rounds to the nearest whole number: 7.6 gives 8.
    QTest::newRow("integer") << "%d" << QVariant(7.6) << "8";
    // `%n` adds thousands separators and two decimals.
    QTest::newRow("thousands") << "%n" << QVariant(1234.5) << "1,234.50";
    QTest::newRow("literal around") << "Total %d pcs" << QVariant(5) << "Total 5 pcs";
    QTest::newRow("pattern") << "#,##0.00" << QVariant(1234567.891) << "1,234,567.89";
    QTest::newRow("pattern, negative") << "#,##0.00" << QVariant(-5) << "-5.00";
    // A negative value takes the section after the semicolon, which carries the brackets instead
    // of a minus sign.
    QTest::newRow("pattern, negative section") << "0.0;(0.0)" << QVariant(-2.5) << "(2.5)";
    // "#" digits are optional, so 0.5 prints without a leading zero.
    QTest::newRow("pattern, optional digits") << "#.##" << QVariant(0.5) << ".5";
    // A text that is no number is left as it is.
    QTest::newRow("pattern of a text") << "#,##0.00" << QVariant(QStringLiteral("Alice"))
                                       << "Alice";
    QTest::newRow("date of stored text") << "dd.mm.yyyy" << QVariant(stored) << "05.03.2024";
    QTest::newRow("date and minutes") << "d/m/yy h:nn" << QVariant(stored) << "5/3/24 10:20";
    // "mm" right after "hh" stands for minutes, not the month.
    QTest::newRow("minutes after hours") << "hh:mm" << QVariant(QDateTime(QDate(2024, 3, 5),
                                                                    QTime(9, 7)))
                                         << "09:07";
    QTest::newRow("month name") << "mmmm yyyy" << QVariant(QDate(2024, 3, 5)) << "March 2024";
    // Quoted text in a date format prints as written.
    QTest::newRow("quoted text") << "'day' d" << QVariant(QDate(2024, 3, 5)) << "day 5";
    // A text that is no date is left as it is.
    QTest::newRow("date of a text") << "dd.mm.yyyy" << QVariant(QStringLiteral("soon"))
                                    << "soon";
    // A null value prints nothing at all.
    QTest::newRow("null") << "%2.2f" << QVariant() << "";
    // Values at or beyond 2^63 print in full, not wrapped to 64 bits.
    QTest::newRow("integer of 1e20") << "%d" << QVariant(1e20) << "100000000000000000000";
    QTest::newRow("integer of -1e20") << "%d" << QVariant(-1e20) << "-100000000000000000000";
    QTest::newRow("unsigned of 2^63") << "%u" << QVariant(9223372036854775808.0)
                                      << "9223372036854775808";
    QTest::newRow("integer of infinity") << "%d" << QVariant(qInf()) << "INF";
    QTest::newRow("integer of -infinity") << "%d" << QVariant(-qInf()) << "-INF";
    QTest::newRow("hex of 1e20") << "%X" << QVariant(1e20) << "56BC75E2D63100000";
    QTest::newRow("hex of 2^63") << "%x" << QVariant(9223372036854775808.0)
                                 << "8000000000000000";
    // A negative value in hexadecimal keeps a minus sign in front of the magnitude.
    QTest::newRow("hex of -2^64") << "%x" << QVariant(-18446744073709551616.0)
                                  << "-10000000000000000";
    QTest::newRow("hex of infinity") << "%x" << QVariant(qInf()) << "INF";
}

void tst_Renderer::displayFormats()
{
    QFETCH(QString, format);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    const TReportDataSet data = dataSet({QStringLiteral("value")}, {{value}});
    TReportObject object = memo(QStringLiteral("[Report.\"value\"]"));
    object.displayFormat = format;
    // `ftLeft` is a single frame line.
    object.frame.typ = ftLeft; // drawn even when empty
    // Keeps an empty result as a primitive, so `rowText` returns "" instead of its marker.
    QCOMPARE(rowText(object, data), expected);
}

void tst_Renderer::objectsAndStyles()
{
    // Three rows, so each of the five objects prints three times.
    const TReportDataSet data = numberedRows(3);
    TReportObject text = memo(QStringLiteral("[Report.\"name\"]"), 10, 0, 100, 20);
    text.font.name = QStringLiteral("Arial");
    text.font.height = -16;
    text.font.style = fsBold | fsUnderline;
    text.font.color = 0x0000FF; // red in the lowest byte
    // The negative value stands for a system colour; `platform::colorFromTColor` turns it into the
    // colour that the style must hold.
    text.fillColor = -16777211; // the window's system colour
    // Left and bottom lines, 2 pixels wide; 0xFF0000 is blue, because red sits in the lowest byte.
    text.frame = {ftLeft | ftBottom, 2, 0xFF0000};
    // Block alignment becomes Qt's justified alignment, and centring stays vertical.
    text.hAlign = THAlign::haBlock;
    text.vAlign = TVAlign::vaCenter;
    TReportObject points = memo(QStringLiteral("points"), 120, 0, 50, 20);
    // A positive height is in points: 9 points at 96 pixels per inch are 9*96/72 = 12 pixels.
    points.font.height = 9;
    // A height of 0 makes a horizontal line; the frame width is its stroke.
    TReportObject line;
    line.kind = TObjectKind::Line;
    line.left = 0;
    line.top = 5;
    line.width = 300;
    line.height = 0;
    line.frame.width = 3;
    // Copies the line's box and gives it a height of 10 pixels; 0x00FF00 is green whichever byte
    // holds red.
    TReportObject shape = line;
    shape.kind = TObjectKind::Shape;
    shape.shape = TShapeKind::skEllipse;
    shape.height = 10;
    shape.fillColor = 0x00FF00;
    // Same box as the ellipse, showing the 4 by 3 red picture.
    TReportObject picture = shape;
    picture.kind = TObjectKind::Picture;
    picture.picture = pngBytes();
    const TPreparedReport prepared = prepareReport(
        reportOf({masterData(0, {text, points, line, shape, picture}, 30)}), {&data});

    QCOMPARE(int(prepared.pages.size()), 1);
    const TPreparedPage &page = prepared.pages[0];
    // Five objects times three rows.
    QCOMPARE(int(page.items.size()), 15);
    // The three prints of the picture share one stored image, referred to by index.
    QCOMPARE(int(prepared.images.size()), 1);
    QCOMPARE(prepared.images[0].size(), QSize(4, 3));
    const TPrimitive &name = page.items[0];
    QCOMPARE(name.rect, QRectF(pageLeft + 10, pageTop, 100, 20));
    const TPreparedStyle &style = prepared.styles.at(size_t(name.style));
    QCOMPARE(style.font.pixelSize(), 16);
    QVERIFY(style.font.bold() && style.font.underline() && !style.font.italic());
    QCOMPARE(style.textColor, QColor(255, 0, 0));
    QCOMPARE(style.fillColor, platform::colorFromTColor(-16777211));
    QCOMPARE(style.frameLines, ftLeft | ftBottom);
    QCOMPARE(style.frameWidth, 2.0);
    QCOMPARE(style.frameColor, QColor(0, 0, 255));
    QCOMPARE(style.alignment, Qt::AlignJustify | Qt::AlignVCenter);
    QCOMPARE(prepared.styles.at(size_t(page.items[1].style)).font.pixelSize(), 12);
    QCOMPARE(page.items[2].kind, TPrimitiveKind::Line);
    QCOMPARE(page.items[2].rect.topLeft(), QPointF(pageLeft, pageTop + 5));
    QCOMPARE(page.items[2].rect.bottomRight(), QPointF(pageLeft + 300, pageTop + 5));
    QCOMPARE(prepared.styles.at(size_t(page.items[2].style)).frameWidth, 3.0);
    QCOMPARE(page.items[3].kind, TPrimitiveKind::Ellipse);
    QCOMPARE(prepared.styles.at(size_t(page.items[3].style)).fillColor, QColor(0, 255, 0));
    QCOMPARE(page.items[4].kind, TPrimitiveKind::Image);
    // Item 14 is the third row's picture, pointing at image 0.
    QCOMPARE(page.items[14].image, 0);
    // The third row starts two 30-pixel bands down, and the picture sits 5 pixels into its band.
    QCOMPARE(page.items[14].rect.top(), pageTop + 60 + 5);
    // Five objects, four looks: the line and the picture's box look alike.
    QCOMPARE(int(prepared.styles.size()), 4);
}

void tst_Renderer::limits()
{
    // A band taller than the page is cut off at its end, one page per row.
    const TReportDataSet data = numberedRows(3);
    // A band 10^12 pixels tall cannot fit any page.
    const TPreparedReport tall = prepareReport(
        reportOf({masterData(0, {memo(QStringLiteral("[Report.\"name\"]"), 0, 0, 100, 1e12)},
                             1e12)}),
        {&data});
    // Each row still gets a page of its own; the band is cut off at the page's end and not carried
    // on.
    QCOMPARE(int(tall.pages.size()), 3);
    QCOMPARE(tall.pages[2].items.at(0).text, QStringLiteral("Row 3"));
    QCOMPARE(tall.pages[2].items.at(0).rect.bottom(), pageBottom);

    // A template without a page gives one empty A4 page.
    const TPreparedReport blank = prepareReport(TReportTemplate(), {});
    QCOMPARE(int(blank.pages.size()), 1);
    QCOMPARE(blank.pages[0].size, QSizeF(210 * pixelsPerMillimetre, 297 * pixelsPerMillimetre));
    QVERIFY(blank.pages[0].items.empty());

    // A master data band bound to a data set nobody gave prints no row, its header and footer
    // still; one bound to none prints once.
    TReportBand unknown = masterData(20, {memo(QStringLiteral("row"))});
    // No data set of this name is passed in.
    unknown.dataSetName = QStringLiteral("Missing");
    // No data set name, so the band prints once and `[Line#]` is 1.
    TReportBand once = band(TBandKind::MasterData, QStringLiteral("MasterData2"), 100, 20,
                            {memo(QStringLiteral("once [Line#]"))});
    const TPreparedReport missing = prepareReport(
        reportOf({band(TBandKind::Header, QStringLiteral("Header1"), 0, 20,
                       {memo(QStringLiteral("head"))}),
                  unknown,
                  band(TBandKind::Footer, QStringLiteral("Footer1"), 50, 20,
                       {memo(QStringLiteral("[COUNT(MasterData1)] rows"))}),
                  once}),
        {&data});
    QCOMPARE(int(missing.pages.size()), 1);
    // The unbound band's header and footer still print, and its count is 0.
    QCOMPARE(textsOf(missing.pages[0]), QStringList({"head", "0 rows", "once 1"}));
}

void tst_Renderer::paperWithinTheLongestSide()
{
    // The longest side a file may give is drawn as long as it is.
    const QByteArray xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport>"
                       "<TfrxReportPage Name=\"Page1\" PaperWidth=\"%1\" PaperHeight=\"297\"/>"
                       "</TfrxReport>")
            .arg(maxPaperMillimetres)
            .toUtf8();
    const TReportTemplate longest = readReportXml(xml, QStringLiteral("longest.fr3"));
    QCOMPARE(paperSize(longest.pages.at(0)),
             QSizeF(maxPaperMillimetres * pixelsPerMillimetre, 297 * pixelsPerMillimetre));
    // A longer side than a file may give is drawn at that length.
    TReportPage page;
    // Twice the limit, set directly on a page that never went through the file reader; the width
    // stays at its default of 210 mm.
    page.paperHeight = maxPaperMillimetres * 2;
    QCOMPARE(paperSize(page),
             QSizeF(210 * pixelsPerMillimetre, maxPaperMillimetres * pixelsPerMillimetre));
}

void tst_Renderer::incrementalRunShowsFirstPageEarly()
{
    // Three thousand rows give enough pages for the run to need many slices.
    const TReportDataSet data = numberedRows(3000);
    const TReportTemplate report = listReport();
    // A complete run in one call, used as the reference for the sliced run.
    const TPreparedReport whole = prepareReport(report, {&data});
    QVERIFY(whole.pages.size() > 10);

    TReportPreparer preparer(report, {&data});
    double progress = 0;
    int slices = 0;
    // `run(0)` does one slice and returns false while work remains; progress may never go
    // backwards.
    while (preparer.result().pages.empty()) {
        QVERIFY(!preparer.run(0));
        QVERIFY(preparer.progress() >= progress);
        progress = preparer.progress();
        ++slices;
    }
    // The first page must appear only after more than one slice, but well before the end.
    QVERIFY(slices > 1);
    QVERIFY(!preparer.finished());
    QVERIFY(progress > 0 && progress < 1);
    // The early first page already matches the finished one, including its "Page 1 of" total.
    QCOMPARE(textsOf(preparer.result().pages[0]), textsOf(whole.pages[0]));
    QVERIFY(findText(preparer.result().pages[0],
                     QStringLiteral("Page 1 of %1").arg(whole.pages.size())));
    // `run()` with no argument goes on to the end and returns true once finished.
    QVERIFY(preparer.run());
    QVERIFY(preparer.finished());
    QCOMPARE(preparer.progress(), 1.0);
    QCOMPARE(preparer.result().pages.size(), whole.pages.size());
    QCOMPARE(textsOf(preparer.result().pages.back()), textsOf(whole.pages.back()));
}

void tst_Renderer::fixtureTemplate()
{
    // A fixture with a title, a header, a data band and a total, bound to the data set name set
    // below.
    const TReportTemplate report =
        readReportFile(QStringLiteral(CORVINA_FIXTURES_DIR "/fr3/attendance-report.fr3"));
    // The fields are in the order the fixture's memos use them; the attendance totals 10, 12 and 9
    // add up to 31.
    TReportDataSet data = dataSet({QStringLiteral("No"), QStringLiteral("kelas"),
                                   QStringLiteral("matkul"), QStringLiteral("tanggal"),
                                   QStringLiteral("kehadiran_total")},
                                  {{1, QStringLiteral("TI-1A"), QStringLiteral("Basis Data"),
                                    QStringLiteral("2019-09-02"), 10},
                                   {2, QStringLiteral("TI-1B"), QStringLiteral("Jaringan"),
                                    QStringLiteral("2019-09-03"), 12},
                                   {3, QStringLiteral("TI-1C"), QStringLiteral("Algoritma"),
                                    QStringLiteral("2019-09-04"), 9}});
    data.UserName = QStringLiteral("frxDBjadwal");
    const TPreparedReport prepared = prepareReport(report, {&data});

    QCOMPARE(int(prepared.pages.size()), 1);
    const TPreparedPage &page = prepared.pages[0];
    // Letter paper.
    QCOMPARE(page.size, QSizeF(215.9 * pixelsPerMillimetre, 279.4 * pixelsPerMillimetre));
    const TPrimitive *title =
        findText(page, QStringLiteral("LAPORAN DATA PRAKTIKUM SEMESTER GANJIL 2019"));
    QVERIFY(title);
    // The title opens the printable area, 10 mm from the top.
    QCOMPARE(title->rect.top(), 10 * pixelsPerMillimetre);
    const TPrimitive *header = findText(page, QStringLiteral("NAMA KELAS"));
    QVERIFY(header);
    // The header follows directly below the title band, whose height is read from the template
    // itself.
    QCOMPARE(header->rect.top(), title->rect.top() + report.pages[0].bands[0].height);
    double previous = header->rect.bottom();
    for (const char *kelas : {"TI-1A", "TI-1B", "TI-1C"}) {
        const TPrimitive *cell = findText(page, QString::fromLatin1(kelas));
        QVERIFY2(cell, kelas);
        // Each row follows directly below the previous one.
        QCOMPARE(cell->rect.top(), previous);
        previous = cell->rect.bottom();
        // The class column's blue font.
        QCOMPARE(prepared.styles.at(size_t(cell->style)).textColor, QColor(0, 0, 255));
    }
    // 10 + 12 + 9 = 31, printed directly below the last row.
    const TPrimitive *total = findText(page, QStringLiteral("31"));
    QVERIFY2(total, qPrintable(textsOf(page).join(QLatin1Char('|'))));
    QCOMPARE(total->rect.top(), previous);
    QVERIFY(findText(page, QStringLiteral("Basis Data")));
    QVERIFY(findText(page, QStringLiteral("TOTAL KEHADIRAN")));
}

void tst_Renderer::objectsOnThePage()
{
    // Ten rows of 100 pixels to a page: three pages, each with the page's own objects.
    const TReportDataSet data = numberedRows(25);
    // Twenty-five rows at ten to a page give three pages.
    const TPreparedReport prepared = prepareReport(ownTemplate("page-objects.fr3"), {&data});
    QVERIFY2(prepared.problems.isEmpty(), qPrintable(prepared.problems.join(u'\n')));
    QCOMPARE(int(prepared.pages.size()), 3);
    for (int p = 0; p < 3; ++p) {
        const TPreparedPage &page = prepared.pages[size_t(p)];
        // The fixture's heading sits at (10, 5) on every page.
        const TPrimitive *heading = itemAt(page, TPrimitiveKind::Text, {10, 5});
        QVERIFY(heading);
        QCOMPARE(heading->text, QStringLiteral("Heading"));
        const TPrimitive *number = itemAt(page, TPrimitiveKind::Text, {500, 1000});
        QVERIFY(number);
        // The page number object is evaluated for each page.
        QCOMPARE(number->text, QStringLiteral("Page %1").arg(p + 1));
        const TPrimitive *box = itemAt(page, TPrimitiveKind::Rectangle, {0, 0});
        QVERIFY(box);
        // The box fills 718 by 1040 pixels from the printable corner.
        QCOMPARE(box->rect.size(), QSizeF(718, 1040));
        // Under the bands: the page's objects come first.
        QCOMPARE(page.items.front().kind, TPrimitiveKind::Text);
        // The page's two texts, heading and number, come before the first row: rows 1, 11 and 21
        // open the three pages.
        QCOMPARE(textsOf(page).value(2), QStringLiteral("Row %1").arg(p * 10 + 1));
    }

    // Saved and read back, the objects stay on the page.
    const TReportTemplate again =
        readReportXml(writeReportXml(ownTemplate("page-objects.fr3")), QStringLiteral("again"));
    // The three objects come back as the page's objects, with no children left over.
    QCOMPARE(again.pages.at(0).objects.size(), 3);
    QVERIFY(again.pages.at(0).children.isEmpty());

    // A dot-matrix page too.
    const TPreparedReport dots =
        prepareReport(ownTemplate("dot-matrix-page-objects.fr3"), {&data});
    // On a dot-matrix page the heading also prints first and at the printable corner.
    QCOMPARE(textsOf(dots.pages.at(0)).value(0), QStringLiteral("Heading 1"));
    QCOMPARE(itemAt(dots.pages.at(0), TPrimitiveKind::Text, {0, 0})->text,
             QStringLiteral("Heading 1"));
    QVERIFY(findText(dots.pages.at(0), QStringLiteral("Row 1")));
}

void tst_Renderer::objectsOnPublicPages()
{
    const QString folder = QStringLiteral(CORVINA_FIXTURES_DIR "/fr3-public/");
    // A page of data fields and no band: the first row's values at their places.
    TReportDataSet agendaData =
        dataSet({QStringLiteral("NOME"), QStringLiteral("ENDERECO"), QStringLiteral("NUMERO")},
                {{QStringLiteral("Ana"), QStringLiteral("Rua A"), 12}});
    agendaData.UserName = QStringLiteral("frxDBDataset1");
    const TPreparedReport agenda =
        prepareReport(readReportFile(folder + QStringLiteral("agenda-page-objects.fr3")),
                      {&agendaData});
    QCOMPARE(int(agenda.pages.size()), 1);
    const TPrimitive *name = findText(agenda.pages[0], QStringLiteral("Ana"));
    QVERIFY(name);
    // The first row's name prints at the fixture's design position.
    QCOMPARE(name->rect.topLeft(), QPointF(pageLeft + 83.14966, pageTop + 18.89765));
    QVERIFY(findText(agenda.pages[0], QStringLiteral("Rua A")));
    QVERIFY(findText(agenda.pages[0], QStringLiteral("12")));

    // Column headings placed on the page print on every page.
    QList<QVariantList> orders;
    // Forty rows of one number each; they need more than one page.
    for (int i = 1; i <= 40; ++i)
        orders.append(QVariantList{i});
    TReportDataSet orderData = dataSet({QStringLiteral("total_value_order")}, orders);
    orderData.UserName = QStringLiteral("frxDBDataset1");
    const TPreparedReport byClient = prepareReport(
        readReportFile(folder + QStringLiteral("orders-by-client.fr3")), {&orderData});
    QVERIFY(byClient.pages.size() > 1);
    for (const TPreparedPage &page : byClient.pages) {
        const TPrimitive *heading = findText(page, QStringLiteral("Valor total do pedido (R$)"));
        QVERIFY(heading);
        // The page-level heading prints at the same place on every page.
        QCOMPARE(heading->rect.topLeft(), QPointF(pageLeft + 421.69279622, pageTop + 257.43321));
    }

    // A dot-matrix page of objects alone.
    const TPreparedReport boxes =
        prepareReport(readReportFile(folder + QStringLiteral("dot-matrix-boxes.fr3")), {});
    QCOMPARE(int(boxes.pages.size()), 1);
    // The non-Latin heading is drawn as a text primitive.
    QVERIFY(findText(boxes.pages[0], QStringLiteral("Заголовок")));
    // Box-drawing characters from the dot-matrix objects survive into the printed texts.
    QVERIFY(textsOf(boxes.pages[0]).join(u'|').contains(QStringLiteral("┌─┬─┐")));
}

void tst_Renderer::systemVariablesWithoutHash()
{
    // Fourteen rows to a page.
    const TReportDataSet data = numberedRows(20);
    // Twenty rows at fourteen to a page give two pages.
    const TPreparedReport prepared = prepareReport(ownTemplate("system-variables.fr3"), {&data});
    QCOMPARE(int(prepared.pages.size()), 2);
    QCOMPARE(textsOf(prepared.pages[0]).first(), QStringLiteral("1. Row 1"));
    // The row numbering runs on from the first page to the second.
    QCOMPARE(textsOf(prepared.pages[1]).first(), QStringLiteral("15. Row 15"));
    QVERIFY(findText(prepared.pages[0], QStringLiteral("Page 1 of 2")));
    QVERIFY(findText(prepared.pages[1], QStringLiteral("Page 2 of 2")));
    // The one text that still cannot be read prints nothing and is listed once.
    QCOMPARE(prepared.problems.size(), 1);
    QVERIFY(prepared.problems.first().startsWith(QLatin1String("MemoBroken: ")));
    // The broken memo prints nothing, on any page.
    for (const TPreparedPage &page : prepared.pages)
        QVERIFY(!textsOf(page).join(u'|').contains(QLatin1String("Nothing")));
}

void tst_Renderer::picturesKeepTheirProportions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRectF>("drawn"); // relative to the printable area
    // A picture of 20 by 10 pixels in boxes of 100 by 100.
    QTest::newRow("proportions kept") << "PictureDefault" << QRectF(0, 0, 100, 50);
    // Centred in the box at left 120, it sits 120 across and (100 - 50) / 2 = 25 down.
    QTest::newRow("centred") << "PictureCentered" << QRectF(120, 25, 100, 50);
    QTest::newRow("stretched out of proportion") << "PictureFree" << QRectF(240, 0, 100, 100);
    // At its own size the picture stays 20 by 10 at its box's corner.
    QTest::newRow("its own size") << "PictureOwnSize" << QRectF(360, 0, 20, 10);
    // Centred in the box at left 480: 480 + (100 - 20) / 2 = 520, and (100 - 10) / 2 = 45.
    QTest::newRow("its own size, centred") << "PictureOwnSizeCentered" << QRectF(520, 45, 20, 10);
    // A round logo of 20 by 20 in a box of 100 by 60 stays round.
    QTest::newRow("round logo") << "Logo" << QRectF(20, 120, 60, 60);
    // At its own size in a box of 10 by 6, centred: its middle, cut off at the box.
    QTest::newRow("cut off at its box") << "PictureCut" << QRectF(120, 120, 10, 6);
}

void tst_Renderer::picturesKeepTheirProportions()
{
    QFETCH(QString, name);
    QFETCH(QRectF, drawn);
    const TReportTemplate report = ownTemplate("picture-fit.fr3");
    const TPreparedReport prepared = prepareReport(report, {});
    const TPreparedPage &page = prepared.pages.at(0);
    // Finds the object by name among the first band's objects; the last match wins.
    qsizetype index = -1;
    const QList<TReportObject> &objects = report.pages[0].bands[0].objects;
    for (qsizetype i = 0; i < objects.size(); ++i)
        if (objects[i].name == name)
            index = i;
    QVERIFY(index >= 0);
    const TReportObject &object = objects[index];
    const TPrimitive *image = nullptr;
    // The picture's primitive is the image whose rectangle lies inside the object's box.
    for (const TPrimitive &item : page.items)
        if (item.kind == TPrimitiveKind::Image
            && QRectF(object.left, object.top, object.width, object.height)
                   .translated(pageLeft, pageTop)
                   .contains(item.rect))
            image = &item;
    QVERIFY(image);
    QCOMPARE(image->rect, drawn.translated(pageLeft, pageTop));
    // Pictures at their own size are drawn one pixel to a pixel.
    if (attributeValue(object.attributes, QStringLiteral("Stretched")) == u"False")
        QCOMPARE(QSizeF(prepared.imageOf(*image)->size()), drawn.size());
    // The frame goes round the box, not the picture.
    if (object.frame.typ != 0) {
        const QRectF box = QRectF(object.left, object.top, object.width, object.height)
                               .translated(pageLeft, pageTop);
        // The frame must be the primitive that follows the picture's image in `page.items`.
        const TPrimitive *frame = image + 1;
        QCOMPARE(frame->kind, TPrimitiveKind::Text);
        QCOMPARE(frame->rect, box);
        // The frame is drawn as a text primitive of the box's size, with every one of its lines
        // set.
        QCOMPARE(prepared.styleOf(*frame).frameLines, 15);
    }
    // Drawn as laid out: the picture inside, white beside it.
    const QImage picture = renderPageImage(prepared, 0);
    // Looks 2 pixels inside the drawn picture, away from its smoothed edges.
    const QRect inside = image->rect.adjusted(2, 2, -2, -2).toAlignedRect();
    QVERIFY(qGray(picture.pixel(inside.center())) < 200);
    if (name == QLatin1String("Logo")) {
        QCOMPARE(picture.pixelColor(image->rect.center().toPoint()), QColor(Qt::red));
        // Left of the round logo, still inside its box, the page stays white.
        QCOMPARE(picture.pixelColor(QPoint(qRound(pageLeft + 5), qRound(pageTop + 150))),
                 QColor(Qt::white));
    }
}

void tst_Renderer::pageColumnsFillDownThenAcross()
{
    // Fourteen rows to a column under the page header, three columns to a page.
    const TReportDataSet data = numberedRows(45);
    const TPreparedReport prepared = prepareReport(ownTemplate("page-columns.fr3"), {&data});
    QCOMPARE(int(prepared.pages.size()), 2);
    // The left edges of the three columns: 0, 60 mm and 125 mm.
    const double columns[] = {0, 60 * pixelsPerMillimetre, 125 * pixelsPerMillimetre};
    for (int row = 1; row <= 45; ++row) {
        // Forty-two rows to a page: three columns of fourteen. For example, row 20 has onPage 19,
        // so it lands in column 1 at slot 5, 20 + 100 pixels down; row 45 opens the second page's
        // first column at slot 2.
        const int onPage = (row - 1) % 42;
        const TPreparedPage &page = prepared.pages[size_t((row - 1) / 42)];
        const TPrimitive *cell = findText(page, QStringLiteral("Row %1").arg(row));
        QVERIFY2(cell, qPrintable(QString::number(row)));
        QCOMPARE(cell->rect.topLeft(),
                 QPointF(pageLeft + columns[onPage / 14], pageTop + 20 + (onPage % 14) * 20));
    }
    // The page header spans the page, once.
    for (const TPreparedPage &page : prepared.pages)
        QCOMPARE(itemAt(page, TPrimitiveKind::Text, {0, 0})->text, QStringLiteral("Numbers"));
}

void tst_Renderer::bandColumnsFillAcross()
{
    const TReportDataSet data = numberedRows(10);
    const TPreparedReport prepared = prepareReport(ownTemplate("band-columns.fr3"), {&data});
    QCOMPARE(int(prepared.pages.size()), 1);
    const TPreparedPage &page = prepared.pages[0];
    for (int row = 0; row < 10; ++row) {
        const TPrimitive *cell = findText(page, QStringLiteral("Row %1").arg(row + 1));
        QVERIFY(cell);
        QCOMPARE(cell->rect.topLeft(),
                 QPointF(pageLeft + (row % 4) * 160, pageTop + (row / 4) * 20));
    }
    // What follows goes below the last row of columns.
    QCOMPARE(findText(page, QStringLiteral("End"))->rect.topLeft(),
             QPointF(pageLeft, pageTop + 60));
}

void tst_Renderer::publicCatalogueInColumns()
{
    const TReportTemplate report = readReportFile(
        QStringLiteral(CORVINA_FIXTURES_DIR "/fr3-public/sweepstakes-columns.fr3"));
    QList<QVariantList> rows;
    // Two hundred numbered rows; the "milhar" field is "M" followed by the number in four digits
    // with leading zeros, such as M0001.
    for (int i = 1; i <= 200; ++i)
        rows.append({QStringLiteral("C"), QStringLiteral("2024-01-01"), QStringLiteral("D"),
                     i, QStringLiteral("M%1").arg(i, 4, 10, QLatin1Char('0')),
                     QStringLiteral("R")});
    TReportDataSet numbers = dataSet({QStringLiteral("cliente"), QStringLiteral("dataSorteio"),
                                      QStringLiteral("descricao"), QStringLiteral("idcontrol"),
                                      QStringLiteral("milhar"), QStringLiteral("reponsavel")},
                                     rows);
    numbers.UserName = QStringLiteral("frxDBDataset1");
    // A second data set with a single total row.
    TReportDataSet total = dataSet({QStringLiteral("TOTAL")}, {{200}});
    total.UserName = QStringLiteral("frxDBTotalMilhar");
    const TPreparedReport prepared = prepareReport(report, {&numbers, &total});
    QVERIFY2(prepared.problems.isEmpty(), qPrintable(prepared.problems.join(u'\n')));

    // Four columns of 47.5 mm under the title and the page header, filled down then across.
    const double rowHeight = 22.67718, title = 164.07885, header = 21.23624;
    // The first page's columns lose the title's height as well; later pages lose only the
    // header's.
    const int firstColumn = int((pageBottom - pageTop - title - header) / rowHeight);
    const int nextColumn = int((pageBottom - pageTop - header) / rowHeight);
    // One page if four first-page columns hold all 200 rows, otherwise two.
    QCOMPARE(int(prepared.pages.size()), 200 <= 4 * firstColumn ? 1 : 2);
    double memoTop = -1; // the number's place in its band
    for (const TReportBand &band : report.pages[0].bands)
        for (const TReportObject &object : band.objects)
            if (object.name == QLatin1String("frxDBDataset1milhar"))
                memoTop = object.top;
    QVERIFY(memoTop >= 0);
    for (int i = 0; i < 200; ++i) {
        // Rows past the first page's four columns go to the second page and are counted from its
        // start.
        const bool first = i < 4 * firstColumn;
        const int onPage = first ? i : i - 4 * firstColumn;
        const int perColumn = first ? firstColumn : nextColumn;
        const TPrimitive *cell = findText(prepared.pages[first ? 0 : 1],
                                          QStringLiteral("M%1").arg(i + 1, 4, 10, QLatin1Char('0')));
        QVERIFY2(cell, qPrintable(QString::number(i)));
        // The column's left edge plus the memo's fixed offset within it.
        QCOMPARE(cell->rect.left(),
                 pageLeft + (onPage / perColumn) * 47.5 * pixelsPerMillimetre + 90.70872);
        // Measured fractions of a pixel, so a small tolerance replaces exact comparison.
        QVERIFY(qAbs(cell->rect.top() - (pageTop + (first ? title : 0) + header
                                          + (onPage % perColumn) * rowHeight + memoTop))
                < 0.001);
    }
}

void tst_Renderer::pageFooterTotalsItsOwnPage()
{
    // Fourteen rows to a page: rows 1-14, 15-28 and 29-30.
    const TReportDataSet data = numberedRows(30);
    // The totals must come out the same when a `[TotalPages#]` memo is added to the first band.
    for (const bool twoPasses : {false, true}) {
        TReportTemplate report = ownTemplate("page-footer-totals.fr3");
        if (twoPasses)
            report.pages[0].bands[0].objects.append(memo(QStringLiteral("[TotalPages#]"), 400));
        const TPreparedReport prepared = prepareReport(report, {&data});
        QVERIFY2(prepared.problems.isEmpty(), qPrintable(prepared.problems.join(u'\n')));
        QCOMPARE(int(prepared.pages.size()), 3);
        // Rows 1-14 add up to 105, and the running highest amount is 14.
        QCOMPARE(textsOf(prepared.pages[0]).last(), QStringLiteral("14 rows, 105 in all, 14 at most"));
        // Rows 15-28 add up to 301, and the highest amount so far is 28.
        QCOMPARE(textsOf(prepared.pages[1]).last(), QStringLiteral("14 rows, 301 in all, 28 at most"));
        // Rows 29 and 30 add up to 59.
        QCOMPARE(textsOf(prepared.pages[2]).last(), QStringLiteral("2 rows, 59 in all, 30 at most"));
    }
}

void tst_Renderer::shapesAndFramesWithoutOutline()
{
    const TPreparedReport prepared = prepareReport(ownTemplate("shapes.fr3"), {});
    QVERIFY2(prepared.problems.isEmpty(), qPrintable(prepared.problems.join(u'\n')));
    const TPreparedPage &page = prepared.pages.at(0);
    // Returns the style of the primitive of `kind` at a design position, or nullptr when nothing
    // is there.
    const auto shape = [&](TPrimitiveKind kind, double left, double top) {
        const TPrimitive *item = itemAt(page, kind, {left, top});
        return item ? &prepared.styleOf(*item) : nullptr;
    };
    QVERIFY(shape(TPrimitiveKind::Rectangle, 0, 0));
    QCOMPARE(shape(TPrimitiveKind::Rectangle, 0, 0)->frameWidth, 0.0);
    QCOMPARE(shape(TPrimitiveKind::Rectangle, 120, 0)->shape, int(psTriangle));
    QCOMPARE(shape(TPrimitiveKind::Rectangle, 240, 0)->shape, int(psDiamond));
    // An invalid fill colour means the shape is drawn without any fill.
    QVERIFY(!shape(TPrimitiveKind::Rectangle, 360, 0)->fillColor.isValid());
    QVERIFY(shape(TPrimitiveKind::Ellipse, 480, 0));
    // Diagonals are lines across their box: rising from the bottom-left, falling from the
    // top-left.
    const TPrimitive *rising = itemAt(page, TPrimitiveKind::Line, {0, 160});
    QVERIFY(rising);
    // A line's rectangle runs from its start to its end, so its height may be negative: this one
    // goes from (0, 160) up to (100, 100).
    QCOMPARE(rising->rect.bottomRight(), QPointF(pageLeft + 100, pageTop + 100));
    const TPrimitive *falling = itemAt(page, TPrimitiveKind::Line, {120, 100});
    QVERIFY(falling);
    // This one runs down from (120, 100) to (220, 160).
    QCOMPARE(falling->rect.bottomRight(), QPointF(pageLeft + 220, pageTop + 160));
    // A frame in clNone gives no frame lines at all.
    QCOMPARE(shape(TPrimitiveKind::Text, 240, 100)->frameLines, 0);

    const QImage image = renderPageImage(prepared, 0);
    const auto at = [&](double x, double y) {
        return image.pixelColor(qRound(pageLeft + x), qRound(pageTop + y));
    };
    const QColor red(Qt::red);
    QCOMPARE(at(1, 1), red);      // no outline round the fill
    QCOMPARE(at(170, 50), red);   // the triangle's foot
    QCOMPARE(at(125, 5), QColor(Qt::white)); // beside its tip
    QCOMPARE(at(290, 30), red);   // the diamond's middle
    QCOMPARE(at(245, 5), QColor(Qt::white)); // its corner
    QCOMPARE(at(410, 30), QColor(Qt::white)); // clear inside
    // The edge of the clear shape's box carries its outline.
    QVERIFY(qGray(at(359.5, 30).rgb()) < 160); // with its outline
    QCOMPARE(at(241, 101), QColor(Qt::yellow)); // a memo's fill without the clNone frame
}

void tst_Renderer::rotatedTexts()
{
    const TPreparedReport prepared = prepareReport(ownTemplate("rotated-text.fr3"), {});
    const TPreparedPage &page = prepared.pages.at(0);
    // Three memos turned by 90, 270 and 180 degrees.
    QCOMPARE(prepared.styleOf(*itemAt(page, TPrimitiveKind::Text, {0, 0})).rotation, 90);
    QCOMPARE(prepared.styleOf(*itemAt(page, TPrimitiveKind::Text, {100, 0})).rotation, 270);
    QCOMPARE(prepared.styleOf(*itemAt(page, TPrimitiveKind::Text, {200, 0})).rotation, 180);
    const QImage image = renderPageImage(prepared, 0);
    const QPoint origin(qRound(pageLeft), qRound(pageTop));
    // Turned a quarter, the line runs up its tall box from the bottom (90) or down from the
    // top (270), inside the box's width.
    const QRect up = darkPixels(image, QRect(origin, QSize(30, 250)));
    // Turned by 90, the dark pixels run tall within 30 pixels of width and start more than 60
    // pixels down, so the line is read from the bottom up.
    QVERIFY2(up.height() > 100 && up.width() <= 30 && up.top() > 60,
             qPrintable(QStringLiteral("%1 %2 %3").arg(up.top()).arg(up.width()).arg(up.height())));
    const QRect down = darkPixels(image, QRect(origin + QPoint(100, 0), QSize(30, 250)));
    // Turned by 270, the text starts at the top and ends above 190 pixels down.
    QVERIFY2(down.height() > 100 && down.width() <= 30 && down.bottom() < 190,
             qPrintable(QStringLiteral("%1 %2").arg(down.bottom()).arg(down.height())));
    // Upside down it ends at the box's right side.
    const QRect turned = darkPixels(image, QRect(origin + QPoint(200, 0), QSize(250, 30)));
    // Upside down, the text lies across the box and starts more than 60 pixels in from the left.
    QVERIFY2(turned.width() > 100 && turned.left() > 60,
             qPrintable(QStringLiteral("%1 %2").arg(turned.left()).arg(turned.width())));
}

void tst_Renderer::filterAndParentFont()
{
    const TReportDataSet data = numberedRows(6);
    const TPreparedReport prepared =
        prepareReport(ownTemplate("filter-parent-font.fr3"), {&data});
    QVERIFY2(prepared.problems.isEmpty(), qPrintable(prepared.problems.join(u'\n')));
    const TPreparedPage &page = prepared.pages.at(0);
    // The fixture's filter lets only the even rows through, and each row also prints the memo
    // "own".
    QCOMPARE(textsOf(page), QStringList({"Row 2", "own", "Row 4", "own", "Row 6", "own"}));
    // One after the other, the rows left out leave no gap.
    QCOMPARE(findText(page, QStringLiteral("Row 4"))->rect.top(), pageTop + 20);
    // The band's font goes to the memo without one of its own.
    const QFont bandFont = prepared.styleOf(*findText(page, QStringLiteral("Row 2"))).font;
    // The memo without a font of its own takes the band's font: Courier New, 20 pixels, bold.
    QCOMPARE(bandFont.family(), QStringLiteral("Courier New"));
    QCOMPARE(bandFont.pixelSize(), 20);
    QVERIFY(bandFont.bold());
    const QFont ownFont = prepared.styleOf(*findText(page, QStringLiteral("own"))).font;
    QCOMPARE(ownFont.family(), QStringLiteral("Arial"));
    QCOMPARE(ownFont.pixelSize(), 11);

    // A detail band's filter is read for each master row.
    TReportTemplate details = ownTemplate("filter-parent-font.fr3");
    // Copies the filtered band to serve as a detail band under it, bound to its own data set.
    TReportBand detail = details.pages[0].bands[0];
    detail.className = QStringLiteral("TfrxDetailData");
    detail.kind = TBandKind::Unknown;
    detail.name = QStringLiteral("DetailData1");
    detail.top = 100;
    detail.dataSetName = QStringLiteral("Items");
    // The filter compares each item with the current master row: master 2 keeps items 1 and 2,
    // while masters 4 and 6 keep all three.
    setAttributeValue(detail.attributes, QStringLiteral("Filter"),
                      QStringLiteral("<Items.\"amount\"> <= <Report.\"amount\">"));
    detail.objects = {memo(QStringLiteral("- [Items.\"name\"]"))};
    details.pages[0].bands.append(detail);
    TReportDataSet items = numberedRows(3);
    items.UserName = QStringLiteral("Items");
    const TPreparedReport nested = prepareReport(details, {&data, &items});
    QVERIFY2(nested.problems.isEmpty(), qPrintable(nested.problems.join(u'\n')));
    QCOMPARE(textsOf(nested.pages.at(0)),
             QStringList({"Row 2", "own", "- Row 1", "- Row 2", "Row 4", "own", "- Row 1",
                          "- Row 2", "- Row 3", "Row 6", "own", "- Row 1", "- Row 2",
                          "- Row 3"}));
}

void tst_Renderer::masterRowKeptWithItsDetails()
{
    // Rows of 20 pixels, fifteen to a page: three masters with their three items each fit,
    // the fourth master and two of its items would too.
    const TReportDataSet masters = numberedRows(5);
    // Three items under each of five masters.
    TReportDataSet items = numberedRows(3);
    items.UserName = QStringLiteral("Items");
    for (const bool kept : {true, false}) {
        TReportTemplate report = ownTemplate("keep-together.fr3");
        // The first band is the master; keepTogether makes it move to the next page together with
        // its items.
        report.pages[0].bands[0].keepTogether = kept;
        const TPreparedReport prepared = prepareReport(report, {&masters, &items});
        QVERIFY2(prepared.problems.isEmpty(), qPrintable(prepared.problems.join(u'\n')));
        QCOMPARE(int(prepared.pages.size()), 2);
        const QStringList second = textsOf(prepared.pages[1]);
        // Unkept, the second page opens with the fourth master's item that did not fit; kept, it
        // opens with the fourth master itself.
        QCOMPARE(second.first(), kept ? QStringLiteral("Row 4") : QStringLiteral("Row 4 Row 3"));
        QCOMPARE(textsOf(prepared.pages[0]).contains(QStringLiteral("Row 4")), !kept);
        // Kept: masters 4 and 5 with three items each, 8 texts. Unkept: the one leftover item,
        // then master 5 and its three items, 5 texts.
        QCOMPARE(second.size(), kept ? 8 : 5);
        // The second page's first primitive starts at the very top of the printable area.
        QCOMPARE(prepared.pages[1].items.front().rect.top(), pageTop);
    }
}

CORVINA_TEST(tst_Renderer)
#include "tst_renderer.moc"
