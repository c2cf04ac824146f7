#include "formats/PictureArchive.h"

#include "platform/Error.h"
#include "platform/Paths.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QtEndian>

#include <zlib.h>

#include <cerrno>
#include <limits>

namespace {

using platform::failWrite;

constexpr qint64 kChunk = 64 * 1024;
// Component names plus an extension; anything longer is damage, not a name.
constexpr qint32 kMaxNameLength = 64 * 1024;
// Deflate cannot expand data by more than this ratio, which bounds what a size may claim.
constexpr qint64 kMaxDeflateRatio = 1032;
// A picture's buffer starts at this size and doubles as its data inflates.
constexpr qint64 kFirstBlock = 1024 * 1024;

void writeAll(QIODevice &device, const QString &fileName, const char *bytes, qint64 length)
{
    if (device.write(bytes, length) == length)
        return;
    const auto *file = qobject_cast<QFileDevice *>(&device);
    // A write taken only in part, or refused, is the disk's or the size limit's doing.
    const int error = errno;
    platform::failWrite(fileName, file && file->error() == QFileDevice::NoError
                                      ? platform::writeFailureReason(ENOSPC)
                                  : error != 0 ? platform::writeFailureReason(error)
                                               : device.errorString());
}

void writeInt32(QIODevice &device, const QString &fileName, qint32 value)
{
    const qint32 little = qToLittleEndian(value);
    writeAll(device, fileName, reinterpret_cast<const char *>(&little), 4);
}

[[noreturn]] void failRead(const QString &fileName, const QString &why)
{
    throw platform::Error(QStringLiteral("Unable to read %1: %2")
                              .arg(platform::nativeAbsolutePath(fileName), why));
}

// Deflates `size` bytes of `in` into `out` in chunks, so that neither the picture nor its
// compressed form is ever held in memory whole.
void deflateInto(QIODevice &out, const QString &outName, QIODevice &in, const QString &inName,
                 qint64 size)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        failWrite(outName, QStringLiteral("the compressor cannot start"));
    QByteArray input(kChunk, Qt::Uninitialized);
    QByteArray output(kChunk, Qt::Uninitialized);
    qint64 consumed = 0;
    int result = Z_OK;
    try {
        while (result != Z_STREAM_END) {
            const qint64 piece = qMin<qint64>(kChunk, size - consumed);
            const qint64 got = piece > 0 ? in.read(input.data(), piece) : 0;
            if (got < 0)
                failRead(inName, in.errorString());
            if (got != piece)
                failRead(inName, QStringLiteral("the file changed while it was read"));
            stream.next_in = reinterpret_cast<Bytef *>(input.data());
            stream.avail_in = uInt(piece);
            consumed += piece;
            const int flush = consumed == size ? Z_FINISH : Z_NO_FLUSH;
            do {
                stream.next_out = reinterpret_cast<Bytef *>(output.data());
                stream.avail_out = uInt(output.size());
                result = deflate(&stream, flush);
                writeAll(out, outName, output.constData(), output.size() - stream.avail_out);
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

// The package being written: the count first, then one entry per add(), and the file in place
// only after commit().
class PackageWriter {
public:
    PackageWriter(const QString &fileName, qsizetype count)
        : m_fileName(fileName), m_package(fileName),
          // A unique temporary file rather than a fixed "tmp": a user's file of that name is
          // kept.
          m_temp(QFileInfo(fileName).absoluteDir().filePath(QStringLiteral("tmpXXXXXX")))
    {
        platform::ignoreFileSizeSignal();
        if (count > std::numeric_limits<qint32>::max())
            failWrite(fileName, QStringLiteral("too many pictures"));
        if (!m_package.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            failWrite(fileName, m_package.errorString());
        // Unbuffered, so that a full disk is seen at the write that it stops; through QFile,
        // as QTemporaryFile keeps its open with a mode to itself.
        if (!static_cast<QFile &>(m_temp).open(QIODevice::ReadWrite | QIODevice::Unbuffered))
            failWrite(fileName, m_temp.errorString());
        writeInt32(m_package, fileName, qint32(count));
    }

    // `sourceName` names the picture's bytes in messages.
    void add(const QString &entryName, QIODevice &picture, const QString &sourceName,
             qint64 size)
    {
        const QByteArray name = entryName.toUtf8();
        if (name.size() > kMaxNameLength)
            failWrite(m_fileName,
                      QStringLiteral("the picture name %1 is too long").arg(entryName));
        if (size > std::numeric_limits<qint32>::max())
            failWrite(m_fileName, QStringLiteral("the picture %1 is too large").arg(entryName));
        writeInt32(m_package, m_fileName, qint32(name.size()));
        writeAll(m_package, m_fileName, name.constData(), name.size());
        writeInt32(m_package, m_fileName, qint32(size));

        // The temporary file is the package's scratch space: its failures are the package's.
        if (!m_temp.resize(0) || !m_temp.seek(0))
            failWrite(m_fileName, m_temp.errorString());
        deflateInto(m_temp, m_fileName, picture, sourceName, size);
        if (!m_temp.flush() || !m_temp.seek(0))
            failWrite(m_fileName, m_temp.errorString());
        copyInto(m_package, m_fileName, m_temp);
    }

    void commit()
    {
        if (!m_package.commit())
            failWrite(m_fileName, m_package.errorString());
    }

private:
    QString m_fileName;
    QSaveFile m_package;
    QTemporaryFile m_temp;
};

} // namespace

QByteArray PictureFormat(const QString &extension)
{
    // Letter case is folded for ASCII letters only, as the class library compares extensions.
    QByteArray ext = extension.toLatin1().toLower();
    if (ext.startsWith('.'))
        ext.remove(0, 1);
    if (ext == "bmp")
        return "BMP";
    if (ext == "png")
        return "PNG";
    if (ext == "gif")
        return "GIF";
    if (ext == "jpg" || ext == "jpeg")
        return "JPEG";
    return {};
}

namespace {

void addBytes(PackageWriter &package, const QString &name, const QByteArray &data)
{
    QBuffer bytes;
    bytes.setData(data);
    bytes.open(QIODevice::ReadOnly);
    package.add(name, bytes, name, data.size());
}

void addFile(PackageWriter &package, const QString &name, const QString &path)
{
    QFile picture(path);
    if (!picture.open(QIODevice::ReadOnly))
        failRead(picture.fileName(), picture.errorString());
    package.add(name, picture, picture.fileName(), picture.size());
}

} // namespace

void writePictureArchive(const QString &fileName, const QList<TPictureEntry> &entries)
{
    if (entries.isEmpty())
        return;
    PackageWriter package(fileName, entries.size());
    for (const TPictureEntry &entry : entries)
        addBytes(package, entry.name, entry.data);
    package.commit();
}

void writePictureArchive(const QString &fileName, const QStringList &pictureFiles,
                         const QStringList &entryNames)
{
    if (pictureFiles.isEmpty())
        return;
    if (pictureFiles.size() != entryNames.size())
        failWrite(fileName, QStringLiteral("each picture needs one name"));
    PackageWriter package(fileName, pictureFiles.size());
    for (qsizetype i = 0; i < pictureFiles.size(); ++i)
        addFile(package, entryNames.at(i), pictureFiles.at(i));
    package.commit();
}

void writePictureSources(const QString &fileName, const QList<TPictureSource> &sources)
{
    if (sources.isEmpty())
        return;
    PackageWriter package(fileName, sources.size());
    for (const TPictureSource &source : sources) {
        if (source.file.isEmpty())
            addBytes(package, source.name, source.data);
        else
            addFile(package, source.name, source.file);
    }
    package.commit();
}

TPictureArchiveReader::TPictureArchiveReader(const QString &fileName)
    : m_file(fileName)
{
    if (!m_file.open(QIODevice::ReadOnly))
        failRead(fileName, m_file.errorString());
    // A count of 0 or less holds nothing to read. A count larger than the file can hold is
    // not refused here: the entries are read one by one, and the first that the file does not
    // hold fails, after the good ones before it.
    m_count = qMax(readInt32("count"), 0);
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
    // The size is only a claim: the buffer grows with what the stream really holds.
    QByteArray data;
    QByteArray input(kChunk, Qt::Uninitialized);
    char extra;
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
        const qint64 produced = qint64(stream.total_out);
        // Once the picture is complete, one spare byte shows whether the stream holds more.
        const bool full = produced == size;
        if (full) {
            stream.next_out = reinterpret_cast<Bytef *>(&extra);
            stream.avail_out = 1;
        } else if (stream.avail_out == 0) {
            data.resize(qMin<qint64>(size, qMax<qint64>(2 * data.size(), kFirstBlock)));
            stream.next_out = reinterpret_cast<Bytef *>(data.data()) + produced;
            stream.avail_out = uInt(data.size() - produced);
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
