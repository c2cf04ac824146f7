// The file system as both programs use it: their folders, temporary files, reads and replaces.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace platform {

// The folder of the running executable with a trailing separator; every project file is
// looked up there.
QString exeFolder();
// Points exeFolder() at another folder (tests); an empty text brings back the real one.
void setExeFolder(const QString &folder);

// The user's documents folder, without a trailing separator.
QString documentsFolder();
// Points documentsFolder() at another folder (tests); an empty text brings back the real one.
void setDocumentsFolder(const QString &folder);

// Creates a new, empty, uniquely named "tmp…" file in the temporary folder and returns its
// full path; the caller owns the file.
QString newTempFile();
// The same, its extension (".xlsx") in place of the unique file's own. The unique file is
// renamed rather than copied, so that it is not left behind and no other file is replaced.
QString newTempFileWithExtension(const QString &extension);

// A path as the user is shown it: absolute, with the system's separators.
QString nativeAbsolutePath(const QString &fileName);

// A file's whole content; an empty file gives an empty value that is not null (stored as an
// empty value, not as none). Throws platform::Error "Cannot open file "<path>". <why>". What
// readFile refuses is refused here too.
QByteArray readWholeFile(const QString &fileName);

// The most any file is read whole: far more than any project file, picture or template holds,
// and short of what would exhaust the memory.
inline constexpr qint64 largestFileRead = qint64(1) << 30;
// The whole content of a file, or why it cannot be had (content null, `failure` saying why and
// what to do). Only a regular file is read, and only up to largestFileRead: what is no file (a
// folder, a device, a pipe) is refused by its status before it is opened, since opening a pipe
// waits for a writer and a device may never end.
struct FileContent {
    QByteArray content;
    QString failure;
};
FileContent readFile(const QString &fileName);

// What tells one version of a file from the next without reading it: its size, the time of its
// last change to the system's finest grain, and the file's identity, which a file replaced by a
// rename changes even within one tick of the clock. A missing file has `exists` false.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 modified = 0; // nanoseconds, in the file system's own epoch
    quint64 identity = 0;
    bool operator==(const FileStamp &) const = default;
};
FileStamp fileStamp(const QString &fileName);

// A write past the file-size limit then fails with EFBIG, told like any other failed write,
// instead of the signal ending the program in the middle of a save. Both programs call it at
// start; the file writers call it too, for whatever runs them without the programs' start.
void ignoreFileSizeSignal();
// Why a write failed with the system's error number, and for the failures the user can mend
// (a full disk, a used-up quota, the file-size limit) what to do.
QString writeFailureReason(int error);
// The one message of a file that cannot be written: "Unable to write to <path>: <why>".
[[noreturn]] void failWrite(const QString &fileName, const QString &why);

// A free name beside a file for a copy of it kept at `when`: its base name, "-", the date and
// the time to the minute, and its extension ("sqlite.db" -> "sqlite-2026-12-16-0548.db"). A name
// already taken gets "-2", "-3", ... after the time, so that no earlier copy is replaced.
QString datedBackupName(const QString &fileName, const QDateTime &when);

// Gives a file another name in the same file system; never replaces a file there already.
// Throws platform::Error "Cannot rename <from> to <to>: <why>".
void renameFile(const QString &from, const QString &to);

// Replaces a file's content at once (a temporary file beside it, then a rename), so that a
// failure leaves the old file whole. Throws platform::Error "Unable to write to <path>: <why>".
// A file that would pass the file-size limit fails with that message rather than ending the
// program (SIGXFSZ is ignored); a full disk says so and what to do.
void replaceFileAtomically(const QString &fileName, const QByteArray &bytes);

// One file of several replaced together: its new content, or none for the file to be removed.
struct FileReplacement {
    QString fileName;
    std::optional<QByteArray> bytes;
};
// Replaces several files so that they stay from one save: every new content is written whole
// and flushed beside its file before the first file is replaced, the renames follow one right
// after the other, and when one fails those done before it are put back, so that the files are
// all the old ones or all the new ones. A symbolic link is followed: the file it names is
// replaced. Throws platform::Error "Unable to write to <path>: <why>" naming the file that
// failed.
void replaceFilesTogether(const QList<FileReplacement> &files);

} // namespace platform
