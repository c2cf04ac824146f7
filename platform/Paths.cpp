#include "platform/Paths.h"

#include "platform/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace platform {

namespace {

QString exeFolderOverride;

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
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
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

} // namespace platform
