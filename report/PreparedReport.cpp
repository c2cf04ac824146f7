#include "report/PreparedReport.h"

#include "report/ReportModel.h"

#include <QPainter>
#include <QTextOption>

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

void drawFrame(QPainter &painter, const QRectF &rect, const TPreparedStyle &style)
{
    if (!style.frameLines || style.frameWidth <= 0)
        return;
    painter.setPen(QPen(style.frameColor, style.frameWidth));
    if (style.frameLines & ftLeft)
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
    if (style.frameLines & ftRight)
        painter.drawLine(rect.topRight(), rect.bottomRight());
    if (style.frameLines & ftTop)
        painter.drawLine(rect.topLeft(), rect.topRight());
    if (style.frameLines & ftBottom)
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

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

void paintPage(QPainter &painter, const TPreparedReport &report, int pageIndex)
{
    if (pageIndex < 0 || size_t(pageIndex) >= report.pages.size())
        return;
    const TPreparedPage &page = report.pages[size_t(pageIndex)];
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(QRectF(QPointF(0, 0), page.size), Qt::white);
    for (const TPrimitive &item : page.items) {
        const TPreparedStyle &style = report.styleOf(item);
        switch (item.kind) {
        case TPrimitiveKind::Text: {
            if (style.fillColor.isValid())
                painter.fillRect(item.rect, style.fillColor);
            painter.setFont(style.font);
            painter.setPen(style.textColor);
            QTextOption option(style.alignment);
            option.setWrapMode(style.wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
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
            drawFrame(painter, item.rect, style);
            break;
        }
        case TPrimitiveKind::Line:
            painter.setPen(QPen(style.frameColor, style.frameWidth));
            painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
            break;
        case TPrimitiveKind::Rectangle:
        case TPrimitiveKind::Ellipse:
            painter.setPen(style.frameWidth > 0 ? QPen(style.frameColor, style.frameWidth)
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
    }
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
