/*
 * Draws twelve button icons in code on a 16-unit grid and shows them on image buttons. ButtonIcon
 * looks up a drawing by its index in drawings, scales the painter to the requested side and paints
 * into a transparent pixmap. CreateButtonIcons renders every drawing at 16 pixels in the order of
 * drawings, so an index into its list is also an index into drawings. TImageButton keeps a list
 * pointer and an index, and it redraws its icon whenever either one changes.
 */
#include "platform/ButtonIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>
#include <iterator>

// The pictures of the button icons, drawn in code.

namespace {

// The drawings use coordinates from 0 to 16, and ButtonIcon scales them to the requested side.
constexpr int iconSize = 16;

const QColor outline(64, 64, 64);

// A white sheet with a folded top-right corner, within x0..x1 of the icon.
void drawSheet(QPainter &p, qreal x0, qreal x1)
{
    // Half-unit coordinates with a 1-wide pen put each stroke on a whole pixel row at 16 pixels,
    // so the edges stay sharp. The corner is cut 4 units, from (x1−4, 1.5) to (x1, 5.5).
    QPainterPath sheet;
    sheet.moveTo(x0, 1.5);
    sheet.lineTo(x1 - 4, 1.5);
    sheet.lineTo(x1, 5.5);
    sheet.lineTo(x1, 14.5);
    sheet.lineTo(x0, 14.5);
    sheet.closeSubpath();
    p.setPen(QPen(outline, 1));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    // This polyline draws the crease of the fold.
    p.drawPolyline(QPolygonF({QPointF(x1 - 4, 1.5), QPointF(x1 - 4, 5.5), QPointF(x1, 5.5)}));
}

void drawNew(QPainter &p)
{
    drawSheet(p, 2.5, 12.5);
    QPolygonF star;
    // The ten points alternate between outer radius 4 and inner radius 1.6, 36° apart. The first
    // point is at −90°, which is straight up because y grows downward, so the result is a
    // five-pointed star centred at (11.5, 5).
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 ? 1.6 : 4;
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        star << QPointF(11.5 + radius * qCos(angle), 5 + radius * qSin(angle));
    }
    p.setPen(QPen(QColor(180, 120, 0), 0.8));
    p.setBrush(QColor(255, 210, 0));
    p.drawPolygon(star);
}

void drawEdit(QPainter &p)
{
    // The pencil is drawn upright around the icon's centre and then tilted 45°. Its body runs from
    // y −7 to 3, the eraser sits above it and the tip runs from 3 to 7.5.
    p.translate(8, 8);
    p.rotate(45);
    p.setPen(QPen(outline, 0.8));
    p.setBrush(QColor(255, 200, 40));
    p.drawRect(QRectF(-2, -7, 4, 10));
    p.setBrush(QColor(240, 130, 150));
    p.drawRect(QRectF(-2, -8.5, 4, 2));
    p.setBrush(QColor(240, 215, 170));
    p.drawPolygon(QPolygonF({QPointF(-2, 3), QPointF(2, 3), QPointF(0, 7.5)}));
    p.setBrush(outline);
    p.drawPolygon(QPolygonF({QPointF(-0.7, 6), QPointF(0.7, 6), QPointF(0, 7.5)}));
}

