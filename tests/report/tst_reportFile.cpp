/*
 * Tests reading and writing report template files: readReportFile and readReportXml parse XML into
 * a TReportTemplate of pages, bands and objects, and writeReportFile and writeReportXml turn one
 * back into bytes. Most tests read a template, change or keep it, write it and read the result
 * again. They check that typed values come back, that attributes and elements the model does not
 * interpret keep their text, and that a second write yields the same bytes. Other tests feed
 * damaged or oversized input and check that the thrown platform::Error names the file and the
 * place. Every test function gets a fresh report.fr3 path inside one temporary folder.
 */
#include "report/ReportFile.h"
#include "formats/CodePage.h"
#include "platform/Error.h"
#include "platform/Locale.h"
#include "report/LittleEndian.h"
#include "tests/support/Files.h"
#include "tests/support/TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

using namespace report;

namespace {

// A template on disk with one report page of four bands, used as the known input for the loading,
// round-trip and damaged-input tests.
const QString fixturePath = QStringLiteral(CORVINA_FIXTURES_DIR "/fr3/attendance-report.fr3");

// The message of the platform::Error that `action` throws, or a null text when it throws none.
template <typename Action> QString errorOf(Action action)
{
    // Only platform::Error is caught; any other exception leaves the test function, which Qt Test
    // reports as a failure.
    try {
        action();
    } catch (const platform::Error &e) {
        return e.message();
    }
    // A null QString rather than an empty one, so a caller can tell "no error" apart from an error
    // with an empty message.
    return QString();
}

// Searches only the bands of the first page, not objects placed on the page itself; the returned
// pointer points into `report` and is valid only while that template lives.
const TReportObject *findObject(const TReportTemplate &report, const QString &name)
{
    // value(0) yields a default page when there are no pages, so an empty template gives nullptr
    // instead of an out-of-range access.
    for (const TReportBand &band : report.pages.value(0).bands)
        for (const TReportObject &object : band.objects)
            if (object.name == name)
                return &object;
    return nullptr;
}

// A template of one page and one master data band holding the given objects.
QByteArray templateXml(const QString &pageAttributes, const QString &objects)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                          "<TfrxReport Version=\"4.12.6\">\n"
                          "<TfrxReportPage Name=\"Page1\" %1>\n"
                          "<TfrxMasterData Name=\"MasterData1\" Height=\"20\" "
                          "DataSet=\"Report\">\n"
                          "%2\n"
                          "</TfrxMasterData>\n"
                          "</TfrxReportPage>\n"
                          "</TfrxReport>\n")
        .arg(pageAttributes, objects)
        .toUtf8();
}

QByteArray memoXml(const QString &attributes)
{
    // The single memo becomes pages[0].bands[0].objects[0] once read, which the colour and
    // visibility tests index directly.
    return templateXml(QString(),
                       QStringLiteral("<TfrxMemoView Name=\"Memo1\" %1/>").arg(attributes));
}

// What the writer changes in a template it read: decimals of typed fields take a point.
TReportTemplate withDecimalPoints(TReportTemplate report)
{
    // Only these typed attributes are rewritten; others such as ReportOptions.CreateDate keep a
    // decimal comma, matching what the writer does, so a written-then-read template can be
    // compared with the original.
    const QStringList decimals{"Left", "Top", "Width", "Height", "PaperWidth", "PaperHeight",
                               "LeftMargin", "RightMargin", "TopMargin", "BottomMargin",
                               "Frame.Width"};
    // Example: Frame.Width "1,5" becomes "1.5", while a name missing from the list keeps its
    // comma.
    const auto fix = [&](TAttributes &attributes) {
        for (auto &[name, value] : attributes)
            if (decimals.contains(name))
                value.replace(QLatin1Char(','), QLatin1Char('.'));
    };
    // Pages, bands and objects each carry their own attributes, so all three levels need the same
    // change.
    for (TReportPage &page : report.pages) {
        fix(page.attributes);
        for (TReportBand &band : page.bands) {
            fix(band.attributes);
            for (TReportObject &object : band.objects)
                fix(object.attributes);
        }
    }
    // Returns the changed copy; the caller's template is left untouched because it was passed by
    // value.
    return report;
}

QByteArray imageBytes(const char *format)
{
    // A tiny 3 by 2 image is enough to give each format its real header bytes for the picture
    // tests.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // If the format has no writer the bytes stay empty, which pictures() rejects with its first
    // check.
    image.save(&buffer, format);
    return bytes;
}

} // namespace

// Each private slot is run by Qt Test as one test function; init() runs before every one of them.
class tst_ReportFile : public QObject {
    Q_OBJECT
private slots:
    void init();

    void fixtureLoads();
    void fixtureObjects_data();
    void fixtureObjects();
    void roundTripKeepsEverything();
    void changedAndNewValuesAreWritten();
    void valueFormsAndUnknownElements();
    void colors_data();
    void colors();
    void pictures_data();
    void pictures();
    void newTemplateIsWrittenInFull();
    void damagedInputs_data();
    void damagedInputs();
    void tolerantReading_data();
    void tolerantReading();
    void trailingSettingsAreKept();
    void visibleIsRead();
    void realFilesWithLoadingFaults_data();
    void realFilesWithLoadingFaults();
    void unwritableFile();
    void olderMemoText();

private:
    // Lives as long as the test object, so all test functions share one folder that is removed at
    // the end of the run.
    QTemporaryDir m_dir;
    // Path inside m_dir that tests write to and read from; reset before each test function.
    QString m_path;
};

