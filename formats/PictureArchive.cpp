#include "formats/PictureArchive.h"

#include "platform/Error.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QtEndian>

#include <zlib.h>

#include <limits>

namespace {

constexpr qint64 kChunk = 64 * 1024;
// Component names plus an extension; anything longer is damage, not a name.
constexpr qint32 kMaxNameLength = 64 * 1024;
// A zlib stream holds at least its 2-byte header, an empty final block and its trailer.
constexpr qint64 kMinStreamBytes = 8;
constexpr qint64 kMinEntryBytes = 4 + 4 + kMinStreamBytes;
// Deflate cannot expand data by more than this ratio, which bounds what a size may claim.
constexpr qint64 kMaxDeflateRatio = 1032;

[[noreturn]] void failWrite(const QString &fileName, const QString &why)
{
    throw platform::Error(QStringLiteral("Unable to write to %1: %2")
                              .arg(platform::nativeAbsolutePath(fileName), why));
}

void writeAll(QIODevice &device, const QString &fileName, const char *bytes, qint64 length)
{
    if (device.write(bytes, length) != length)
        failWrite(fileName, device.errorString());
}

void writeInt32(QIODevice &device, const QString &fileName, qint32 value)
{
    const qint32 little = qToLittleEndian(value);
    writeAll(device, fileName, reinterpret_cast<const char *>(&little), 4);
}

// Deflates `data` into `out` in chunks, so the compressed form is never held in memory.
void deflateInto(QIODevice &out, const QString &outName, const QByteArray &data)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        failWrite(outName, QStringLiteral("the compressor cannot start"));
    QByteArray buffer(kChunk, Qt::Uninitialized);
    qint64 offset = 0;
    int result = Z_OK;
    try {
        while (result != Z_STREAM_END) {
            const qint64 piece = qMin<qint64>(kChunk, data.size() - offset);
            stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()))
                             + offset;
            stream.avail_in = uInt(piece);
            offset += piece;
            const int flush = offset == data.size() ? Z_FINISH : Z_NO_FLUSH;
            do {
                stream.next_out = reinterpret_cast<Bytef *>(buffer.data());
                stream.avail_out = uInt(buffer.size());
                result = deflate(&stream, flush);
                writeAll(out, outName, buffer.constData(), buffer.size() - stream.avail_out);
            } while (stream.avail_out == 0);
        }
    } catch (...) {
        deflateEnd(&stream);
        throw;
    }
    deflateEnd(&stream);
}

void copyInto(QIODevice &out, const QString &outName, QIODevice &in)
{
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(buffer.data(), buffer.size());
        if (got < 0)
            failWrite(outName, in.errorString());
        if (got == 0)
            return;
        writeAll(out, outName, buffer.constData(), got);
    }
}

} // namespace

