#include "report/Export.h"
#include "report/Renderer.h"
#include "report/ReportFile.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QImage>
#include <QMetaEnum>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <algorithm>
#include <climits>
#include <functional>
#include <set>

using namespace report;

namespace {

const QString fixture = QStringLiteral(CORVINA_FIXTURES_DIR "/fr3/frame-styles.fr3");

// One drawing call as the paint engine receives it: a rectangle of a drawRects call, a polyline,
// a filled polygon, the lines of a drawLines call or a path, with the pen and brush of the time.
struct Drawn {
    QString op;
    int call = 0; // drawRects hands over several rectangles in one call
    QPen pen;
    QBrush brush;
    QPolygonF points;
};

// A paint engine that keeps what it is asked to draw, so that tests see the pens, the paths and
// their order exactly as the PDF writer or a printer would receive them.
class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & DirtyPen)
            m_pen = state.pen();
        if (state.state() & DirtyBrush)
            m_brush = state.brush();
    }
    void drawRects(const QRectF *rects, int count) override
    {
        ++m_calls;
        for (int i = 0; i < count; ++i)
            add(QStringLiteral("rect"), QPolygonF(rects[i]));
    }
    void drawLines(const QLineF *lines, int count) override
    {
        ++m_calls;
        for (int i = 0; i < count; ++i)
            add(QStringLiteral("line"), QPolygonF({lines[i].p1(), lines[i].p2()}));
    }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        ++m_calls;
        add(mode == PolylineMode ? QStringLiteral("polyline%1").arg(count)
                                 : QStringLiteral("polygon%1").arg(count),
            QPolygonF(QList<QPointF>(points, points + count)));
    }
    void drawPath(const QPainterPath &path) override
    {
        ++m_calls;
        add(QStringLiteral("path"), path.toFillPolygon());
    }
    void drawTextItem(const QPointF &, const QTextItem &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &,
                   Qt::ImageConversionFlags) override
    {
    }

    std::vector<Drawn> drawn;

private:
    void add(const QString &op, const QPolygonF &points)
    {
        drawn.push_back({op, m_calls, m_pen, m_brush, points});
    }

    QPen m_pen;
    QBrush m_brush;
    int m_calls = 0;
};

class RecordingDevice : public QPaintDevice {
public:
    QPaintEngine *paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return 794;
        case PdmHeight: return 1123;
        case PdmWidthMM: return 210;
        case PdmHeightMM: return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

    mutable RecordingEngine engine;
};

std::vector<Drawn> drawingOf(const TPreparedReport &report)
{
    RecordingDevice device;
    QPainter painter(&device);
    paintPage(painter, report, 0);
    painter.end();
    return device.engine.drawn;
}

const TPrimitive *textNamed(const TPreparedPage &page, const QString &text)
{
    for (const TPrimitive &item : page.items)
        if (item.kind == TPrimitiveKind::Text && item.text == text)
            return &item;
    return nullptr;
}

QString number(double value)
{
    return QString::number(qRound(value * 10) / 10.0);
}

// What was drawn near `box`, each as "<op> <pen style> <width> <colour> <left> <top> <right>
// <bottom>" (a fill as "<op> fill <colour> ..."), its edges as distances from the box's edges.
QStringList drawnAround(const std::vector<Drawn> &drawn, const QRectF &box)
{
    QStringList result;
    const QRectF near = box.adjusted(-8, -8, 8, 8);
    for (const Drawn &item : drawn) {
        const QRectF bounds = item.points.boundingRect();
        // Lines along one axis have empty bounds, which QRectF::contains(QRectF) refuses.
        if (!near.contains(bounds.topLeft()) || !near.contains(bounds.bottomRight()))
            continue;
        QString look;
        if (item.pen.style() != Qt::NoPen) {
            look = QString::fromLatin1(
                       QMetaEnum::fromType<Qt::PenStyle>().valueToKey(item.pen.style()))
                 + QLatin1Char(' ') + number(item.pen.widthF()) + QLatin1Char(' ')
                 + item.pen.color().name();
            if (item.pen.style() == Qt::CustomDashLine)
                for (const double dash : item.pen.dashPattern())
                    look += QLatin1Char(' ') + number(dash);
        } else if (item.brush.style() != Qt::NoBrush) {
            look = QStringLiteral("fill ") + item.brush.color().name();
        } else {
            continue;
        }
        result.append(QStringLiteral("%1 %2 %3 %4 %5 %6")
                          .arg(item.op, look, number(bounds.left() - box.left()),
                               number(bounds.top() - box.top()),
                               number(bounds.right() - box.right()),
                               number(bounds.bottom() - box.bottom())));
    }
    return result;
}