void tst_ReportFile::init()
{
    // If no temporary folder could be made, every test that writes would fail for that reason
    // alone, so this is checked first.
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("report.fr3"));
    // Removes what an earlier test function wrote, so no test sees a stale file at this path.
    QFile::remove(m_path);
}

void tst_ReportFile::fixtureLoads()
{
    const TReportTemplate report = readReportFile(fixturePath);
    QCOMPARE(report.childOrder, QByteArray("dp"));
    QCOMPARE(report.otherPages.size(), 1);
    QCOMPARE(report.otherPages[0].name, QStringLiteral("TfrxDataPage"));
    QCOMPARE(attributeValue(report.attributes, QStringLiteral("ScriptText.Text")),
             QStringLiteral("begin\r\n\r\nend."));

    QCOMPARE(report.pages.size(), 1);
    const TReportPage &page = report.pages[0];
    QCOMPARE(page.name, QStringLiteral("Page1"));
    // The page sizes are compared as doubles taken from the file's text, so the exact decimals of
    // the fixture are expected.
    QCOMPARE(page.paperWidth, 215.9);
    QCOMPARE(page.paperHeight, 279.4);
    QCOMPARE(page.paperSize, 1);
    QVERIFY(!page.landscape);
    QCOMPARE(page.leftMargin, 10.0);
    QCOMPARE(page.bottomMargin, 10.0);

    QList<QPair<QString, TBandKind>> bands;
    for (const TReportBand &band : page.bands)
        bands.append({band.name, band.kind});
    // Bands stay in file order rather than being sorted by kind: the page header comes after the
    // master data band, which is why the master band is bands[1].
    const QList<QPair<QString, TBandKind>> expected{
        {"ReportTitle1", TBandKind::ReportTitle}, {"MasterData1", TBandKind::MasterData},
        {"PageHeader1", TBandKind::PageHeader},   {"Footer1", TBandKind::Footer}};
    QCOMPARE(bands, expected);
    const TReportBand &master = page.bands[1];
    QCOMPARE(master.dataSetName, QStringLiteral("frxDBjadwal"));
    QCOMPARE(master.height, 34.01577);
    QCOMPARE(master.top, 185.19697);
    QCOMPARE(master.width, 740.409927);
    // Five objects are expected on the master band of this fixture.
    QCOMPARE(master.objects.size(), 5);
}

void tst_ReportFile::fixtureObjects_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fontHeight");
    QTest::addColumn<int>("fontStyle");
    QTest::addColumn<int>("fontColor");
    QTest::addColumn<int>("frameTyp");
    QTest::addColumn<QString>("dataField");

    // Font heights are negative numbers as stored in the file; the test only checks they come back
    // as written.
    QTest::newRow("title") << "Memo13" << "LAPORAN DATA PRAKTIKUM SEMESTER GANJIL 2019" << -16
                           << 1 << 0 << 12 << "";
    QTest::newRow("header") << "Memo1" << "No. " << -13 << 0 << 0 << 15 << "";
    // 0xFF0000 is named blue here because colour values keep red in the lowest byte, as the colors
    // rows show with clRed reading as 0x0000FF.
    QTest::newRow("data, blue") << "Memo7" << "[frxDBjadwal.\"kelas\"]" << -13 << 0 << 0xFF0000
                                << 15 << "kelas";
    // A footer expression that aggregates a data field gives an empty dataField: only a memo whose
    // text is exactly one field reference, as in the "data, blue" row, is expected to name a
    // field.
    QTest::newRow("footer sum") << "Memo12"
                                << "[SUM(<frxDBjadwal.\"kehadiran_total\">,MasterData1)]" << -15
                                << 0 << 0 << 12 << "";
}

void tst_ReportFile::fixtureObjects()
{
    QFETCH(QString, name);
    // The fixture is read again for every row; each row needs only one object from it.
    const TReportTemplate report = readReportFile(fixturePath);
    const TReportObject *object = findObject(report, name);
    QVERIFY(object);
    QCOMPARE(object->kind, TObjectKind::Memo);
    QTEST(object->text, "text");
    QCOMPARE(object->font.name, QStringLiteral("Arial"));
    QTEST(object->font.height, "fontHeight");
    QTEST(object->font.style, "fontStyle");
    QTEST(object->font.color, "fontColor");
    QCOMPARE(object->font.charset, 1);
    QTEST(object->frame.typ, "frameTyp");
    QCOMPARE(object->frame.width, 1.5);
    QCOMPARE(object->hAlign, THAlign::haCenter);
    QCOMPARE(object->vAlign, TVAlign::vaCenter);
    QCOMPARE(object->fillColor, clNone);
    QTEST(object->dataField, "dataField");
    // A range rather than an exact value, since only the object's approximate height is of
    // interest here.
    QVERIFY(object->height > 34 && object->height < 42);
}

