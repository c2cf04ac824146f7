// The zip writer: the archive of the OpenDocument packages, written entry after entry.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

class QIODevice;

namespace report {

// Writes a zip archive to a device, entry after entry, then the central directory: the
// container of the OpenDocument packages. Entries are stored or raw-deflated, with their
// CRC-32 and sizes in the local header (no data descriptors, no extra fields). There is no
// ZIP64: an archive past 4 GB or 65,535 entries is refused.
class TZipWriter {
public:
    enum class Method { Stored, Deflated };

    explicit TZipWriter(QIODevice &device);

    // Each returns false when the entry cannot be written; errorString() then says why.
    bool addFile(const QString &name, const QByteArray &data, Method method = Method::Deflated);
    // Writes the central directory; the archive is complete after it.
    bool finish();

    const QString &errorString() const { return m_error; }

private:
    struct Entry {
        QByteArray name;
        quint16 flags = 0;
        quint16 method = 0;
        quint32 crc = 0;
        quint32 compressedSize = 0;
        quint32 size = 0;
        quint32 offset = 0;
    };

    bool fail(const QString &why);
    bool write(const QByteArray &bytes);
    // The fields the local header and the central directory share, "version needed" to the
    // name's length.
    void putEntryFields(QByteArray &bytes, const Entry &entry) const;

    QIODevice &m_device;
    std::vector<Entry> m_entries;
    quint64 m_offset = 0;
    quint16 m_dosTime = 0;
    quint16 m_dosDate = 0;
    QString m_error;
};

} // namespace report
