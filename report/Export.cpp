#include "report/Export.h"

#include "platform/Error.h"
#include "platform/Paths.h"
#include "report/ReportModel.h"
#include "report/ReportTexts.h"
#include "report/TiffWriter.h"
#include "report/ZipWriter.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageWriter>
#include <QLineF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryFile>
#include <QTextLayout>
#include <QFontMetricsF>
#include <QXmlStreamWriter>
#include <QtMath>

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <tuple>

namespace report {

namespace {

// Each filter's extension and the file patterns of its save dialog, in the order of
// TExportFormat; the names are the interface's texts.
const std::pair<const char *, const char *> filterFiles[] = {
    {".pdf", "*.pdf"},  {".html", "*.html *.htm"},  {".rtf", "*.rtf"},
    {".xlsx", "*.xlsx"}, {".odt", "*.odt"},          {".ods", "*.ods"},
    {".jpg", "*.jpg *.jpeg"}, {".tiff", "*.tiff *.tif"},
};

constexpr double pixelsPerInch = 96;
constexpr int twipsPerPixel = 15;

// ---- Shared by every filter ---------------------------------------------------------------

using platform::failWrite;

void openTarget(QSaveFile &file)
{
    if (!file.open(QIODevice::WriteOnly))
        failWrite(file.fileName(), file.errorString());
}

void commitTarget(QSaveFile &file)
{
    if (!file.commit())
        failWrite(file.fileName(), file.errorString());
}

class PageProgress {
public:
    PageProgress(const TExportProgress &callback, int total)
        : m_callback(callback), m_total(total)
    {
    }
    void pageDone(int pageIndex) const
    {
        if (m_callback)
            m_callback(pageIndex + 1, m_total);
    }

private:
    const TExportProgress &m_callback;
    int m_total;
};

int pageCount(const TPreparedReport &report) { return int(report.pages.size()); }

// A text worth a sheet cell: blank ones would only add empty rows and columns, unless their
// frame or fill shows.
bool isCellText(const TPrimitive &item, const TPreparedStyle &style)
{
    return item.kind == TPrimitiveKind::Text
        && (!item.text.trimmed().isEmpty() || style.fillColor.isValid()
            || (style.frameLines && style.frameWidth > 0));
}

// Numbers as CSS and OpenDocument want them: a dot, no exponent, no trailing zeros.
QString decimal(double value, int digits)
{
    QString text = QString::number(value, 'f', digits);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// The word a format has for an alignment across its box (left, centred, right, justified)
// and down it (top, centred, bottom).
QLatin1String horizontalWord(Qt::Alignment alignment, const char *const (&words)[4])
{
    const Qt::Alignment h = alignment & Qt::AlignHorizontal_Mask;
    return QLatin1String(words[h & Qt::AlignRight     ? 2
                               : h & Qt::AlignHCenter ? 1
                               : h & Qt::AlignJustify ? 3
                                                      : 0]);
}

QLatin1String verticalWord(Qt::Alignment alignment, const char *const (&words)[3])
{
    const Qt::Alignment v = alignment & Qt::AlignVertical_Mask;
    return QLatin1String(words[v & Qt::AlignBottom ? 2 : v & Qt::AlignVCenter ? 1 : 0]);
}

double fontPixels(const QFont &font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * pixelsPerInch / 72;
}

QString centimetres(double pixels)
{
    return decimal(pixels * 2.54 / pixelsPerInch, 4) + QStringLiteral("cm");
}

QString points(double pixels)
{
    return decimal(pixels * 72 / pixelsPerInch, 2) + QStringLiteral("pt");
}

QString cssPixels(double value) { return decimal(value, 2) + QStringLiteral("px"); }

// Whether a frame line of that look shows at all: a side coloured clNone or without width not.
bool showsLine(const TFrameLineLook &look)
{
    return look.width > 0 && look.color.isValid() && look.color.alpha() > 0;
}

// The look of a line's or shape's outline: the frame's colour, width and style.
TFrameLineLook outlineLook(const TPreparedStyle &style)
{
    return {style.frameColor, style.frameWidth, style.frameStyle};
}

// The width a line of that look takes: a double line's holds both lines and their gap.
double drawnWidth(const TFrameLineLook &look)
{
    return look.width * (look.style == fsDouble ? 3 : 1);
}

// A frame line as CSS and OpenDocument write a border: width, kind and colour. Neither has
// dash-dot lines (they are dashed); a double border's width holds both lines and their gap.
QString borderOf(const TFrameLineLook &look, QString (*unit)(double))
{
    static const char *const words[] = {"solid",  "dashed", "dotted", "dashed",
                                        "dashed", "double", "dotted"};
    return QStringLiteral("%1 %2 %3")
        .arg(unit(drawnWidth(look)),
             QLatin1String(words[qBound(0, look.style, 6)]), look.color.name());
}

// The sides of a frame round that box, each with its line along the box's edge.
std::array<std::pair<int, QLineF>, 4> frameSides(const QRectF &r)
{
    return {{{ftLeft, QLineF(r.topLeft(), r.bottomLeft())},
             {ftRight, QLineF(r.topRight(), r.bottomRight())},
             {ftTop, QLineF(r.topLeft(), r.topRight())},
             {ftBottom, QLineF(r.bottomLeft(), r.bottomRight())}}};
}

// The sides of a frame, each with the border property that CSS and OpenDocument give it.
constexpr std::pair<int, const char *> borderSides[] = {{ftLeft, "border-left"},
                                                        {ftRight, "border-right"},
                                                        {ftTop, "border-top"},
                                                        {ftBottom, "border-bottom"}};

// XML 1.0 cannot hold control characters other than tab and line breaks, lone surrogates
// or U+FFFE and U+FFFF; they are dropped rather than making the file unreadable.
QString xmlSafe(const QString &text)
{
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            safe += c;
            safe += text.at(++i);
        } else if ((u >= 0x20 || u == '\t' || u == '\n' || u == '\r') && !c.isSurrogate()
                   && u != 0xFFFE && u != 0xFFFF) {
            safe += c;
        }
    }
    return safe;
}

// Each picture of the report as PNG bytes, encoded once however many pages show it.
class PngCache {
public:
    explicit PngCache(const TPreparedReport &report)
        : m_report(report), m_bytes(report.images.size())
    {
    }
    const QByteArray &png(int image)
    {
        QByteArray &bytes = m_bytes[size_t(image)];
        if (bytes.isEmpty()) {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            m_report.images[size_t(image)].save(&buffer, "PNG");
        }
        return bytes;
    }

private:
    const TPreparedReport &m_report;
    std::vector<QByteArray> m_bytes;
};

// ---- The texts in a sheet's rows and columns (spreadsheet and ODS) --------------------------

struct GridCell {
    int row = 0;
    int column = 0;
    int style = 0;
    QString text;
    QVariant value; // a number or date, kept as one in the sheet
    // The last row and column its box covers: a box wider or taller than its cell spans the
    // cells under it, so that its frame lines lie where the page draws them.
    int lastRow = 0;
    int lastColumn = 0;
};

// Every distinct left edge of a text is a column, every distinct top on a page a row; the
// rows of the pages follow one another, each page starting at a page break. Edges are
// compared in whole pixels.
struct CellGrid {
    std::vector<double> columnWidths; // pixels
    std::vector<double> rowHeights;   // pixels
    std::vector<int> pageRows;        // each page's first row
    std::vector<std::vector<GridCell>> pages; // each page's cells by row, then column
    int rowCount = 0;
};

int indexIn(const std::vector<int> &sorted, int value)
{
    return int(std::lower_bound(sorted.begin(), sorted.end(), value) - sorted.begin());
}

// The last of the sorted edges that lies before `end` (a box's right or bottom), at least
// `first`.
int lastEdgeBefore(const std::vector<int> &sorted, int first, double end)
{
    const int before = indexIn(sorted, qRound(end)) - 1;
    return qMax(first, before);
}

void sortUnique(std::vector<int> &values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

// Spans are cut back where they would cover another cell, or a cell another span covers
// already: sheets do not let merged ranges overlap. `cells` are in row and column order.
void clipSpans(std::vector<GridCell> &cells)
{
    const auto key = [](int row, int column) { return quint64(quint32(row)) << 32 | quint32(column); };
    QSet<quint64> taken;
    for (const GridCell &cell : cells)
        taken.insert(key(cell.row, cell.column));
    for (GridCell &cell : cells) {
        const auto free = [&](int row, int column) {
            return (row == cell.row && column == cell.column) || !taken.contains(key(row, column));
        };
        for (int column = cell.column + 1; column <= cell.lastColumn; ++column)
            if (!free(cell.row, column)) {
                cell.lastColumn = column - 1;
                break;
            }
        for (int row = cell.row + 1; row <= cell.lastRow; ++row) {
            bool rowFree = true;
            for (int column = cell.column; column <= cell.lastColumn && rowFree; ++column)
                rowFree = free(row, column);
            if (!rowFree) {
                cell.lastRow = row - 1;
                break;
            }
        }
        for (int row = cell.row; row <= cell.lastRow; ++row)
            for (int column = cell.column; column <= cell.lastColumn; ++column)
                taken.insert(key(row, column));
    }
}

CellGrid placeTexts(const TPreparedReport &report)
{
    std::vector<std::vector<const TPrimitive *>> pageTexts(report.pages.size());
    std::vector<int> lefts;
    for (size_t p = 0; p < report.pages.size(); ++p) {
        for (const TPrimitive &item : report.pages[p].items) {
            if (isCellText(item, report.styleOf(item))) {
                pageTexts[p].push_back(&item);
                lefts.push_back(qRound(item.rect.left()));
            }
        }
    }
    sortUnique(lefts);

    CellGrid grid;
    grid.columnWidths.assign(lefts.size(), 0);
    for (size_t c = 0; c + 1 < lefts.size(); ++c)
        grid.columnWidths[c] = lefts[c + 1] - lefts[c];
    for (const std::vector<const TPrimitive *> &texts : pageTexts) {
        std::vector<int> tops;
        double bottom = 0;
        for (const TPrimitive *item : texts) {
            tops.push_back(qRound(item->rect.top()));
            bottom = qMax(bottom, item->rect.bottom());
        }
        sortUnique(tops);

        std::vector<GridCell> cells;
        for (const TPrimitive *item : texts) {
            const int column = indexIn(lefts, qRound(item->rect.left()));
            if (size_t(column) + 1 == lefts.size()) // the last column is as wide as its texts
                grid.columnWidths.back() = qMax(grid.columnWidths.back(), item->rect.width());
            const int row = indexIn(tops, qRound(item->rect.top()));
            GridCell cell{grid.rowCount + row, column, item->style, item->text, item->value};
            cell.lastColumn = lastEdgeBefore(lefts, column, item->rect.right());
            cell.lastRow = grid.rowCount + lastEdgeBefore(tops, row, item->rect.bottom());
            cells.push_back(std::move(cell));
        }
        std::stable_sort(cells.begin(), cells.end(), [](const GridCell &a, const GridCell &b) {
            return a.row != b.row ? a.row < b.row : a.column < b.column;
        });
        // Texts that start at the same point share their cell.
        std::vector<GridCell> merged;
        for (GridCell &cell : cells) {
            if (!merged.empty() && merged.back().row == cell.row
                && merged.back().column == cell.column) {
                GridCell &shared = merged.back();
                if (shared.text.trimmed().isEmpty()) { // a blank box under a text
                    shared.text = cell.text;
                    shared.value = cell.value;
                } else if (!cell.text.trimmed().isEmpty()) {
                    shared.text += QLatin1Char('\n') + cell.text;
                    shared.value = QVariant();
                }
                shared.lastRow = qMax(shared.lastRow, cell.lastRow);
                shared.lastColumn = qMax(shared.lastColumn, cell.lastColumn);
            } else
                merged.push_back(std::move(cell));
        }
        clipSpans(merged);
        // Each row as high as the distance to the next; the page's last reaches its lowest box.
        grid.pageRows.push_back(grid.rowCount);
        for (size_t r = 0; r < tops.size(); ++r)
            grid.rowHeights.push_back(r + 1 < tops.size() ? tops[r + 1] - tops[r]
                                                          : qMax(1.0, bottom - tops[r]));
        grid.rowCount += int(tops.size());
        grid.pages.push_back(std::move(merged));
    }
    return grid;
}

bool isDateCell(const QVariant &value)
{
    return value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime;
}

QDateTime cellDateTime(const QVariant &value)
{
    return value.typeId() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0))
                                              : value.toDateTime();
}