void tst_ReportFile::roundTripKeepsEverything()
{
    const TReportTemplate original = readReportFile(fixturePath);
    // Writes the template unchanged, so any difference in the bytes comes from the writer alone.
    writeReportFile(m_path, original);
    const QByteArray written = readBytes(m_path);
    QVERIFY(written.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport "));
    QVERIFY(written.contains("PaperWidth=\"215.9\""));
    QVERIFY(written.contains("Frame.Width=\"1.5\""));
    // Attributes nothing here interprets keep their text, decimal commas included.
    QVERIFY(written.contains("ReportOptions.CreateDate=\"45074,8063785301\""));

    const TReportTemplate again = readReportFile(m_path);
    // The written template may differ from the original only in the decimal commas
    // withDecimalPoints replaces; everything else must read back equal.
    QVERIFY(again == withDecimalPoints(original));
    const QString propData = attributeValue(original.attributes, QStringLiteral("PropData"));
    // Only the opening hex digits of the stored binary property are checked, to show the text was
    // read and not dropped before it is compared after the round trip.
    QVERIFY(propData.startsWith(QStringLiteral("044C656674")));
    QCOMPARE(attributeValue(again.attributes, QStringLiteral("PropData")), propData);
    // TagStr and ShowHint are attributes the model does not interpret; reading them back shows
    // such attributes survive a write.
    QCOMPARE(attributeValue(findObject(again, "Memo7")->attributes, QStringLiteral("TagStr")),
             QStringLiteral("[frxDBjadwal.\"kelas\"]"));
    QCOMPARE(attributeValue(findObject(again, "Memo6")->attributes, QStringLiteral("ShowHint")),
             QStringLiteral("False"));
    // A second round changes nothing more.
    QCOMPARE(writeReportXml(again), written);
}

// Changes page, band and object fields and appends a memo, then checks both the written XML text
// and the values read back from it.
void tst_ReportFile::changedAndNewValuesAreWritten()
{
    TReportTemplate report = readReportFile(fixturePath);
    TReportPage &page = report.pages[0];
    page.landscape = true;
    page.paperWidth = 279.4;
    page.paperHeight = 215.9;
    TReportBand &master = page.bands[1];
    master.dataSetName = QStringLiteral("Report");
    master.startNewPage = true;
    TReportObject &title = page.bands[0].objects[0];
    title.text = QStringLiteral("First line\nSecond \"line\" <b> & more");
    title.font.style = fsItalic | fsUnderline;
    title.hAlign = THAlign::haRight;
    title.fillColor = 0x00FF00;
    TReportObject added;
    added.name = QStringLiteral("Memo20");
    added.text = QStringLiteral("[Page#]");
    // bands[3] is Footer1 in the fixture, so the new memo lands in the footer band.
    page.bands[3].objects.append(added);

    const QByteArray xml = writeReportXml(report);
    // The line break becomes CR LF as "&#13;&#10;", and quotes, angle brackets and ampersands are
    // written as numeric character references.
    QVERIFY(xml.contains("Text=\"First line&#13;&#10;Second &#34;line&#34; &#60;b&#62; &#38; "
                         "more\""));
    // Both data set attributes name the new data set; a band or memo added gets only its name,
    // place and the values that differ from the defaults.
    QVERIFY(xml.contains("DataSet=\"Report\" DataSetName=\"Report\""));
    // An object built in code has all places zero, and zeros are still written because a place is
    // required.
    QVERIFY(xml.contains("<TfrxMemoView Name=\"Memo20\" Left=\"0\" Top=\"0\" Width=\"0\" "
                         "Height=\"0\" Text=\"[Page#]\"/>"));

    const TReportTemplate again = readReportXml(xml, QStringLiteral("changed.fr3"));
    // Reading what was written and writing it again must give an equal template, so the changed
    // values have reached a stable form.
    QVERIFY(again == readReportXml(writeReportXml(again), QStringLiteral("again.fr3")));
    const TReportPage &pageAgain = again.pages[0];
    QVERIFY(pageAgain.landscape);
    // Setting landscape alone also sets the Orientation attribute to its named value.
    QCOMPARE(attributeValue(pageAgain.attributes, QStringLiteral("Orientation")),
             QStringLiteral("poLandscape"));
    QCOMPARE(pageAgain.paperWidth, 279.4);
    QCOMPARE(pageAgain.bands[1].dataSetName, QStringLiteral("Report"));
    QVERIFY(pageAgain.bands[1].startNewPage);
    const TReportObject &titleAgain = pageAgain.bands[0].objects[0];
    QCOMPARE(titleAgain.text, title.text);
    QCOMPARE(titleAgain.font.style, fsItalic | fsUnderline);
    QCOMPARE(titleAgain.hAlign, THAlign::haRight);
    QCOMPARE(titleAgain.fillColor, 0x00FF00);
    QCOMPARE(pageAgain.bands[3].objects.last().text, QStringLiteral("[Page#]"));
}

void tst_ReportFile::valueFormsAndUnknownElements()
{
    // PaperWidth 297 with PaperHeight 210 and poLandscape describe a landscape A4 page given in
    // the file's own forms.
    const QByteArray xml = templateXml(
        QStringLiteral("Orientation=\"poLandscape\" PaperWidth=\"297\" PaperHeight=\"210\""),
        QStringLiteral(
            "<TfrxMemoView Name=\"Memo1\" Text=\"a&#13;&#10;b&#13;c\" HAlign=\"haBlock\" "
            "VAlign=\"vaBottom\" WordWrap=\"False\" StretchMode=\"smMaxHeight\" "
            "Color=\"clWhite\" Frame.Color=\"clRed\" DisplayFormat.FormatStr=\"%2.2f\">\n"
            "  <TfrxHighlight Condition=\"Value &#62; 0\"/>\n"
            "</TfrxMemoView>\n"
            "<TfrxShapeView Name=\"Shape1\" Shape=\"skDiagonal1\"/>\n"
            "<TfrxShapeView Name=\"Shape2\" Shape=\"skEllipse\"/>\n"
            "<TfrxBarCodeView Name=\"BarCode1\" Left=\"5.5\" BarType=\"bcCode39\">"
            "<Extra>some text</Extra></TfrxBarCodeView>"));
    // One band of a class nothing lays out, an object placed on the page itself and an
    // element nothing here knows.
    QByteArray withMore = xml;
    // The extra elements are put just before the page closes, after the master band, so they
    // appear in file order after it.
    withMore.replace("</TfrxReportPage>",
                     "<TfrxDetailData Name=\"DetailData1\" Height=\"10\"/>\n"
                     "<TfrxMemoView Name=\"Loose\"/>\n<PageExtra Name=\"Extra\"/>\n"
                     "</TfrxReportPage>");
    const TReportTemplate report = readReportXml(withMore, QStringLiteral("forms.fr3"));
    const TReportPage &page = report.pages[0];
    QVERIFY(page.landscape);
    // The unknown band class still counts as a band, of kind Unknown, keeping its class name so it
    // can be written back.
    QCOMPARE(page.bands.size(), 2);
    QCOMPARE(page.bands[0].dataSetName, QStringLiteral("Report"));
    QCOMPARE(page.bands[1].kind, TBandKind::Unknown);
    QCOMPARE(page.bands[1].className, QStringLiteral("TfrxDetailData"));
    // An object placed on the page itself goes into page.objects, and an element that is neither
    // band nor object into page.children.
    QCOMPARE(page.objects.size(), 1);
    QCOMPARE(page.objects[0].name, QStringLiteral("Loose"));
    QCOMPARE(page.children.size(), 1);
    QCOMPARE(page.children[0].name, QStringLiteral("PageExtra"));

    const QList<TReportObject> &objects = page.bands[0].objects;
    QCOMPARE(objects.size(), 4);
    const TReportObject &memo = objects[0];
    // Both CR LF and a lone CR in the stored text become a single "\n".
    QCOMPARE(memo.text, QStringLiteral("a\nb\nc"));
    QCOMPARE(memo.hAlign, THAlign::haBlock);
    QCOMPARE(memo.vAlign, TVAlign::vaBottom);
    QVERIFY(!memo.wordWrap);
    // StretchMode smMaxHeight is read as the stretch flag being set.
    QVERIFY(memo.stretch);
    QCOMPARE(memo.fillColor, clWhite);
    // clRed as a colour name gives 0x0000FF, red in the lowest byte.
    QCOMPARE(memo.frame.color, 0x0000FF);
    QCOMPARE(memo.displayFormat, QStringLiteral("%2.2f"));
    QCOMPARE(memo.children.size(), 1);
    QCOMPARE(memo.children[0].name, QStringLiteral("TfrxHighlight"));
    QCOMPARE(objects[1].kind, TObjectKind::Shape);
    QCOMPARE(objects[1].shape, TShapeKind::skDiagonal1);
    QCOMPARE(objects[2].shape, TShapeKind::skEllipse);
    const TReportObject &barCode = objects[3];
    QCOMPARE(barCode.kind, TObjectKind::Unknown);
    QCOMPARE(barCode.className, QStringLiteral("TfrxBarCodeView"));
    QCOMPARE(barCode.left, 5.5);
    // Text of a child element the model does not know is kept, so it can be written back
    // unchanged.
    QCOMPARE(barCode.children.value(0).text, QStringLiteral("some text"));

    // Written back, the names of colours and of values nothing here knows stay as they were.
    const QByteArray written = writeReportXml(report);
    // Named colours and enumerated values are written back by name, not as the number they were
    // read as.
    for (const char *kept :
         {"Color=\"clWhite\"", "Frame.Color=\"clRed\"", "Shape=\"skDiagonal1\"",
          "BarType=\"bcCode39\"", "<Extra>some text</Extra>",
          "<TfrxDetailData Name=\"DetailData1\"", "Condition=\"Value &#62; 0\""})
        QVERIFY2(written.contains(kept), kept);
    // Read again, nothing more changes; the required place of each object has been filled in.
    const TReportTemplate again = readReportXml(written, QStringLiteral("written.fr3"));
    // A second round trip must not change any byte, so the filled-in places and kept elements are
    // stable.
    QCOMPARE(writeReportXml(again), written);
    QCOMPARE(again.pages[0].bands[0].objects[3].children, barCode.children);
    QCOMPARE(again.pages[0].children, page.children);
    // Shape1 had no place in its input; the writer appends zero Left, Top, Width and Height after
    // the attributes it already had.
    QVERIFY(written.contains("<TfrxShapeView Name=\"Shape1\" Shape=\"skDiagonal1\" Left=\"0\" "
                             "Top=\"0\" Width=\"0\" Height=\"0\"/>"));
}

void tst_ReportFile::colors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("color");
    // 16711680 is 0xFF0000 written in decimal.
    QTest::newRow("decimal") << "16711680" << 0xFF0000;
    // 536870911 is 0x1FFFFFFF, which the reader maps to clNone.
    QTest::newRow("none as a number") << "536870911" << clNone;
    QTest::newRow("none by name") << "clNone" << clNone;
    // Colour names match without regard to case, so "clblack" reads as clBlack.
    QTest::newRow("name in any case") << "clblack" << clBlack;
    QTest::newRow("red") << "clRed" << 0x0000FF;
    // System colours such as clBtnFace read as negative numbers rather than RGB values.
    QTest::newRow("button face") << "clBtnFace" << -16777201;
    QTest::newRow("system as a number") << "-16777208" << -16777208;
    // A leading "$" marks hexadecimal: "$0000FF00" reads as 0x00FF00.
    QTest::newRow("hexadecimal") << "$0000FF00" << 0x00FF00;
}

