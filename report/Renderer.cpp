#include "report/Renderer.h"

#include "platform/Colors.h"
#include "report/Expression.h"
#include "report/ReportFile.h"
#include "report/ReportTexts.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace report {

namespace {

// Longer chains of child bands are taken for damage.
constexpr size_t maxChildren = 100;
// More rows of a band without data are taken for a damaged RowCount.
constexpr int maxVirtualRows = 1000000;
// Bands are moved to a new page only when they overshoot by more than rounding.
constexpr double fitTolerance = 0.01;

double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

double nonNegative(double value)
{
    return std::isfinite(value) && value > 0 ? value : 0;
}

QColor colorOr(TColorValue value, const QColor &fallback)
{
    const QColor color = platform::colorFromTColor(value);
    return color.isValid() ? color : fallback;
}

QFont reportFont(const TReportFont &font)
{
    QFont result(font.name);
    // Positive heights are points; the prepared pages are pixels at 96 dpi.
    const double pixels = font.height < 0 ? -double(font.height) : font.height * 96.0 / 72.0;
    result.setPixelSize(font.height == 0 ? 13 : qBound(1, qRound(pixels), 1000));
    result.setBold(font.style & fsBold);
    result.setItalic(font.style & fsItalic);
    result.setUnderline(font.style & fsUnderline);
    result.setStrikeOut(font.style & fsStrikeOut);
    return result;
}

Qt::Alignment alignmentOf(THAlign hAlign, TVAlign vAlign)
{
    Qt::Alignment result;
    switch (hAlign) {
    case THAlign::haLeft: result = Qt::AlignLeft; break;
    case THAlign::haRight: result = Qt::AlignRight; break;
    case THAlign::haCenter: result = Qt::AlignHCenter; break;
    case THAlign::haBlock: result = Qt::AlignJustify; break;
    }
    switch (vAlign) {
    case TVAlign::vaTop: result |= Qt::AlignTop; break;
    case TVAlign::vaBottom: result |= Qt::AlignBottom; break;
    case TVAlign::vaCenter: result |= Qt::AlignVCenter; break;
    }
    return result;
}

double lineWidthOf(double width)
{
    return qMin(nonNegative(width), 100.0);
}

// A frame's sides with their own lines, in the order of TPreparedStyle::sideLooks.
std::array<std::pair<int, const TReportFrameLine *>, 4> frameSides(const TReportFrame &frame)
{
    return {{{ftLeft, &frame.leftLine}, {ftRight, &frame.rightLine}, {ftTop, &frame.topLine},
             {ftBottom, &frame.bottomLine}}};
}

// The pen every object draws its frame or line with, and the sides that differ from it.
TPreparedStyle frameStyle(const TReportFrame &frame)
{
    TPreparedStyle style;
    style.frameColor = colorOr(frame.color, Qt::black);
    // A frame coloured clNone is not drawn at all.
    style.frameWidth = frame.color == clNone ? 0 : lineWidthOf(frame.width);
    style.frameStyle = frame.style;
    const TFrameLineLook whole{style.frameColor, style.frameWidth, style.frameStyle};
    const auto sides = frameSides(frame);
    const TReportFrameLine plain;
    for (size_t i = 0; i < 4; ++i) {
        const TReportFrameLine &line = *sides[i].second;
        TFrameLineLook look = whole;
        if (line.color != plain.color)
            look.color = colorOr(line.color, Qt::black);
        if (line.style != plain.style)
            look.style = line.style;
        if (line.width != plain.width)
            look.width = lineWidthOf(line.width);
        if (!(look == whole)) {
            style.ownSides |= sides[i].first;
            style.sideLooks[i] = look;
        }
    }
    return style;
}

// The sides a memo or picture draws of its frame; a side whose own line is coloured clNone is
// left out like a whole frame of that colour.
int frameLinesOf(const TReportFrame &frame)
{
    if (frame.color == clNone)
        return 0;
    int lines = frame.typ & (ftLeft | ftRight | ftTop | ftBottom);
    const auto sides = frameSides(frame);
    for (const auto &[side, line] : sides)
        if (line->color == clNone)
            lines &= ~side;
    return lines;
}

bool isTrue(const TAttributes &attributes, const char *name, bool fallback)
{
    const QString value = attributeValue(attributes, QLatin1String(name));
    if (value.isEmpty())
        return fallback;
    return value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// A decimal number as the files write it, with a point or a comma; none when not finite.
std::optional<double> decimalOf(QString text)
{
    bool ok = false;
    const double value = text.replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double decimalAttribute(const TAttributes &attributes, const char *name)
{
    return decimalOf(attributeValue(attributes, QLatin1String(name))).value_or(0);
}

// Where a picture of `image` pixels is drawn in its box: stretched to it, or, keeping its
// proportions, as large as fits; at its own size when not stretched (it may then stand out of
// the box); at the box's top-left corner or its centre.
QRectF pictureRect(const QRectF &box, const QSizeF &image, bool stretched, bool keepAspect,
                   bool center)
{
    if (image.isEmpty() || box.isEmpty() || (stretched && !keepAspect))
        return box;
    QSizeF size = image;
    if (stretched)
        size = image.scaled(box.size(), Qt::KeepAspectRatio);
    const QPointF origin = center ? box.center() - QPointF(size.width(), size.height()) / 2
                                  : box.topLeft();
    return QRectF(origin, size);
}

// A memo's or picture's shadow, inside its box: the box keeps its place on the page and the
// object gives up the shadow's width on the right and below.
void addShadow(TPreparedStyle &style, QRectF &box, const TReportFrame &frame)
{
    if (!frame.dropShadow)
        return;
    const double width = std::min({lineWidthOf(frame.shadowWidth), box.width(), box.height()});
    const QColor color = platform::colorFromTColor(frame.shadowColor);
    if (width <= 0 || !color.isValid())
        return;
    style.shadowWidth = width;
    style.shadowColor = color;
    box.setWidth(box.width() - width);
    box.setHeight(box.height() - width);
}

TValueFormat displayFormatOf(const TReportObject &object)
{
    const QString kind = attributeValue(object.attributes, QStringLiteral("DisplayFormat.Kind"));
    if (kind == QLatin1String("fkNumeric"))
        return TValueFormat(object.displayFormat, TValueFormat::Kind::Number);
    if (kind == QLatin1String("fkDateTime"))
        return TValueFormat(object.displayFormat, TValueFormat::Kind::DateTime);
    return TValueFormat(object.displayFormat);
}

// Numbers and dates keep their value for the cells of spreadsheets; texts need none.
bool isCellValue(const QVariant &value)
{
    return isNumberValue(value)
        || ((value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
            && !value.isNull());
}

struct CompiledObject {
    TPrimitiveKind kind = TPrimitiveKind::Text;
    QRectF box; // within its band
    int style = 0;
    int image = -1;
    TCompiledText text;
    // No frame and no fill: an empty text draws nothing and is left out.
    bool invisibleWhenEmpty = false;
    bool stretch = false;
    std::optional<QFontMetricsF> metrics; // stretched memos
    int measureFlags = 0;
    // Pictures of each row: the bytes of a data set's field, or a file named by a text.
    TExpression pictureField;
    std::optional<TCompiledText> pictureFile;
    // Pictures: how they fit their box, and the style of their frame (-1: none), drawn over
    // the box as an empty text.
    bool stretched = true, keepAspect = true, center = false;
    int frameStyle = -1;
    bool hidden = false; // draws nothing (a line coloured clNone)
};

struct CompiledBand {
    TBandKind kind = TBandKind::Unknown;
    QString name;
    QString condition; // group header
    double left = 0, top = 0, height = 0;
    bool visible = true;
    bool printOnFirstPage = true; // page headers and footers
    bool reprintOnNewPage = false; // headers and group headers
    bool startNewPage = false;
    // Group headers: the group prints on one page where it can; master data: a row with
    // its children and details.
    bool keepTogether = false;
    bool stretches = false;
    // A group or detail footer or one of its children: its aggregates are subtotals, of the group
    // or of the master row.
    bool subtotals = false;
    // A page footer or one of its children: its aggregates count the rows of its page.
    bool pageTotals = false;
    // Data bands laid out across in columns (Columns="3"): how many, and how far apart.
    int columns = 1;
    double columnStep = 0;
    // Rows of the data band are printed where this is true (-1: no filter).
    TExpression filter;
    // Aggregates of this data band counted per page, when a row is placed on it.
    std::vector<int> pageAggregates;
    std::vector<CompiledObject> objects;
    // The band and the child bands printed right after it, in order.
    std::vector<int> chain;
    // Aggregates read by this band that start again once it is printed.
    std::vector<int> resets;
    int master = -1; // the master data section it belongs to, -1 for none
};

struct Group {
    int header = -1;
    int footer = -1;
    TExpression condition;
    QVariant value;
};

// A detail data band: all its rows, with its header and footer, after each row of its master;
// its own details (subdetail data, ...) after each of its rows.
struct DetailSection {
    int band = -1;
    int header = -1, footer = -1;
    int dataSet = -1;
    int rows = 0;
    std::vector<int> aggregates;
    std::vector<DetailSection> details;
};

// Visits every detail section below `details`, outer ones first.
template <typename Sections, typename Visit> void forEachDetail(Sections &details, Visit visit)
{
    for (auto &detail : details) {
        visit(detail);
        forEachDetail(detail.details, visit);
    }
}

struct MasterSection {
    int band = -1;
    int header = -1, footer = -1;
    int dataSet = -1; // -1: no data set to walk
    int rows = 0;     // printed, of dataRows in the data set
    int dataRows = 0;
    // With a filter, the data set's row of each printed row.
    bool filtered = false;
    std::vector<int> rowMap;
    std::vector<Group> groups; // outermost first
    std::vector<DetailSection> details;
    std::vector<int> aggregates;
};

struct PageLayout {
    QSizeF size;
    double left = 0, top = 0, bottom = 0; // the printable area
    double footerSpace = 0;               // kept free for the page footers
    std::vector<int> titles, headers, footers, summaries, masters;
    int pageObjects = -1; // the band of the objects placed outside every band
    // The page's frame round the printable area, as an empty text of that style (-1: none).
    QRectF frame;
    int frameStyle = -1;
    // The page's columns (Columns="2"): the left side of each, from the printable area's.
    std::vector<double> columns;
};

struct Aggregate {
    TAggregateKind kind = TAggregateKind::Count;
    TExpression argument;
    int flags = 0; // TAggregateFlag
    int band = -1; // the data band whose rows it counts
    bool perPage = false; // read in a page footer: the page's own rows
};

} // namespace

QString memoText(const TReportObject &object)
{
    if (object.text.isEmpty() && !object.dataField.isEmpty() && !object.dataSetName.isEmpty())
        return QLatin1Char('[') + object.dataSetName + QStringLiteral(".\"") + object.dataField
             + QStringLiteral("\"]");
    return object.text;
}

QSizeF paperSize(const TReportPage &page)
{
    double width = finiteOr(page.paperWidth, 0);
    double height = finiteOr(page.paperHeight, 0);
    if (width <= 0 || height <= 0) {
        width = 210;
        height = 297;
    }
    width = qMin(width, maxPaperMillimetres);
    height = qMin(height, maxPaperMillimetres);
    // Whichever way the file holds the sides, a landscape sheet is wider than high.
    if (page.landscape && width < height)
        std::swap(width, height);
    return QSizeF(width * pixelsPerMillimetre, height * pixelsPerMillimetre);
}

TPreparedStyle memoStyle(const TReportObject &object)
{
    TPreparedStyle style = frameStyle(object.frame);
    style.frameLines = frameLinesOf(object.frame);
    style.font = reportFont(object.font);
    style.textColor = colorOr(object.font.color, Qt::black);
    style.fillColor = platform::colorFromTColor(object.fillColor);
    style.alignment = alignmentOf(object.hAlign, object.vAlign);
    style.wordWrap = object.wordWrap;
    return style;
}

struct TReportPreparer::Impl : TExpressionScope {
    std::vector<CompiledBand> bands;
    std::vector<MasterSection> masters;
    std::vector<PageLayout> layouts;
    std::vector<Aggregate> aggregateList;
    TExpressionState state;
    TPreparedReport result;

    // Compiling: the master data section whose aggregates a text without a band name reads.
    int defaultMaster = -1;
    bool dotMatrix = false; // the page compiled is a dot-matrix page
    bool compilingPageTotals = false; // the band compiled is a page footer
    std::vector<int> newAggregates;

    int passes = 1;
    int pass = 0;
    bool done = false;
    double workPerPass = 1;
    double workDone = 0;

    // Where the layout stands.
    size_t layoutIndex = 0;
    int section = -1; // -1: the template page has not begun
    int row = -1;     // within a master data section: -1 before its header
    int pageNumber = 0;

    TPreparedPage page;
    size_t itemsOfLastPage = 0; // pages of a list hold about as many as the one before
    double y = 0;
    // Page columns: the one being filled and where the columns start; the left side bands are
    // drawn from beyond the printable area's.
    size_t column = 0;
    double columnTop = 0;
    double columnLeft = 0;
    // A data band laid out across: the row of columns being filled.
    struct {
        int band = -1;
        int column = 0;
        double top = 0, height = 0;
    } across;
    bool pageHasBody = false;
    bool firstPageOfLayout = false; // the page opens its template page
    std::vector<QString> texts;   // the texts of the band being measured
    std::vector<double> heights;  // and the heights of its stretched memos
    std::vector<QVariant> values; // and their values
    std::vector<double> shifts;   // how far each object moves down below grown memos
    std::vector<QVariant> groupValues;
    // Pictures met while printing, each decoded once: by their bytes and by their file.
    QHash<QByteArray, int> pictureBytes;
    QHash<QString, int> pictureFiles;

    const QList<const TReportDataSet *> &dataSets() const override { return state.dataSets; }
    int addAggregate(TAggregateKind kind, const QString &bandName, const TExpression &argument,
                     int flags) override;
    bool variable(const QString &name, QString *value) const override
    {
        const auto found = variables.constFind(name.toLower());
        if (found == variables.constEnd())
            return false;
        *value = *found;
        return true;
    }
    QHash<QString, QString> variables; // the template's, by the lower-case name
    // A text of `objectName` that could not be read.
    void addProblem(const QString &objectName, const QString &problem);

    void compile(const TReportTemplate &report);
    void addLayout(const TReportPage &reportPage);
    void compileBand(CompiledBand &band, const TReportBand &source);
    CompiledObject compileObject(const TReportObject &source);
    // The rows of a data band its Filter lets through, of `rows` in its data set.
    std::vector<int> filteredRows(const CompiledBand &band, int dataSet, int rows);
    // The picture's index in the result, decoded once per key; -1 for none.
    template <typename Key, typename Load>
    int cachedPicture(QHash<Key, int> &cache, const Key &key, Load load);
    int pictureOfBytes(const QByteArray &bytes);
    int pictureOfFile(const QString &fileName);
    // The part `part` of picture `image`, cut out once.
    int croppedPicture(int image, const QRect &part);
    QHash<QString, int> pictureParts;

    void startPass();
    void step();
    void stepMaster(MasterSection &master);
    void setRow(const MasterSection &master, int index);
    // Walks the detail bands printed after the master's current row, each detail row current
    // while `visit` sees its band; the detail is given for the row bands, null for the others.
    template <typename Visit>
    void walkDetails(const std::vector<DetailSection> &details, Visit &&visit);
    // Adds the current row to the aggregates of the data band `band`.
    void accumulate(int band, const std::vector<int> &aggregates);
    // The height of the band with its children as printed now.
    double chainHeight(int band);
    // The height of group `level` from the current row on: its headers, rows and footers.
    double groupHeight(const MasterSection &master, size_t level);

    bool emitting() const { return pass == passes - 1; }
    const PageLayout &layout() const { return layouts[layoutIndex]; }
    double bodyLimit() const { return layout().bottom - layout().footerSpace; }
    void beginPage(bool first);
    void finishPage();
    void breakPage();
    // A band of the page's body with its children: moved to a new page when it does not fit.
    void printBand(int band);
    void placeBody(int band);
    // Ends the row of a data band laid out across: what follows goes below it.
    void closeAcross();
    // Moves on to the page's next column, or to a new page after the last.
    void nextColumn();
    void resetAggregates(const CompiledBand &band);
    // Measures the band, draws it at `top` (cut off at `clip`) and gives its height.
    double placeFixed(int band, double top, double clip);
    // Moves down by a band's height, no further than `limit`.
    void advance(double height, double limit) { y += qBound(0.0, height, qMax(0.0, limit - y)); }
    double measure(int band);
    void emitBand(int band, double top, double clip);
};

void TReportPreparer::Impl::addProblem(const QString &objectName, const QString &problem)
{
    if (!problem.isEmpty())
        result.problems.append(QStringLiteral("%1: %2").arg(objectName, problem));
}

int TReportPreparer::Impl::addAggregate(TAggregateKind kind, const QString &bandName,
                                        const TExpression &argument, int flags)
{
    int master = -1;
    DetailSection *detailSection = nullptr; // a detail band's, found by name or data set
    const auto findDetail = [&](const auto &matches) {
        for (MasterSection &section : masters)
            forEachDetail(section.details, [&](DetailSection &detail) {
                if (!detailSection && matches(detail))
                    detailSection = &detail;
            });
    };
    if (!bandName.isEmpty()) {
        for (size_t i = 0; i < masters.size() && master < 0; ++i)
            if (bands[size_t(masters[i].band)].name.compare(bandName, Qt::CaseInsensitive) == 0)
                master = int(i);
        if (master < 0)
            findDetail([&](const DetailSection &detail) {
                return bands[size_t(detail.band)].name.compare(bandName, Qt::CaseInsensitive)
                    == 0;
            });
    } else {
        // The text's own master data band, else the one walking the data set summed, else a
        // detail band walking it, else the first master.
        master = defaultMaster;
        const int dataSet = argument.firstDataSet();
        if (dataSet >= 0 && (master < 0 || masters[size_t(master)].dataSet != dataSet)) {
            bool walked = false;
            for (size_t i = 0; i < masters.size() && !walked; ++i)
                if (masters[i].dataSet == dataSet) {
                    master = int(i);
                    walked = true;
                }
            if (!walked)
                findDetail([&](const DetailSection &detail) { return detail.dataSet == dataSet; });
        }
        if (master < 0 && !masters.empty())
            master = 0;
    }
    if (master < 0 && !detailSection)
        return -1;
    const int index = int(aggregateList.size());
    const int band = detailSection ? detailSection->band : masters[size_t(master)].band;
    aggregateList.push_back({kind, argument, flags, band, compilingPageTotals});
    // A page footer's total counts the rows as they are placed on its page.
    if (compilingPageTotals)
        bands[size_t(band)].pageAggregates.push_back(index);
    else
        (detailSection ? detailSection->aggregates : masters[size_t(master)].aggregates)
            .push_back(index);
    newAggregates.push_back(index);
    return index;
}

void TReportPreparer::Impl::compile(const TReportTemplate &report)
{
    // A template without a page still gives one empty sheet to show.
    const QList<TReportPage> pages = report.pages.isEmpty() ? QList<TReportPage>{TReportPage()}
                                                            : report.pages;
    // Items whose name starts with a blank are the variables' categories.
    for (const TXmlNode &node : report.otherPages)
        if (node.name == QLatin1String("Variables"))
            for (const TXmlNode &item : node.children) {
                const QString name = attributeValue(item.attributes, QStringLiteral("Name"));
                if (!name.isEmpty() && !name.at(0).isSpace())
                    variables.insert(name.toLower(),
                                     attributeValue(item.attributes, QStringLiteral("Value")));
            }
    std::vector<size_t> firstBands;
    for (const TReportPage &reportPage : pages) {
        firstBands.push_back(bands.size());
        addLayout(reportPage);
    }
    // Texts are compiled once every master data band is known, so that an aggregate can name a
    // band further down.
    for (qsizetype p = 0; p < pages.size(); ++p) {
        const QList<TReportBand> &sources = pages.at(p).bands;
        dotMatrix = pages.at(p).className == QLatin1String("TfrxDMPPage");
        for (qsizetype i = 0; i < sources.size(); ++i)
            compileBand(bands[firstBands[size_t(p)] + size_t(i)], sources.at(i));
        if (const int objects = layouts[size_t(p)].pageObjects; objects >= 0) {
            TReportBand onPage;
            onPage.objects = pages.at(p).objects;
            compileBand(bands[size_t(objects)], onPage);
        }
    }
    for (size_t i = 0; i < masters.size(); ++i) {
        defaultMaster = int(i);
        for (Group &group : masters[i].groups) {
            QStringView condition = QStringView(bands[size_t(group.header)].condition).trimmed();
            if (condition.startsWith(QLatin1Char('[')) && condition.endsWith(QLatin1Char(']')))
                condition = condition.sliced(1, condition.size() - 2);
            QString problem;
            group.condition = TExpression::compile(condition, *this, &problem);
            if (!group.condition.isValid())
                addProblem(bands[size_t(group.header)].name, problem);
        }
    }
}

void TReportPreparer::Impl::addLayout(const TReportPage &reportPage)
{
    PageLayout layout;
    layout.size = paperSize(reportPage);
    double left = nonNegative(reportPage.leftMargin) * pixelsPerMillimetre;
    const double right = nonNegative(reportPage.rightMargin) * pixelsPerMillimetre;
    double top = nonNegative(reportPage.topMargin) * pixelsPerMillimetre;
    double bottom = nonNegative(reportPage.bottomMargin) * pixelsPerMillimetre;
    const double printableRight =
        left + right < layout.size.width() ? layout.size.width() - right : layout.size.width();
    if (left + right >= layout.size.width())
        left = 0;
    if (top + bottom >= layout.size.height())
        top = bottom = 0;
    layout.left = left;
    layout.top = top;
    layout.bottom = layout.size.height() - bottom;
    if (const int lines = frameLinesOf(reportPage.frame); lines != 0 || reportPage.frame.dropShadow) {
        layout.frame = QRectF(QPointF(left, top), QPointF(printableRight, layout.bottom));
        TPreparedStyle style = frameStyle(reportPage.frame);
        style.frameLines = lines;
        addShadow(style, layout.frame, reportPage.frame);
        if (lines != 0 || style.shadowWidth > 0)
            layout.frameStyle = result.addStyle(style);
    }

    const size_t first = bands.size();
    for (const TReportBand &source : reportPage.bands) {
        CompiledBand band;
        band.kind = source.kind;
        band.name = source.name;
        band.condition = source.condition;
        band.left = finiteOr(source.left, 0);
        band.top = finiteOr(source.top, 0);
        band.height = nonNegative(source.height);
        band.visible = source.visible;
        band.keepTogether = source.keepTogether;
        band.reprintOnNewPage =
            attributeValue(source.attributes, QStringLiteral("ReprintOnNewPage"))
                .compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        band.printOnFirstPage =
            attributeValue(source.attributes, QStringLiteral("PrintOnFirstPage"))
                .compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
        band.startNewPage = source.startNewPage;
        // Data bands across: ColumnWidth and ColumnGap in pixels; no width shares the page.
        const int columns = attributeValue(source.attributes, QStringLiteral("Columns")).toInt();
        if (dataBandLevel(source.className) >= 0 && columns > 1) {
            band.columns = qMin(columns, 100);
            double width = nonNegative(decimalAttribute(source.attributes, "ColumnWidth"));
            if (width <= 0)
                width = (layout.size.width() - left - right) / band.columns;
            band.columnStep = width + nonNegative(decimalAttribute(source.attributes, "ColumnGap"));
        }
        bands.push_back(std::move(band));
    }
    QHash<QString, int> childBands; // by the lower-case name
    for (size_t i = first; i < bands.size(); ++i)
        if (bands[i].kind == TBandKind::Child)
            childBands.insert(bands[i].name.toLower(), int(i));
    for (size_t i = first; i < bands.size(); ++i) {
        std::vector<int> &chain = bands[i].chain;
        chain.push_back(int(i));
        QString childName = reportPage.bands.at(qsizetype(i - first)).childName;
        while (!childName.isEmpty() && chain.size() <= maxChildren) {
            const int child = childBands.value(childName.toLower(), -1);
            if (child < 0 || std::find(chain.begin(), chain.end(), child) != chain.end())
                break;
            chain.push_back(child);
            childName = reportPage.bands.at(qsizetype(size_t(child) - first)).childName;
        }
    }

    // Headers, group headers and footers belong to the master data band they stand next to.
    std::vector<int> order;
    for (size_t i = first; i < bands.size(); ++i)
        order.push_back(int(i));
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return bands[size_t(a)].top < bands[size_t(b)].top; });
    int pendingHeader = -1;
    std::vector<int> pendingGroups;
    std::vector<MasterSection> sections;
    for (const int index : order) {
        switch (bands[size_t(index)].kind) {
        case TBandKind::ReportTitle: layout.titles.push_back(index); break;
        case TBandKind::PageHeader: layout.headers.push_back(index); break;
        case TBandKind::PageFooter: layout.footers.push_back(index); break;
        case TBandKind::ReportSummary: layout.summaries.push_back(index); break;
        case TBandKind::Header: pendingHeader = index; break;
        case TBandKind::GroupHeader: pendingGroups.push_back(index); break;
        case TBandKind::MasterData: {
            MasterSection master;
            master.band = index;
            master.header = pendingHeader;
            for (const int group : pendingGroups)
                master.groups.push_back(Group{group, -1, {}, {}});
            pendingHeader = -1;
            pendingGroups.clear();
            sections.push_back(std::move(master));
            break;
        }
        case TBandKind::Footer:
            // The first footer below a detail band closes the innermost detail still open, the
            // next ones the details around it and then the master.
            if (!sections.empty()) {
                int *open = sections.back().footer < 0 ? &sections.back().footer : nullptr;
                for (std::vector<DetailSection> *details = &sections.back().details;
                     !details->empty(); details = &details->back().details)
                    if (details->back().footer < 0)
                        open = &details->back().footer;
                if (open)
                    *open = index;
            }
            break;
        case TBandKind::GroupFooter:
            // The nearest footer closes the innermost group.
            if (!sections.empty()) {
                std::vector<Group> &groups = sections.back().groups;
                for (auto group = groups.rbegin(); group != groups.rend(); ++group)
                    if (group->footer < 0) {
                        group->footer = index;
                        break;
                    }
            }
            break;
        default: {
            // Column headers and footers open and close every page, inside the page's.
            const QString &className =
                reportPage.bands.at(qsizetype(size_t(index) - first)).className;
            if (const int level = dataBandLevel(className); level > 0 && !sections.empty()) {
                DetailSection detail;
                detail.band = index;
                detail.header = pendingHeader;
                pendingHeader = -1;
                // Below the last band of the level above; where that is missing, as deep as
                // the bands go.
                std::vector<DetailSection> *details = &sections.back().details;
                for (int depth = 1; depth < level && !details->empty(); ++depth)
                    details = &details->back().details;
                details->push_back(detail);
            } else if (className == QLatin1String("TfrxColumnHeader"))
                layout.headers.push_back(index);
            else if (className == QLatin1String("TfrxColumnFooter"))
                layout.footers.insert(layout.footers.begin(), index);
            break;
        }
        }
    }

    // The data set a data band walks and its rows: a band bound to no data prints RowCount
    // times, once when that is not given.
    const auto bindRows = [&](int band, int &dataSet, int &rows) {
        const TReportBand &source = reportPage.bands.at(qsizetype(size_t(band) - first));
        if (source.dataSetName.isEmpty()) {
            const int rowCount =
                attributeValue(source.attributes, QStringLiteral("RowCount")).toInt();
            rows = rowCount > 0 ? qMin(rowCount, maxVirtualRows) : 1;
        } else {
            dataSet = dataSetIndex(state.dataSets, source.dataSetName);
            if (dataSet >= 0)
                rows = state.dataSets.at(dataSet)->rowCount();
        }
    };
    for (MasterSection &master : sections) {
        bindRows(master.band, master.dataSet, master.rows);
        master.dataRows = master.rows;
        const int section = int(masters.size());
        std::vector<int> owned = {master.band, master.header, master.footer};
        forEachDetail(master.details, [&](DetailSection &detail) {
            bindRows(detail.band, detail.dataSet, detail.rows);
            owned.insert(owned.end(), {detail.band, detail.header, detail.footer});
            // The detail's footer totals the rows of one row above it.
            if (detail.footer >= 0)
                for (const int band : bands[size_t(detail.footer)].chain)
                    bands[size_t(band)].subtotals = true;
        });
        for (const Group &group : master.groups) {
            owned.push_back(group.header);
            owned.push_back(group.footer);
            if (group.footer >= 0)
                for (const int band : bands[size_t(group.footer)].chain)
                    bands[size_t(band)].subtotals = true;
        }
        for (const int band : owned)
            if (band >= 0)
                for (const int member : bands[size_t(band)].chain)
                    bands[size_t(member)].master = section;
        layout.masters.push_back(section);
        masters.push_back(std::move(master));
    }

    for (const int footer : layout.footers)
        for (const int band : bands[size_t(footer)].chain)
            if (bands[size_t(band)].visible)
                layout.footerSpace += bands[size_t(band)].height;
    // Page footers that leave no room for the body are drawn over it rather than giving every
    // band a page of its own.
    if (layout.bottom - layout.footerSpace < layout.top + 1)
        layout.footerSpace = 0;
    for (const int footer : layout.footers)
        for (const int band : bands[size_t(footer)].chain)
            bands[size_t(band)].pageTotals = true;

    // Page columns: ColumnWidth and ColumnPositions in millimetres.
    const int columns = attributeValue(reportPage.attributes, QStringLiteral("Columns")).toInt();
    if (columns > 1) {
        double width = nonNegative(decimalAttribute(reportPage.attributes, "ColumnWidth"));
        if (width <= 0)
            width = (layout.size.width() - left - right) / pixelsPerMillimetre / columns;
        const QStringList positions =
            attributeValue(reportPage.attributes, QStringLiteral("ColumnPositions.Text"))
                .split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts);
        for (int i = 0; i < qMin(columns, 100); ++i) {
            const double at = (i < positions.size() ? decimalOf(positions.at(i)) : std::nullopt)
                                  .value_or(i * width);
            layout.columns.push_back(qBound(0.0, at, maxPaperMillimetres) * pixelsPerMillimetre);
        }
    }
    if (!reportPage.objects.isEmpty()) {
        CompiledBand objects;
        objects.name = reportPage.name;
        layout.pageObjects = int(bands.size());
        bands.push_back(std::move(objects));
    }
    layouts.push_back(std::move(layout));
}

