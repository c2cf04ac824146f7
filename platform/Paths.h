#pragma once

#include <QString>

namespace platform {

// The folder of the running executable with a trailing separator; every project file is
// looked up there.
QString exeFolder();
// Points exeFolder() at another folder (tests); an empty text brings back the real one.
void setExeFolder(const QString &folder);

QString documentsFolder();

// Creates a new, empty, uniquely named "tmp…" file in the temporary folder and returns its
// full path; the caller owns the file.
QString newTempFile();

} // namespace platform
