/*
 * Writes a zip archive to a device one entry at a time. addFile takes the CRC-32 of the
 * uncompressed data, raw-deflates it when asked, and writes the local header and body through
 * write(). It keeps each entry's fields in m_entries. write() is the only path to the device and
 * advances m_offset, so every recorded offset is the real position of its header. Call addFile for
 * each entry, then finish() once: it writes the central directory and end record from m_entries,
 * using the DOS time and date fixed in the constructor.
 */
#include "report/ZipWriter.h"

#include "report/LittleEndian.h"

#include <QDateTime>
#include <QIODevice>

#include <zlib.h>

#include <limits>

namespace report {

namespace {

constexpr quint32 localHeaderSignature = 0x04034b50;
constexpr quint32 centralHeaderSignature = 0x02014b50;
constexpr quint32 endOfDirectorySignature = 0x06054b50;
constexpr quint16 versionNeeded = 20; // deflate
constexpr quint16 utf8NamesFlag = 1 << 11;
constexpr quint16 methodStored = 0;
constexpr quint16 methodDeflated = 8;
// Sizes and offsets are stored in 32-bit fields, so this is the furthest any byte of the archive
// may reach.
constexpr quint64 maxOffset = std::numeric_limits<quint32>::max();
// The end record counts entries in 16 bits.
constexpr size_t maxEntries = std::numeric_limits<quint16>::max();

// Raw deflate (no zlib header or trailer), as zip entries hold it.
bool deflateRaw(const QByteArray &data, QByteArray &out)
{
    z_stream stream{};
    // The negative window bits ask zlib for a raw stream without header or trailer; 8 is zlib's
    // default memory level.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY)
        != Z_OK)
        return false;
    // deflateBound gives enough room for one deflate call with Z_FINISH to finish; anything short
    // of Z_STREAM_END is a failure.
    out.resize(qsizetype(deflateBound(&stream, uLong(data.size()))));
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    // Trims the buffer to the bytes deflate actually produced.
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return result == Z_STREAM_END;
}

} // namespace

TZipWriter::TZipWriter(QIODevice &device)
    : m_device(device)
{
    // DOS time: two-second steps, years from 1980.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    // Hours take bits 11 to 15, minutes bits 5 to 10 and halved seconds bits 0 to 4. For example,
    // 14:37:59 gives (14 << 11) | (37 << 5) | 29 = 28672 + 1184 + 29 = 29885; odd seconds round
    // down.
    m_dosTime = quint16((time.hour() << 11) | (time.minute() << 5) | (time.second() / 2));
    // Years before 1980 are written as 1980; the year offset takes bits 9 to 15, the month bits 5
    // to 8 and the day bits 0 to 4.
    m_dosDate =
        quint16(((qMax(date.year(), 1980) - 1980) << 9) | (date.month() << 5) | date.day());
}

bool TZipWriter::fail(const QString &why)
{
    m_error = why;
    return false;
}

bool TZipWriter::write(const QByteArray &bytes)
{
    // Checked before writing, so m_offset never passes 32 bits and only grows after a complete
    // write.
    if (m_offset + quint64(bytes.size()) > maxOffset)
        return fail(QStringLiteral("the package would be larger than 4 GB"));
    if (m_device.write(bytes) != bytes.size())
        return fail(m_device.errorString());
    m_offset += quint64(bytes.size());
    return true;
}

bool TZipWriter::addFile(const QString &name, const QByteArray &data, Method method)
{
    if (m_entries.size() >= maxEntries)
        return fail(QStringLiteral("too many entries"));
    if (quint64(data.size()) > maxOffset)
        return fail(QStringLiteral("the entry %1 is larger than 4 GB").arg(name));
    Entry entry;
    entry.name = name.toUtf8();
    if (entry.name.size() > std::numeric_limits<quint16>::max())
        return fail(QStringLiteral("the entry name %1 is too long").arg(name));
    // Bit 11 is set when any byte of the UTF-8 name is outside ASCII; pure ASCII names keep flags
    // 0.
    for (const char c : std::as_const(entry.name))
        if (uchar(c) >= 0x80)
            entry.flags = utf8NamesFlag;
    // crc32(0, nullptr, 0) gives zlib's starting value. The CRC is taken over the uncompressed
    // data, as readers check it after inflating.
    entry.crc = quint32(crc32(crc32(0, nullptr, 0),
                              reinterpret_cast<const Bytef *>(data.constData()),
                              uInt(data.size())));
    entry.size = quint32(data.size());
    // The local header starts at the current offset; the central directory points back to it.
    entry.offset = quint32(m_offset);

    QByteArray deflated;
    if (method == Method::Deflated && !deflateRaw(data, deflated))
        return fail(QStringLiteral("the compressor failed on %1").arg(name));
    // A stored entry's compressed size equals its size.
    const QByteArray &body = method == Method::Deflated ? deflated : data;
    entry.method = method == Method::Deflated ? methodDeflated : methodStored;
    entry.compressedSize = quint32(body.size());

    QByteArray header;
    put32(header, localHeaderSignature);
    putEntryFields(header, entry);
    put16(header, 0); // no extra field
    header.append(entry.name);
    // The entry is recorded only after both writes succeed, so the directory lists only entries
    // that were written.
    if (!write(header) || !write(body))
        return false;
    m_entries.push_back(std::move(entry));
    return true;
}

void TZipWriter::putEntryFields(QByteArray &bytes, const Entry &entry) const
{
    put16(bytes, versionNeeded);
    put16(bytes, entry.flags);
    put16(bytes, entry.method);
    put16(bytes, m_dosTime);
    put16(bytes, m_dosDate);
    put32(bytes, entry.crc);
    put32(bytes, entry.compressedSize);
    put32(bytes, entry.size);
    put16(bytes, quint16(entry.name.size()));
}

bool TZipWriter::finish()
{
    // Taken before the directory is written; the end record points to it.
    const quint64 directoryOffset = m_offset;
    QByteArray directory;
    for (const Entry &entry : m_entries) {
        put32(directory, centralHeaderSignature);
        put16(directory, versionNeeded); // made by: MS-DOS attributes, version 2.0
        putEntryFields(directory, entry);
        put16(directory, 0); // extra field
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, 0); // external attributes
        put32(directory, entry.offset);
        directory.append(entry.name);
    }
    if (!write(directory))
        return false;
    QByteArray end;
    put32(end, endOfDirectorySignature);
    put16(end, 0); // this disk
    put16(end, 0); // the directory's disk
    // The entry count on this disk and the total; both are the same in a single-disk archive.
    put16(end, quint16(m_entries.size()));
    put16(end, quint16(m_entries.size()));
    put32(end, quint32(directory.size()));
    put32(end, quint32(directoryOffset));
    put16(end, 0); // comment
    return write(end);
}

} // namespace report
