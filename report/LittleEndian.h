// Appending little-endian integers, as the zip and TIFF layouts store them.
#pragma once

#include <QByteArray>
#include <QtEndian>

namespace report {

inline void put16(QByteArray &bytes, quint16 value)
{
    char little[2];
    qToLittleEndian(value, little);
    bytes.append(little, 2);
}

inline void put32(QByteArray &bytes, quint32 value)
{
    char little[4];
    qToLittleEndian(value, little);
    bytes.append(little, 4);
}

} // namespace report