// A memo's DisplayFormat as a spreadsheet number format: "%2.2f" and "%n" styles become
// "0.00" and "#,##0.00", FormatFloat patterns ("#,##0.00") stand as they are, date letters
// take the spreadsheet's ("n" for minutes becomes "m"). Empty: the sheet's own.
QString sheetNumberFormat(const TPreparedStyle &style, const QVariant &value)
{
    const QString &format = style.displayFormat;
    if (isDateCell(value)) {
        if (format.isEmpty() || style.displayKind == QLatin1String("fkNumeric"))
            return cellDateTime(value).time() == QTime(0, 0) ? QStringLiteral("dd.mm.yyyy")
                                                             : QStringLiteral("dd.mm.yyyy hh:mm");
        QString result = format;
        result.replace(QLatin1Char('n'), QLatin1Char('m'));
        return result;
    }
    if (format.isEmpty() || style.displayKind == QLatin1String("fkDateTime"))
        return QString();
    const qsizetype percent = format.indexOf(QLatin1Char('%'));
    if (percent < 0)
        return format.contains(QLatin1Char('0')) || format.contains(QLatin1Char('#'))
                   ? format
                   : QString();
    qsizetype at = percent + 1;
    while (at < format.size() && (format.at(at).isDigit() || format.at(at) == QLatin1Char('-')))
        ++at;
    int decimals = -1;
    if (at < format.size() && format.at(at) == QLatin1Char('.')) {
        const qsizetype start = ++at;
        while (at < format.size() && format.at(at).isDigit())
            ++at;
        decimals = format.sliced(start, at - start).toInt();
    }
    const QChar type = at < format.size() ? format.at(at).toLower() : QChar();
    const QString fraction =
        decimals > 0 ? QLatin1Char('.') + QString(qMin(decimals, 30), QLatin1Char('0'))
                     : QString();
    if (type == QLatin1Char('d'))
        return QStringLiteral("0");
    if (type == QLatin1Char('f'))
        return QLatin1Char('0') + (decimals < 0 ? QStringLiteral(".00") : fraction);
    if (type == QLatin1Char('n') || type == QLatin1Char('m'))
        return QStringLiteral("#,##0") + (decimals < 0 ? QStringLiteral(".00") : fraction);
    return QString();
}

// The spreadsheet's day number: days since 30 December 1899, the time as the fraction.
double sheetSerialDate(const QDateTime &dateTime)
{
    const QDate epoch(1899, 12, 30);
    return double(epoch.daysTo(dateTime.date()))
         + dateTime.time().msecsSinceStartOfDay() / 86400000.0;
}

// ---- PDF ------------------------------------------------------------------------------------

void writePdf(const TPreparedReport &report, const QString &fileName,
              const PageProgress &progress)
{
    QSaveFile file(fileName);
    openTarget(file);
    QPdfWriter writer(&file);
    writer.setResolution(int(pixelsPerInch)); // one unit is one pixel of the page
    writer.setTitle(QFileInfo(fileName).completeBaseName());
    writer.setCreator(QStringLiteral("Corvina"));
    QPainter painter;
    for (int i = 0; i < pageCount(report); ++i) {
        // A new layout applies from the next page on, so it is set before newPage().
        writer.setPageLayout(pageLayoutOf(report.pages[size_t(i)].size));
        if (i == 0) {
            if (!painter.begin(&writer))
                failWrite(fileName, QStringLiteral("the PDF writer cannot start"));
        } else {
            writer.newPage();
        }
        paintPage(painter, report, i);
        progress.pageDone(i);
    }
    painter.end();
    commitTarget(file);
}

// ---- JPEG and TIFF --------------------------------------------------------------------------

// The first page at the given name, the next ones at "<base>.2.jpg", "<base>.3.jpg"...
QString jpegPageName(const QString &fileName, int pageIndex)
{
    if (pageIndex == 0)
        return fileName;
    const QString suffix = QFileInfo(fileName).suffix();
    const QString number = QLatin1Char('.') + QString::number(pageIndex + 1) + QLatin1Char('.');
    if (suffix.isEmpty())
        return fileName + number + QStringLiteral("jpg");
    return fileName.chopped(suffix.size() + 1) + number + suffix;
}

void writeJpegs(const TPreparedReport &report, const QString &fileName,
                const PageProgress &progress)
{
    for (int i = 0; i < pageCount(report); ++i) {
        QSaveFile file(jpegPageName(fileName, i));
        openTarget(file);
        QImageWriter writer(&file, "jpeg");
        writer.setQuality(95);
        if (!writer.write(renderPageImage(report, i)))
            failWrite(file.fileName(), writer.errorString());
        commitTarget(file);
        progress.pageDone(i);
    }
}

void writeTiff(const TPreparedReport &report, const QString &fileName,
               const PageProgress &progress)
{
    QSaveFile file(fileName);
    openTarget(file);
    TTiffWriter writer(file);
    for (int i = 0; i < pageCount(report); ++i) {
        if (!writer.writePage(renderPageImage(report, i), i + 1 == pageCount(report)))
            failWrite(fileName, writer.errorString());
        progress.pageDone(i);
    }
    commitTarget(file);
}

// ---- HTML -----------------------------------------------------------------------------------

QString cssBox(const QRectF &rect)
{
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4")
        .arg(cssPixels(rect.left()), cssPixels(rect.top()), cssPixels(rect.width()),
             cssPixels(rect.height()));
}

QString cssFrame(const TPreparedStyle &style)
{
    QString css;
    if (style.shadowWidth > 0 && style.shadowColor.isValid())
        css = QStringLiteral("box-shadow:%1 %1 0 %2;")
                  .arg(cssPixels(style.shadowWidth), style.shadowColor.name());
    for (const auto &[line, property] : borderSides)
        if (style.frameLines & line)
            if (const TFrameLineLook look = frameLineLook(style, line); showsLine(look))
                css += QLatin1String(property) + QLatin1Char(':') + borderOf(look, cssPixels)
                     + QLatin1Char(';');
    return css;
}

// A font family inside single quotes in CSS: quotes, backslashes and markup are left out.
QString cssFamily(const QString &family)
{
    static const QRegularExpression unsafe(QStringLiteral("['\"\\\\<>;{}]"));
    QString safe = family;
    return safe.remove(unsafe);
}

// The fill of a box: its colour, or the gradient from it to gradientEnd as the page draws it.
QString cssFill(const TPreparedStyle &style)
{
    if (!style.fillColor.isValid())
        return QString();
    const QString begin = style.fillColor.name(), end = style.gradientEnd.name();
    if (!style.gradientEnd.isValid())
        return QStringLiteral("background:%1").arg(begin);
    switch (style.gradientStyle) {
    case gsElliptic:
    case gsRectangle:
        return QStringLiteral("background:radial-gradient(%1,%2)").arg(end, begin);
    case gsVertCenter:
    case gsHorizCenter:
        return QStringLiteral("background:linear-gradient(to %1,%2,%3,%2)")
            .arg(style.gradientStyle == gsVertCenter ? u"bottom" : u"right", begin, end);
    default:
        return QStringLiteral("background:linear-gradient(to %1,%2,%3)")
            .arg(style.gradientStyle == gsVertical ? u"bottom" : u"right", begin, end);
    }
}

QString cssTextClass(const TPreparedStyle &style, size_t index)
{
    const QFont &font = style.font;
    QString css = QStringLiteral(".s%1{font-family:'%2';font-size:%3;color:%4;")
                      .arg(index)
                      .arg(cssFamily(font.family()), cssPixels(fontPixels(font)),
                           style.textColor.name());
    if (font.bold())
        css += QStringLiteral("font-weight:bold;");
    if (font.italic())
        css += QStringLiteral("font-style:italic;");
    if (font.underline() || font.strikeOut())
        css += QStringLiteral("text-decoration:%1%2;")
                   .arg(font.underline() ? QStringLiteral(" underline") : QString(),
                        font.strikeOut() ? QStringLiteral(" line-through") : QString());
    css += QStringLiteral("text-align:%1;justify-content:%2;")
               .arg(horizontalWord(style.alignment, {"left", "center", "right", "justify"}),
                    verticalWord(style.alignment, {"flex-start", "center", "flex-end"}));
    css += style.wordWrap ? QStringLiteral("white-space:pre-wrap;")
                          : QStringLiteral("white-space:pre;");
    if (style.fillColor.isValid())
        css += cssFill(style) + QLatin1Char(';');
    return css + cssFrame(style) + QLatin1Char('}');
}

QString htmlLine(const TPrimitive &item, const TPreparedStyle &style)
{
    // A bar as long as the line and as thick as its pen, turned about its start.
    const QLineF line(item.rect.topLeft(), item.rect.bottomRight());
    TFrameLineLook look = outlineLook(style);
    look.width = qMax(look.width, 1.0);
    const double width = drawnWidth(look);
    QString css = QStringLiteral("left:%1;top:%2;width:%3;height:0;border-top:%4")
                      .arg(cssPixels(line.x1()), cssPixels(line.y1() - width / 2),
                           cssPixels(line.length()), borderOf(look, cssPixels));
    const double angle = qRadiansToDegrees(std::atan2(line.dy(), line.dx()));
    if (std::abs(angle) > 0.01)
        css += QStringLiteral(";transform:rotate(%1deg)").arg(decimal(angle, 3));
    return QStringLiteral("<div class=\"l\" style=\"%1\"></div>\n").arg(css);
}

// The dashes of an outline of that look as SVG's stroke-dasharray, as the page's pen draws them.
QString svgDashes(const TFrameLineLook &look)
{
    const QPen pen = framePen(look);
    if (pen.style() == Qt::SolidLine)
        return QString();
    QStringList lengths;
    for (const double length : pen.dashPattern())
        lengths.append(decimal(length * qMax(look.width, 1.0), 2));
    return QStringLiteral(" stroke-dasharray=\"%1\"").arg(lengths.join(QLatin1Char(',')));
}

// A triangle or diamond as an inline SVG polygon the size of its box.
QString htmlPolygon(const TPrimitive &item, const TPreparedStyle &style)
{
    QStringList corners;
    for (const QPointF &corner : shapeOutline(item.rect, style.shape))
        corners.append(decimal(corner.x() - item.rect.left(), 2) + QLatin1Char(',')
                       + decimal(corner.y() - item.rect.top(), 2));
    const TFrameLineLook outline = outlineLook(style);
    QString stroke = QStringLiteral(" stroke=\"none\"");
    if (showsLine(outline))
        stroke = QStringLiteral(" stroke=\"%1\" stroke-width=\"%2\"%3")
                     .arg(outline.color.name(), decimal(outline.width, 2), svgDashes(outline));
    return QStringLiteral("<svg class=\"b\" style=\"%1;overflow:visible\" viewBox=\"0 0 %2 %3\">"
                          "<polygon points=\"%4\" fill=\"%5\"%6/></svg>\n")
        .arg(cssBox(item.rect), decimal(item.rect.width(), 2), decimal(item.rect.height(), 2),
             corners.join(QLatin1Char(' ')),
             style.fillColor.isValid() ? style.fillColor.name() : QStringLiteral("none"), stroke);
}