void TReportPreparer::Impl::compileBand(CompiledBand &band, const TReportBand &source)
{
    defaultMaster = band.master;
    newAggregates.clear();
    compilingPageTotals = band.pageTotals;
    if (dataBandLevel(source.className) >= 0) {
        QStringView filter =
            QStringView(attributeValue(source.attributes, QStringLiteral("Filter"))).trimmed();
        if (filter.startsWith(QLatin1Char('[')) && filter.endsWith(QLatin1Char(']')))
            filter = filter.sliced(1, filter.size() - 2);
        if (!filter.isEmpty()) {
            QString problem;
            band.filter = TExpression::compile(filter, *this, &problem);
            addProblem(band.name, problem);
        }
    }
    // A band with a font of its own gives it to its memos that take their band's: those saying
    // ParentFont="True", and those that say nothing and set no font (the dialect writes
    // ParentFont only where it is False).
    const bool bandFont = source.font != TReportFont();
    for (const TReportObject &object : source.objects) {
        const bool drawn = object.kind != TObjectKind::Unknown
                        || object.className == QLatin1String("TfrxGradientView");
        if (!drawn || !object.visible || !band.visible)
            continue;
        const QString parentFont = attributeValue(object.attributes, QStringLiteral("ParentFont"));
        const bool ownFont = std::any_of(object.attributes.begin(), object.attributes.end(),
                                         [](const auto &attribute) {
                                             return attribute.first.startsWith(u"Font.");
                                         });
        if (parentFont.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
            || (parentFont.isEmpty() && bandFont && !ownFont)) {
            TReportObject inherited = object;
            inherited.font = source.font;
            band.objects.push_back(compileObject(inherited));
        } else {
            band.objects.push_back(compileObject(object));
        }
        band.stretches = band.stretches || band.objects.back().stretch;
    }
    if (band.subtotals || band.pageTotals)
        band.resets = newAggregates;
    compilingPageTotals = false;
}