const TReportObject *objectNamed(const TReportTemplate &report, const QString &name)
{
    for (const TReportBand &band : report.pages.at(0).bands)
        for (const TReportObject &object : band.objects)
            if (object.name == name)
                return &object;
    return nullptr;
}

// How many times the pixels along a line from `from` to `to` turn from dark to light.
int gapsAlong(const QImage &image, QPoint from, QPoint to)
{
    int gaps = 0;
    bool dark = true;
    const int steps = qMax(qAbs(to.x() - from.x()), qAbs(to.y() - from.y()));
    for (int i = 0; i <= steps; ++i) {
        const QPoint at = from + (to - from) * i / qMax(steps, 1);
        const bool isDark = qGray(image.pixel(at)) < 128;
        if (dark && !isDark)
            ++gaps;
        dark = isDark;
    }
    return gaps;
}

// A report of one memo in the title band with these frame attributes and no text.
TPreparedReport framedMemo(const QString &frame)
{
    const QByteArray xml =
        R"(<?xml version="1.0" encoding="utf-8"?><TfrxReport Version="6.0">)"
        R"(<TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297" LeftMargin="10")"
        R"( RightMargin="10" TopMargin="10" BottomMargin="10"><TfrxReportTitle)"
        R"( Name="ReportTitle1" Left="0" Top="0" Width="718" Height="300">)"
        R"(<TfrxMemoView Name="M" Left="20" Top="20" Width="120" Height="50" )"
        + frame.toUtf8() + "/></TfrxReportTitle></TfrxReportPage></TfrxReport>";
    return prepareReport(readReportXml(xml, QStringLiteral("frames")), {});
}

} // namespace

class tst_Frames : public QObject {
    Q_OBJECT

private slots:
    void frameAttributesReadAndWrittenBack();
    void framesDrawnAsTheirStyleSays_data();
    void framesDrawnAsTheirStyleSays();
    void framesOnThePicture();
    void gridOfFramesIsOnePath();
    void framesOfSidesAndPictures_data();
    void framesOfSidesAndPictures();
    void framesLookAsTheirSidesOneByOne_data();
    void framesLookAsTheirSidesOneByOne();
    void htmlAndRtfKeepTheStyle();
};

void tst_Frames::frameAttributesReadAndWrittenBack()
{
    const TReportTemplate report = readReportFile(fixture);
    const TReportObject *dash = objectNamed(report, QStringLiteral("MemoDash"));
    const TReportObject *shadow = objectNamed(report, QStringLiteral("MemoShadow"));
    const TReportObject *sides = objectNamed(report, QStringLiteral("MemoSides"));
    const TReportObject *line = objectNamed(report, QStringLiteral("LineDouble"));
    QVERIFY(dash && shadow && sides && line);
    QCOMPARE(dash->frame.style, fsDash);
    QCOMPARE(line->frame.style, fsDouble);
    QVERIFY(shadow->frame.dropShadow);
    QCOMPARE(shadow->frame.shadowWidth, 6.0);
    QCOMPARE(shadow->frame.shadowColor, TColorValue(0x808080));
    QCOMPARE(sides->frame.leftLine.style, fsDot);
    QCOMPARE(sides->frame.bottomLine.color, TColorValue(255));
    QCOMPARE(sides->frame.bottomLine.width, 3.0);
    QCOMPARE(sides->frame.topLine, TReportFrameLine());

    // Written and read again, every value comes back; a style this program does not draw stays
    // as the file has it, and a changed one is written by its name.
    TReportTemplate changed = report;
    TReportObject &solid = changed.pages[0].bands[0].objects[0];
    QCOMPARE(solid.name, QStringLiteral("MemoSolid"));
    solid.frame.style = fsDashDotDot;
    QByteArray xml = writeReportXml(changed);
    QVERIFY(xml.contains("Frame.Style=\"fsDashDotDot\""));
    QVERIFY(xml.contains("Frame.LeftLine.Style=\"fsDot\""));
    xml.replace("Frame.Style=\"fsDash\"", "Frame.Style=\"fsSquare\"");
    const TReportTemplate again = readReportXml(xml, QStringLiteral("again"));
    QVERIFY(writeReportXml(again).contains("Frame.Style=\"fsSquare\""));
    QCOMPARE(objectNamed(again, QStringLiteral("MemoSolid"))->frame.style, fsDashDotDot);
    QCOMPARE(objectNamed(again, QStringLiteral("MemoDash"))->frame.style, fsSolid);
    QCOMPARE(objectNamed(again, QStringLiteral("MemoSides"))->frame,
             objectNamed(report, QStringLiteral("MemoSides"))->frame);
    QCOMPARE(objectNamed(again, QStringLiteral("MemoShadow"))->frame, shadow->frame);
    QCOMPARE(writeReportXml(readReportFile(fixture)), writeReportXml(report));
}