void writePictureArchive(const QString &fileName, const QList<TPictureEntry> &entries)
{
    if (entries.isEmpty())
        return;
    if (entries.size() > std::numeric_limits<qint32>::max())
        failWrite(fileName, QStringLiteral("too many pictures"));

    QSaveFile package(fileName);
    if (!package.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        failWrite(fileName, package.errorString());
    // A unique temporary file rather than a fixed "tmp": a user's file of that name is kept.
    QTemporaryFile temp(QFileInfo(fileName).absoluteDir().filePath(QStringLiteral("tmpXXXXXX")));
    if (!temp.open())
        failWrite(fileName, temp.errorString());

    writeInt32(package, fileName, qint32(entries.size()));
    for (const TPictureEntry &entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        if (name.size() > kMaxNameLength)
            failWrite(fileName, QStringLiteral("the picture name %1 is too long").arg(entry.name));
        if (entry.data.size() > std::numeric_limits<qint32>::max())
            failWrite(fileName, QStringLiteral("the picture %1 is too large").arg(entry.name));
        writeInt32(package, fileName, qint32(name.size()));
        writeAll(package, fileName, name.constData(), name.size());
        writeInt32(package, fileName, qint32(entry.data.size()));

        if (!temp.resize(0) || !temp.seek(0))
            failWrite(temp.fileName(), temp.errorString());
        deflateInto(temp, temp.fileName(), entry.data);
        if (!temp.flush() || !temp.seek(0))
            failWrite(temp.fileName(), temp.errorString());
        copyInto(package, fileName, temp);
    }
    if (!package.commit())
        failWrite(fileName, package.errorString());
}

TPictureArchiveReader::TPictureArchiveReader(const QString &fileName)
    : m_file(fileName)
{
    if (!m_file.open(QIODevice::ReadOnly))
        throw platform::Error(QStringLiteral("Unable to read %1: %2")
                                  .arg(platform::nativeAbsolutePath(fileName),
                                       m_file.errorString()));
    const qint32 count = readInt32("count");
    // A count of 0 or less holds nothing to read.
    if (count > 0 && count > bytesLeft() / kMinEntryBytes)
        fail(QStringLiteral("the count %1 is more than the file can hold").arg(count));
    m_count = qMax(count, 0);
}

void TPictureArchiveReader::fail(const QString &why) const
{
    QString where;
    if (m_index < m_count) {
        where = m_nameKnown ? QStringLiteral(" at picture %1 (%2)").arg(m_index + 1).arg(m_name)
                            : QStringLiteral(" at picture %1").arg(m_index + 1);
    }
    throw platform::Error(QStringLiteral("The picture package %1 is damaged%2: %3")
                              .arg(platform::nativeAbsolutePath(m_file.fileName()), where, why));
}

qint64 TPictureArchiveReader::bytesLeft() const
{
    return m_file.size() - m_file.pos();
}

qint32 TPictureArchiveReader::readInt32(const char *field)
{
    char bytes[4];
    if (m_file.read(bytes, 4) != 4)
        fail(QStringLiteral("the file ends in the %1").arg(QLatin1StringView(field)));
    return qFromLittleEndian<qint32>(bytes);
}

std::optional<TPictureEntry> TPictureArchiveReader::next()
{
    if (m_index >= m_count)
        return std::nullopt;
    m_nameKnown = false;

    const qint32 nameLength = readInt32("name length");
    if (nameLength < 0 || nameLength > kMaxNameLength)
        fail(QStringLiteral("the name length %1 is impossible").arg(nameLength));
    const QByteArray name = nameLength <= bytesLeft() ? m_file.read(nameLength) : QByteArray();
    if (name.size() != nameLength)
        fail(QStringLiteral("the file ends in the name"));
    m_name = QString::fromUtf8(name);
    m_nameKnown = true;

    const qint32 size = readInt32("size");
    TPictureEntry entry{m_name, inflateEntry(size)};
    ++m_index;
    return entry;
}

QByteArray TPictureArchiveReader::inflateEntry(qint32 size)
{
    const qint64 compressedMax = bytesLeft() - 6;
    if (size < 0 || (size > 0 && size > compressedMax * kMaxDeflateRatio))
        fail(QStringLiteral("the size %1 is more than the rest of the file can hold").arg(size));

    z_stream stream{};
    if (inflateInit2(&stream, 15) != Z_OK)
        fail(QStringLiteral("the decompressor cannot start"));
    QByteArray data(size, Qt::Uninitialized);
    QByteArray input(kChunk, Qt::Uninitialized);
    char extra;
    stream.next_out = reinterpret_cast<Bytef *>(data.data());
    stream.avail_out = uInt(size);
    int result = Z_OK;
    QString why;
    while (why.isEmpty() && result != Z_STREAM_END) {
        if (stream.avail_in == 0) {
            const qint64 got = m_file.read(input.data(), input.size());
            if (got <= 0) {
                why = QStringLiteral("the file ends inside the compressed data");
                break;
            }
            stream.next_in = reinterpret_cast<Bytef *>(input.data());
            stream.avail_in = uInt(got);
        }
        // Once the picture is complete, one spare byte shows whether the stream holds more.
        const bool full = stream.avail_out == 0;
        if (full) {
            stream.next_out = reinterpret_cast<Bytef *>(&extra);
            stream.avail_out = 1;
        }
        result = inflate(&stream, Z_NO_FLUSH);
        if (full && stream.avail_out == 0)
            why = QStringLiteral("the data inflates to more than %1 bytes").arg(size);
        else if (result == Z_STREAM_END && stream.total_out < uLong(size))
            why = QStringLiteral("the data inflates to %1 bytes instead of %2")
                      .arg(stream.total_out).arg(size);
        else if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
            why = QStringLiteral("the compressed data is invalid (%1)")
                      .arg(QString::fromLatin1(stream.msg ? stream.msg : "unknown error"));
        if (full)
            stream.avail_out = 0;
    }
    const qint64 unused = stream.avail_in;
    inflateEnd(&stream);
    if (!why.isEmpty())
        fail(why);
    // The next entry starts right after the stream's trailer, not where the last read ended.
    if (!m_file.seek(m_file.pos() - unused))
        fail(m_file.errorString());
    return data;
}
