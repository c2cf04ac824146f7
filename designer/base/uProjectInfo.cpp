/*
 * Holds the open project's record and the designer's folder, and marks edits.
 */
#include "designer/base/uProjectInfo.h"

TProjectInfo ProjectInfo;
QString ExePath;

void MarkProjectChanged(bool tablesChanged)
{
    ProjectInfo.IsSaved = false;
    if (tablesChanged)
        ProjectInfo.IsTablesChange = true;
}