void tst_Frames::framesDrawnAsTheirStyleSays_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("drawn");
    // A whole frame is one rectangle of its pen; a double one two, a line's width out and in.
    QTest::newRow("solid") << "Solid" << QStringList{"rect SolidLine 2 #000000 0 0 0 0"};
    QTest::newRow("dash") << "Dash" << QStringList{"rect DashLine 2 #000000 0 0 0 0"};
    QTest::newRow("dot") << "Dot" << QStringList{"rect DotLine 2 #000000 0 0 0 0"};
    QTest::newRow("dash dot") << "DashDot" << QStringList{"rect DashDotLine 2 #000000 0 0 0 0"};
    QTest::newRow("dash dot dot")
        << "DashDotDot" << QStringList{"rect DashDotDotLine 2 #000000 0 0 0 0"};
    QTest::newRow("double") << "Double"
                            << QStringList{"rect SolidLine 2 #000000 -2 -2 2 2",
                                           "rect SolidLine 2 #000000 2 2 -2 -2"};
    // The shadow right and below the box, which gave up its width for it.
    QTest::newRow("shadow") << "Shadow"
                            << QStringList{"polygon6 fill #808080 6 6 6 6",
                                           "rect SolidLine 1 #000000 0 0 0 0"};
    // Sides of one look run on as one polyline; each side of its own look is drawn with it.
    QTest::newRow("own sides") << "Sides"
                               << QStringList{"polyline3 SolidLine 1 #000000 0 0 0 0",
                                              "polyline2 SolidLine 3 #ff0000 0 30 0 0",
                                              "polyline2 DotLine 1 #000000 0 0 -160 0"};
    QTest::newRow("left and top") << "LeftTop"
                                  << QStringList{"polyline3 DashLine 1 #000000 0 0 0 0"};
}

void tst_Frames::framesDrawnAsTheirStyleSays()
{
    QFETCH(QString, text);
    QFETCH(QStringList, drawn);
    const TPreparedReport prepared = prepareReport(readReportFile(fixture), {});
    QCOMPARE(prepared.pages.size(), size_t(1));
    const TPrimitive *item = textNamed(prepared.pages[0], text);
    QVERIFY(item);
    QCOMPARE(drawnAround(drawingOf(prepared), item->rect), drawn);
}