// A turned text's lines inside its box: a box of the turned size at the box's centre, turned
// about it, so that the frame keeps its sides.
QString htmlTurnedText(const TPrimitive &item, const TPreparedStyle &style)
{
    const bool quarter = style.rotation == 90 || style.rotation == 270;
    const QSizeF size = quarter ? item.rect.size().transposed() : item.rect.size();
    return QStringLiteral("<div class=\"r\" style=\"width:%1;height:%2;"
                          "transform:translate(-50%,-50%) rotate(-%3deg)\">%4</div>")
        .arg(cssPixels(size.width()), cssPixels(size.height()))
        .arg(style.rotation)
        .arg(item.text.toHtmlEscaped());
}

QString htmlShape(const TPrimitive &item, const TPreparedStyle &style)
{
    if (item.kind == TPrimitiveKind::Rectangle && style.shape != psBox)
        return htmlPolygon(item, style);
    QString css = cssBox(item.rect);
    if (const TFrameLineLook outline = outlineLook(style); showsLine(outline))
        css += QStringLiteral(";border:") + borderOf(outline, cssPixels);
    if (style.fillColor.isValid())
        css += QLatin1Char(';') + cssFill(style);
    if (item.kind == TPrimitiveKind::Ellipse)
        css += QStringLiteral(";border-radius:50%");
    else if (style.cornerRadius > 0)
        css += QStringLiteral(";border-radius:%1").arg(cssPixels(style.cornerRadius));
    return QStringLiteral("<div class=\"b\" style=\"%1\"></div>\n").arg(css);
}

QByteArray htmlDocument(const TPreparedReport &report, const QString &title,
                        const PageProgress &progress)
{
    const QSizeF firstSize = report.pages.front().size;
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
        "<style>\n"
        "@page{size:%2 %3;margin:0}\n"
        "body{margin:0;background:#808080}\n"
        ".page{position:relative;overflow:hidden;background:#fff;margin:0 auto 8px auto}\n"
        ".break{break-after:page;page-break-after:always}\n"
        ".t,.b,.l{position:absolute;box-sizing:border-box}\n"
        ".t{display:flex;flex-direction:column;overflow:hidden;padding:0 %4}\n"
        ".l{transform-origin:0 50%}\n"
        ".r{position:absolute;left:50%;top:50%;box-sizing:border-box;padding:0 %4;"
        "display:flex;flex-direction:column;justify-content:inherit}\n"
        "@media print{body{background:none}.page{margin:0}}\n")
                       .arg(title.toHtmlEscaped(), cssPixels(firstSize.width()),
                            cssPixels(firstSize.height()), cssPixels(textGap));
    for (size_t s = 0; s < report.styles.size(); ++s)
        html += cssTextClass(report.styles[s], s) + QLatin1Char('\n');
    html += QStringLiteral("</style>\n</head>\n<body>\n");

    PngCache pngs(report);
    for (int i = 0; i < pageCount(report); ++i) {
        const TPreparedPage &page = report.pages[size_t(i)];
        html += QStringLiteral("<div class=\"page%1\" style=\"width:%2;height:%3\">\n")
                    .arg(i + 1 < pageCount(report) ? QStringLiteral(" break") : QString(),
                         cssPixels(page.size.width()), cssPixels(page.size.height()));
        for (const TPrimitive &item : page.items) {
            const TPreparedStyle &style = report.styleOf(item);
            switch (item.kind) {
            case TPrimitiveKind::Text:
                html += QStringLiteral("<div class=\"t s%1\" style=\"%2\">%3</div>\n")
                            .arg(item.style)
                            .arg(cssBox(item.rect), style.rotation
                                                        ? htmlTurnedText(item, style)
                                                        : item.text.toHtmlEscaped());
                break;
            case TPrimitiveKind::Line:
                html += htmlLine(item, style);
                break;
            case TPrimitiveKind::Rectangle:
            case TPrimitiveKind::Ellipse:
                html += htmlShape(item, style);
                break;
            case TPrimitiveKind::Image:
                if (report.imageOf(item))
                    html += QStringLiteral("<img class=\"b\" style=\"%1;%2\" alt=\"\" "
                                           "src=\"data:image/png;base64,%3\">\n")
                                .arg(cssBox(item.rect), cssFrame(style),
                                     QString::fromLatin1(pngs.png(item.image).toBase64()));
                break;
            }
        }
        html += QStringLiteral("</div>\n");
        progress.pageDone(i);
    }
    html += QStringLiteral("</body>\n</html>\n");
    return html.toUtf8();
}

// ---- RTF ------------------------------------------------------------------------------------

int twips(double pixels) { return qRound(pixels * twipsPerPixel); }

// Braces and backslashes escaped, line breaks as \line, everything past ASCII as \uN? (N the
// signed UTF-16 unit, "?" what a reader without Unicode shows).
QString rtfText(const QString &text)
{
    QString rtf;
    rtf.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            rtf += QLatin1Char('\\');
            rtf += c;
        } else if (u == '\n')
            rtf += QStringLiteral("\\line ");
        else if (u == '\t')
            rtf += QStringLiteral("\\tab ");
        else if (u >= 0x80)
            rtf += QStringLiteral("\\u%1?").arg(qint16(u));
        else if (u >= 0x20)
            rtf += c;
    }
    return rtf;
}

// The font and colour tables, and each style's indexes into them.
struct RtfTables {
    QStringList fonts;
    QList<QRgb> colors; // \cf1 is the first: index 0 is the reader's automatic colour
    struct Indexes {
        int font = 0, text = 0, fill = 0;
        std::array<int, 4> sides{}; // each frame side's colour, left, right, top, bottom
    };
    std::vector<Indexes> styles;

    explicit RtfTables(const TPreparedReport &report)
    {
        for (const TPreparedStyle &style : report.styles) {
            Indexes indexes;
            indexes.font = int(indexOrAdd(fonts, style.font.family()));
            indexes.text = addColor(style.textColor);
            for (size_t side = 0; side < indexes.sides.size(); ++side)
                indexes.sides[side] = addColor(frameLineLook(style, 1 << side).color);
            indexes.fill = style.fillColor.isValid() ? addColor(style.fillColor) : 0;
            styles.push_back(indexes);
        }
    }

    template<typename List, typename Value>
    static qsizetype indexOrAdd(List &list, const Value &value)
    {
        qsizetype index = list.indexOf(value);
        if (index < 0) {
            index = list.size();
            list.append(value);
        }
        return index;
    }
    int addColor(const QColor &color)
    {
        return int(indexOrAdd(colors, color.rgb() | 0xFF000000)) + 1;
    }

    QString header() const
    {
        QString rtf = QStringLiteral("{\\fonttbl");
        for (qsizetype f = 0; f < fonts.size(); ++f)
            rtf += QStringLiteral("{\\f%1\\fnil\\fcharset0 %2;}").arg(f).arg(rtfText(fonts[f]));
        rtf += QStringLiteral("}\n{\\colortbl;");
        for (const QRgb rgb : colors)
            rtf += QStringLiteral("\\red%1\\green%2\\blue%3;")
                       .arg(qRed(rgb))
                       .arg(qGreen(rgb))
                       .arg(qBlue(rgb));
        return rtf + QStringLiteral("}\n");
    }
};

QString rtfSection(const QSizeF &size)
{
    return QStringLiteral("\\sectd\\pgwsxn%1\\pghsxn%2\\marglsxn0\\margrsxn0\\margtsxn0"
                          "\\margbsxn0\n")
        .arg(twips(size.width()))
        .arg(twips(size.height()));
}

// A frame fixed to the page and kept inside it. Texts take \absh as the least height, so that a
// frame of wrapped text grows to show all of it; pictures keep theirs exactly (a minus sign).
QString rtfFrame(const QRectF &rect, const QSizeF &page, bool grows)
{
    const int pageWidth = twips(page.width());
    const int pageHeight = twips(page.height());
    const int left = qBound(0, twips(rect.left()), qMax(0, pageWidth - 1));
    const int top = qBound(0, twips(rect.top()), qMax(0, pageHeight - 1));
    const int width = qBound(1, twips(rect.width()), qMax(1, pageWidth - left));
    const int height = qBound(1, twips(rect.height()), qMax(1, pageHeight - top));
    return QStringLiteral("\\pard\\plain\\pvpg\\phpg\\posx%1\\posy%2\\absw%3\\absh%4%5")
        .arg(left)
        .arg(top)
        .arg(width)
        .arg(grows ? QString() : QStringLiteral("-"))
        .arg(height);
}

QString rtfParagraphLook(const TPreparedStyle &style, const RtfTables::Indexes &indexes,
                         bool withBorders = true)
{
    QString rtf = horizontalWord(style.alignment, {"\\ql", "\\qc", "\\qr", "\\qj"})
                  + QStringLiteral("\\li%1\\ri%1").arg(twips(textGap));
    // Word takes border widths of up to 75 twips.
    static const char *const kinds[] = {"s", "dash", "dot", "dashd", "dashdd", "db", "dot"};
    const char *const words[] = {"\\brdrl", "\\brdrr", "\\brdrt", "\\brdrb"};
    for (size_t side = 0; side < 4; ++side) {
        const int line = 1 << side;
        const TFrameLineLook look = frameLineLook(style, line);
        if (withBorders && style.frameLines & line && showsLine(look))
            rtf += QStringLiteral("%1\\brdr%2\\brdrw%3\\brdrcf%4")
                       .arg(QLatin1String(words[side]),
                            QLatin1String(kinds[qBound(0, look.style, 6)]))
                       .arg(qBound(1, twips(look.width), 75))
                       .arg(indexes.sides[side]);
    }
    if (indexes.fill)
        rtf += QStringLiteral("\\cbpat%1").arg(indexes.fill);
    return rtf;
}

QString rtfCharacterLook(const TPreparedStyle &style, const RtfTables::Indexes &indexes)
{
    QString rtf = QStringLiteral("\\f%1\\fs%2\\cf%3")
                      .arg(indexes.font)
                      .arg(qMax(1, qRound(fontPixels(style.font) * 72 / pixelsPerInch * 2)))
                      .arg(indexes.text);
    if (style.font.bold())
        rtf += QStringLiteral("\\b");
    if (style.font.italic())
        rtf += QStringLiteral("\\i");
    if (style.font.underline())
        rtf += QStringLiteral("\\ul");
    if (style.font.strikeOut())
        rtf += QStringLiteral("\\strike");
    return rtf;
}

// The opening of a drawing shape fixed to the page over `box`, in front of the text; its
// properties follow, then "}}" closes it.
QString rtfShapeStart(const QRectF &box, int z)
{
    return QStringLiteral("{\\shp{\\*\\shpinst\\shpleft%1\\shptop%2\\shpright%3\\shpbottom%4"
                          "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore"
                          "\\shpwr3\\shpwrk0\\shpfblwtxt0\\shpz%5")
        .arg(twips(box.left()))
        .arg(twips(box.top()))
        .arg(twips(box.right()))
        .arg(twips(box.bottom()))
        .arg(z);
}

