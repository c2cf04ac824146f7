// The end user's settings in "settings.ini" beside the executable: database, grid layouts.
#pragma once

#include <QList>
#include <QString>

class QAction;
class TFormOwner;
class TfrmOptionsCorvinaRun;

// The stored database path, empty when none is stored. Shows or hides the "Report designer"
// menu item when the settings say which.
QString ReadOptions(QAction *mniReport);

// Stores the database location chosen in the options window and tells the user that it
// applies at the next start.
void SaveOptions(TfrmOptionsCorvinaRun &options);

// The column counts and widths of the grids that were filled, for every form in form order.
void SaveGridLayouts(const QList<TFormOwner *> &forms);
// Gives every grid the layout stored for it, if any.
void LoadGridLayouts(const QList<TFormOwner *> &forms);