void tst_ReportFile::colors()
{
    QFETCH(QString, text);
    QFETCH(int, color);
    // The same text goes into both the fill colour and the font colour, so both attribute paths
    // use the same colour parsing.
    const TReportTemplate report =
        readReportXml(memoXml(QStringLiteral("Color=\"%1\" Font.Color=\"%1\"").arg(text)),
                      QStringLiteral("colors.fr3"));
    const TReportObject &memo = report.pages[0].bands[0].objects[0];
    QCOMPARE(memo.fillColor, color);
    QCOMPARE(memo.font.color, color);
}

void tst_ReportFile::pictures_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<bool>("sized");
    // Only the bitmap and JPEG rows store a byte count before the image bytes; PNG data follows
    // its class name directly.
    QTest::newRow("PNG") << imageBytes("PNG") << QByteArray("TPngObject") << false;
    QTest::newRow("bitmap") << imageBytes("BMP") << QByteArray("TBitmap") << true;
    QTest::newRow("JPEG") << imageBytes("JPG") << QByteArray("TJPEGImage") << true;
}

void tst_ReportFile::pictures()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, className);
    QFETCH(bool, sized);
    QVERIFY(!file.isEmpty());
    // Stored picture data starts with the class name's length in one byte: "TPngObject" has 10
    // characters, so the data begins with 0x0A.
    QByteArray data = char(className.size()) + className;
    if (sized)
        put32(data, quint32(file.size()));
    data += file;
    // The attribute holds the data as upper-case hexadecimal, two digits for each byte.
    const QString propData = QString::fromLatin1(data.toHex().toUpper());
    const TReportTemplate report = readReportXml(
        templateXml(QString(), QStringLiteral("<TfrxPictureView Name=\"Picture1\" "
                                              "Picture.PropData=\"%1\"/>").arg(propData)),
        QStringLiteral("picture.fr3"));
    TReportObject picture = report.pages[0].bands[0].objects[0];
    QCOMPARE(picture.kind, TObjectKind::Picture);
    // Reading strips the class name and any size prefix, leaving exactly the image file's bytes.
    QCOMPARE(picture.picture, file);
    // Unchanged, the stored data stays as it was; a new picture is stored so that it reads back.
    QVERIFY(writeReportXml(report).contains(propData.toLatin1()));
    TReportTemplate changed = report;
    // Bytes appended after a valid PNG make the picture no longer a plain image file, yet they
    // must still read back exactly.
    changed.pages[0].bands[0].objects[0].picture = imageBytes("PNG") + "tail";
    const TReportTemplate again = readReportXml(writeReportXml(changed), "changed.fr3");
    QCOMPARE(again.pages[0].bands[0].objects[0].picture, imageBytes("PNG") + "tail");
}

