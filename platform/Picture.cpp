/*
 * Decodes picture files into a TPicture that keeps both the decoded image and the file's own
 * bytes, and draws the dotted placeholder frame. TImage caches a pixmap of its picture: setPicture
 * and setTransparent rebuild it through preparePixmap, while Center, Proportional and Stretch only
 * repaint, because DestRect recomputes the target rectangle on every paint. Left-button presses
 * and releases become the clicked and doubleClicked signals.
 */
#include "platform/Picture.h"

#include "platform/Error.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

TPicture ReadPicture(const QByteArray &bytes, const QByteArray &format, const QString &name)
{
    TPicture picture;
    if (!picture.image.loadFromData(bytes, format.constData()))
        throw platform::Error(QStringLiteral("The picture %1 is not a valid %2 image")
                                  .arg(name, QString::fromLatin1(format)));
    // The bytes are stored only after decoding succeeded, so a returned picture always carries
    // both a valid image and the file it came from.
    picture.data = bytes;
    return picture;
}

QImage DottedFramePicture(QSize size, const QColor &fill)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(fill);
    // A dotted pen as the class library draws it: one pixel on, one off, along the outline,
    // which ends one pixel inside the bottom-right corner.
    const int right = std::max(size.width() - 2, 0);
    const int bottom = std::max(size.height() - 2, 0);
    // step counts pixels across all four sides, so the on/off pattern runs on round the corners
    // instead of restarting per side: for a 5×4 picture right is 3 and bottom 2, the loops visit
    // 3+2+3+2 = 10 pixels, and every second one, starting at (0,0), turns black.
    int step = 0;
    const auto dot = [&](int x, int y) {
        if (step++ % 2 == 0)
            picture.setPixel(x, y, qRgb(0, 0, 0));
    };
    for (int x = 0; x < right; ++x)
        dot(x, 0);
    for (int y = 0; y < bottom; ++y)
        dot(right, y);
    for (int x = right; x > 0; --x)
        dot(x, bottom);
    for (int y = bottom; y > 0; --y)
        dot(0, y);
    return picture;
}

// ---- TImage ---------------------------------------------------------------------------------

TImage::TImage(QWidget *parent) : QWidget(parent) {}

void TImage::setPicture(const TPicture &picture)
{
    m_picture = picture;
    preparePixmap();
}

void TImage::setCenter(bool center)
{
    m_center = center;
    update();
}

void TImage::setProportional(bool proportional)
{
    m_proportional = proportional;
    update();
}

void TImage::setStretch(bool stretch)
{
    m_stretch = stretch;
    update();
}

void TImage::setTransparent(bool transparent)
{
    m_transparent = transparent;
    preparePixmap();
}

void TImage::preparePixmap()
{
    m_shown = QPixmap::fromImage(m_picture.image);
    const QImage &image = m_picture.image;
    // The bottom-left pixel's colour becomes fully transparent through a mask; a null image is
    // skipped because it has no pixel to read, and an image with an alpha channel keeps its own
    // transparency.
    if (m_transparent && !image.isNull() && !image.hasAlphaChannel())
        m_shown.setMask(m_shown.createMaskFromColor(image.pixelColor(0, image.height() - 1),
                                                    Qt::MaskInColor));
    update();
}

QRect TImage::DestRect() const
{
    const int pictureWidth = m_picture.image.width();
    const int pictureHeight = m_picture.image.height();
    int w = pictureWidth;
    int h = pictureHeight;
    const int cw = width();
    const int ch = height();
    // Scaling happens when Stretch is set, or when Proportional is set and the picture is larger
    // than the control; otherwise the picture keeps its natural size.
    if (m_stretch || (m_proportional && (w > cw || h > ch))) {
        // Fit to the width first, then to the height if that is still too tall: a 300×600 picture
        // in a 200×200 control gives 200×400, then 100×200. The size check keeps an empty picture
        // out of the division.
        if (m_proportional && w > 0 && h > 0) {
            w = cw;
            h = pictureHeight * cw / pictureWidth;
            if (h > ch) {
                h = ch;
                w = pictureWidth * ch / pictureHeight;
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    QRect rect(0, 0, w, h);
    if (m_center)
        rect.translate((cw - w) / 2, (ch - h) / 2);
    return rect;
}

void TImage::paintEvent(QPaintEvent *)
{
    if (m_shown.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(DestRect(), m_shown);
}

void TImage::mousePressEvent(QMouseEvent *event)
{
    // Accepting only the left button makes this control receive the matching release; other
    // presses go on to the parent.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void TImage::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the control emits nothing, so dragging off the picture cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void TImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}