std::vector<int> TReportPreparer::Impl::filteredRows(const CompiledBand &band, int dataSet,
                                                     int rows)
{
    std::vector<int> passed;
    const int before = dataSet >= 0 ? state.rows[size_t(dataSet)] : -1;
    for (int index = 0; index < rows; ++index) {
        if (dataSet >= 0)
            state.rows[size_t(dataSet)] = index;
        if (band.filter.evaluate(state).toBool())
            passed.push_back(index);
    }
    if (dataSet >= 0)
        state.rows[size_t(dataSet)] = before;
    return passed;
}

CompiledObject TReportPreparer::Impl::compileObject(const TReportObject &source)
{
    CompiledObject object;
    object.box = QRectF(finiteOr(source.left, 0), finiteOr(source.top, 0),
                        finiteOr(source.width, 0), finiteOr(source.height, 0));
    TPreparedStyle style = frameStyle(source.frame);
    switch (source.kind) {
    case TObjectKind::Memo:
    case TObjectKind::SysMemo: {
        object.kind = TPrimitiveKind::Text;
        object.box.setWidth(qMax(0.0, object.box.width()));
        object.box.setHeight(qMax(0.0, object.box.height()));
        style = memoStyle(source);
        if (dotMatrix) {
            // A dot-matrix printer has one font: ten characters an inch.
            style.font = QFont(QStringLiteral("Courier New"));
            style.font.setStyleHint(QFont::Monospace);
            style.font.setFixedPitch(true);
            style.font.setPixelSize(16);
        }
        style.rotation =
            ((attributeValue(source.attributes, QStringLiteral("Rotation")).toInt() % 360) + 360)
            % 360;
        style.displayFormat = source.displayFormat;
        style.displayKind =
            attributeValue(source.attributes, QStringLiteral("DisplayFormat.Kind"));
        QString problem;
        object.text = TCompiledText(memoText(source), *this, displayFormatOf(source), &problem);
        addProblem(source.name, problem);
        addShadow(style, object.box, source.frame);
        object.invisibleWhenEmpty =
            style.frameLines == 0 && !style.fillColor.isValid() && style.shadowWidth <= 0;
        object.stretch = source.stretch;
        if (object.stretch) {
            object.metrics.emplace(style.font);
            object.measureFlags = Qt::AlignLeft | (source.wordWrap ? Qt::TextWordWrap : 0);
        }
        break;
    }
    case TObjectKind::Line:
        object.kind = TPrimitiveKind::Line;
        // A line coloured clNone is not drawn.
        object.hidden = source.frame.color == clNone;
        break;
    case TObjectKind::Shape:
        object.kind = source.shape == TShapeKind::skEllipse ? TPrimitiveKind::Ellipse
                                                            : TPrimitiveKind::Rectangle;
        // BrushStyle="bsClear": the outline alone.
        if (attributeValue(source.attributes, QStringLiteral("BrushStyle"))
            != QLatin1String("bsClear"))
            style.fillColor = platform::colorFromTColor(source.fillColor);
        if (source.shape == TShapeKind::skTriangle)
            style.shape = psTriangle;
        else if (source.shape == TShapeKind::skDiamond)
            style.shape = psDiamond;
        if (source.shape == TShapeKind::skDiagonal1 || source.shape == TShapeKind::skDiagonal2) {
            // A diagonal is a line across the box.
            object.kind = TPrimitiveKind::Line;
            object.hidden = style.frameWidth <= 0;
            if (source.shape == TShapeKind::skDiagonal1)
                object.box = QRectF(object.box.bottomLeft(), object.box.topRight());
        }
        if (source.shape == TShapeKind::skRoundRectangle) {
            // Curve divides the shorter side into the corner's size; 0 is the default of 2.
            int curve = attributeValue(source.attributes, QStringLiteral("Curve")).toInt();
            if (curve <= 0)
                curve = 2;
            style.cornerRadius =
                qMin(qAbs(object.box.width()), qAbs(object.box.height())) / (2.0 * curve);
        }
        break;
    case TObjectKind::Picture: {
        object.kind = TPrimitiveKind::Image;
        object.stretched = isTrue(source.attributes, "Stretched", true);
        object.keepAspect = isTrue(source.attributes, "KeepAspectRatio", true);
        object.center = isTrue(source.attributes, "Center", false);
        addShadow(style, object.box, source.frame);
        // The frame and its shadow go round the box, wherever in it the picture is drawn.
        if (const int lines = frameLinesOf(source.frame); lines != 0 || style.shadowWidth > 0) {
            TPreparedStyle frame = style;
            frame.frameLines = lines;
            object.frameStyle = result.addStyle(frame);
            style.shadowWidth = 0;
        }
        if (!source.dataField.isEmpty() && !source.dataSetName.isEmpty()) {
            QString problem;
            object.pictureField = TExpression::compile(
                QStringLiteral("<%1.\"%2\">").arg(source.dataSetName, source.dataField), *this,
                &problem);
            addProblem(source.name, problem);
        }
        const QString fileLink = attributeValue(source.attributes, QStringLiteral("FileLink"));
        if (!object.pictureField.isValid() && !fileLink.isEmpty()) {
            QString problem;
            object.pictureFile.emplace(fileLink, *this, TValueFormat(), &problem);
            addProblem(source.name, problem);
        }
        if (!source.picture.isEmpty())
            object.image = pictureOfBytes(source.picture);
        break;
    }
    case TObjectKind::Unknown: {
        // TfrxGradientView: a rectangle filled from BeginColor to EndColor.
        object.kind = TPrimitiveKind::Rectangle;
        style.frameWidth = 0;
        const auto color = [&](const char *name, TColorValue fallback) {
            const QString text = attributeValue(source.attributes, QLatin1String(name));
            return colorOr(parseColorValue(text).value_or(fallback), Qt::white);
        };
        style.fillColor = color("BeginColor", clWhite);
        style.gradientEnd = color("EndColor", 0x808080);
        static const char *const styles[] = {"gsHorizontal", "gsVertical",   "gsElliptic",
                                             "gsRectangle",  "gsVertCenter", "gsHorizCenter"};
        const QString gradient = attributeValue(source.attributes, QStringLiteral("Style"));
        for (int i = 0; i < 6; ++i)
            if (gradient == QLatin1String(styles[i]))
                style.gradientStyle = i;
        break;
    }
    }
    object.style = result.addStyle(style);
    return object;
}