void drawDelete(QPainter &p)
{
    // A wide dark stroke goes first and a narrower bright one over it. This leaves a dark edge of
    // (4.2−2.6)/2 = 0.8 units on each side. drawOk uses the same two-stroke method.
    p.setPen(QPen(QColor(120, 0, 0), 4.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    p.setPen(QPen(QColor(225, 30, 30), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
}

void drawOk(QPainter &p)
{
    const QPolygonF tick({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)});
    p.setPen(QPen(QColor(0, 100, 0), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(tick);
    p.setPen(QPen(QColor(40, 180, 40), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(tick);
}

void drawCancel(QPainter &p)
{
    p.setPen(QPen(QColor(210, 20, 20), 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(8, 8), 5.8, 5.8);
    // The ends lie 4.1 from the centre on each axis, and 4.1·√2 ≈ 5.8, so the bar meets the ring.
    p.drawLine(QPointF(3.9, 3.9), QPointF(12.1, 12.1));
}

void drawSearch(QPainter &p)
{
    // The handle is drawn first, so the lens covers its inner end.
    p.setPen(QPen(QColor(110, 70, 30), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
    p.setPen(QPen(outline, 1.6));
    p.setBrush(QColor(190, 225, 255));
    p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
    p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap));
    // Qt arc angles are in sixteenths of a degree, so this draws a 70° highlight that starts at
    // 100°, on the lens's upper left.
    p.drawArc(QRectF(3.5, 3.5, 6, 6), 100 * 16, 70 * 16);
}

void drawPrinter(QPainter &p)
{
    p.setPen(QPen(outline, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(170, 170, 170));
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.5, 1.5);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.drawLine(QPointF(5.5, 12.5), QPointF(10.5, 12.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 200, 40));
    p.drawRect(QRectF(12, 8, 1.5, 1.5));
}

void drawReport(QPainter &p)
{
    drawSheet(p, 3.5, 12.5);
    p.setPen(QPen(QColor(60, 90, 170), 1));
    // Lines are drawn at y 6.5, 8.5, 10.5 and 12.5. Only the first one stops at x 8.5, which makes
    // it a short heading.
    for (qreal y = 6.5; y < 14; y += 2)
        p.drawLine(QPointF(5, y), QPointF(y < 7 ? 8.5 : 11, y));
}

void drawSave(QPainter &p)
{
    QPainterPath disk;
    disk.moveTo(1.5, 1.5);
    disk.lineTo(12.5, 1.5);
    disk.lineTo(14.5, 3.5);
    disk.lineTo(14.5, 14.5);
    disk.lineTo(1.5, 14.5);
    disk.closeSubpath();
    p.setPen(QPen(QColor(20, 30, 80), 1));
    p.setBrush(QColor(50, 80, 170));
    p.drawPath(disk);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 1.5, 9, 6));
    p.setBrush(QColor(190, 190, 200));
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 80, 170));
    p.drawRect(QRectF(9, 11, 1.5, 3));
}

void drawExit(QPainter &p)
{
    p.setPen(QPen(QColor(90, 50, 20), 1));
    p.setBrush(QColor(170, 110, 60));
    p.drawRect(QRectF(1.5, 1.5, 8, 13));
    p.setBrush(QColor(255, 220, 80));
    p.drawEllipse(QPointF(7.5, 8.5), 0.9, 0.9);
    // An arrow pointing right, out of the door drawn above.
    const QPolygonF arrow({QPointF(8, 6.5), QPointF(11, 6.5), QPointF(11, 3.5), QPointF(15, 8),
                           QPointF(11, 12.5), QPointF(11, 9.5), QPointF(8, 9.5)});
    p.setPen(QPen(QColor(0, 100, 0), 1));
    p.setBrush(QColor(40, 180, 40));
    p.drawPolygon(arrow);
}

void drawExcel(QPainter &p)
{
    p.setPen(QPen(QColor(20, 90, 40), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 2.5, 9, 11));
    p.setPen(QPen(QColor(120, 170, 130), 1));
    // Grid rows are drawn at y 5.5, 8.5 and 11.5.
    for (qreal y = 5.5; y < 13; y += 3)
        p.drawLine(QPointF(6, y), QPointF(14, y));
    p.drawLine(QPointF(10, 3), QPointF(10, 13));
    p.setPen(QPen(QColor(10, 80, 30), 1));
    p.setBrush(QColor(30, 130, 60));
    p.drawRect(QRectF(1.5, 4.5, 8, 8));
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 6.5), QPointF(7.5, 10.5));
    p.drawLine(QPointF(7.5, 6.5), QPointF(3.5, 10.5));
}

void drawDatabase(QPainter &p)
{
    const QColor body(90, 130, 200);
    const QColor dark(30, 50, 110);
    p.setPen(QPen(dark, 1));
    p.setBrush(body);
    QPainterPath cylinder;
    cylinder.moveTo(2.5, 3.5);
    cylinder.lineTo(2.5, 12.5);
    // The arc starts at 180° and sweeps 180°, which is the lower half of the ellipse and forms the
    // cylinder's bottom. The top ellipse drawn last covers the open top.
    cylinder.arcTo(QRectF(2.5, 10.5, 11, 4), 180, 180);
    cylinder.lineTo(13.5, 3.5);
    cylinder.closeSubpath();
    p.drawPath(cylinder);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(2.5, 6.5, 11, 4), 180 * 16, 180 * 16);
    p.setBrush(QColor(170, 200, 240));
    p.drawEllipse(QRectF(2.5, 1.5, 11, 4));
}

using Draw = void (*)(QPainter &);
// The order here fixes each icon's index from 0 to 11. ButtonIcon requires an index in that range.
const Draw drawings[] = {drawNew,     drawEdit,   drawDelete, drawOk,   drawCancel, drawSearch,
                         drawPrinter, drawReport, drawSave,   drawExit, drawExcel,  drawDatabase};

} // namespace

QPixmap ButtonIcon(int index, int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // For example, a side of 32 gives a scale of 2 in both directions.
    painter.scale(qreal(side) / iconSize, qreal(side) / iconSize);
    drawings[index](painter);
    return pixmap;
}

TImageList CreateButtonIcons()
{
    TImageList list;
    list.size = QSize(iconSize, iconSize);
    // All twelve drawings are added in order, so each image's position in the list equals its
    // index in drawings.
    for (int index = 0; index < int(std::size(drawings)); ++index)
        list.images.append(ButtonIcon(index, iconSize));
    return list;
}


void TImageButton::setImageList(const TImageList *images)
{
    // The list is held by pointer, not copied.
    m_images = images;
    showImage();
}

void TImageButton::setImageIndex(int index)
{
    m_imageIndex = index;
    showImage();
}

void TImageButton::showImage()
{
    // A null list or a negative index clears the icon rather than leaving the old one showing.
    if (!m_images || m_imageIndex < 0) {
        setIcon(QIcon());
        return;
    }
    setIconSize(m_images->size);
    setIcon(QIcon(m_images->image(m_imageIndex)));
}
