#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz {

namespace {
std::unique_ptr<QTemporaryDir> scratch;
}

void initialize(int *argc, char ***argv)
{
    // Qt keeps argc and argv; libFuzzer's own outlive every input. The application is never
    // destroyed: libFuzzer ends the process from within, after Qt's own statics have gone. A
    // target of windows has made its widget application already.
    if (!QCoreApplication::instance())
        new QCoreApplication(*argc, *argv);
    // In memory where the system offers it: a disk file rewritten for every input is flushed
    // on each close, which slows the run a hundredfold.
    const QString shm = QStringLiteral("/dev/shm");
    scratch = QFileInfo(shm).isWritable()
                ? std::make_unique<QTemporaryDir>(shm + QStringLiteral("/corvina-fuzz-XXXXXX"))
                : std::make_unique<QTemporaryDir>();
    if (!scratch->isValid())
        fail("a scratch folder can be made", scratch->errorString());
}

QString scratchFile(const QString &name) { return scratch->filePath(name); }

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail("the scratch file can be written", path + QStringLiteral(": ") + file.errorString());
}

QString inputFile(const QString &name, const uint8_t *data, size_t size)
{
    const QString path = scratchFile(name);
    writeFile(path, bytesOf(data, size));
    return path;
}

TwoParts splitFirstLine(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(bytesOf(data, size));
    const qsizetype lineEnd = input.indexOf(QLatin1Char('\n'));
    return {input.left(lineEnd), lineEnd < 0 ? QString() : input.mid(lineEnd + 1)};
}

void fail(const char *property, const QString &detail)
{
    std::fprintf(stderr, "\n==== property broken: %s\n%s\n", property, qUtf8Printable(detail));
    std::fflush(stderr);
    std::abort();
}

} // namespace fuzz