template <typename Key, typename Load>
int TReportPreparer::Impl::cachedPicture(QHash<Key, int> &cache, const Key &key, Load load)
{
    if (key.isEmpty())
        return -1;
    if (const auto found = cache.constFind(key); found != cache.cend())
        return found.value();
    const QImage image = load();
    int index = -1;
    if (!image.isNull()) {
        index = int(result.images.size());
        result.images.push_back(image);
    }
    cache.insert(key, index);
    return index;
}

int TReportPreparer::Impl::pictureOfBytes(const QByteArray &bytes)
{
    return cachedPicture(pictureBytes, bytes, [&] { return QImage::fromData(bytes); });
}

int TReportPreparer::Impl::pictureOfFile(const QString &fileName)
{
    return cachedPicture(pictureFiles, fileName, [&] { return QImage(fileName); });
}

int TReportPreparer::Impl::croppedPicture(int image, const QRect &part)
{
    const QString key = QStringLiteral("%1:%2,%3,%4,%5")
                            .arg(image)
                            .arg(part.x())
                            .arg(part.y())
                            .arg(part.width())
                            .arg(part.height());
    return cachedPicture(pictureParts, key,
                         [&] { return result.images[size_t(image)].copy(part); });
}

void TReportPreparer::Impl::startPass()
{
    layoutIndex = 0;
    section = -1;
    row = -1;
    pageNumber = 0;
    workDone = 0;
    state.page = 1;
    state.line = 0;
    state.rows.clear();
    for (const TReportDataSet *dataSet : state.dataSets)
        state.rows.push_back(dataSet->rowCount() > 0 ? 0 : -1);
    state.aggregates.assign(aggregateList.size(), TAggregateValue());
}