void tst_ReportFile::newTemplateIsWrittenInFull()
{
    writeReportFile(m_path, newReportTemplate());
    const QByteArray written = readBytes(m_path);
    // A new template is written as one self-closing page: A4 at 210 by 297 mm with 10 mm margins,
    // and no bands.
    QVERIFY(written.contains("<TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" "
                             "PaperHeight=\"297\" LeftMargin=\"10\" "
                             "RightMargin=\"10\" TopMargin=\"10\" BottomMargin=\"10\"/>"));
    const TReportTemplate report = readReportFile(m_path);
    QCOMPARE(report.pages.size(), 1);
    QCOMPARE(report.pages[0].paperHeight, 297.0);
    QVERIFY(!report.pages[0].landscape);
}

void tst_ReportFile::damagedInputs_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");

    const QByteArray fixture = readBytes(fixturePath);
    // The fixture must be large enough that cutting it in half ends the XML mid-document.
    QVERIFY(fixture.size() > 1000);
    QByteArray deep = "<TfrxReport>";
    // 70 nested elements under the root go past the 64-level limit the reader reports.
    for (int i = 0; i < 70; ++i)
        deep += "<A>";
    QByteArray many = "<TfrxReport><TfrxDataPage>";
    // 100000 empty elements plus the root and the data page exceed the 100000-object limit the
    // reader reports.
    for (int i = 0; i < 100000; ++i)
        many += "<X/>";
    many += "</TfrxDataPage></TfrxReport>";

    QTest::newRow("empty") << QByteArray() << QStringList{"not well-formed XML"};
    QTest::newRow("not XML") << QByteArray("Dear user,\nthis is a letter.")
                             << QStringList{"not well-formed XML", "line 1"};
    // Half the fixture ends inside the document, so the parser fails at some line, whose number
    // depends on the fixture.
    QTest::newRow("cut in the middle")
        << fixture.left(fixture.size() / 2) << QStringList{"not well-formed XML", "line "};
    QTest::newRow("wrong root") << QByteArray("<?xml version=\"1.0\"?><main><TfrxReport/></main>")
                                << QStringList{"not a report template", "\"main\""};
    QTest::newRow("height 1e12")
        << templateXml(QString(), QString()).replace("Height=\"20\"", "Height=\"1e12\"")
        << QStringList{"line 4", "TfrxMasterData \"MasterData1\"", "attribute Height", "\"1e12\"",
                       "100000"};
    QTest::newRow("width NaN") << memoXml(QStringLiteral("Width=\"NaN\""))
                               << QStringList{"TfrxMemoView \"Memo1\"", "attribute Width",
                                              "\"NaN\"", "not a finite number"};
    QTest::newRow("left infinite") << memoXml(QStringLiteral("Left=\"-inf\""))
                                   << QStringList{"attribute Left", "not a finite number"};
    QTest::newRow("font height no number")
        << memoXml(QStringLiteral("Font.Height=\"large\""))
        << QStringList{"TfrxMemoView \"Memo1\"", "attribute Font.Height", "not a whole number"};
    // "0AXY" has characters that are not hexadecimal digits, so it cannot be decoded as picture
    // data.
    QTest::newRow("picture no hex")
        << templateXml(QString(), QStringLiteral("<TfrxPictureView Picture.PropData=\"0AXY\"/>"))
        << QStringList{"TfrxPictureView, attribute Picture.PropData", "not picture data"};
    QTest::newRow("paper 20 m wide")
        << templateXml(QStringLiteral("PaperWidth=\"20000\""), QString())
        << QStringList{"TfrxReportPage \"Page1\"", "attribute PaperWidth", "10000 mm"};
    // "110,5" is read as 110.5, so the margins add up to 210.5 mm; with no PaperWidth given, the
    // reader reports that no printable area is left.
    QTest::newRow("no printable area")
        << templateXml(QStringLiteral("LeftMargin=\"110,5\" RightMargin=\"100\""), QString())
        << QStringList{"TfrxReportPage \"Page1\"", "LeftMargin and RightMargin",
                       "no printable area"};
    // a0 is 10 characters and each further entity repeats the one before it 8 times, so a9 would
    // expand to 10 × 8^9 = 1,342,177,280 characters; the reader must refuse it as not well-formed
    // rather than expand it.
    QByteArray entities = "<!DOCTYPE TfrxReport [<!ENTITY a0 \"xxxxxxxxxx\">";
    for (int i = 1; i < 10; ++i)
        entities += QStringLiteral("<!ENTITY a%1 \"&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;\">")
                        .arg(i)
                        .arg(i - 1)
                        .toLatin1();
    entities += "]><TfrxReport Text=\"&a9;\"/>";
    QTest::newRow("entities expanding without end")
        << entities << QStringList{"not well-formed XML"};
    QTest::newRow("deep nesting") << deep << QStringList{"deeper than 64 levels"};
    QTest::newRow("too many objects") << many << QStringList{"more than 100000 objects"};
}