// A drawing object fixed to the page: lines, rectangles (round ones too) and ellipses, filled
// with their colour. Colours are the readers' BGR numbers, widths in EMU.
QString rtfShape(const TPrimitive &item, const TPreparedStyle &style, int z)
{
    const QRectF box = item.rect.normalized();
    QString properties;
    const auto property = [&](const char *name, qint64 value) {
        properties +=
            QStringLiteral("{\\sp{\\sn %1}{\\sv %2}}").arg(QLatin1String(name)).arg(value);
    };
    const auto bgr = [](const QColor &color) {
        return qint64(color.red()) | qint64(color.green()) << 8 | qint64(color.blue()) << 16;
    };
    if (item.kind == TPrimitiveKind::Line) {
        property("shapeType", 20);
        if (item.rect.width() < 0)
            property("fFlipH", 1);
        if (item.rect.height() < 0)
            property("fFlipV", 1);
        property("fFilled", 0);
    } else {
        const bool round = item.kind == TPrimitiveKind::Rectangle && style.cornerRadius > 0;
        // The readers' isosceles triangle stands on its box's bottom with its tip at the top's
        // middle, as ours does.
        const int outline = item.kind == TPrimitiveKind::Ellipse ? 3
                          : style.shape == psTriangle            ? 5
                          : style.shape == psDiamond             ? 4
                          : round                                ? 2
                                                                 : 1;
        property("shapeType", outline);
        if (round) // the corner as a part of the shorter side, in 21600ths
            property("adjustValue",
                     qRound(qMin(1.0, style.cornerRadius / qMax(1.0, qMin(box.width(),
                                                                          box.height())))
                            * 21600));
        property("fFilled", style.fillColor.isValid() ? 1 : 0);
        if (style.fillColor.isValid())
            property("fillColor", bgr(style.fillColor));
    }
    const bool stroked = item.kind == TPrimitiveKind::Line || style.frameWidth > 0;
    property("fLine", stroked ? 1 : 0);
    if (stroked) {
        property("lineColor", bgr(style.frameColor));
        property("lineWidth", qRound(qMax(style.frameWidth, 0.5) * 9525));
        // The readers' own dash kinds and their double line.
        static const int dashings[] = {0, 1, 2, 3, 4, 0, 2};
        if (const int dashing = dashings[qBound(0, style.frameStyle, 6)])
            property("lineDashing", dashing);
        if (style.frameStyle == fsDouble)
            property("lineStyle", 1);
    }
    return rtfShapeStart(box, z) + properties + QStringLiteral("}}");
}

// A text turned a quarter: a text box fixed to the page whose text runs up (90) or down (270);
// readers show a frame's text only across, and turn no text box's text upside down.
QString rtfTurnedText(const TPrimitive &item, const TPreparedStyle &style,
                      const RtfTables::Indexes &indexes, int z)
{
    const QRectF &box = item.rect;
    return rtfShapeStart(box, z)
         + QStringLiteral("{\\sp{\\sn shapeType}{\\sv 202}}{\\sp{\\sn txflTextFlow}{\\sv %1}}"
                          "{\\sp{\\sn fLine}{\\sv 0}}{\\sp{\\sn fFilled}{\\sv 0}}"
                          "{\\sp{\\sn dxTextLeft}{\\sv 0}}{\\sp{\\sn dxTextRight}{\\sv 0}}"
                          "{\\sp{\\sn dyTextTop}{\\sv 0}}{\\sp{\\sn dyTextBottom}{\\sv 0}}"
                          "{\\shptxt \\pard\\plain %2%3 %4\\par}}}")
               .arg(style.rotation == 90 ? 2 : 1)
        .arg(rtfParagraphLook(style, indexes, false), rtfCharacterLook(style, indexes),
             rtfText(item.text));
}

// A turned text's frame, as lines round its box: borders of its text would turn with it.
QString rtfTurnedTextFrame(const TPrimitive &item, const TPreparedStyle &style, int &z)
{
    QString rtf;
    for (const auto &[line, points] : frameSides(item.rect)) {
        const TFrameLineLook look = frameLineLook(style, line);
        if (!(style.frameLines & line) || !showsLine(look))
            continue;
        TPreparedStyle pen;
        pen.frameColor = look.color;
        pen.frameWidth = look.width;
        pen.frameStyle = look.style;
        TPrimitive drawn = item;
        drawn.kind = TPrimitiveKind::Line;
        drawn.rect = QRectF(points.p1(), points.p2());
        rtf += rtfShape(drawn, pen, z++) + QLatin1Char('\n');
    }
    return rtf;
}

bool rtfTurnedAQuarter(const TPrimitive &item, const TPreparedStyle &style)
{
    return item.kind == TPrimitiveKind::Text && (style.rotation == 90 || style.rotation == 270);
}

// Readers take only some of a shape's shaded fills (LibreOffice shades top to bottom whatever
// the angle): a box filled with a gradient goes as its picture, drawn as the page draws it.
bool rtfDrawnAsPicture(const TPrimitive &item, const TPreparedStyle &style)
{
    return (item.kind == TPrimitiveKind::Rectangle || item.kind == TPrimitiveKind::Ellipse)
        && style.fillColor.isValid() && style.gradientEnd.isValid() && !item.rect.isEmpty();
}

QByteArray rtfShapePicture(const TPrimitive &item, const TPreparedReport &report, QSize &pixels)
{
    TPreparedReport alone;
    TPrimitive moved = item;
    moved.style = alone.addStyle(report.styleOf(item));
    moved.rect.moveTopLeft(QPointF(0, 0));
    alone.pages.push_back({item.rect.size(), {moved}});
    const QImage image = renderPageImage(alone, 0, 192);
    pixels = image.size();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString rtfPicture(const QRectF &rect, const QSizeF &page, const QSize &pixels,
                   const QByteArray &png)
{
    return rtfFrame(rect, page, false)
         + QStringLiteral("{\\pict\\pngblip\\picw%1\\pich%2\\picwgoal%3\\pichgoal%4\n%5}\\par\n")
               .arg(pixels.width())
               .arg(pixels.height())
               .arg(twips(rect.width()))
               .arg(twips(rect.height()))
               .arg(QString::fromLatin1(png.toHex()));
}

QByteArray rtfDocument(const TPreparedReport &report, const PageProgress &progress)
{
    const RtfTables tables(report);
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n") + tables.header();
    const QSizeF firstSize = report.pages.front().size;
    rtf += QStringLiteral("\\paperw%1\\paperh%2\\margl0\\margr0\\margt0\\margb0\n")
               .arg(twips(firstSize.width()))
               .arg(twips(firstSize.height()));
    PngCache pngs(report);
    for (int i = 0; i < pageCount(report); ++i) {
        const TPreparedPage &page = report.pages[size_t(i)];
        // A page of another size starts a section of its own. The break between pages stands
        // in a plain paragraph of its own: a reader puts a break that opens a framed paragraph
        // into that frame, and the pages' frames then run together on one page.
        if (i == 0)
            rtf += rtfSection(page.size);
        else if (page.size != report.pages[size_t(i - 1)].size)
            rtf += QStringLiteral("\\pard\\plain\\fs2\\sect") + rtfSection(page.size);
        else
            rtf += QStringLiteral("\\pard\\plain\\fs2\\page\\par\n");
        // The page's drawings go in one paragraph of its own, behind the texts' frames.
        QString shapes;
        int z = 0;
        for (const TPrimitive &item : page.items) {
            const TPreparedStyle &style = report.styleOf(item);
            if (rtfTurnedAQuarter(item, style)) {
                shapes += rtfTurnedText(item, style, tables.styles.at(size_t(item.style)), z++)
                        + QLatin1Char('\n');
                shapes += rtfTurnedTextFrame(item, style, z);
            }
            else if ((item.kind == TPrimitiveKind::Line || item.kind == TPrimitiveKind::Rectangle
                      || item.kind == TPrimitiveKind::Ellipse)
                     && !rtfDrawnAsPicture(item, style))
                shapes += rtfShape(item, style, z++) + QLatin1Char('\n');
        }
        if (!shapes.isEmpty())
            rtf += QStringLiteral("\\pard\\plain ") + shapes + QStringLiteral("\\par\n");
        for (const TPrimitive &item : page.items) {
            const TPreparedStyle &style = report.styleOf(item);
            const RtfTables::Indexes &indexes = tables.styles.at(size_t(item.style));
            if (item.kind == TPrimitiveKind::Text && !rtfTurnedAQuarter(item, style)) {
                rtf += rtfFrame(item.rect, page.size, true) + rtfParagraphLook(style, indexes)
                       + rtfCharacterLook(style, indexes) + QLatin1Char(' ')
                       + rtfText(item.text) + QStringLiteral("\\par\n");
            } else if (const QImage *image = report.imageOf(item);
                       item.kind == TPrimitiveKind::Image && image) {
                rtf += rtfPicture(item.rect, page.size, image->size(), pngs.png(item.image));
            } else if (rtfDrawnAsPicture(item, style)) {
                QSize pixels;
                const QByteArray png = rtfShapePicture(item, report, pixels);
                rtf += rtfPicture(item.rect, page.size, pixels, png);
            }
        }
        progress.pageDone(i);
    }
    rtf += QStringLiteral("}\n");
    return rtf.toLatin1(); // all ASCII: everything else is escaped
}

// ---- Spreadsheet (.xlsx) --------------------------------------------------------------------

struct WorkbookFree {
    void operator()(lxw_workbook *workbook) const { lxw_workbook_free(workbook); }
};
using Workbook = std::unique_ptr<lxw_workbook, WorkbookFree>;

lxw_color_t xlsxColor(const QColor &color) { return lxw_color_t(color.rgb() & 0xFFFFFF); }

// A frame line as the sheet's border: its kind, thin or medium (thick when solid) as the pen
// is wide. Sheets have no wide dotted line; a dotted line of one pixel is fine-dotted.
uint8_t xlsxBorder(const TFrameLineLook &look)
{
    const bool wide = look.width >= 1.5;
    switch (look.style) {
    case fsDash: return wide ? LXW_BORDER_MEDIUM_DASHED : LXW_BORDER_DASHED;
    case fsDot: return LXW_BORDER_DOTTED;
    case fsAltDot: return LXW_BORDER_HAIR;
    case fsDashDot: return wide ? LXW_BORDER_MEDIUM_DASH_DOT : LXW_BORDER_DASH_DOT;
    case fsDashDotDot: return wide ? LXW_BORDER_MEDIUM_DASH_DOT_DOT : LXW_BORDER_DASH_DOT_DOT;
    case fsDouble: return LXW_BORDER_DOUBLE;
    default:
        return !wide ? LXW_BORDER_THIN : look.width < 2.5 ? LXW_BORDER_MEDIUM : LXW_BORDER_THICK;
    }
}

lxw_format *xlsxFormat(lxw_workbook *workbook, const TPreparedStyle &style, bool multiline,
                       const QString &numberFormat)
{
    lxw_format *format = workbook_add_format(workbook);
    if (!format)
        return nullptr;
    const QByteArray family = style.font.family().toUtf8();
    format_set_font_name(format, family.constData());
    format_set_font_size(format, qMax(1.0, fontPixels(style.font) * 72 / pixelsPerInch));
    format_set_font_color(format, xlsxColor(style.textColor));
    if (style.font.bold())
        format_set_bold(format);
    if (style.font.italic())
        format_set_italic(format);
    if (style.font.underline())
        format_set_underline(format, LXW_UNDERLINE_SINGLE);
    if (style.font.strikeOut())
        format_set_font_strikeout(format);
    const Qt::Alignment h = style.alignment & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignRight)
        format_set_align(format, LXW_ALIGN_RIGHT);
    else if (h & Qt::AlignHCenter)
        format_set_align(format, LXW_ALIGN_CENTER);
    const Qt::Alignment v = style.alignment & Qt::AlignVertical_Mask;
    format_set_align(format, v & Qt::AlignBottom    ? LXW_ALIGN_VERTICAL_BOTTOM
                             : v & Qt::AlignVCenter ? LXW_ALIGN_VERTICAL_CENTER
                                                    : LXW_ALIGN_VERTICAL_TOP);
    if (multiline)
        format_set_text_wrap(format);
    if (!numberFormat.isEmpty())
        format_set_num_format(format, numberFormat.toUtf8().constData());
    using Setter = void (*)(lxw_format *, uint8_t);
    using ColorSetter = void (*)(lxw_format *, lxw_color_t);
    const std::tuple<int, Setter, ColorSetter> sides[] = {
        {ftLeft, format_set_left, format_set_left_color},
        {ftRight, format_set_right, format_set_right_color},
        {ftTop, format_set_top, format_set_top_color},
        {ftBottom, format_set_bottom, format_set_bottom_color}};
    for (const auto &[line, setSide, setColor] : sides) {
        if (!(style.frameLines & line))
            continue;
        if (const TFrameLineLook look = frameLineLook(style, line); showsLine(look)) {
            setSide(format, xlsxBorder(look));
            setColor(format, xlsxColor(look.color));
        }
    }
    // Cells turn their text by up to a quarter either way; upside down they cannot.
    if (style.rotation == 90 || style.rotation == 270)
        format_set_rotation(format, style.rotation == 90 ? 90 : -90);
    if (style.fillColor.isValid()) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, xlsxColor(style.fillColor));
    }
    return format;
}