void TReportPreparer::Impl::step()
{
    if (layoutIndex >= layouts.size()) {
        if (pass + 1 < passes) {
            // The counting pass is over: now the pages are drawn, knowing their number.
            const int total = pageNumber;
            ++pass;
            startPass();
            state.totalPages = total;
            result.pages.reserve(size_t(total));
        } else {
            done = true;
        }
        return;
    }
    const PageLayout &current = layouts[layoutIndex];
    if (section < 0) {
        beginPage(true);
        section = 0;
        row = -1;
    } else if (size_t(section) < current.masters.size()) {
        stepMaster(masters[size_t(current.masters[size_t(section)])]);
    } else if (size_t(section) == current.masters.size()) {
        for (const int summary : current.summaries)
            printBand(summary);
        ++section;
    } else {
        finishPage();
        ++layoutIndex;
        section = -1;
        workDone += 1;
    }
}

void TReportPreparer::Impl::setRow(const MasterSection &master, int index)
{
    if (master.dataSet < 0)
        return;
    if (master.filtered && index >= 0)
        index = index < int(master.rowMap.size()) ? master.rowMap[size_t(index)]
                                                    : master.dataRows;
    state.rows[size_t(master.dataSet)] = index;
}

void TReportPreparer::Impl::stepMaster(MasterSection &master)
{
    if (row < 0) {
        state.line = 0;
        if (const CompiledBand &band = bands[size_t(master.band)]; band.filter.isValid()) {
            master.rowMap = filteredRows(band, master.dataSet, master.dataRows);
            master.rows = int(master.rowMap.size());
            master.filtered = true;
        }
        setRow(master, master.rows > 0 ? 0 : -1);
        if (master.header >= 0)
            printBand(master.header);
        row = 0;
        return;
    }
    if (row < master.rows) {
        setRow(master, row);
        const size_t levels = master.groups.size();
        if (levels > 0) {
            groupValues.resize(levels);
            size_t changed = row == 0 ? 0 : levels;
            for (size_t k = 0; k < levels; ++k) {
                groupValues[k] = master.groups[k].condition.evaluate(state);
                if (changed == levels && groupValues[k] != master.groups[k].value)
                    changed = k;
            }
            if (row > 0 && changed < levels) {
                // The closing footers still show the previous group's row.
                setRow(master, row - 1);
                for (size_t k = levels; k-- > changed;)
                    if (master.groups[k].footer >= 0)
                        printBand(master.groups[k].footer);
                setRow(master, row);
            }
            // A group kept together starts a new page when it fits on one but not here.
            for (size_t k = changed; k < levels; ++k) {
                const int header = master.groups[k].header;
                if (header < 0 || !bands[size_t(header)].keepTogether)
                    continue;
                const double height = groupHeight(master, k);
                if (pageHasBody && y + height > bodyLimit() + fitTolerance
                    && height <= bodyLimit() - layout().top)
                    nextColumn();
                break;
            }
            for (size_t k = changed; k < levels; ++k) {
                master.groups[k].value = groupValues[k];
                if (master.groups[k].header >= 0)
                    printBand(master.groups[k].header);
            }
        }
        state.line = row + 1;
        accumulate(master.band, master.aggregates);
        // A row kept together starts a new page when it fits on one, with its children and
        // details, but not here.
        if (bands[size_t(master.band)].keepTogether && pageHasBody) {
            double height = chainHeight(master.band);
            walkDetails(master.details, [&](int band, const DetailSection *) {
                height += chainHeight(band);
            });
            if (y + height > bodyLimit() + fitTolerance && height <= bodyLimit() - layout().top)
                nextColumn();
        }
        printBand(master.band);
        walkDetails(master.details, [&](int band, const DetailSection *detail) {
            if (detail)
                accumulate(band, detail->aggregates);
            printBand(band);
        });
        ++row;
        workDone += 1;
        return;
    }
    if (master.rows > 0) {
        for (size_t k = master.groups.size(); k-- > 0;)
            if (master.groups[k].footer >= 0)
                printBand(master.groups[k].footer);
    }
    if (master.footer >= 0)
        printBand(master.footer);
    ++section;
    row = -1;
    workDone += 1;
}

