// The button icons both programs show, and the push button that shows one of an image list.
#pragma once

#include <QList>
#include <QPixmap>
#include <QPushButton>
#include <QSize>

// An ordered list of same-sized pictures, chosen by index.
struct TImageList {
    QSize size;
    QList<QPixmap> images;
    QPixmap image(int index) const { return images.value(index); }
};

// The twelve button icons, in the order of the icon names: New, Edit, Delete, OK, Cancel,
// Search, Printer, Report, Save, Exit, Excel, Database. Both programs show the same pictures.
TImageList CreateButtonIcons();
// Icon `index` of that list drawn `side` pixels square: the same picture at another size.
QPixmap ButtonIcon(int index, int side);
// A push button showing a picture of an image list, as the class library's buttons do: the
// picture of the image index at the list's size; none for index -1 or without a list.
class TImageButton : public QPushButton {
    Q_OBJECT
public:
    explicit TImageButton(QWidget *parent = nullptr) : QPushButton(parent) {}

    void setImageList(const TImageList *images);
    const TImageList *imageList() const { return m_images; }
    int imageIndex() const { return m_imageIndex; }
    void setImageIndex(int index);

private:
    void showImage();

    const TImageList *m_images = nullptr;
    int m_imageIndex = -1;
};
