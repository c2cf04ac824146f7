// The picture package "graphics.dll": written from picture files, read entry by entry.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The picture package ("graphics.dll"): a little-endian signed 32-bit count, then per entry a
// 32-bit name length, the name (UTF-8, no terminator), the 32-bit uncompressed size and the
// picture's bytes as one zlib stream. The next entry starts right after the stream's Adler-32
// trailer; the package has no index and no trailer of its own.

// The picture format of a file extension, with or without its dot and in any letter case:
// "BMP" for bmp, "PNG" for png, "GIF" for gif, "JPEG" for jpg and jpeg; empty for any other.
QByteArray PictureFormat(const QString &extension);

struct TPictureEntry {
    QString name;
    QByteArray data;
};

// Writes the package; does nothing for an empty list. Each picture is deflated (level 9,
// 15-bit window) through a temporary file beside the package and the package replaces the
// old one only when complete. Throws platform::Error "Unable to write to <path>: <why>".
void writePictureArchive(const QString &fileName, const QList<TPictureEntry> &entries);
// The same from picture files, entry i named entryNames[i]: each file is read in chunks while
// it is deflated, so that memory does not grow with a picture's size. Throws platform::Error
// "Unable to read <path>: <why>" for a picture file that cannot be read whole.
void writePictureArchive(const QString &fileName, const QStringList &pictureFiles,
                         const QStringList &entryNames);

// One entry of a package to write: the picture file `file`, read in chunks as above, or, when
// `file` is empty, the bytes `data` (a picture carried over from an older package).
struct TPictureSource {
    QString name;
    QString file;
    QByteArray data;
};
// Writes the package of the sources in their order, as the two above do; nothing for an empty
// list. Throws platform::Error as they do.
void writePictureSources(const QString &fileName, const QList<TPictureSource> &sources);

// Reads a package entry by entry, holding only the current entry in memory:
//     TPictureArchiveReader reader(fileName);
//     while (auto entry = reader.next()) use(*entry);
// The constructor and next() throw platform::Error naming the file (and the entry's index and
// name when known) for a file that cannot be opened or is damaged; entries returned before the
// damage stay valid. next() returns nothing after the last entry. A picture's memory grows
// with what its data really inflates to, never ahead of it to the size the entry claims.
class TPictureArchiveReader {
public:
    explicit TPictureArchiveReader(const QString &fileName);

    int count() const { return m_count; }
    std::optional<TPictureEntry> next();

private:
    [[noreturn]] void fail(const QString &why) const;
    qint64 bytesLeft() const;
    qint32 readInt32(const char *field);
    QByteArray inflateEntry(qint32 size);

    QFile m_file;
    int m_count = 0;
    int m_index = 0;
    QString m_name;
    bool m_nameKnown = false;
};