void tst_Frames::framesOnThePicture()
{
    const TPreparedReport prepared = prepareReport(readReportFile(fixture), {});
    const TPreparedPage &page = prepared.pages.at(0);
    const QImage image = renderPageImage(prepared, 0);
    const auto box = [&](const char *text) {
        const TPrimitive *item = textNamed(page, QLatin1String(text));
        return item ? item->rect : QRectF();
    };
    const auto at = [&](double x, double y) { return QPoint(int(x), int(y)); };

    // Dashes and dots leave gaps along the top side, a solid line none; dots leave more.
    const auto gapsOnTop = [&](const char *text) {
        const QRectF r = box(text);
        return gapsAlong(image, at(r.left() + 4, r.top()), at(r.right() - 4, r.top()));
    };
    QCOMPARE(gapsOnTop("Solid"), 0);
    QVERIFY(gapsOnTop("Dash") >= 8);
    QVERIFY(gapsOnTop("Dot") > gapsOnTop("Dash"));
    QVERIFY(gapsOnTop("DashDot") >= 8);
    QVERIFY(gapsOnTop("DashDotDot") >= 8);

    // Double: two dark lines with a light gap as wide between them.
    const QRectF d = box("Double");
    const double middle = d.center().y();
    QVERIFY(qGray(image.pixel(at(d.left() - 2, middle))) < 100);
    QVERIFY(qGray(image.pixel(at(d.left(), middle))) > 200);
    QVERIFY(qGray(image.pixel(at(d.left() + 2, middle))) < 100);

    // The shadow: grey right of and below the box, starting its width in from the corner.
    const QRectF s = box("Shadow");
    QCOMPARE(s.size(), QSizeF(154, 30));
    QCOMPARE(QColor(image.pixel(at(s.right() + 3, s.center().y()))), QColor(0x80, 0x80, 0x80));
    QCOMPARE(QColor(image.pixel(at(s.center().x(), s.bottom() + 3))), QColor(0x80, 0x80, 0x80));
    QCOMPARE(QColor(image.pixel(at(s.right() + 9, s.center().y()))), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(at(s.left() + 2, s.bottom() + 3))), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(at(s.right() + 3, s.top() + 2))), QColor(Qt::white));

    // Lines: a double line is two, a dash-dot one broken.
    const auto lineAt = [&](int index) {
        int seen = 0;
        for (const TPrimitive &item : page.items)
            if (item.kind == TPrimitiveKind::Line && seen++ == index)
                return item.rect;
        return QRectF();
    };
    const QRectF across = lineAt(0);
    QVERIFY(qGray(image.pixel(at(across.center().x(), across.top() - 2))) < 100);
    QVERIFY(qGray(image.pixel(at(across.center().x(), across.top()))) > 200);
    QVERIFY(qGray(image.pixel(at(across.center().x(), across.top() + 2))) < 100);
    const QRectF down = lineAt(1);
    QVERIFY(gapsAlong(image, at(down.left(), down.top() + 4), at(down.left(), down.bottom() - 4))
            >= 8);
    const std::vector<Drawn> drawn = drawingOf(prepared);
    QCOMPARE(drawnAround(drawn, across), QStringList({"line SolidLine 2 #000000 0 2 0 2",
                                                      "line SolidLine 2 #000000 0 -2 0 -2"}));
    QCOMPARE(drawnAround(drawn, down), QStringList{"line DashDotLine 1 #000000 0 0 0 0"});
}

