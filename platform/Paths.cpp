#include "platform/Paths.h"

#include "platform/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

QString exeFolderOverride;
QString documentsFolderOverride;

QString withSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

constexpr auto keptAsItWas = "the previous file is kept as it was";

QString randomSuffix()
{
    return QString::number(QRandomGenerator::global()->generate(), 16);
}

} // namespace

void ignoreFileSizeSignal()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

QString writeFailureReason(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("the disk is full. Free some space on it and save again; %1")
            .arg(QLatin1String(keptAsItWas));
#ifdef EDQUOT
    case EDQUOT:
        return QStringLiteral("the disk space allowed to this user is used up. Free some space "
                              "and save again; %1")
            .arg(QLatin1String(keptAsItWas));
#endif
    case EFBIG:
        return QStringLiteral("the file would be larger than the size limit for files here. "
                              "Save the project on another disk or raise the limit; %1")
            .arg(QLatin1String(keptAsItWas));
    case EISDIR:
    case ENOTEMPTY:
        return QStringLiteral("a folder stands under that name. Move or rename the folder and "
                              "save again; %1")
            .arg(QLatin1String(keptAsItWas));
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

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

#ifdef Q_OS_UNIX

namespace {

QByteArray nativeName(const QString &fileName) { return QFile::encodeName(fileName); }

// The file a name stands for: a symbolic link is followed, so that the file it names is
// replaced and the link stays a link.
QString followedName(const QString &fileName)
{
    QFileInfo file(fileName);
    for (int depth = 0; depth < 128 && file.isSymLink(); ++depth)
        file.setFile(file.symLinkTarget());
    return file.isSymLink() ? fileName : file.filePath();
}

// A new content on the disk beside its file. Where the file system allows, it has no name until
// the renames (a save killed while writing leaves nothing behind) and stays open till then.
struct Written {
    int fd = -1;  // an unnamed file, still open
    QString name; // a named file, closed
};

void discard(Written &written)
{
    if (written.fd >= 0)
        ::close(written.fd);
    if (!written.name.isEmpty())
        ::unlink(nativeName(written.name).constData());
    written = Written();
}

// The new content written and flushed beside `target`, with the old file's permissions.
// Throws, nothing of it left, naming `shownName`.
Written writeBeside(const QString &target, const QByteArray &bytes, const QString &shownName)
{
    struct stat old {};
    const bool existed = ::stat(nativeName(target).constData(), &old) == 0;
    Written written;
    int fd = -1;
#ifdef O_TMPFILE
    // Named later through /proc, so only where that is there.
    if (::access("/proc/self/fd", X_OK) == 0)
        fd = ::open(nativeName(QFileInfo(target).absolutePath()).constData(),
                    O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#endif
    for (int attempt = 0; fd < 0; ++attempt) {
        written.name = target + QStringLiteral(".new-") + randomSuffix();
        fd = ::open(nativeName(written.name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    0666);
        if (fd < 0 && (errno != EEXIST || attempt == 10))
            failWrite(shownName, writeFailureReason(errno));
    }
    int error = 0;
    if (existed)
        ::fchmod(fd, old.st_mode & 07777);
    for (qsizetype done = 0; done < bytes.size() && !error;) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n == 0)
            error = ENOSPC;
        else if (errno != EINTR)
            error = errno;
    }
    // A file system that allocates late may tell a full disk only here.
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (written.name.isEmpty()) {
        written.fd = fd;
    } else if (::close(fd) != 0 && !error && errno != EINTR) {
        error = errno;
    }
    if (error) {
        discard(written);
        failWrite(shownName, writeFailureReason(error));
    }
    return written;
}

// An unnamed new content gets its name beside the target, for the rename; 0 or why not.
int nameWritten(Written &written, const QString &target)
{
    if (written.fd < 0)
        return 0;
    const QByteArray open = "/proc/self/fd/" + QByteArray::number(written.fd);
    for (int attempt = 0;; ++attempt) {
        const QString name = target + QStringLiteral(".new-") + randomSuffix();
        if (::linkat(AT_FDCWD, open.constData(), AT_FDCWD, nativeName(name).constData(),
                     AT_SYMLINK_FOLLOW)
            == 0) {
            ::close(written.fd);
            written = {-1, name};
            return 0;
        }
        if (errno != EEXIST || attempt == 10)
            return errno;
    }
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(nativeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void replaceFilesTogether(const QList<FileReplacement> &files)
{
    ignoreFileSizeSignal();
    struct Step {
        QString target;
        bool removes = false; // no new content: the target is removed
        Written written;
        QString kept; // a second name of the old file until every rename has succeeded
        bool movedAside = false; // the old file was renamed to `kept`, not linked
        bool replaced = false;
    };
    QList<Step> steps;
    const auto discardWritten = [&] {
        for (Step &step : steps)
            if (!step.replaced)
                discard(step.written);
    };
    try {
        for (const FileReplacement &file : files) {
            Step step;
            step.target = followedName(file.fileName);
            step.removes = !file.bytes.has_value();
            // A read-only file stays as it is, as its permissions ask, though its folder
            // would let it be renamed over.
            if (file.bytes && ::access(nativeName(step.target).constData(), W_OK) != 0
                && errno != ENOENT)
                failWrite(file.fileName, writeFailureReason(errno));
            if (file.bytes)
                step.written = writeBeside(step.target, *file.bytes, file.fileName);
            steps.append(step);
        }
    } catch (...) {
        discardWritten();
        throw;
    }

    // Every new content is on the disk: the renames follow one another. Each old file keeps a
    // second name (a hard link; where the file system has none, the file steps aside) until
    // the last rename has succeeded, so that a failure can put every file back.
    const auto putBack = [&](qsizetype upTo) {
        for (qsizetype i = upTo; i >= 0; --i) {
            Step &step = steps[i];
            if (!step.kept.isEmpty() && (step.replaced || step.movedAside))
                ::rename(nativeName(step.kept).constData(), nativeName(step.target).constData());
            else if (!step.kept.isEmpty())
                ::unlink(nativeName(step.kept).constData());
            else if (step.replaced)
                ::unlink(nativeName(step.target).constData()); // there was no file before
        }
    };
    for (qsizetype i = 0; i < steps.size(); ++i) {
        Step &step = steps[i];
        const QByteArray target = nativeName(step.target);
        struct stat old {};
        const bool present = ::lstat(target.constData(), &old) == 0;
        const bool keepable = present && (S_ISREG(old.st_mode) || S_ISLNK(old.st_mode));
        int error = step.removes ? 0 : nameWritten(step.written, step.target);
        if (!error && keepable) {
            const QString kept = step.target + QStringLiteral(".old-") + randomSuffix();
            if (!step.removes && ::link(target.constData(), nativeName(kept).constData()) == 0) {
                step.kept = kept;
            } else if (::rename(target.constData(), nativeName(kept).constData()) == 0) {
                step.kept = kept;
                step.movedAside = true;
            } else {
                error = errno;
            }
        } else if (!error && step.removes && present) {
            error = S_ISDIR(old.st_mode) ? EISDIR : EPERM; // only a file is removed
        }
        if (!error && !step.removes) {
            if (::rename(nativeName(step.written.name).constData(), target.constData()) == 0)
                step.replaced = true;
            else
                error = errno;
        }
        if (error) {
            putBack(i);
            discardWritten();
            failWrite(files[i].fileName, writeFailureReason(error));
        }
    }
    QStringList folders;
    for (const Step &step : steps) {
        if (!step.kept.isEmpty())
            ::unlink(nativeName(step.kept).constData());
        const QString folder = QFileInfo(step.target).absolutePath();
        if (!folders.contains(folder))
            folders.append(folder);
    }
    for (const QString &folder : folders)
        syncFolder(folder);
}
#else

void replaceFilesTogether(const QList<FileReplacement> &files)
{
    ignoreFileSizeSignal();
    for (const FileReplacement &file : files) {
        if (file.bytes) {
            // Unbuffered, so that a short write (a full disk) is seen here and not renamed
            // into place.
            QSaveFile save(file.fileName);
            QString reason;
            if (!save.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                reason = save.errorString();
            else if (save.write(*file.bytes) != file.bytes->size())
                reason = save.error() != QFileDevice::NoError ? save.errorString()
                                                              : writeFailureReason(ENOSPC);
            else if (!save.commit())
                reason = save.errorString();
            if (!reason.isNull())
                failWrite(file.fileName, reason);
        } else if (QFileInfo::exists(file.fileName) && !QFile::remove(file.fileName)) {
            failWrite(file.fileName, QStringLiteral("the earlier file cannot be removed"));
        }
    }
}

#endif

void replaceFileAtomically(const QString &fileName, const QByteArray &bytes)
{
    replaceFilesTogether({{fileName, bytes}});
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

FileContent readFile(const QString &fileName)
{
    const auto refused = [](const QString &why) { return FileContent{QByteArray(), why}; };
    const auto tooLarge = [&] {
        return refused(QStringLiteral("the file is larger than %1 MB, more than any file of "
                                      "this kind holds. Put the right file in its place")
                           .arg(largestFileRead >> 20));
    };
    const QFileInfo info(fileName);
    if (!info.exists())
        return refused(QStringLiteral("the file does not exist"));
    if (!info.isFile())
        return refused(info.isDir() ? QStringLiteral("it is a folder, not a file. Put the right "
                                                     "file in its place")
                                    : QStringLiteral("it is a device or a pipe, not a file. Put "
                                                     "the right file in its place"));
    if (info.size() > largestFileRead)
        return tooLarge();
    QFile file(fileName);
#ifdef Q_OS_UNIX
    // Opened without waiting, and checked again once open: something else may have been put
    // under the name since.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    if (fd < 0)
        return refused(QString::fromLocal8Bit(std::strerror(errno)));
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return refused(QStringLiteral("it is a device or a pipe, not a file. Put the right file "
                                      "in its place"));
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refused(file.errorString());
    }
#else
    if (!file.open(QIODevice::ReadOnly))
        return refused(file.errorString());
#endif
    // A file that grows while it is read is read no further than the bound.
    QByteArray content("");
    content.reserve(qsizetype(info.size()) + 1);
    char chunk[1 << 16];
    for (;;) {
        const qint64 n = file.read(chunk, sizeof chunk);
        if (n < 0)
            return refused(file.errorString());
        if (n == 0)
            break;
        content.append(chunk, qsizetype(n));
        if (content.size() > largestFileRead)
            return tooLarge();
    }
    return {content, QString()};
}

QByteArray readWholeFile(const QString &fileName)
{
    FileContent read = readFile(fileName);
    if (!read.failure.isNull())
        throw Error(QStringLiteral("Cannot open file \"%1\". %2")
                        .arg(nativeAbsolutePath(fileName), read.failure));
    return read.content;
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
