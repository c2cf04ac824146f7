#pragma once

#include <QList>
#include <QPixmap>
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