void tst_Frames::gridOfFramesIsOnePath()
{
    // Ten rows of four framed cells, and a second report whose third column is filled.
    TReportTemplate report = newReportTemplate();
    TReportBand band;
    band.kind = TBandKind::MasterData;
    band.name = QStringLiteral("MasterData1");
    band.height = 20;
    band.dataSetName = QStringLiteral("Report");
    for (int column = 0; column < 4; ++column) {
        TReportObject cell;
        cell.name = QStringLiteral("Cell%1").arg(column);
        cell.text = QStringLiteral("[Report.\"n\"]");
        cell.left = 100.0 * column;
        cell.width = 100;
        cell.height = 20;
        cell.frame.typ = ftLeft | ftRight | ftTop | ftBottom;
        band.objects.append(cell);
    }
    report.pages[0].bands = {band};
    TReportDataSet data;
    data.UserName = QStringLiteral("Report");
    data.setFields({QStringLiteral("n")});
    for (int row = 0; row < 10; ++row)
        data.appendRow({row});

    const auto strokes = [](const std::vector<Drawn> &drawn) {
        std::vector<Drawn> result;
        for (const Drawn &item : drawn)
            if (item.pen.style() != Qt::NoPen)
                result.push_back(item);
        return result;
    };
    const std::vector<Drawn> plain = strokes(drawingOf(prepareReport(report, {&data})));
    QCOMPARE(plain.size(), size_t(40));
    for (const Drawn &item : plain) {
        QCOMPARE(item.op, QStringLiteral("rect"));
        QCOMPARE(item.call, plain.front().call);
    }

    // A fill still covers what was drawn before it: the frames of the cells before each filled
    // cell reach the engine before its fill.
    report.pages[0].bands[0].objects[2].fillColor = 0x00FFFF;
    const TPreparedReport filled = prepareReport(report, {&data});
    const std::vector<Drawn> drawn = drawingOf(filled);
    int fills = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i].pen.style() != Qt::NoPen || drawn[i].brush.color() != QColor(Qt::yellow))
            continue;
        ++fills;
        const QRectF fill = drawn[i].points.boundingRect();
        const QRectF before = fill.translated(-200, 0); // the row's first cell
        bool framedBefore = false;
        for (size_t j = 0; j < i; ++j)
            framedBefore = framedBefore
                        || (drawn[j].pen.style() != Qt::NoPen
                            && drawn[j].points.boundingRect() == before);
        QVERIFY2(framedBefore, qPrintable(QStringLiteral("fill %1").arg(fills)));
    }
    QCOMPARE(fills, 10);
    // Each filled cell breaks the run: about two strokes a row, not four a cell.
    std::set<int> calls;
    for (const Drawn &item : strokes(drawn))
        calls.insert(item.call);
    QVERIFY2(calls.size() <= 21, qPrintable(QString::number(calls.size())));
}

void tst_Frames::framesOfSidesAndPictures_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QStringList>("drawn");
    // A side whose own line is coloured clNone is left out, as a whole frame of that colour is.
    QTest::newRow("a side coloured clNone")
        << "" << R"(<TfrxMemoView Name="M" Left="0" Top="0" Width="100" Height="30" Frame.Typ="15")"
           R"( Frame.LeftLine.Color="clNone" Text="x"/>)"
        << QStringList{"polyline4 SolidLine 1 #000000 0 0 0 0"};
    // A picture's frame and shadow go round its box, which gave up the shadow's width.
    QTest::newRow("a picture's frame and shadow")
        << "" << R"(<TfrxPictureView Name="M" Left="0" Top="0" Width="100" Height="100" Frame.Typ="15")"
           R"( Frame.Width="2" Frame.DropShadow="True" Frame.ShadowWidth="8")"
           R"( Frame.ShadowColor="255"/>)"
        << QStringList{"polygon6 fill #ff0000 8 8 8 8", "rect SolidLine 2 #000000 0 0 0 0"};
    // Turned text keeps its frame and shadow upright round the box.
    QTest::newRow("a turned memo")
        << "" << R"(<TfrxMemoView Name="M" Left="0" Top="0" Width="40" Height="200" Rotation="90")"
           R"( Frame.Typ="15" Frame.Style="fsDash" Frame.DropShadow="True" Text="x"/>)"
        << QStringList{"polygon6 fill #000000 4 4 4 4", "rect DashLine 1 #000000 0 0 0 0"};
    // The page's frame goes round its printable area, under the bands.
    QTest::newRow("the page's frame")
        << R"(Frame.Typ="15" Frame.Width="2" Frame.Color="255")" << ""
        << QStringList{"rect SolidLine 2 #ff0000 0 0 0 0"};
}