template <typename Visit>
void TReportPreparer::Impl::walkDetails(const std::vector<DetailSection> &details,
                                       Visit &&visit)
{
    const int masterLine = state.line;
    for (const DetailSection &detail : details) {
        if (detail.rows <= 0)
            continue;
        const auto setDetailRow = [&](int index) {
            if (detail.dataSet >= 0)
                state.rows[size_t(detail.dataSet)] = index;
        };
        // The filter is read for each master row: it may compare with the master's fields.
        const CompiledBand &band = bands[size_t(detail.band)];
        std::vector<int> rows;
        if (band.filter.isValid()) {
            rows = filteredRows(band, detail.dataSet, detail.rows);
            if (rows.empty())
                continue;
        }
        const int count = band.filter.isValid() ? int(rows.size()) : detail.rows;
        const auto rowAt = [&](int index) {
            return band.filter.isValid() ? rows[size_t(index)] : index;
        };
        setDetailRow(rowAt(0));
        if (detail.header >= 0)
            visit(detail.header, nullptr);
        for (int index = 0; index < count; ++index) {
            setDetailRow(rowAt(index));
            state.line = index + 1;
            visit(detail.band, &detail);
            walkDetails(detail.details, visit);
        }
        if (detail.footer >= 0)
            visit(detail.footer, nullptr);
    }
    state.line = masterLine;
}