// The sheet's page breaks go before the first row of each page but the first; a sheet holds
// at most LXW_BREAKS_MAX of them, the pages after those run on without one.
std::vector<lxw_row_t> sheetPageBreaks(const CellGrid &grid)
{
    std::vector<lxw_row_t> breaks;
    for (size_t p = 1; p < grid.pageRows.size() && breaks.size() < LXW_BREAKS_MAX; ++p)
        if (grid.pageRows[p] > (breaks.empty() ? 0 : int(breaks.back())))
            breaks.push_back(lxw_row_t(grid.pageRows[p]));
    return breaks;
}

void writeXlsx(const TPreparedReport &report, const QString &fileName,
               const PageProgress &progress)
{
    const CellGrid grid = placeTexts(report);
    if (grid.rowCount > LXW_ROW_MAX || grid.columnWidths.size() > size_t(LXW_COL_MAX))
        failWrite(fileName, QStringLiteral("the report has more rows or columns than a sheet"));
    // The library writes to a name of its own choosing: a temporary file beside the target,
    // which then replaces the target whole.
    QTemporaryFile temp(QFileInfo(fileName).absoluteDir().filePath(
        QStringLiteral("tmpXXXXXX.xlsx")));
    if (!temp.open())
        failWrite(fileName, temp.errorString());
    temp.close();

    const auto fail = [&](lxw_error error) {
        failWrite(fileName, QString::fromUtf8(lxw_strerror(error)));
    };
    const QByteArray encodedName = QFile::encodeName(temp.fileName());
    Workbook workbook(workbook_new(encodedName.constData()));
    lxw_worksheet *sheet =
        workbook ? workbook_add_worksheet(workbook.get(), "Report") : nullptr;
    if (!sheet)
        fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
    for (size_t c = 0; c < grid.columnWidths.size(); ++c) // widths in characters of ~7 pixels
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), grid.columnWidths[c] / 7,
                             nullptr);
    for (size_t r = 0; r < grid.rowHeights.size(); ++r) // heights in points
        if (const lxw_error error = worksheet_set_row(sheet, lxw_row_t(r),
                                                      grid.rowHeights[r] * 72 / pixelsPerInch,
                                                      nullptr);
            error != LXW_NO_ERROR)
            fail(error);
    std::vector<lxw_row_t> breaks = sheetPageBreaks(grid);
    if (!breaks.empty()) {
        breaks.push_back(0); // the list's end
        if (const lxw_error error = worksheet_set_h_pagebreaks(sheet, breaks.data());
            error != LXW_NO_ERROR)
            fail(error);
    }
    const QSizeF paper = report.pages.front().size;
    if (paper.width() > paper.height())
        worksheet_set_landscape(sheet);
    // One format per style, its number format and whether its text wraps.
    QHash<QString, lxw_format *> formats;
    for (size_t p = 0; p < grid.pages.size(); ++p) {
        for (const GridCell &cell : grid.pages[p]) {
            const TPreparedStyle &style = report.styles.at(size_t(cell.style));
            const bool multiline = cell.text.contains(QLatin1Char('\n'));
            const QString numberFormat =
                cell.value.isNull() ? QString() : sheetNumberFormat(style, cell.value);
            const QString key = QStringLiteral("%1 %2 %3").arg(cell.style).arg(multiline).arg(
                numberFormat);
            lxw_format *&format = formats[key];
            if (!format)
                format = xlsxFormat(workbook.get(), style, multiline, numberFormat);
            if (!format)
                fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
            const lxw_row_t r = lxw_row_t(cell.row);
            const lxw_col_t c = lxw_col_t(cell.column);
            lxw_error error = LXW_NO_ERROR;
            // A merged range takes the format into every cell it covers; its first cell is
            // then written over with the value.
            if (cell.lastRow > cell.row || cell.lastColumn > cell.column)
                error = worksheet_merge_range(sheet, r, c, lxw_row_t(cell.lastRow),
                                              lxw_col_t(cell.lastColumn), "", format);
            if (error != LXW_NO_ERROR)
                fail(error);
            if (isDateCell(cell.value) && cellDateTime(cell.value).isValid()) {
                error = worksheet_write_number(sheet, r, c,
                                               sheetSerialDate(cellDateTime(cell.value)), format);
            } else if (!cell.value.isNull() && !isDateCell(cell.value)
                       && std::isfinite(cell.value.toDouble())) {
                error = worksheet_write_number(sheet, r, c, cell.value.toDouble(), format);
            } else if (cell.text.isEmpty()) {
                error = worksheet_write_blank(sheet, r, c, format);
            } else {
                const QByteArray text = cell.text.toUtf8();
                error = worksheet_write_string(sheet, r, c, text.constData(), format);
            }
            if (error != LXW_NO_ERROR)
                fail(error);
        }
        progress.pageDone(int(p));
    }
    // Closing writes the file and frees the workbook whatever the outcome.
    const lxw_error error = workbook_close(workbook.release());
    if (error != LXW_NO_ERROR)
        fail(error);
    QFile written(temp.fileName());
    if (!written.open(QIODevice::ReadOnly))
        failWrite(fileName, written.errorString());
    platform::replaceFileAtomically(fileName, written.readAll());
}

// ---- OpenDocument ---------------------------------------------------------------------------

const char *const odtMimeType = "application/vnd.oasis.opendocument.text";
const char *const odsMimeType = "application/vnd.oasis.opendocument.spreadsheet";

