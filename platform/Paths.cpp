#include "platform/Paths.h"

#include "platform/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <filesystem>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace platform {

namespace {

QString exeFolderOverride;
QString documentsFolderOverride;

QString withSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

QString exeFolder()
{
    if (!exeFolderOverride.isEmpty())
        return exeFolderOverride;
    return withSeparator(QCoreApplication::applicationDirPath());
}

void setExeFolder(const QString &folder)
{
    exeFolderOverride = folder.isEmpty() ? QString() : withSeparator(QDir::cleanPath(folder));
}

QString documentsFolder()
{
    if (!documentsFolderOverride.isEmpty())
        return documentsFolderOverride;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void setDocumentsFolder(const QString &folder)
{
    documentsFolderOverride = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QString newTempFile()
{
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("tmpXXXXXX.tmp")));
    file.setAutoRemove(false);
    if (!file.open())
        throw Error(QStringLiteral("Cannot create a temporary file in %1: %2")
                        .arg(QDir::toNativeSeparators(QDir::tempPath()), file.errorString()));
    return file.fileName();
}

QString newTempFileWithExtension(const QString &extension)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        const QString reserved = newTempFile();
        const QFileInfo info(reserved);
        const QString renamed = info.dir().filePath(info.completeBaseName() + extension);
        // Fails rather than replaces when a file of that name is already there.
        if (QFile::rename(reserved, renamed))
            return renamed;
        QFile::remove(reserved);
    }
    throw Error(QStringLiteral("Cannot create a temporary %1 file in %2")
                    .arg(extension, QDir::toNativeSeparators(QDir::tempPath())));
}

QString nativeAbsolutePath(const QString &fileName)
{
    return QDir::toNativeSeparators(QDir::cleanPath(QDir::current().absoluteFilePath(fileName)));
}

void replaceFileAtomically(const QString &fileName, const QByteArray &bytes)
{
    // Unbuffered, so that a short write (a full disk) is seen here and not renamed into place.
    QSaveFile file(fileName);
    QString reason;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        reason = file.errorString();
    else if (file.write(bytes) != bytes.size())
        reason = file.error() != QFileDevice::NoError ? file.errorString()
                                                      : QStringLiteral("the disk took only part of it");
    else if (!file.commit())
        reason = file.errorString();
    if (!reason.isNull())
        failWrite(fileName, reason);
}

FileStamp fileStamp(const QString &fileName)
{
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::stat(QFile::encodeName(fileName).constData(), &status) != 0)
        return FileStamp();
    return {true, static_cast<qint64>(status.st_size),
            qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
            static_cast<quint64>(status.st_ino)};
#else
    std::error_code error;
    const std::filesystem::path path(QFile::encodeName(fileName).toStdString());
    FileStamp stamp;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return stamp;
    const auto modified = std::filesystem::last_write_time(path, error);
    if (error)
        return stamp;
    stamp.exists = true;
    stamp.size = static_cast<qint64>(size);
    stamp.modified =
        std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch()).count();
    return stamp;
#endif
}

QByteArray readWholeFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file \"%1\". %2")
                        .arg(nativeAbsolutePath(fileName), file.errorString()));
    QByteArray content = file.readAll();
    if (content.isNull())
        content = QByteArray("");
    return content;
}

QString datedBackupName(const QString &fileName, const QDateTime &when)
{
    const QFileInfo file(fileName);
    const QString suffix = file.suffix();
    const QString stem = file.dir().filePath(file.completeBaseName() + QLatin1Char('-')
                                             + when.toString(QStringLiteral("yyyy-MM-dd-HHmm")));
    const auto named = [&](const QString &name) {
        return suffix.isEmpty() ? name : name + QLatin1Char('.') + suffix;
    };
    QString candidate = named(stem);
    for (int copy = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++copy)
        candidate = named(stem + QLatin1Char('-') + QString::number(copy));
    return candidate;
}

void renameFile(const QString &from, const QString &to)
{
    QFile file(from);
    QString why;
    // QFile::rename refuses a name that is taken as well, but without saying why.
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        why = QStringLiteral("a file of that name is there already");
    else if (!file.rename(to))
        why = file.errorString();
    if (!why.isNull())
        throw Error(QStringLiteral("Cannot rename %1 to %2: %3")
                        .arg(nativeAbsolutePath(from), nativeAbsolutePath(to), why));
}

void failWrite(const QString &fileName, const QString &why)
{
    throw Error(QStringLiteral("Unable to write to %1: %2").arg(nativeAbsolutePath(fileName), why));
}

} // namespace platform
