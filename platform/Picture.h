// Pictures: decoding picture files, and the control that paints one (TImage).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

// A picture as a picture control holds it: the image shown, and the bytes of the picture file
// it was read from, in the picture's own format. A drawn picture (a placeholder) has no bytes.
struct TPicture {
    QImage image;
    QByteArray data;
    bool isEmpty() const { return image.isNull(); }
};

// Decodes the bytes of a picture file of that format; `name` names the picture in the
// message. Throws platform::Error when the bytes are no picture of that format.
TPicture ReadPicture(const QByteArray &bytes, const QByteArray &format, const QString &name);
// A picture of `size` in `fill` with a dotted black frame, as an empty picture control shows.
QImage DottedFramePicture(QSize size, const QColor &fill);

// A control that paints its picture: at its natural size from the top-left corner, or scaled
// to the control (Stretch), or, with Proportional, scaled keeping its proportions (down only
// unless Stretch is set too); Center centres the result. Transparent leaves the colour of a
// bitmap's bottom-left pixel unpainted; pictures with an alpha channel keep their own.
class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget *parent = nullptr);

    const TPicture &Picture() const { return m_picture; }
    void setPicture(const TPicture &picture);

    bool Center() const { return m_center; }
    void setCenter(bool center);
    bool Proportional() const { return m_proportional; }
    void setProportional(bool proportional);
    bool Stretch() const { return m_stretch; }
    void setStretch(bool stretch);
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool transparent);

    // Where the picture is painted, in the control's coordinates.
    QRect DestRect() const;

signals:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void preparePixmap();

    TPicture m_picture;
    QPixmap m_shown;
    bool m_center = false;
    bool m_proportional = false;
    bool m_stretch = false;
    bool m_transparent = false;
};
