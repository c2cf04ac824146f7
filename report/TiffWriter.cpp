/*
 * Writes report pages as a multi-page little-endian TIFF of 24-bit RGB packed with PackBits, one
 * writePage call per page in order. m_offset holds how many bytes have been written so far: the
 * first call also writes the file header, and each page's directory links to where the next page
 * will start unless the call marks it last. Each call builds the page's whole block in memory
 * (directory, value data, strips) and writes it in one go; on failure, fail keeps the reason in
 * m_error and returns false.
 */
#include "report/TiffWriter.h"

#include "report/LittleEndian.h"

#include <QByteArray>
#include <QIODevice>
#include <QImage>

#include <limits>
#include <vector>

namespace report {

namespace {

enum Tag : quint16 {
    NewSubfileType = 254,
    ImageWidth = 256,
    ImageLength = 257,
    BitsPerSample = 258,
    Compression = 259,
    PhotometricInterpretation = 262,
    StripOffsets = 273,
    SamplesPerPixel = 277,
    RowsPerStrip = 278,
    StripByteCounts = 279,
    XResolution = 282,
    YResolution = 283,
    PlanarConfiguration = 284,
    ResolutionUnit = 296,
};

enum Type : quint16 { Short = 3, Long = 4, Rational = 5 };

constexpr quint16 packBits = 32773;
constexpr quint16 rgb = 2;
constexpr quint32 pageOfManyPages = 2;
constexpr int entryCount = 14;
// A 2-byte entry count, fourteen 12-byte entries and the 4-byte next-directory offset: 2 + 168 + 4
// = 174 bytes; entryCount must match the number of putEntry calls in writePage.
constexpr quint32 directorySize = 2 + entryCount * 12 + 4;
// Strips of about 64 KB before packing, so a reader never needs a whole page at once.
constexpr int stripBytes = 64 * 1024;

// Writes one 12-byte directory entry; value holds the data itself when it fits in four bytes,
// otherwise the offset where the data is stored.
void putEntry(QByteArray &bytes, Tag tag, Type type, quint32 count, quint32 value)
{
    put16(bytes, tag);
    put16(bytes, type);
    put32(bytes, count);
    if (type == Short && count == 1) {
        put16(bytes, quint16(value)); // left-justified in the value field
        put16(bytes, 0);
    } else {
        put32(bytes, value);
    }
}

// PackBits, one row at a time (TIFF never packs across rows): a repeat of 2 to 128 bytes is
// its negative count minus one and the byte, anything else literal runs of up to 128.
void packRow(const uchar *row, int length, QByteArray &out)
{
    // For example, the row 7,7,7,1,2 gives the repeat header -2 and the byte 7, then the literal
    // header 1 followed by the bytes 1 and 2.
    int i = 0;
    while (i < length) {
        int run = 1;
        while (i + run < length && run < 128 && row[i + run] == row[i])
            ++run;
        if (run >= 2) {
            out.append(char(1 - run));
            out.append(char(row[i]));
            i += run;
            continue;
        }
        int end = i + 1;
        // A literal run stops just before three equal bytes so they can be packed as a repeat; two
        // equal bytes cost the same either way and stay in the literal.
        while (end < length && end - i < 128
               && !(end + 2 < length && row[end] == row[end + 1] && row[end] == row[end + 2]))
            ++end;
        out.append(char(end - i - 1));
        out.append(reinterpret_cast<const char *>(row + i), end - i);
        i = end;
    }
}

} // namespace

TTiffWriter::TTiffWriter(QIODevice &device)
    : m_device(device)
{
}

bool TTiffWriter::fail(const QString &why)
{
    m_error = why;
    return false;
}

bool TTiffWriter::writePage(const QImage &image, bool last)
{
    if (image.isNull())
        return fail(QStringLiteral("the page has no picture"));
    const QImage pixels = image.convertToFormat(QImage::Format_RGB888);
    const int width = pixels.width();
    const int height = pixels.height();
    const int rowBytes = width * 3;
    // An A4 page at 96 dpi is 794 pixels wide, with 2382-byte rows, so 65536 / 2382 gives 27 rows
    // per strip, and a height of 1123 gives 42 strips; a row wider than 64 KB still gets one row
    // per strip.
    const int rowsPerStrip = qBound(1, stripBytes / rowBytes, height);
    const int stripCount = (height + rowsPerStrip - 1) / rowsPerStrip;

    QByteArray strips;
    std::vector<quint32> stripStarts, stripSizes;
    for (int strip = 0; strip < stripCount; ++strip) {
        const qsizetype start = strips.size();
        const int endRow = qMin(height, (strip + 1) * rowsPerStrip);
        for (int y = strip * rowsPerStrip; y < endRow; ++y)
            packRow(pixels.constScanLine(y), rowBytes, strips);
        stripStarts.push_back(quint32(start));
        stripSizes.push_back(quint32(strips.size() - start));
    }

    QByteArray block;
    if (m_offset == 0) {
        block.append("II", 2);
        put16(block, 42);
        put32(block, 8); // the first directory follows the header
    }
    // On the first page the directory starts right after the 8-byte header, at offset 8; later
    // pages start where the previous one ended.
    const quint64 directoryOffset = m_offset + quint64(block.size());
    // After the directory: bits per sample (3 shorts), the two resolutions, the strip tables
    // (inline when there is one strip), then the strips.
    const quint64 bitsOffset = directoryOffset + directorySize;
    const quint64 xResolutionOffset = bitsOffset + 6;
    const quint64 yResolutionOffset = xResolutionOffset + 8;
    const quint64 tablesOffset = yResolutionOffset + 8;
    const quint64 tableBytes = stripCount > 1 ? 4 * quint64(stripCount) : 0;
    // For the first page with 42 strips: directory at 8, bits per sample at 182, resolutions at
    // 188 and 196, offset and count tables at 204 and 372, strip data from 540.
    const quint64 dataOffset = tablesOffset + 2 * tableBytes;
    // The pad byte keeps the next page's directory on an even offset; end also serves as this
    // page's next-directory link.
    const quint64 end = dataOffset + quint64(strips.size()) + (strips.size() & 1);
    if (end > std::numeric_limits<quint32>::max())
        return fail(QStringLiteral("the file would be larger than 4 GB"));

    const int dotsPerMeter = pixels.dotsPerMeterX();
    // Takes the resolution from the image's dots per metre: 3780 gives qRound(96.012) = 96 dpi,
    // and an image with none set is written at 96.
    const quint32 dpi = dotsPerMeter > 0 ? quint32(qRound(dotsPerMeter * 0.0254)) : 96;

    put16(block, entryCount);
    putEntry(block, NewSubfileType, Long, 1, pageOfManyPages);
    putEntry(block, ImageWidth, Long, 1, quint32(width));
    putEntry(block, ImageLength, Long, 1, quint32(height));
    putEntry(block, BitsPerSample, Short, 3, quint32(bitsOffset));
    putEntry(block, Compression, Short, 1, packBits);
    putEntry(block, PhotometricInterpretation, Short, 1, rgb);
    // With several strips the entry points to the offset table; with one strip, its single offset
    // fits in the entry itself.
    putEntry(block, StripOffsets, Long, quint32(stripCount),
             stripCount > 1 ? quint32(tablesOffset) : quint32(dataOffset));
    putEntry(block, SamplesPerPixel, Short, 1, 3);
    putEntry(block, RowsPerStrip, Long, 1, quint32(rowsPerStrip));
    putEntry(block, StripByteCounts, Long, quint32(stripCount),
             stripCount > 1 ? quint32(tablesOffset + tableBytes) : stripSizes.front());
    putEntry(block, XResolution, Rational, 1, quint32(xResolutionOffset));
    putEntry(block, YResolution, Rational, 1, quint32(yResolutionOffset));
    putEntry(block, PlanarConfiguration, Short, 1, 1); // chunky: RGBRGB...
    putEntry(block, ResolutionUnit, Short, 1, 2);      // inch
    // Zero ends the chain of directories; otherwise this is the offset where the next writePage
    // call will put its directory.
    put32(block, last ? 0 : quint32(end));

    for (int i = 0; i < 3; ++i)
        put16(block, 8);
    for (int i = 0; i < 2; ++i) {
        put32(block, dpi);
        put32(block, 1);
    }
    if (stripCount > 1) {
        for (const quint32 start : stripStarts)
            put32(block, quint32(dataOffset + start));
        for (const quint32 size : stripSizes)
            put32(block, size);
    }
    block.append(strips);
    if (strips.size() & 1)
        block.append('\0'); // the next directory starts on a word boundary

    // m_offset advances only after the whole block has been written, and a short write reports the
    // device's own error text.
    if (m_device.write(block) != block.size())
        return fail(m_device.errorString());
    m_offset = end;
    return true;
}

} // namespace report
