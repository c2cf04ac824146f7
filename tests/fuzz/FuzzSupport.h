// The fuzz targets' shared support.
#pragma once

// What every fuzz target shares: the input as Qt bytes, a scratch folder for readers that take
// a file name, and one way to fail a property so that libFuzzer keeps the input.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzz {

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// Makes the application object (the SQL drivers and the locale need one) unless the target
// made its own, and the scratch folder; called once, from LLVMFuzzerInitialize.
void initialize(int *argc, char ***argv);

// A path in this process's scratch folder; the same name gives the same path.
QString scratchFile(const QString &name);
void writeFile(const QString &path, const QByteArray &bytes);
// The input written to the scratch file `name`, for readers that take a file; its path.
QString inputFile(const QString &name, const uint8_t *data, size_t size);

// An input read as UTF-8 text in two parts: its first line, and what follows the line end.
struct TwoParts {
    QString firstLine, rest;
};
TwoParts splitFirstLine(const uint8_t *data, size_t size);

// Reports a broken property and aborts, so that libFuzzer saves the input as a crash.
[[noreturn]] void fail(const char *property, const QString &detail = QString());
inline void expect(bool holds, const char *property, const QString &detail = QString())
{
    if (!holds)
        fail(property, detail);
}

} // namespace fuzz

// Each target defines LLVMFuzzerTestOneInput; this gives them the initializer.
#define CORVINA_FUZZ_INITIALIZE                                                                 \
    extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)                                \
    {                                                                                           \
        fuzz::initialize(argc, argv);                                                           \
        return 0;                                                                               \
    }
