#include "report/PreparedReport.h"

#include "report/ReportModel.h"

#include <QPainter>
#include <QPen>
#include <QTextOption>
#include <bit>
#include <optional>

namespace report {

int TPreparedReport::addStyle(const TPreparedStyle &style)
{
    // Reports use a handful of looks; a linear search over them is cheaper than hashing fonts.
    for (size_t i = 0; i < styles.size(); ++i)
        if (styles[i] == style)
            return int(i);
    styles.push_back(style);
    return int(styles.size() - 1);
}

const QImage *TPreparedReport::imageOf(const TPrimitive &item) const
{
    if (item.image < 0 || size_t(item.image) >= images.size())
        return nullptr;
    return &images[size_t(item.image)];
}

void TPreparedReport::clear()
{
    pages.clear();
    styles.clear();
    images.clear();
    problems.clear();
}

namespace {

constexpr int allSides = ftLeft | ftRight | ftTop | ftBottom;
// The sides clockwise from the top left corner: side i runs from corner i to corner i + 1
// (top left, top right, bottom right, bottom left), and points outwards along normals[i].
constexpr int clockwise[4] = {ftTop, ftRight, ftBottom, ftLeft};
constexpr QPointF normals[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

QPointF corner(const QRectF &rect, int index, double outwards)
{
    switch (index % 4) {
    case 0: return {rect.left() - outwards, rect.top() - outwards};
    case 1: return {rect.right() + outwards, rect.top() - outwards};
    case 2: return {rect.right() + outwards, rect.bottom() + outwards};
    default: return {rect.left() - outwards, rect.bottom() + outwards};
    }
}

bool drawsLine(const TFrameLineLook &look)
{
    return look.width > 0 && look.color.isValid() && look.color.alpha() > 0;
}

// How far out of the frame's edge each line of a side of that look runs: one line on the edge,
// or a double line's two.
struct LineOffsets {
    double offsets[2] = {0, 0};
    int count = 1;
    const double *begin() const { return offsets; }
    const double *end() const { return offsets + count; }
};

LineOffsets lineOffsets(const TFrameLineLook &look)
{
    if (look.style == fsDouble)
        return {{look.width, -look.width}, 2};
    return {};
}

// `count` adjacent sides from clockwise[first] on, as one polyline per line of their look; the
// run's open ends stay where the sides end, so that a double side does not overrun.
void drawSides(QPainter &painter, const QRectF &rect, int first, int count,
               const TFrameLineLook &look)
{
    painter.setPen(framePen(look));
    for (const double outwards : lineOffsets(look)) {
        if (count == 4) {
            painter.drawRect(rect.adjusted(-outwards, -outwards, outwards, outwards));
            continue;
        }
        QPointF points[5];
        points[0] = corner(rect, first, 0) + normals[first % 4] * outwards;
        for (int i = 1; i < count; ++i)
            points[i] = corner(rect, first + i, outwards);
        points[count] = corner(rect, first + count, 0) + normals[(first + count - 1) % 4] * outwards;
        painter.drawPolyline(points, count + 1);
    }
}

void drawShadow(QPainter &painter, const QRectF &rect, double width, const QColor &color)
{
    // Right and below the box, as if it were lifted off the page towards the top left.
    const QPointF points[] = {{rect.right(), rect.top() + width},
                              {rect.right() + width, rect.top() + width},
                              {rect.right() + width, rect.bottom() + width},
                              {rect.left() + width, rect.bottom() + width},
                              {rect.left() + width, rect.bottom()},
                              {rect.right(), rect.bottom()}};
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(points, 6);
    painter.setBrush(Qt::NoBrush);
}

} // namespace

TFrameLineLook frameLineLook(const TPreparedStyle &style, int side)
{
    if (style.ownSides & side)
        return style.sideLooks[size_t(std::countr_zero(unsigned(side)))];
    return {style.frameColor, style.frameWidth, style.frameStyle};
}

QPen framePen(const TFrameLineLook &look)
{
    QPen pen(look.color, look.width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    switch (look.style) {
    case fsDash: pen.setStyle(Qt::DashLine); break;
    case fsDot: pen.setStyle(Qt::DotLine); break;
    case fsDashDot: pen.setStyle(Qt::DashDotLine); break;
    case fsDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
    case fsAltDot: pen.setDashPattern({1, 1}); break;
    default: break;
    }
    // Square ends would lengthen every dash and close up the gaps.
    if (pen.style() != Qt::SolidLine)
        pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void drawFrame(QPainter &painter, const QRectF &rect, const TPreparedStyle &style)
{
    if (style.shadowWidth > 0 && style.shadowColor.isValid())
        drawShadow(painter, rect, style.shadowWidth, style.shadowColor);
    const int sides = style.frameLines & allSides;
    if (!sides)
        return;
    std::optional<TFrameLineLook> looks[4];
    for (int i = 0; i < 4; ++i)
        if (sides & clockwise[i])
            if (const TFrameLineLook look = frameLineLook(style, clockwise[i]); drawsLine(look))
                looks[i] = look;
    const auto joins = [&](int side) { // side's look continues from the side before it
        return looks[side % 4] && looks[(side + 3) % 4] == looks[side % 4];
    };
    painter.setBrush(Qt::NoBrush);
    if (looks[0] && joins(1) && joins(2) && joins(3)) {
        drawSides(painter, rect, 0, 4, *looks[0]);
        return;
    }
    // Runs start where the look changes; one such place exists when the four do not match.
    int start = 0;
    while (start < 4 && !(looks[start] && !joins(start)))
        ++start;
    if (start == 4)
        return;
    for (int side = start; side < start + 4;) {
        if (!looks[side % 4]) {
            ++side;
            continue;
        }
        int count = 1;
        while (count < 4 && side + count < start + 4 && joins(side + count))
            ++count;
        drawSides(painter, rect, side % 4, count, *looks[side % 4]);
        side += count;
    }
}

namespace {

QBrush fillBrush(const QRectF &rect, const TPreparedStyle &style)
{
    if (!style.fillColor.isValid())
        return QBrush(Qt::NoBrush);
    if (!style.gradientEnd.isValid())
        return QBrush(style.fillColor);
    const QColor &begin = style.fillColor, &end = style.gradientEnd;
    switch (style.gradientStyle) {
    case gsElliptic:
    case gsRectangle: {
        QRadialGradient gradient(rect.center(), qMax(rect.width(), rect.height()) / 2);
        gradient.setColorAt(0, end);
        gradient.setColorAt(1, begin);
        return QBrush(gradient);
    }
    case gsVertCenter:
    case gsHorizCenter: {
        QLinearGradient gradient = style.gradientStyle == gsVertCenter
                                       ? QLinearGradient(rect.topLeft(), rect.bottomLeft())
                                       : QLinearGradient(rect.topLeft(), rect.topRight());
        gradient.setColorAt(0, begin);
        gradient.setColorAt(0.5, end);
        gradient.setColorAt(1, begin);
        return QBrush(gradient);
    }
    default: {
        QLinearGradient gradient = style.gradientStyle == gsVertical
                                       ? QLinearGradient(rect.topLeft(), rect.bottomLeft())
                                       : QLinearGradient(rect.topLeft(), rect.topRight());
        gradient.setColorAt(0, begin);
        gradient.setColorAt(1, end);
        return QBrush(gradient);
    }
    }
}

} // namespace

QPolygonF shapeOutline(const QRectF &rect, int shape)
{
    const double middle = rect.center().x(), centre = rect.center().y();
    if (shape == psTriangle)
        return QPolygonF({QPointF(middle, rect.top()), rect.bottomRight(), rect.bottomLeft()});
    if (shape == psDiamond)
        return QPolygonF({QPointF(middle, rect.top()), QPointF(rect.right(), centre),
                          QPointF(middle, rect.bottom()), QPointF(rect.left(), centre)});
    return QPolygonF(rect);
}

namespace {

// Whole frames of one look around texts without fill or shadow, drawn together as one path:
// a report's grid of cells would otherwise cost a path and two pen changes per cell. Texts
// later in the page may go under them rather than over; anything else drawn is drawn after
// them, so fills and pictures still cover what came before.
class FrameBatch {
public:
    explicit FrameBatch(QPainter &painter) : m_painter(painter) {}
    ~FrameBatch() { flush(); }

    static bool takes(const TPreparedStyle &style)
    {
        return (style.frameLines & allSides) == allSides && !style.ownSides
            && style.frameStyle != fsDouble && !style.fillColor.isValid()
            && style.shadowWidth <= 0 && drawsLine(frameLineLook(style, ftLeft));
    }
    void add(const QRectF &rect, const TPreparedStyle &style)
    {
        const TFrameLineLook look = frameLineLook(style, ftLeft);
        if (!m_rects.empty() && !(look == m_look))
            flush();
        m_look = look;
        m_rects.push_back(rect);
    }
    // Returns whether it drew, and so changed the painter's pen.
    bool flush()
    {
        if (m_rects.empty())
            return false;
        m_painter.setPen(framePen(m_look));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRects(m_rects.data(), int(m_rects.size()));
        m_rects.clear();
        return true;
    }

private:
    QPainter &m_painter;
    TFrameLineLook m_look;
    std::vector<QRectF> m_rects;
};

} // namespace

void paintPage(QPainter &painter, const TPreparedReport &report, int pageIndex)
{
    if (pageIndex < 0 || size_t(pageIndex) >= report.pages.size())
        return;
    const TPreparedPage &page = report.pages[size_t(pageIndex)];
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(QRectF(QPointF(0, 0), page.size), Qt::white);
    FrameBatch frames(painter);
    // The style whose font and text colour the painter holds (-1: none): the cells of a row
    // mostly share one, and setting a font costs a resolve per text.
    int textStyle = -1;
    QTextOption option;
    for (const TPrimitive &item : page.items) {
        const TPreparedStyle &style = report.styleOf(item);
        const bool batched = item.kind == TPrimitiveKind::Text && FrameBatch::takes(style);
        if (!batched && frames.flush())
            textStyle = -1;
        switch (item.kind) {
        case TPrimitiveKind::Text: {
            if (style.fillColor.isValid())
                painter.fillRect(item.rect, style.fillColor);
            if (item.style != textStyle) {
                painter.setFont(style.font);
                painter.setPen(style.textColor);
                option = QTextOption(style.alignment);
                option.setWrapMode(style.wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
                textStyle = item.style;
            }
            if (style.rotation % 360 != 0) {
                // The text runs in a box turned with it: a quarter turn swaps its sides.
                const bool quarter = (style.rotation / 90) % 2 != 0;
                const QSizeF size = quarter ? item.rect.size().transposed() : item.rect.size();
                painter.save();
                painter.translate(item.rect.center());
                painter.rotate(-style.rotation);
                painter.drawText(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size)
                                     .adjusted(textGap, 0, -textGap, 0),
                                 item.text, option);
                painter.restore();
            } else {
                painter.drawText(item.rect.adjusted(textGap, 0, -textGap, 0), item.text, option);
            }
            if (batched) {
                frames.add(item.rect, style);
            } else if (style.frameLines || style.shadowWidth > 0) {
                drawFrame(painter, item.rect, style);
                textStyle = -1;
            }
            break;
        }
        case TPrimitiveKind::Line: {
            const TFrameLineLook look{style.frameColor, style.frameWidth, style.frameStyle};
            if (!drawsLine(look))
                break;
            painter.setPen(framePen(look));
            const QLineF line(item.rect.topLeft(), item.rect.bottomRight());
            const QPointF across = line.length() > 0
                                       ? QPointF(-line.dy(), line.dx()) / line.length()
                                       : QPointF();
            for (const double offset : lineOffsets(look))
                painter.drawLine(line.translated(across * offset));
            break;
        }
        case TPrimitiveKind::Rectangle:
        case TPrimitiveKind::Ellipse:
            painter.setPen(style.frameWidth > 0
                               ? framePen({style.frameColor, style.frameWidth, style.frameStyle})
                               : QPen(Qt::NoPen));
            painter.setBrush(fillBrush(item.rect, style));
            if (item.kind == TPrimitiveKind::Rectangle && style.shape != psBox)
                painter.drawPolygon(shapeOutline(item.rect, style.shape));
            else if (item.kind == TPrimitiveKind::Rectangle && style.cornerRadius > 0)
                painter.drawRoundedRect(item.rect, style.cornerRadius, style.cornerRadius);
            else if (item.kind == TPrimitiveKind::Rectangle)
                painter.drawRect(item.rect);
            else
                painter.drawEllipse(item.rect);
            painter.setBrush(Qt::NoBrush);
            break;
        case TPrimitiveKind::Image:
            if (const QImage *image = report.imageOf(item))
                painter.drawImage(item.rect, *image);
            drawFrame(painter, item.rect, style);
            break;
        }
        if (item.kind != TPrimitiveKind::Text)
            textStyle = -1;
    }
    frames.flush();
    painter.restore();
}

QPageLayout pageLayoutOf(const QSizeF &pixels)
{
    const bool landscape = pixels.width() > pixels.height();
    const QSizeF inches = (landscape ? pixels.transposed() : pixels) / 96.0;
    return QPageLayout(QPageSize(inches, QPageSize::Inch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

QImage renderPageImage(const TPreparedReport &report, int pageIndex, int dpi)
{
    if (pageIndex < 0 || size_t(pageIndex) >= report.pages.size() || dpi <= 0)
        return QImage();
    const QSizeF size = report.pages[size_t(pageIndex)].size;
    const double scale = dpi / 96.0;
    QImage image(qMax(1, qRound(size.width() * scale)), qMax(1, qRound(size.height() * scale)),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    paintPage(painter, report, pageIndex);
    return image;
}

} // namespace report
