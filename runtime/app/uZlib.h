// The picture package loader: "graphics.dll" read at start-up onto the forms' pictures.
#pragma once

class QByteArray;
class QString;
class TRunProject;

// Reads the picture package "graphics.dll" and hands each picture, in file order, to
// LoadPicture. Throws platform::Error for a damaged package or a picture that cannot be
// decoded; the pictures placed before it stay.
void LoadPicturesFromArchive(TRunProject &project, const QString &fileName);

// Puts one picture of the picture package on the static picture its entry name
// "Forms.<form>.<control>.<extension>" designates; other names, forms and controls that are
// not there, and unknown extensions are skipped. Throws platform::Error for a picture its
// format cannot decode.
void LoadPicture(TRunProject &project, const QByteArray &PictureStream, const QString &sName);