double TReportPreparer::Impl::chainHeight(int band)
{
    double height = 0;
    for (const int member : bands[size_t(band)].chain)
        if (bands[size_t(member)].visible)
            height += measure(member);
    return height;
}

double TReportPreparer::Impl::groupHeight(const MasterSection &master, size_t level)
{
    const size_t levels = master.groups.size();
    double height = 0;
    for (size_t k = level; k < levels; ++k)
        if (master.groups[k].header >= 0)
            height += chainHeight(master.groups[k].header);
    int last = row;
    for (int next = row; next < master.rows; ++next) {
        setRow(master, next);
        bool same = true;
        for (size_t k = 0; k <= level && same; ++k)
            same = master.groups[k].condition.evaluate(state) == groupValues[k];
        if (!same)
            break;
        height += chainHeight(master.band);
        last = next;
    }
    setRow(master, last);
    for (size_t k = level; k < levels; ++k)
        if (master.groups[k].footer >= 0)
            height += chainHeight(master.groups[k].footer);
    setRow(master, row);
    return height;
}

void TReportPreparer::Impl::accumulate(int band, const std::vector<int> &aggregates)
{
    const bool bandHidden = !bands[size_t(band)].visible;
    for (const int index : aggregates) {
        const Aggregate &aggregate = aggregateList[size_t(index)];
        if (bandHidden && !(aggregate.flags & afHiddenBands))
            continue;
        TAggregateValue &total = state.aggregates[size_t(index)];
        if (aggregate.kind == TAggregateKind::Count) {
            ++total.count;
            continue;
        }
        bool ok = false;
        const double value = aggregate.argument.evaluate(state).toDouble(&ok);
        if (!ok || !std::isfinite(value))
            continue;
        switch (aggregate.kind) {
        case TAggregateKind::Min:
            total.value = total.count == 0 ? value : qMin(total.value, value);
            break;
        case TAggregateKind::Max:
            total.value = total.count == 0 ? value : qMax(total.value, value);
            break;
        default:
            total.value += value;
        }
        ++total.count;
    }
}

void TReportPreparer::Impl::beginPage(bool first)
{
    ++pageNumber;
    state.page = pageNumber;
    page = TPreparedPage();
    page.size = layout().size;
    page.items.reserve(itemsOfLastPage);
    y = layout().top;
    pageHasBody = false;
    column = 0;
    columnLeft = 0;
    across.band = -1;
    const double limit = bodyLimit();
    // The page's frame and the objects outside the bands: on every page, under what the bands
    // print.
    if (layout().frameStyle >= 0)
        page.items.push_back({TPrimitiveKind::Text, layout().frame, QString(), layout().frameStyle});
    if (layout().pageObjects >= 0)
        placeFixed(layout().pageObjects, layout().top, layout().size.height());
    // The title opens the first page, above the page header; it is never moved on.
    if (first) {
        for (const int title : layout().titles)
            for (const int band : bands[size_t(title)].chain) {
                advance(placeFixed(band, y, limit), limit);
                pageHasBody = true;
            }
    }
    firstPageOfLayout = first;
    for (const int header : layout().headers) {
        if (first && !bands[size_t(header)].printOnFirstPage)
            continue;
        for (const int band : bands[size_t(header)].chain)
            advance(placeFixed(band, y, limit), limit);
    }
    // The body fills the page's columns from here on.
    columnTop = y;
    if (!layout().columns.empty())
        columnLeft = layout().columns[0];
}

void TReportPreparer::Impl::finishPage()
{
    closeAcross();
    columnLeft = 0;
    const PageLayout &current = layout();
    const auto printed = [&](int footer) {
        return !firstPageOfLayout || bands[size_t(footer)].printOnFirstPage;
    };
    double total = 0;
    for (const int footer : current.footers)
        if (printed(footer))
            for (const int band : bands[size_t(footer)].chain)
                if (bands[size_t(band)].visible)
                    total += measure(band);
    double top = qMax(current.top, current.bottom - total);
    for (const int footer : current.footers)
        if (printed(footer))
            for (const int band : bands[size_t(footer)].chain)
                top += placeFixed(band, top, current.bottom);
    // The next page's footers count its own rows.
    for (const int footer : current.footers)
        for (const int band : bands[size_t(footer)].chain)
            resetAggregates(bands[size_t(band)]);
    if (emitting()) {
        itemsOfLastPage = page.items.size();
        result.pages.push_back(std::move(page));
    }
}

void TReportPreparer::Impl::breakPage()
{
    finishPage();
    beginPage(false);
    // Headers marked so open the new page again while their rows go on.
    const PageLayout &current = layout();
    if (section < 0 || size_t(section) >= current.masters.size() || row < 0)
        return;
    const MasterSection &master = masters[size_t(current.masters[size_t(section)])];
    std::vector<int> repeated;
    if (master.header >= 0 && bands[size_t(master.header)].reprintOnNewPage)
        repeated.push_back(master.header);
    for (const Group &group : master.groups)
        if (group.header >= 0 && bands[size_t(group.header)].reprintOnNewPage)
            repeated.push_back(group.header);
    for (const int header : repeated)
        for (const int band : bands[size_t(header)].chain) {
            const double limit = bodyLimit();
            advance(placeFixed(band, y, limit), limit);
        }
}

void TReportPreparer::Impl::printBand(int band)
{
    for (const int member : bands[size_t(band)].chain)
        placeBody(member);
}

void TReportPreparer::Impl::placeBody(int index)
{
    const CompiledBand &band = bands[size_t(index)];
    if (!band.visible) {
        accumulate(index, band.pageAggregates);
        resetAggregates(band);
        return;
    }
    if (across.band >= 0 && across.band != index)
        closeAcross();
    double height = measure(index);
    const double columnsLeft = columnLeft;
    if (across.band == index) {
        // The next column of the row already begun.
        accumulate(index, band.pageAggregates);
        columnLeft = columnsLeft + across.column * band.columnStep;
        emitBand(index, across.top, bodyLimit());
        columnLeft = columnsLeft;
        across.height = qMax(across.height, height);
        if (++across.column >= band.columns)
            closeAcross();
        resetAggregates(band);
        return;
    }
    if (pageHasBody && band.startNewPage) {
        breakPage();
        height = measure(index); // the page number may have changed its texts
    }
    // A band that does not fit goes on in the page's next column, or on a new page.
    while (pageHasBody && y + height > bodyLimit() + fitTolerance) {
        const bool newPage = column + 1 >= layout().columns.size();
        nextColumn();
        if (newPage) {
            height = measure(index);
            break;
        }
    }
    accumulate(index, band.pageAggregates);
    // A band taller than the page is cut off at the page's end.
    const double limit = bodyLimit();
    emitBand(index, y, limit);
    if (band.columns > 1) {
        across.band = index;
        across.column = 1;
        across.top = y;
        across.height = height;
    } else {
        advance(height, limit);
    }
    pageHasBody = true;
    resetAggregates(band);
}