void tst_ReportFile::damagedInputs()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    // Rows go through a real file, not readReportXml, so the message can be checked to name that
    // file's path.
    writeBytes(m_path, bytes);
    const QString message = errorOf([&] { readReportFile(m_path); });
    // The path is expected in the platform's native separator form.
    QVERIFY2(message.contains(QDir::toNativeSeparators(m_path)), qPrintable(message));
    for (const QString &part : expected)
        QVERIFY2(message.contains(part), qPrintable(message));
}

void tst_ReportFile::tolerantReading_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QByteArray>("savedAuthor"); // as saving writes it

    const QByteArray memo = "<TfrxMemoView Name=\"Memo1\" Text=\"Caf\xC3\xA9\"/>";
    // Builds a report whose author attribute and memo text are given as raw bytes after a chosen
    // XML declaration.
    const auto withAuthor = [&](const QByteArray &declaration, const QByteArray &author) {
        return declaration + "<TfrxReport ReportOptions.Author=\"" + author
             + "\"><TfrxReportPage Name=\"Page1\"><TfrxMasterData Name=\"MasterData1\">"
             + memo + "</TfrxMasterData></TfrxReportPage></TfrxReport>";
    };
    const QByteArray utf8 = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    // Code-page bytes among UTF-8 ones: each is read in the user's code page.
    // Code-page bytes go back as they were; a file read in a declared code page is saved
    // in UTF-8.
    QTest::newRow("1252 byte in a UTF-8 file")
        << withAuthor(utf8, "Jos\xE9 M\xFCller") << QStringLiteral("José Müller")
        << QByteArray("Jos\xE9 M\xFCller");
    QTest::newRow("UTF-8 as declared") << withAuthor(utf8, "Jos\xC3\xA9")
                                       << QStringLiteral("José") << QByteArray("Jos\xC3\xA9");
    // The memo's two-byte UTF-8 "é" is replaced by a single code-page byte, so in this row the
    // whole file is in the declared code page.
    QTest::newRow("declared 1251")
        << withAuthor("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n",
                      "\xC8\xE2\xE0\xED")
                  .replace("Caf\xC3\xA9", "Caf\xE5")
        << QStringLiteral("Иван") << QStringLiteral("Иван").toUtf8();
    // The byte-order mark before the declaration must be skipped, not read as content.
    QTest::newRow("UTF-8 with byte-order mark")
        << "\xEF\xBB\xBF" + withAuthor(utf8, "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD")
        << QStringLiteral("Иван") << QStringLiteral("Иван").toUtf8();
}

