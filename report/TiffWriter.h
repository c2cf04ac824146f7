// The TIFF writer: a multi-page baseline TIFF written page after page.
#pragma once

#include <QString>

class QIODevice;
class QImage;

namespace report {

// Writes a multi-page baseline TIFF to a device, page after page, holding only the page being
// written: little-endian, one image file directory per page, 8-bit RGB, PackBits strips.
// Offsets are 32-bit, so a file past 4 GB is refused.
class TTiffWriter {
public:
    explicit TTiffWriter(QIODevice &device);

    // `last` ends the chain of pages. Returns false when the page cannot be written;
    // errorString() then says why.
    bool writePage(const QImage &image, bool last);

    const QString &errorString() const { return m_error; }

private:
    bool fail(const QString &why);

    QIODevice &m_device;
    quint64 m_offset = 0;
    QString m_error;
};

} // namespace report