void TReportPreparer::Impl::closeAcross()
{
    if (across.band < 0)
        return;
    across.band = -1;
    y = across.top;
    advance(across.height, bodyLimit());
}

void TReportPreparer::Impl::nextColumn()
{
    closeAcross();
    if (column + 1 < layout().columns.size()) {
        ++column;
        columnLeft = layout().columns[column];
        y = columnTop;
        return;
    }
    breakPage();
}

void TReportPreparer::Impl::resetAggregates(const CompiledBand &band)
{
    for (const int aggregate : band.resets)
        if (!(aggregateList[size_t(aggregate)].flags & afRunningTotal))
            state.aggregates[size_t(aggregate)] = TAggregateValue();
}

double TReportPreparer::Impl::placeFixed(int band, double top, double clip)
{
    if (!bands[size_t(band)].visible)
        return 0;
    const double height = measure(band);
    emitBand(band, top, clip);
    return height;
}

double TReportPreparer::Impl::measure(int index)
{
    const CompiledBand &band = bands[size_t(index)];
    if (!band.stretches)
        return band.height;
    const size_t count = band.objects.size();
    texts.resize(count);
    heights.resize(count);
    values.resize(count);
    shifts.assign(count, 0.0);
    double height = band.height;
    for (size_t i = 0; i < count; ++i) {
        const CompiledObject &object = band.objects[i];
        if (!object.stretch)
            continue;
        texts[i] = object.text.evaluate(state, &values[i]);
        const double width = qMax(0.0, object.box.width() - 2 * textGap);
        const QRectF bounds = object.metrics->boundingRect(QRectF(0, 0, width, 1e9),
                                                           object.measureFlags, texts[i]);
        heights[i] = qMax(object.box.height(), bounds.height());
    }
    // What stands below a memo that grew moves down with it.
    for (size_t i = 0; i < count; ++i) {
        const QRectF &box = band.objects[i].box;
        for (size_t j = 0; j < count; ++j)
            if (j != i && band.objects[j].stretch
                && band.objects[j].box.bottom() <= box.top() + fitTolerance)
                shifts[i] = qMax(shifts[i], heights[j] - band.objects[j].box.height());
        const double bottom = band.objects[i].stretch ? box.top() + heights[i] : box.bottom();
        if (band.objects[i].stretch || shifts[i] > 0)
            height = qMax(height, bottom + shifts[i]);
    }
    return height;
}

void TReportPreparer::Impl::emitBand(int index, double top, double clip)
{
    if (!emitting())
        return;
    const CompiledBand &band = bands[size_t(index)];
    const double left = layout().left + columnLeft + band.left;
    for (size_t i = 0; i < band.objects.size(); ++i) {
        const CompiledObject &object = band.objects[i];
        if (object.hidden)
            continue;
        QRectF rect = object.box.translated(left, top + (band.stretches ? shifts[i] : 0.0));
        if (object.kind == TPrimitiveKind::Line) {
            if (qMin(rect.top(), rect.bottom()) >= clip)
                continue;
            rect.setTop(qMin(rect.top(), clip));
            rect.setBottom(qMin(rect.bottom(), clip));
            page.items.push_back({object.kind, rect, QString(), object.style, -1});
            continue;
        }
        QString text;
        QVariant value;
        if (object.kind == TPrimitiveKind::Text) {
            if (object.stretch) {
                text = texts[i];
                value = values[i];
                rect.setHeight(heights[i]);
            } else {
                text = object.text.evaluate(state, &value);
            }
            // Dates the data holds as text go to spreadsheets as dates too.
            if (!isCellValue(value))
                value = storedDateValue(value);
            if (text.isEmpty() && object.invisibleWhenEmpty)
                continue;
        }
        if (rect.top() >= clip)
            continue;
        if (rect.bottom() > clip)
            rect.setBottom(clip);
        int image = object.image;
        if (object.pictureField.isValid())
            image = pictureOfBytes(object.pictureField.evaluate(state).toByteArray());
        else if (object.pictureFile)
            image = pictureOfFile(object.pictureFile->evaluate(state).trimmed());
        if (object.kind == TPrimitiveKind::Image) {
            const QRectF box = rect;
            if (image >= 0) {
                rect = pictureRect(box, QSizeF(result.images[size_t(image)].size()),
                                   object.stretched, object.keepAspect, object.center);
                // A picture at its own size larger than its box shows the part inside it.
                if (!box.contains(rect)) {
                    const QRectF shown = rect.intersected(box);
                    const QRect part =
                        shown.translated(-rect.topLeft()).toAlignedRect().intersected(
                            result.images[size_t(image)].rect());
                    image = croppedPicture(image, part);
                    rect = shown;
                }
            }
            page.items.push_back({object.kind, rect, QString(), object.style, image});
            if (object.frameStyle >= 0)
                page.items.push_back({TPrimitiveKind::Text, box, QString(), object.frameStyle});
            continue;
        }
        page.items.push_back(
            {object.kind, rect, std::move(text), object.style, image, std::move(value)});
    }
}

TReportPreparer::TReportPreparer(const TReportTemplate &report,
                                 QList<const TReportDataSet *> dataSets)
    : d(std::make_unique<Impl>())
{
    for (const TReportDataSet *dataSet : dataSets)
        if (dataSet)
            d->state.dataSets.append(dataSet);
    d->state.date = QDate::currentDate();
    d->state.time = QTime::currentTime();
    d->compile(report);
    double work = double(d->layouts.size() + d->masters.size());
    for (const MasterSection &master : d->masters)
        work += master.rows;
    d->workPerPass = qMax(1.0, work);
    for (const CompiledBand &band : d->bands)
        for (const CompiledObject &object : band.objects)
            if (object.text.usesTotalPages())
                d->passes = 2;
    d->startPass();
}

TReportPreparer::~TReportPreparer() = default;

bool TReportPreparer::run(int budgetMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!d->done) {
        d->step();
        if (budgetMs >= 0 && timer.elapsed() >= budgetMs)
            break;
    }
    return d->done;
}

bool TReportPreparer::finished() const { return d->done; }

double TReportPreparer::progress() const
{
    if (d->done)
        return 1;
    const double total = d->passes * d->workPerPass;
    return qBound(0.0, (d->pass * d->workPerPass + d->workDone) / total, 0.999);
}

const TPreparedReport &TReportPreparer::result() const { return d->result; }

TPreparedReport TReportPreparer::takeResult() { return std::move(d->result); }

QString problemsMessage(const TPreparedReport &report)
{
    if (report.problems.isEmpty())
        return QString();
    // A long list helps nobody in a message: the first ones tell where to look.
    constexpr qsizetype shown = 10;
    QStringList lines = report.problems.first(qMin(shown, report.problems.size()));
    if (report.problems.size() > shown)
        lines.append(reportTexts().andMore.arg(report.problems.size() - shown));
    return reportTexts().problemsLead + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
}

TPreparedReport prepareReport(const TReportTemplate &report,
                              QList<const TReportDataSet *> dataSets)
{
    TReportPreparer preparer(report, std::move(dataSets));
    preparer.run();
    return preparer.takeResult();
}

} // namespace report