void tst_Frames::framesOfSidesAndPictures()
{
    QFETCH(QString, page);
    QFETCH(QString, object);
    QFETCH(QStringList, drawn);
    const QByteArray xml =
        R"(<?xml version="1.0" encoding="utf-8"?><TfrxReport Version="6.0">)"
        R"(<TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297" LeftMargin="10")"
        R"( RightMargin="10" TopMargin="10" BottomMargin="10" )"
        + page.toUtf8() + R"(><TfrxReportTitle)"
        R"( Name="ReportTitle1" Left="0" Top="0" Width="718" Height="300">)"
        + object.toUtf8() + "</TfrxReportTitle></TfrxReportPage></TfrxReport>";
    const TPreparedReport prepared =
        prepareReport(readReportXml(xml, QStringLiteral("frames")), {});
    const TPreparedPage &printed = prepared.pages.at(0);
    QVERIFY(!printed.items.empty());
    // The box the frame goes round: the text's, the picture's frame drawn as an empty text, or
    // the page's, first of all.
    const TPrimitive &framed = page.isEmpty() ? printed.items.back() : printed.items.front();
    QCOMPARE(framed.kind, TPrimitiveKind::Text);
    if (!page.isEmpty()) {
        const double margin = 10 * pixelsPerMillimetre;
        QCOMPARE(framed.rect, QRectF(QPointF(margin, margin),
                                     QPointF(printed.size.width() - margin,
                                             printed.size.height() - margin)));
    }
    QCOMPARE(drawnAround(drawingOf(prepared), framed.rect), drawn);
}

void tst_Frames::framesLookAsTheirSidesOneByOne_data()
{
    QTest::addColumn<QString>("frame");
    // Each side as "<side> <width> <colour>", drawn as a line of its own.
    QTest::addColumn<QStringList>("sides");
    const char *names[] = {"left", "right", "top", "bottom"};
    for (int typ = 1; typ <= 15; ++typ)
        for (const auto &[width, colour] : {std::pair{1, "#000000"}, std::pair{3, "#ff0000"}}) {
            QStringList sides;
            for (int bit = 0; bit < 4; ++bit)
                if (typ & (1 << bit))
                    sides.append(QStringLiteral("%1 %2 %3").arg(QLatin1String(names[bit]))
                                     .arg(width).arg(QLatin1String(colour)));
            QTest::addRow("sides %d, %d px", typ, width)
                << QStringLiteral(R"(Frame.Typ="%1" Frame.Width="%2" Frame.Color="%3")")
                       .arg(typ)
                       .arg(width)
                       .arg(width == 1 ? 0 : 255)
                << sides;
        }
    // Sides of their own width or colour break the frame into runs; a side coloured clNone
    // leaves a gap in one.
    QTest::newRow("widths per side")
        << R"(Frame.Typ="15" Frame.Width="1" Frame.LeftLine.Width="2" Frame.TopLine.Width="4")"
           R"( Frame.BottomLine.Width="3")"
        << QStringList{"left 2 #000000", "right 1 #000000", "top 4 #000000", "bottom 3 #000000"};
    QTest::newRow("colours per side")
        << R"(Frame.Typ="15" Frame.Width="2" Frame.RightLine.Color="255")"
           R"( Frame.BottomLine.Color="16711680")"
        << QStringList{"left 2 #000000", "right 2 #ff0000", "top 2 #000000", "bottom 2 #0000ff"};
    QTest::newRow("a side coloured clNone")
        << R"(Frame.Typ="15" Frame.Width="2" Frame.TopLine.Color="clNone")"
        << QStringList{"left 2 #000000", "right 2 #000000", "bottom 2 #000000"};
    QTest::newRow("three sides, one wider")
        << R"(Frame.Typ="11" Frame.Width="1" Frame.RightLine.Width="5")"
        << QStringList{"left 1 #000000", "right 5 #000000", "bottom 1 #000000"};
}

