/*
 * Puts the pictures of a picture package onto the forms' image controls. The reader yields entries
 * in file order, and LoadPicture resolves each entry's dotted name to a form, a control and a
 * format.
 */
#include "runtime/app/uZlib.h"

#include "formats/PictureArchive.h"
#include "runtime/actions/dbProject.h"
#include "runtime/controls/dbPictureControls.h"

void LoadPicturesFromArchive(TRunProject &project, const QString &fileName)
{
    TPictureArchiveReader reader(fileName);
    while (const std::optional<TPictureEntry> entry = reader.next())
        LoadPicture(project, entry->data, entry->name);
}

void LoadPicture(TRunProject &project, const QByteArray &PictureStream, const QString &sName)
{
    const QStringList parts = sName.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return;
    TdbImage *target = nullptr;
    for (TFormOwner *form : project.Forms()) {
        // Only the second to fourth parts of the name are used.
        if (form->Name() != parts.at(1))
            continue;
        // If several images match, the last one found receives the picture.
        for (TdbImage *image : form->Components.ItemsOf<TdbImage>())
            if (image->objectName() == parts.at(2))
                target = image;
    }
    // An empty format means the extension is unknown.
    const QByteArray format = PictureFormat(parts.at(3));
    if (!target || format.isEmpty())
        return;
    target->setPicture(ReadPicture(PictureStream, format, sName));
}