void tst_ReportFile::tolerantReading()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, author);
    // The expected author of this row assumes the 1252 code page, so on any other code page the
    // row cannot be checked.
    if (QTest::currentDataTag() == QByteArray("1252 byte in a UTF-8 file")
        && platform::userAnsiCodePage() != 1252)
        QSKIP("the user's code page here is not 1252");
    writeBytes(m_path, bytes);
    const TReportTemplate report = readReportFile(m_path);
    QCOMPARE(attributeValue(report.attributes, QStringLiteral("ReportOptions.Author")), author);
    const TReportObject *memo = findObject(report, QStringLiteral("Memo1"));
    QVERIFY(memo);
    // In the declared-1251 row the memo's last byte is decoded in that code page, so the expected
    // text differs from "Café" in its last character.
    QCOMPARE(memo->text, author.endsWith(QStringLiteral("ван")) && bytes.contains("1251")
                             ? QStringLiteral("Cafе")
                             : QStringLiteral("Café"));
    // Saved as read: the characters stay.
    writeReportFile(m_path, report);
    const TReportTemplate again = readReportFile(m_path);
    QCOMPARE(attributeValue(again.attributes, QStringLiteral("ReportOptions.Author")), author);
    QCOMPARE(findObject(again, QStringLiteral("Memo1"))->text, memo->text);
    QFETCH(QByteArray, savedAuthor);
    // savedAuthor gives the exact bytes: code-page bytes met inside a UTF-8 file go back
    // unchanged, while text from a declared code page is written as UTF-8.
    QVERIFY(readBytes(m_path).contains("ReportOptions.Author=\"" + savedAuthor + '"'));
}

void tst_ReportFile::trailingSettingsAreKept()
{
    // A second XML declaration and an element after the root are not allowed by XML, yet a file
    // ending like this must still load.
    const QByteArray trailing = "\n<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                "<Designer LastFolder=\"C:\\Reports\"/>\n";
    writeBytes(m_path, readBytes(fixturePath).trimmed() + trailing);
    const TReportTemplate report = readReportFile(m_path);
    QCOMPARE(report.pages.size(), 1);
    // The trailing part must not change what the template itself reads as.
    QVERIFY(report.pages[0] == readReportFile(fixturePath).pages[0]);
    QCOMPARE(report.trailing.trimmed(), trailing.trimmed());
    const QByteArray written = writeReportXml(report);
    // The trailing bytes are written back directly after the closing root tag.
    QVERIFY2(written.endsWith("</TfrxReport>" + trailing), written.right(200).constData());
    QVERIFY(readReportXml(written, QStringLiteral("again.fr3")) == withDecimalPoints(report));

    // A file that is no template at all is still refused, at the real position.
    QByteArray png = imageBytes("PNG");
    writeBytes(m_path, "\n\n   " + png);
    const QString message = errorOf([&] { readReportFile(m_path); });
    QVERIFY2(message.contains(QDir::toNativeSeparators(m_path)), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("line 3, column 4")), qPrintable(message));
}

void tst_ReportFile::visibleIsRead()
{
    QByteArray xml = memoXml(QStringLiteral("Visible=\"False\""));
    xml.replace("Height=\"20\"", "Height=\"20\" Visible=\"False\"");
    const TReportTemplate report = readReportXml(xml, QStringLiteral("hidden.fr3"));
    QVERIFY(!report.pages[0].bands[0].visible);
    QVERIFY(!findObject(report, QStringLiteral("Memo1"))->visible);
    TReportTemplate shown = report;
    shown.pages[0].bands[0].visible = true;
    const QByteArray written = writeReportXml(shown);
    QVERIFY(written.contains("Height=\"20\" Visible=\"True\""));
    QVERIFY(readReportXml(written, QStringLiteral("shown.fr3")).pages[0].bands[0].visible);
}

void tst_ReportFile::realFilesWithLoadingFaults_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("original"); // the public template it was made from
    QTest::addColumn<QByteArray>("from");  // the one change made, which saving must keep
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<int>("codePage");     // of the printer name; 0: none
    QTest::addColumn<QString>("printer");  // as that code page reads it

    const QByteArray printer = "PrintOptions.Printer=\"";
    // Raw code-page bytes of a printer name, used as the replacement for "Default" in the 1251
    // row.
    const QByteArray russianDefault = "\xCF\xEE \xF3\xEC\xEE\xEB\xF7\xE0\xED\xE8\xFE";
    QTest::newRow("1252 printer name")
        << "travel-expenses-cp1252-printer.fr3" << "travel-expenses-arabic.fr3"
        << printer + "Par d\xC3\xA9" + "faut\"" << printer + "Par d\xE9" + "faut\"" << 1252
        << QStringLiteral("Par défaut");
    QTest::newRow("1251 printer name")
        << "school-pupils-cp1251-printer.fr3" << "school-pupils.fr3" << printer + "Default\""
        << printer + russianDefault + '"' << 1251 << QStringLiteral("По умолчанию");
    QTest::newRow("settings after the root")
        << "clinic-patients-trailing-settings.fr3" << "clinic-patients.fr3"
        << QByteArray("</TfrxReport>\n")
        << QByteArray("</TfrxReport>\n<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                      "<Designer LastFolder=\"C:\\\xCE\xF2\xF7\xB8\xF2\xFB\" Zoom=\"1\"/>\n")
        << 0 << QString();
}

