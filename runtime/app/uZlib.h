#pragma once

class QString;
class TfrmMainCorvinaRun;

// Reads the picture package "graphics.dll" and hands each picture, in file order, to the main
// window's LoadPicture. Throws platform::Error for a damaged package or a picture that cannot
// be decoded; the pictures placed before it stay.
void LoadPicturesFromArchive(TfrmMainCorvinaRun &mainForm, const QString &fileName);
