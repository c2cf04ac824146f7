#include "runtime/app/uZlib.h"

#include "formats/PictureArchive.h"
#include "runtime/app/main.h"

void LoadPicturesFromArchive(TfrmMainCorvinaRun &mainForm, const QString &fileName)
{
    TPictureArchiveReader reader(fileName);
    while (const std::optional<TPictureEntry> entry = reader.next())
        mainForm.LoadPicture(entry->data, entry->name);
}