// Templates as other programs leave them, each made from a public one by the one change
// named: they load as the template they were made from, and saving writes exactly what saving
// that one writes, with the change kept byte for byte.
void tst_ReportFile::realFilesWithLoadingFaults()
{
    QFETCH(QString, file);
    QFETCH(QString, original);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(int, codePage);
    const QString folder = QStringLiteral(CORVINA_FIXTURES_DIR "/fr3-public/");
    // Guards the fixture pair: the changed file must be its original with exactly this
    // replacement, so every later difference comes from the reader or writer.
    QCOMPARE(readBytes(folder + file), readBytes(folder + original).replace(from, to));

    const TReportTemplate report = readReportFile(folder + file);
    const TReportTemplate source = readReportFile(folder + original);
    // Only pages and other pages are compared; the report's own attributes differ because the
    // printer name or trailing part changed.
    QVERIFY(report.pages == source.pages);
    QVERIFY(report.otherPages == source.otherPages);
    if (codePage) {
        const QString read =
            attributeValue(report.attributes, QStringLiteral("PrintOptions.Printer"));
        // Takes the bytes between the attribute's quotes, e.g. from printer + "Default\"" it
        // leaves "Default".
        const QByteArray bytes = to.sliced(to.indexOf('"') + 1).chopped(1);
        // The printer name must decode in the user's code page whatever code page the row was made
        // for.
        QCOMPARE(read, formats::decodeWindowsCodePage(bytes, platform::userAnsiCodePage()));
        // The readable expected name only holds when the user's code page is the one the row was
        // made for.
        if (codePage == platform::userAnsiCodePage())
            QTEST(read, "printer");
    }

    writeReportFile(m_path, report);
    const QByteArray saved = readBytes(m_path);
    // Saving must produce what saving the original produces, with the one change applied to those
    // bytes.
    QCOMPARE(saved, writeReportXml(source).replace(from, to));
    QVERIFY(readReportFile(m_path) == withDecimalPoints(report));
    // A printer name changed in the designer is written in UTF-8.
    if (codePage) {
        TReportTemplate renamed = report;
        setAttributeValue(renamed.attributes, QStringLiteral("PrintOptions.Printer"),
                          QStringLiteral("Ёлка"));
        // Once the designer sets the name, its code-page bytes are dropped and the new text
        // appears in UTF-8.
        QVERIFY(writeReportXml(renamed).contains("PrintOptions.Printer=\"\xD0\x81\xD0\xBB"));
    }
}

void tst_ReportFile::unwritableFile()
{
    // The "missing" subfolder is never created, so the file can be neither written nor read.
    const QString path = m_dir.filePath(QStringLiteral("missing/report.fr3"));
    const QString message = errorOf([&] { writeReportFile(path, newReportTemplate()); });
    QVERIFY2(message.startsWith(QStringLiteral("Unable to write to ")), qPrintable(message));
    // Reading the same missing path must fail with its own "Unable to read" message rather than a
    // parse error.
    QVERIFY(errorOf([&] { readReportFile(path); }).startsWith(QStringLiteral("Unable to read ")));
}

// Older versions keep a memo's text in Memo.Text: it is read as the text, and a changed text is
// written to both attributes.
void tst_ReportFile::olderMemoText()
{
    const TReportTemplate report = readReportFile(
        QStringLiteral(CORVINA_FIXTURES_DIR "/fr3-public/suppliers-memo-text.fr3"));
    QStringList texts;
    for (const TReportBand &band : report.pages.at(0).bands)
        for (const TReportObject &object : band.objects)
            texts.append(object.text);
    // The joined list appears in the failure message, so a wrong reading shows which texts were
    // found.
    QVERIFY2(texts.contains(QStringLiteral("idpostav")), qPrintable(texts.join(u'|')));
    QVERIFY(texts.contains(QStringLiteral("[frxDBDataset1.\"idpostav\"]")));

    TReportTemplate changed = report;
    for (TReportBand &band : changed.pages[0].bands)
        for (TReportObject &object : band.objects)
            if (object.text == QLatin1String("idpostav"))
                object.text = QStringLiteral("Number");
    // Only the memos whose text was "idpostav" change; the written XML must carry the new text in
    // Memo.Text and drop the old one.
    const QByteArray written = writeReportXml(changed);
    QVERIFY(written.contains("Memo.Text=\"Number\""));
    QVERIFY(!written.contains("Memo.Text=\"idpostav\""));
    // Unchanged, writing again after one read must give identical bytes.
    QVERIFY(writeReportXml(report) == writeReportXml(readReportXml(writeReportXml(report),
                                                                   QStringLiteral("again"))));
}

CORVINA_TEST(tst_ReportFile)
#include "tst_reportFile.moc"