const std::pair<const char *, const char *> odfNamespaces[] = {
    {"office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
    {"style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
    {"text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
    {"table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0"},
    {"draw", "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"},
    {"fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"},
    {"xlink", "http://www.w3.org/1999/xlink"},
    {"dc", "http://purl.org/dc/elements/1.1/"},
    {"meta", "urn:oasis:names:tc:opendocument:xmlns:meta:1.0"},
    {"svg", "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"},
    {"number", "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"},
};

// One XML part of a package, written with the element and attribute names as they stand.
class OdfPart {
public:
    explicit OdfPart(const char *root)
        : m_xml(&m_bytes)
    {
        m_xml.writeStartDocument();
        start(root);
        for (const auto &[prefix, uri] : odfNamespaces)
            m_xml.writeAttribute(QStringLiteral("xmlns:") + QLatin1String(prefix),
                                 QLatin1String(uri));
        attribute("office:version", QStringLiteral("1.2"));
    }

    void start(const char *name) { m_xml.writeStartElement(QLatin1String(name)); }
    void end() { m_xml.writeEndElement(); }
    void empty(const char *name) { m_xml.writeEmptyElement(QLatin1String(name)); }
    void attribute(const char *name, const QString &value)
    {
        m_xml.writeAttribute(QLatin1String(name), value);
    }
    void characters(const QString &text) { m_xml.writeCharacters(text); }

    // A paragraph's text: line breaks, tabs and the spaces a reader would collapse (more than
    // one in a row, or at a line's start) as the elements that keep them.
    void paragraphText(const QString &text)
    {
        QString run;
        const auto flushRun = [&] {
            if (!run.isEmpty())
                characters(run);
            run.clear();
        };
        int spaces = 0;
        const auto flushSpaces = [&] {
            if (spaces == 0)
                return;
            flushRun();
            empty("text:s");
            if (spaces > 1)
                attribute("text:c", QString::number(spaces));
            spaces = 0;
        };
        QChar previous = QLatin1Char('\n');
        for (const QChar c : xmlSafe(text)) {
            if (c == QLatin1Char(' ')
                && (previous == QLatin1Char(' ') || previous == QLatin1Char('\n')
                    || previous == QLatin1Char('\t'))) {
                ++spaces;
            } else {
                flushSpaces();
                if (c == QLatin1Char('\n') || c == QLatin1Char('\t')) {
                    flushRun();
                    empty(c == QLatin1Char('\n') ? "text:line-break" : "text:tab");
                } else if (c != QLatin1Char('\r')) {
                    run += c;
                }
            }
            previous = c;
        }
        flushSpaces();
        flushRun();
    }

    QByteArray finish()
    {
        m_xml.writeEndDocument();
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    QXmlStreamWriter m_xml;
};

struct PackagePart {
    QString path;
    QString mediaType;
    QByteArray bytes;
};

QByteArray odfManifest(const char *mimeType, const std::vector<PackagePart> &parts)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("manifest:manifest"));
    xml.writeAttribute(QStringLiteral("xmlns:manifest"),
                       QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0"));
    xml.writeAttribute(QStringLiteral("manifest:version"), QStringLiteral("1.2"));
    const auto entry = [&](const QString &path, const QString &mediaType) {
        xml.writeEmptyElement(QStringLiteral("manifest:file-entry"));
        xml.writeAttribute(QStringLiteral("manifest:full-path"), path);
        if (path == QLatin1String("/"))
            xml.writeAttribute(QStringLiteral("manifest:version"), QStringLiteral("1.2"));
        xml.writeAttribute(QStringLiteral("manifest:media-type"), mediaType);
    };
    entry(QStringLiteral("/"), QLatin1String(mimeType));
    for (const PackagePart &part : parts)
        entry(part.path, part.mediaType);
    xml.writeEndDocument();
    return bytes;
}

QByteArray odfMeta(const QString &title)
{
    OdfPart meta("office:document-meta");
    meta.start("office:meta");
    meta.start("meta:generator");
    meta.characters(QStringLiteral("Corvina"));
    meta.end();
    meta.start("dc:title");
    meta.characters(xmlSafe(title));
    meta.end();
    meta.start("meta:creation-date");
    meta.characters(QDateTime::currentDateTime().toString(Qt::ISODate));
    meta.end();
    meta.end();
    return meta.finish();
}

// The package: "mimetype" first, stored and without extra field, so that a reader can tell
// the type from the file's first bytes; then the parts deflated, the manifest last.
void writeOdfPackage(const QString &fileName, const char *mimeType,
                     std::vector<PackagePart> parts)
{
    parts.push_back({QStringLiteral("meta.xml"), QStringLiteral("text/xml"),
                     odfMeta(QFileInfo(fileName).completeBaseName())});
    QSaveFile file(fileName);
    openTarget(file);
    TZipWriter zip(file);
    bool written = zip.addFile(QStringLiteral("mimetype"), QByteArray(mimeType),
                               TZipWriter::Method::Stored);
    for (const PackagePart &part : parts)
        written = written && zip.addFile(part.path, part.bytes);
    written = written
              && zip.addFile(QStringLiteral("META-INF/manifest.xml"),
                             odfManifest(mimeType, parts))
              && zip.finish();
    if (!written)
        failWrite(fileName, zip.errorString());
    commitTarget(file);
}

QString odfColor(const QColor &color) { return color.name(); }

QString odfAlign(Qt::Alignment alignment)
{
    return horizontalWord(alignment, {"start", "center", "end", "justify"});
}

void odfTextProperties(OdfPart &part, const TPreparedStyle &style, bool withFont)
{
    part.empty("style:text-properties");
    if (withFont) {
        part.attribute("style:font-name", xmlSafe(style.font.family()));
        part.attribute("fo:font-size", points(fontPixels(style.font)));
        part.attribute("fo:color", odfColor(style.textColor));
    }
    if (style.font.bold())
        part.attribute("fo:font-weight", QStringLiteral("bold"));
    if (style.font.italic())
        part.attribute("fo:font-style", QStringLiteral("italic"));
    if (style.font.underline()) {
        part.attribute("style:text-underline-style", QStringLiteral("solid"));
        part.attribute("style:text-underline-width", QStringLiteral("auto"));
        part.attribute("style:text-underline-color", QStringLiteral("font-color"));
    }
    if (style.font.strikeOut())
        part.attribute("style:text-line-through-style", QStringLiteral("solid"));
}

void odfFontFaces(OdfPart &part, const TPreparedReport &report)
{
    QStringList families;
    for (const TPreparedStyle &style : report.styles)
        if (!families.contains(style.font.family()))
            families.append(style.font.family());
    part.start("office:font-face-decls");
    for (const QString &family : families) {
        part.empty("style:font-face");
        part.attribute("style:name", xmlSafe(family));
        part.attribute("svg:font-family", xmlSafe(family));
    }
    part.end();
}

// The gradients of the styles that fill with one, named as the shapes' styles name them: from
// the edge to the middle for the centred and radial styles, as the page draws them.
void odfGradients(OdfPart &part, const std::vector<TPreparedStyle> &styles)
{
    for (size_t s = 0; s < styles.size(); ++s) {
        const TPreparedStyle &style = styles[s];
        if (!style.fillColor.isValid() || !style.gradientEnd.isValid())
            continue;
        const char *kind = "linear";
        int angle = 0; // degrees: 0 runs from the top down, 90 from the left
        switch (style.gradientStyle) {
        case gsElliptic: kind = "radial"; break;
        case gsRectangle: kind = "rectangular"; break;
        case gsVertCenter: kind = "axial"; break;
        case gsHorizCenter: kind = "axial"; angle = 90; break;
        case gsVertical: break;
        default: angle = 90; break;
        }
        part.empty("draw:gradient");
        part.attribute("draw:name", QStringLiteral("Gradient%1").arg(s));
        part.attribute("draw:style", QLatin1String(kind));
        part.attribute("draw:cx", QStringLiteral("50%"));
        part.attribute("draw:cy", QStringLiteral("50%"));
        part.attribute("draw:start-color", odfColor(style.fillColor));
        part.attribute("draw:end-color", odfColor(style.gradientEnd));
        part.attribute("draw:start-intensity", QStringLiteral("100%"));
        part.attribute("draw:end-intensity", QStringLiteral("100%"));
        // With its unit: readers take a bare number as tenths of a degree or as degrees.
        part.attribute("draw:angle", QString::number(angle) + QStringLiteral("deg"));
        part.attribute("draw:border", QStringLiteral("0%"));
    }
}

// The dashes of the frame styles that have them, named "Dash" and the style's number; their
// lengths are parts of the line's width, as the page's pens draw them.
void odfDashes(OdfPart &part)
{
    for (const int style : {fsDash, fsDot, fsDashDot, fsDashDotDot, fsAltDot}) {
        const QList<qreal> pattern = framePen({Qt::black, 1, style}).dashPattern();
        part.empty("draw:stroke-dash");
        part.attribute("draw:name", QStringLiteral("Dash%1").arg(style));
        part.attribute("draw:style", QStringLiteral("rect"));
        const auto percent = [](qreal length) { return decimal(length * 100, 0) + u'%'; };
        part.attribute("draw:dots1", QStringLiteral("1"));
        part.attribute("draw:dots1-length", percent(pattern.value(0)));
        if (pattern.size() > 2) { // the dots after the dash
            part.attribute("draw:dots2", QString::number((pattern.size() - 2) / 2));
            part.attribute("draw:dots2-length", percent(pattern.value(2)));
        }
        part.attribute("draw:distance", percent(pattern.value(1)));
    }
}

// A line's or outline's stroke of that look. Strokes have no double line: a frame's double side
// is drawn as two lines (odtFrameLines), other lines and outlines as one.
void odfStroke(OdfPart &part, const TFrameLineLook &look)
{
    const QPen pen = framePen(look);
    if (!showsLine(look)) {
        part.attribute("draw:stroke", QStringLiteral("none"));
        return;
    }
    part.attribute("draw:stroke", pen.style() == Qt::SolidLine ? QStringLiteral("solid")
                                                               : QStringLiteral("dash"));
    if (pen.style() != Qt::SolidLine)
        part.attribute("draw:stroke-dash", QStringLiteral("Dash%1").arg(look.style));
    part.attribute("svg:stroke-width", centimetres(look.width));
    part.attribute("svg:stroke-color", odfColor(look.color));
}

QByteArray odfStyles(const std::vector<QSizeF> &pageSizes,
                     const std::vector<TPreparedStyle> &shapeStyles = {})
{
    OdfPart styles("office:document-styles");
    styles.start("office:styles");
    odfGradients(styles, shapeStyles);
    odfDashes(styles);
    styles.end();
    styles.start("office:automatic-styles");
    for (size_t k = 0; k < pageSizes.size(); ++k) {
        const QSizeF size = pageSizes[k];
        styles.start("style:page-layout");
        styles.attribute("style:name", QStringLiteral("pm%1").arg(k));
        styles.empty("style:page-layout-properties");
        styles.attribute("fo:page-width", centimetres(size.width()));
        styles.attribute("fo:page-height", centimetres(size.height()));
        styles.attribute("style:print-orientation", size.width() > size.height()
                                                        ? QStringLiteral("landscape")
                                                        : QStringLiteral("portrait"));
        for (const char *margin : {"fo:margin-top", "fo:margin-bottom", "fo:margin-left",
                                   "fo:margin-right"})
            styles.attribute(margin, QStringLiteral("0cm"));
        styles.end();
    }
    styles.end();
    styles.start("office:master-styles");
    for (size_t k = 0; k < pageSizes.size(); ++k) {
        styles.empty("style:master-page");
        styles.attribute("style:name", QStringLiteral("Report%1").arg(k));
        styles.attribute("style:page-layout-name", QStringLiteral("pm%1").arg(k));
    }
    styles.end();
    return styles.finish();
}

// Graphic properties that place a shape or frame on its page by the page's corner.
void odfPagePlacement(OdfPart &part)
{
    part.attribute("style:wrap", QStringLiteral("run-through"));
    part.attribute("style:run-through", QStringLiteral("foreground"));
    part.attribute("style:horizontal-pos", QStringLiteral("from-left"));
    part.attribute("style:horizontal-rel", QStringLiteral("page"));
    part.attribute("style:vertical-pos", QStringLiteral("from-top"));
    part.attribute("style:vertical-rel", QStringLiteral("page"));
}

// A graphic style of that name whose shapes and frames are placed by the page's corner; its
// graphic properties follow.
void odfGraphicStyle(OdfPart &part, const QString &name)
{
    part.start("style:style");
    part.attribute("style:name", name);
    part.attribute("style:family", QStringLiteral("graphic"));
    part.empty("style:graphic-properties");
    odfPagePlacement(part);
}

// Per style: "fr" the frame of a text or picture, "gr" a line or shape, "P" the paragraph.
void odtStyle(OdfPart &part, const TPreparedStyle &style, size_t index)
{
    odfGraphicStyle(part, QStringLiteral("fr%1").arg(index));
    // LibreOffice strokes a text box with its default line and leaves out its borders: the
    // frame lines are drawn as lines of their own (odtFrameLines), just those the template has.
    part.attribute("draw:stroke", QStringLiteral("none"));
    part.attribute("fo:padding", QStringLiteral("0cm"));
    part.attribute("fo:border", QStringLiteral("none"));
    if (style.fillColor.isValid()) {
        part.attribute("fo:background-color", odfColor(style.fillColor));
        part.attribute("draw:fill", QStringLiteral("solid"));
        part.attribute("draw:fill-color", odfColor(style.fillColor));
    } else {
        part.attribute("fo:background-color", QStringLiteral("transparent"));
        part.attribute("draw:fill", QStringLiteral("none"));
    }
    part.attribute("draw:textarea-vertical-align",
                   verticalWord(style.alignment, {"top", "middle", "bottom"}));
    part.end();

    odfGraphicStyle(part, QStringLiteral("gr%1").arg(index));
    odfStroke(part, outlineLook(style));
    if (style.fillColor.isValid() && style.gradientEnd.isValid()) {
        part.attribute("draw:fill", QStringLiteral("gradient"));
        part.attribute("draw:fill-gradient-name", QStringLiteral("Gradient%1").arg(index));
    } else {
        part.attribute("draw:fill", style.fillColor.isValid() ? QStringLiteral("solid")
                                                              : QStringLiteral("none"));
    }
    if (style.fillColor.isValid())
        part.attribute("draw:fill-color", odfColor(style.fillColor));
    part.end();

    part.start("style:style");
    part.attribute("style:name", QStringLiteral("P%1").arg(index));
    part.attribute("style:family", QStringLiteral("paragraph"));
    part.empty("style:paragraph-properties");
    part.attribute("fo:text-align", odfAlign(style.alignment));
    part.attribute("fo:margin-left", centimetres(textGap));
    part.attribute("fo:margin-right", centimetres(textGap));
    odfTextProperties(part, style, true);
    part.end();
}

// The looks of the frames' sides, each written once as a line style "ln" and its index.
std::vector<TFrameLineLook> odtSideLooks(const TPreparedReport &report)
{
    std::vector<TFrameLineLook> looks;
    for (const TPreparedStyle &style : report.styles)
        for (int side = ftLeft; side <= ftBottom; side <<= 1)
            if (const TFrameLineLook look = frameLineLook(style, side);
                style.frameLines & side && showsLine(look)
                && std::find(looks.begin(), looks.end(), look) == looks.end())
                looks.push_back(look);
    return looks;
}

void odtLineStyle(OdfPart &part, const TFrameLineLook &look, size_t index)
{
    odfGraphicStyle(part, QStringLiteral("ln%1").arg(index));
    odfStroke(part, look);
    part.end();
}

void odfPlace(OdfPart &part, const char *styleKind, const TPrimitive &item, int page, int z)
{
    part.attribute("draw:style-name", QStringLiteral("%1%2").arg(QLatin1String(styleKind))
                                                             .arg(item.style));
    part.attribute("text:anchor-type", QStringLiteral("page"));
    part.attribute("text:anchor-page-number", QString::number(page + 1));
    part.attribute("draw:z-index", QString::number(z));
    if (item.kind == TPrimitiveKind::Line) {
        part.attribute("svg:x1", centimetres(item.rect.left()));
        part.attribute("svg:y1", centimetres(item.rect.top()));
        part.attribute("svg:x2", centimetres(item.rect.right()));
        part.attribute("svg:y2", centimetres(item.rect.bottom()));
    } else {
        part.attribute("svg:x", centimetres(item.rect.left()));
        part.attribute("svg:y", centimetres(item.rect.top()));
        part.attribute("svg:width", centimetres(qMax(item.rect.width(), 0.0)));
        part.attribute("svg:height", centimetres(qMax(item.rect.height(), 0.0)));
    }
}

// The sides of a text's or picture's frame that its style has, as lines over it.
void odtFrameLines(OdfPart &part, const TPreparedReport &report, const TPrimitive &item, int page,
                   int &z, const std::vector<TFrameLineLook> &sideLooks)
{
    const TPreparedStyle &style = report.styleOf(item);
    if (!style.frameLines)
        return;
    for (const auto &[line, points] : frameSides(item.rect)) {
        const TFrameLineLook look = frameLineLook(style, line);
        if (!(style.frameLines & line) || !showsLine(look))
            continue;
        const auto found = std::find(sideLooks.begin(), sideLooks.end(), look);
        // A double side: two lines of its width, as far out of the edge and into the box.
        const QPointF out = look.style == fsDouble
                                ? QPointF(points.dy(), -points.dx()) / points.length() * look.width
                                : QPointF();
        for (const double sign : look.style == fsDouble ? std::vector{-1.0, 1.0}
                                                        : std::vector{0.0}) {
            const QLineF drawn = points.translated(out * sign);
            TPrimitive side = item;
            side.kind = TPrimitiveKind::Line;
            side.rect = QRectF(drawn.p1(), drawn.p2());
            side.style = int(found - sideLooks.begin());
            part.empty("draw:line");
            odfPlace(part, "ln", side, page, z++);
        }
    }
}

// The part of a text its box shows: the lines that fit its height (at least one), chosen as
// its alignment down the box places them, each cut at the box's width. Readers of
// OpenDocument text draw a frame's overflowing text over its neighbours instead.
QString textInBox(const TPrimitive &item, const TPreparedStyle &style)
{
    const double width = qMax(1.0, item.rect.width() - 2 * textGap);
    const QFontMetricsF metrics(style.font);
    QStringList lines;
    std::vector<double> bottoms; // each line's, from the box's top
    double y = 0;
    for (const QString &paragraph : item.text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, style.font);
        QTextOption option;
        option.setWrapMode(style.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                          : QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        // An empty paragraph has one empty line.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
            bottoms.push_back(y);
            QString text = paragraph.mid(line.textStart(), line.textLength());
            while (text.size() > 1 && metrics.horizontalAdvance(text.trimmed()) > width)
                text.chop(1);
            lines.append(text.endsWith(QLatin1Char(' ')) ? text.trimmed() : text);
        }
        layout.endLayout();
    }
    qsizetype fit = 0;
    while (fit < qsizetype(bottoms.size()) && bottoms[size_t(fit)] <= item.rect.height() + 1)
        ++fit;
    fit = qBound<qsizetype>(1, fit, lines.size());
    const Qt::Alignment v = style.alignment & Qt::AlignVertical_Mask;
    const qsizetype first = v & Qt::AlignBottom    ? lines.size() - fit
                          : v & Qt::AlignVCenter ? (lines.size() - fit) / 2
                                                 : 0;
    return lines.mid(first, fit).join(QLatin1Char('\n'));
}

// A turned text as a text shape, which readers turn (their text frames stay upright): the shape
// is as big as the text turned back, turned about its corner and moved onto the text's box.
void odtTurnedText(OdfPart &part, const TPrimitive &item, const TPreparedStyle &style, int page,
                   int z)
{
    const int turn = ((style.rotation % 360) + 360) % 360;
    const bool quarter = turn == 90 || turn == 270;
    TPrimitive upright = item;
    upright.rect.setSize(quarter ? item.rect.size().transposed() : item.rect.size());
    // Where the shape's own top-left corner lands once turned.
    const QRectF &r = item.rect;
    const QPointF corner = turn == 90    ? r.bottomLeft()
                         : turn == 180 ? r.bottomRight()
                         : turn == 270 ? r.topRight()
                                       : r.topLeft();
    part.start("draw:rect");
    part.attribute("draw:style-name", QStringLiteral("fr%1").arg(item.style));
    part.attribute("text:anchor-type", QStringLiteral("page"));
    part.attribute("text:anchor-page-number", QString::number(page + 1));
    part.attribute("draw:z-index", QString::number(z));
    part.attribute("svg:width", centimetres(upright.rect.width()));
    part.attribute("svg:height", centimetres(upright.rect.height()));
    part.attribute("draw:transform", QStringLiteral("rotate(%1) translate(%2 %3)")
                                         .arg(decimal(qDegreesToRadians(double(turn)), 8),
                                              centimetres(corner.x()), centimetres(corner.y())));
    part.start("text:p");
    part.attribute("text:style-name", QStringLiteral("P%1").arg(item.style));
    part.paragraphText(textInBox(upright, style));
    part.end();
    part.end();
}

// A triangle or diamond as a polygon over its box, its corners in hundredths of a millimetre.
void odtPolygon(OdfPart &part, const TPrimitive &item, const TPreparedStyle &style, int page,
                int z)
{
    const auto hundredths = [](double pixels) { return qRound(pixels * 2540 / pixelsPerInch); };
    QStringList corners;
    for (const QPointF &corner : shapeOutline(item.rect, style.shape))
        corners.append(QStringLiteral("%1,%2")
                           .arg(hundredths(corner.x() - item.rect.left()))
                           .arg(hundredths(corner.y() - item.rect.top())));
    part.empty("draw:polygon");
    odfPlace(part, "gr", item, page, z);
    part.attribute("svg:viewBox", QStringLiteral("0 0 %1 %2")
                                      .arg(qMax(1, hundredths(item.rect.width())))
                                      .arg(qMax(1, hundredths(item.rect.height()))));
    part.attribute("draw:points", corners.join(QLatin1Char(' ')));
}

QString picturePath(int image) { return QStringLiteral("Pictures/image%1.png").arg(image + 1); }

// Each page's primitives are shapes anchored to that page; an empty paragraph per page whose
// style names the page's master page makes the pages and gives them the report's paper.
void writeOdt(const TPreparedReport &report, const QString &fileName,
              const PageProgress &progress)
{
    std::vector<QSizeF> pageSizes;
    std::vector<size_t> pageMaster;
    for (const TPreparedPage &page : report.pages) {
        auto found = std::find(pageSizes.begin(), pageSizes.end(), page.size);
        if (found == pageSizes.end())
            found = pageSizes.insert(pageSizes.end(), page.size);
        pageMaster.push_back(size_t(found - pageSizes.begin()));
    }

    OdfPart content("office:document-content");
    odfFontFaces(content, report);
    content.start("office:automatic-styles");
    for (size_t s = 0; s < report.styles.size(); ++s)
        odtStyle(content, report.styles[s], s);
    const std::vector<TFrameLineLook> sideLooks = odtSideLooks(report);
    for (size_t l = 0; l < sideLooks.size(); ++l)
        odtLineStyle(content, sideLooks[l], l);
    for (size_t k = 0; k < pageSizes.size(); ++k) {
        content.empty("style:style");
        content.attribute("style:name", QStringLiteral("Pg%1").arg(k));
        content.attribute("style:family", QStringLiteral("paragraph"));
        content.attribute("style:master-page-name", QStringLiteral("Report%1").arg(k));
    }
    content.end();

    content.start("office:body");
    content.start("office:text");
    PngCache pngs(report);
    std::vector<PackagePart> parts;
    std::vector<bool> pictureAdded(report.images.size(), false);
    int z = 0;
    for (int p = 0; p < pageCount(report); ++p) {
        for (const TPrimitive &item : report.pages[size_t(p)].items) {
            switch (item.kind) {
            case TPrimitiveKind::Text:
                if (report.styleOf(item).rotation) {
                    odtTurnedText(content, item, report.styleOf(item), p, z++);
                    odtFrameLines(content, report, item, p, z, sideLooks);
                    break;
                }
                content.start("draw:frame");
                odfPlace(content, "fr", item, p, z++);
                content.start("draw:text-box");
                content.start("text:p");
                content.attribute("text:style-name", QStringLiteral("P%1").arg(item.style));
                content.paragraphText(textInBox(item, report.styleOf(item)));
                content.end();
                content.end();
                content.end();
                odtFrameLines(content, report, item, p, z, sideLooks);
                break;
            case TPrimitiveKind::Line:
            case TPrimitiveKind::Rectangle:
            case TPrimitiveKind::Ellipse:
                if (item.kind == TPrimitiveKind::Rectangle
                    && report.styleOf(item).shape != psBox) {
                    odtPolygon(content, item, report.styleOf(item), p, z++);
                    break;
                }
                content.empty(item.kind == TPrimitiveKind::Line        ? "draw:line"
                              : item.kind == TPrimitiveKind::Rectangle ? "draw:rect"
                                                                       : "draw:ellipse");
                odfPlace(content, "gr", item, p, z++);
                if (item.kind == TPrimitiveKind::Rectangle
                    && report.styleOf(item).cornerRadius > 0)
                    content.attribute("draw:corner-radius",
                                      centimetres(report.styleOf(item).cornerRadius));
                break;
            case TPrimitiveKind::Image:
                if (!report.imageOf(item))
                    break;
                if (!pictureAdded[size_t(item.image)]) {
                    pictureAdded[size_t(item.image)] = true;
                    parts.push_back({picturePath(item.image), QStringLiteral("image/png"),
                                     pngs.png(item.image)});
                }
                content.start("draw:frame");
                odfPlace(content, "fr", item, p, z++);
                content.empty("draw:image");
                content.attribute("xlink:href", picturePath(item.image));
                content.attribute("xlink:type", QStringLiteral("simple"));
                content.attribute("xlink:show", QStringLiteral("embed"));
                content.attribute("xlink:actuate", QStringLiteral("onLoad"));
                content.end();
                odtFrameLines(content, report, item, p, z, sideLooks);
                break;
            }
        }
        progress.pageDone(p);
    }
    for (const size_t master : pageMaster) {
        content.empty("text:p");
        content.attribute("text:style-name", QStringLiteral("Pg%1").arg(master));
    }
    content.end();
    content.end();

    parts.insert(parts.begin(), {{QStringLiteral("content.xml"), QStringLiteral("text/xml"),
                                  content.finish()},
                                 {QStringLiteral("styles.xml"), QStringLiteral("text/xml"),
                                  odfStyles(pageSizes, report.styles)}});
    writeOdfPackage(fileName, odtMimeType, std::move(parts));
}

// A spreadsheet number format (as sheetNumberFormat gives it) as an ODF data style `name`:
// digits, decimals and grouping of a number with the text around it, or the parts of a date.
void odsDataStyle(OdfPart &content, const QString &name, const QString &format, bool date)
{
    const auto text = [&](const QString &characters) {
        if (characters.isEmpty())
            return;
        content.start("number:text");
        content.characters(characters);
        content.end();
    };
    if (!date) {
        static const QRegularExpression digits(QStringLiteral("[0#][0#,]*(\\.[0#]*)?"));
        const QRegularExpressionMatch match = digits.match(format);
        content.start("number:number-style");
        content.attribute("style:name", name);
        if (match.hasMatch()) {
            const QString number = match.captured();
            const QString integer = number.section(QLatin1Char('.'), 0, 0);
            const QString decimals = QString::number(match.capturedLength(1) > 0
                                                         ? match.capturedLength(1) - 1
                                                         : 0);
            text(format.left(match.capturedStart()));
            content.empty("number:number");
            content.attribute("number:decimal-places", decimals);
            content.attribute("number:min-decimal-places", decimals);
            content.attribute("number:min-integer-digits",
                              QString::number(qMax<qsizetype>(1, integer.count(QLatin1Char('0')))));
            if (integer.contains(QLatin1Char(',')))
                content.attribute("number:grouping", QStringLiteral("true"));
            text(format.sliced(match.capturedEnd()));
        } else {
            content.empty("number:number");
        }
        content.end();
        return;
    }
    content.start("number:date-style");
    content.attribute("style:name", name);
    const QString lower = format.toLower();
    QString literal;
    QChar previous; // the letter of the part before
    for (qsizetype at = 0; at < lower.size();) {
        const QChar letter = lower.at(at);
        qsizetype run = 1;
        while (at + run < lower.size() && lower.at(at + run) == letter)
            ++run;
        // "m" after hours or before seconds is minutes.
        static const QRegularExpression parts(QStringLiteral("[dmyhs]"));
        const qsizetype next = lower.indexOf(parts, at + run);
        const bool minutes = letter == QLatin1Char('m')
                          && (previous == QLatin1Char('h')
                              || (next >= 0 && lower.at(next) == QLatin1Char('s')));
        const char *element = nullptr;
        bool textual = false;
        bool longForm = run >= 2;
        switch (letter.unicode()) {
        case 'd':
            element = run <= 2 ? "number:day" : "number:day-of-week";
            longForm = run == 2 || run == 4;
            break;
        case 'm':
            element = minutes ? "number:minutes" : "number:month";
            textual = !minutes && run >= 3;
            longForm = minutes ? run >= 2 : run == 2 || run == 4;
            break;
        case 'y':
            element = "number:year";
            longForm = run >= 4;
            break;
        case 'h': element = "number:hours"; break;
        case 's': element = "number:seconds"; break;
        default: break;
        }
        if (!element) {
            literal += format.at(at);
            at += 1;
            continue;
        }
        text(literal);
        literal.clear();
        content.empty(element);
        if (longForm)
            content.attribute("number:style", QStringLiteral("long"));
        if (textual)
            content.attribute("number:textual", QStringLiteral("true"));
        previous = letter;
        at += run;
    }
    text(literal);
    content.end();
}

// A cell's frame lines as its borders, its fill as its background, its text's place down it.
void odsCellProperties(OdfPart &part, const TPreparedStyle &style)
{
    part.empty("style:table-cell-properties");
    for (const auto &[line, property] : borderSides) {
        const TFrameLineLook look = frameLineLook(style, line);
        part.attribute((QByteArray("fo:") + property).constData(),
                       style.frameLines & line && showsLine(look)
                           ? borderOf({look.color, qMax(look.width, 0.5), look.style}, points)
                           : QStringLiteral("none"));
    }
    if (style.rotation)
        part.attribute("style:rotation-angle", QString::number(style.rotation));
    part.attribute("fo:background-color", style.fillColor.isValid()
                                              ? odfColor(style.fillColor)
                                              : QStringLiteral("transparent"));
    part.attribute("style:vertical-align",
                   verticalWord(style.alignment, {"top", "middle", "bottom"}));
    if (style.wordWrap)
        part.attribute("fo:wrap-option", QStringLiteral("wrap"));
}

void writeOds(const TPreparedReport &report, const QString &fileName,
              const PageProgress &progress)
{
    const CellGrid grid = placeTexts(report);
    // Numbers and dates keep their display format: one data style per format, and one cell
    // style for each style and data style the cells pair.
    QHash<QString, int> dataStyles;            // by the format, dates marked by a leading 'd'
    QHash<QPair<int, int>, QString> cellStyles; // by the style and the data style
    std::vector<std::pair<QString, bool>> formats;
    const auto dataStyleOf = [&](const GridCell &cell) {
        if (cell.value.isNull())
            return -1;
        const bool date = isDateCell(cell.value);
        const QString format = sheetNumberFormat(report.styles.at(size_t(cell.style)), cell.value);
        if (format.isEmpty())
            return -1;
        const QString key = (date ? QLatin1Char('d') : QLatin1Char('n')) + format;
        const auto found = dataStyles.constFind(key);
        if (found != dataStyles.constEnd())
            return *found;
        formats.emplace_back(format, date);
        return *dataStyles.insert(key, int(formats.size() - 1));
    };
    for (const std::vector<GridCell> &cells : grid.pages)
        for (const GridCell &cell : cells)
            if (const int data = dataStyleOf(cell); data >= 0)
                cellStyles.insert({cell.style, data},
                                  QStringLiteral("ce%1_%2").arg(cell.style).arg(data));
    OdfPart content("office:document-content");
    odfFontFaces(content, report);
    content.start("office:automatic-styles");
    for (size_t c = 0; c < grid.columnWidths.size(); ++c) {
        content.start("style:style");
        content.attribute("style:name", QStringLiteral("co%1").arg(c));
        content.attribute("style:family", QStringLiteral("table-column"));
        content.empty("style:table-column-properties");
        content.attribute("style:column-width", centimetres(grid.columnWidths[c]));
        content.end();
    }
    // One row style per height, and per height of a row that opens a page.
    QHash<QPair<int, bool>, QString> rowStyles; // by the height in hundredths of a pixel
    std::vector<bool> opensPage(grid.rowHeights.size(), false);
    for (size_t p = 1; p < grid.pageRows.size(); ++p)
        if (size_t(grid.pageRows[p]) < opensPage.size())
            opensPage[size_t(grid.pageRows[p])] = true;
    const auto rowStyleOf = [&](size_t row) {
        return QPair<int, bool>(qRound(grid.rowHeights[row] * 100), opensPage[row]);
    };
    for (size_t r = 0; r < grid.rowHeights.size(); ++r) {
        const QPair<int, bool> key = rowStyleOf(r);
        if (rowStyles.contains(key))
            continue;
        const QString name = QStringLiteral("ro%1").arg(rowStyles.size());
        rowStyles.insert(key, name);
        content.start("style:style");
        content.attribute("style:name", name);
        content.attribute("style:family", QStringLiteral("table-row"));
        content.empty("style:table-row-properties");
        content.attribute("style:row-height", centimetres(grid.rowHeights[r]));
        content.attribute("style:use-optimal-row-height", QStringLiteral("false"));
        content.attribute("fo:break-before",
                          key.second ? QStringLiteral("page") : QStringLiteral("auto"));
        content.end();
    }
    for (size_t k = 0; k < formats.size(); ++k)
        odsDataStyle(content, QStringLiteral("N%1").arg(k), formats[k].first, formats[k].second);
    const auto cellStyle = [&](const QString &name, size_t style, const QString &dataStyle) {
        content.start("style:style");
        content.attribute("style:name", name);
        content.attribute("style:family", QStringLiteral("table-cell"));
        if (!dataStyle.isEmpty())
            content.attribute("style:data-style-name", dataStyle);
        odsCellProperties(content, report.styles[style]);
        content.empty("style:paragraph-properties");
        content.attribute("fo:text-align", odfAlign(report.styles[style].alignment));
        odfTextProperties(content, report.styles[style], true);
        content.end();
    };
    for (size_t s = 0; s < report.styles.size(); ++s)
        cellStyle(QStringLiteral("ce%1").arg(s), s, QString());
    for (auto entry = cellStyles.cbegin(); entry != cellStyles.cend(); ++entry)
        cellStyle(entry.value(), size_t(entry.key().first),
                  QStringLiteral("N%1").arg(entry.key().second));
    content.end();

    content.start("office:body");
    content.start("office:spreadsheet");
    content.start("table:table");
    content.attribute("table:name", QStringLiteral("Report"));
    for (size_t c = 0; c < grid.columnWidths.size(); ++c) {
        content.empty("table:table-column");
        content.attribute("table:style-name", QStringLiteral("co%1").arg(c));
    }
    if (grid.columnWidths.empty())
        content.empty("table:table-column");
    const auto emptyCells = [&](int count) {
        if (count <= 0)
            return;
        content.empty("table:table-cell");
        if (count > 1)
            content.attribute("table:number-columns-repeated", QString::number(count));
    };
    const auto writeCell = [&](const GridCell &cell) {
        content.start("table:table-cell");
        const int data = dataStyleOf(cell);
        content.attribute("table:style-name", data >= 0 ? cellStyles.value({cell.style, data})
                                                        : QStringLiteral("ce%1").arg(cell.style));
        if (cell.lastColumn > cell.column)
            content.attribute("table:number-columns-spanned",
                              QString::number(cell.lastColumn - cell.column + 1));
        if (cell.lastRow > cell.row)
            content.attribute("table:number-rows-spanned",
                              QString::number(cell.lastRow - cell.row + 1));
        if (isDateCell(cell.value) && cellDateTime(cell.value).isValid()) {
            content.attribute("office:value-type", QStringLiteral("date"));
            content.attribute("office:date-value",
                              cellDateTime(cell.value).toString(Qt::ISODate).left(19));
        } else if (!cell.value.isNull() && !isDateCell(cell.value)
                   && std::isfinite(cell.value.toDouble())) {
            content.attribute("office:value-type", QStringLiteral("float"));
            content.attribute("office:value", QString::number(cell.value.toDouble(), 'g',
                                                              QLocale::FloatingPointShortest));
        } else if (!cell.text.isEmpty()) {
            content.attribute("office:value-type", QStringLiteral("string"));
        }
        if (!cell.text.isEmpty())
            for (const QString &line : cell.text.split(QLatin1Char('\n'))) {
                content.start("text:p");
                content.paragraphText(line);
                content.end();
            }
        content.end();
    };
    // Per row the cells that start in it and the cells that spans from above cover, in column
    // order: a cell of a span is written as covered.
    struct RowEntry {
        int column = 0;
        int covered = 0;              // covered cells from `column` on
        const GridCell *cell = nullptr; // a cell starting here; else only covered ones
    };
    for (size_t p = 0; p < grid.pages.size(); ++p) {
        const int firstRow = grid.pageRows[p];
        const int rows = (p + 1 < grid.pageRows.size() ? grid.pageRows[p + 1] : grid.rowCount)
                       - firstRow;
        std::vector<std::vector<RowEntry>> entries(size_t(qMax(0, rows)));
        for (const GridCell &cell : grid.pages[p]) {
            const int width = cell.lastColumn - cell.column + 1;
            entries[size_t(cell.row - firstRow)].push_back({cell.column, width - 1, &cell});
            for (int r = cell.row + 1; r <= cell.lastRow; ++r)
                entries[size_t(r - firstRow)].push_back({cell.column, width, nullptr});
        }
        for (int r = 0; r < rows; ++r) {
            std::vector<RowEntry> &line = entries[size_t(r)];
            std::sort(line.begin(), line.end(), [](const RowEntry &a, const RowEntry &b) {
                return a.column < b.column;
            });
            content.start("table:table-row");
            content.attribute("table:style-name",
                              rowStyles.value(rowStyleOf(size_t(firstRow + r))));
            int column = 0;
            for (const RowEntry &entry : line) {
                emptyCells(entry.column - column);
                column = entry.column;
                if (const GridCell *cell = entry.cell) {
                    writeCell(*cell);
                    column += 1;
                }
                if (entry.covered > 0) {
                    content.empty("table:covered-table-cell");
                    if (entry.covered > 1)
                        content.attribute("table:number-columns-repeated",
                                          QString::number(entry.covered));
                    column += entry.covered;
                }
            }
            if (line.empty()) // a row holds at least one cell
                emptyCells(1);
            content.end();
        }
        progress.pageDone(int(p));
    }
    if (grid.rowCount == 0) { // a table holds at least one row
        content.start("table:table-row");
        emptyCells(1);
        content.end();
    }
    content.end();
    content.end();
    content.end();

    writeOdfPackage(fileName, odsMimeType,
                    {{QStringLiteral("content.xml"), QStringLiteral("text/xml"),
                      content.finish()},
                     {QStringLiteral("styles.xml"), QStringLiteral("text/xml"), odfStyles({})}});
}

} // namespace

TExportFilterInfo exportFilterInfo(TExportFormat format)
{
    const auto &[extension, patterns] = filterFiles[int(format)];
    const QString name = reportTexts().exportFormats[int(format)];
    return {name, QLatin1String(extension),
            name + QStringLiteral(" (") + QLatin1String(patterns) + QLatin1Char(')')};
}

QString proposedExportName(const QString &reportFile, TExportFormat format)
{
    const QString base = QFileInfo(reportFile).completeBaseName();
    return base.isEmpty() ? QString() : base + exportFilterInfo(format).extension;
}

void exportReport(const TPreparedReport &report, TExportFormat format, const QString &fileName,
                  const TExportProgress &progress)
{
    if (report.pages.empty())
        failWrite(fileName, QStringLiteral("the report has no pages"));
    const PageProgress pages(progress, pageCount(report));
    switch (format) {
    case TExportFormat::PDF:
        writePdf(report, fileName, pages);
        break;
    case TExportFormat::HTML:
        platform::replaceFileAtomically(
            fileName, htmlDocument(report, QFileInfo(fileName).completeBaseName(), pages));
        break;
    case TExportFormat::RTF:
        platform::replaceFileAtomically(fileName, rtfDocument(report, pages));
        break;
    case TExportFormat::XLSX:
        writeXlsx(report, fileName, pages);
        break;
    case TExportFormat::ODT:
        writeOdt(report, fileName, pages);
        break;
    case TExportFormat::ODS:
        writeOds(report, fileName, pages);
        break;
    case TExportFormat::JPEG:
        writeJpegs(report, fileName, pages);
        break;
    case TExportFormat::TIFF:
        writeTiff(report, fileName, pages);
        break;
    }
}

} // namespace report