void tst_Frames::framesLookAsTheirSidesOneByOne()
{
    // However the sides are joined into paths, the frame looks as its sides drawn one by one,
    // each a line from corner to corner with square ends; only where two sides overlap at a
    // corner may the pixels differ, with the order they are laid on.
    QFETCH(QString, frame);
    QFETCH(QStringList, sides);
    const TPreparedReport prepared = framedMemo(frame);
    const TPreparedPage &page = prepared.pages.at(0);
    QCOMPARE(page.items.size(), size_t(1));
    const QRectF box = page.items.front().rect;
    double widest = 0;
    for (const QString &side : sides)
        widest = qMax(widest, side.split(QLatin1Char(' ')).at(1).toDouble());
    // The page round the box, drawn at a screen's and at twice its resolution.
    const QRectF around = box.adjusted(-12, -12, 12, 12);
    for (const double scale : {1.0, 2.0}) {
        const auto image = [&](const std::function<void(QPainter &)> &paint) {
            QImage result((around.size() * scale).toSize(), QImage::Format_RGB32);
            result.fill(Qt::white);
            QPainter painter(&result);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.scale(scale, scale);
            painter.translate(-around.topLeft());
            paint(painter);
            return result;
        };
        const QImage drawn = image([&](QPainter &painter) { paintPage(painter, prepared, 0); });
        const QImage expected = image([&](QPainter &painter) {
            for (const QString &side : sides) {
                const QStringList parts = side.split(QLatin1Char(' '));
                painter.setPen(QPen(QColor(parts.at(2)), parts.at(1).toDouble(), Qt::SolidLine,
                                    Qt::SquareCap));
                const QString &name = parts.at(0);
                if (name == QLatin1String("left"))
                    painter.drawLine(box.topLeft(), box.bottomLeft());
                else if (name == QLatin1String("right"))
                    painter.drawLine(box.topRight(), box.bottomRight());
                else if (name == QLatin1String("top"))
                    painter.drawLine(box.topLeft(), box.topRight());
                else
                    painter.drawLine(box.bottomLeft(), box.bottomRight());
            }
        });
        // Away from the corners the two may differ in the last bits of antialiasing only: a
        // side left out or moved by half a pixel changes its pixels by a quarter or more.
        const double reach = (widest / 2 + 1.5) * scale;
        const QPointF corners[] = {
            (box.topLeft() - around.topLeft()) * scale, (box.topRight() - around.topLeft()) * scale,
            (box.bottomRight() - around.topLeft()) * scale,
            (box.bottomLeft() - around.topLeft()) * scale};
        const auto nearCorner = [&](int x, int y) {
            return std::any_of(std::begin(corners), std::end(corners), [&](QPointF c) {
                return qAbs(x + 0.5 - c.x()) <= reach && qAbs(y + 0.5 - c.y()) <= reach;
            });
        };
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            const auto *a = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
            const auto *b = reinterpret_cast<const QRgb *>(expected.constScanLine(y));
            for (int x = 0; x < drawn.width(); ++x) {
                const int apart = std::max({qAbs(qRed(a[x]) - qRed(b[x])),
                                            qAbs(qGreen(a[x]) - qGreen(b[x])),
                                            qAbs(qBlue(a[x]) - qBlue(b[x]))});
                if (apart > 8 && !nearCorner(x, y))
                    ++differing;
            }
        }
        QVERIFY2(differing == 0,
                 qPrintable(QStringLiteral("%1 pixels unlike at scale %2").arg(differing).arg(scale)));
    }
}

void tst_Frames::htmlAndRtfKeepTheStyle()
{
    const TPreparedReport prepared = prepareReport(readReportFile(fixture), {});
    QTemporaryDir folder;
    const auto written = [&](TExportFormat format, const QString &name) {
        const QString path = folder.filePath(name);
        exportReport(prepared, format, path);
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    // Borders as the page draws them: a double one three line widths across.
    const QString html = written(TExportFormat::HTML, QStringLiteral("frames.html"));
    for (const char *border : {"border-top:2px solid #000000", "border-top:2px dashed #000000",
                               "border-top:2px dotted #000000", "border-top:6px double #000000",
                               "box-shadow:6px 6px 0 #808080"})
        QVERIFY2(html.contains(QLatin1String(border)), border);
    const QString rtf = written(TExportFormat::RTF, QStringLiteral("frames.rtf"));
    for (const char *border : {"\\brdrt\\brdrs\\brdrw30", "\\brdrt\\brdrdash\\brdrw30",
                               "\\brdrt\\brdrdot\\brdrw30", "\\brdrt\\brdrdashd\\brdrw30",
                               "\\brdrt\\brdrdashdd\\brdrw30", "\\brdrt\\brdrdb\\brdrw30"})
        QVERIFY2(rtf.contains(QLatin1String(border)), border);
}

CORVINA_TEST(tst_Frames)
#include "tst_frames.moc"
