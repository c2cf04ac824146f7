/*
 * Reads and writes the user's settings file in the executable's folder. The "Options" section
 * holds the database location and whether the report menu item is shown. The "Grids" section holds
 * the column counts and widths of the grids. Each function opens the file anew. The writers
 * compare its bytes before and after their changes and save only when something differs. A grid's
 * keys are built from its form's name and its own object name, so a layout comes back only to a
 * grid with the same names.
 */
#include "runtime/app/uSaveSettings.h"

#include "formats/IniFile.h"
#include "platform/Host.h"
#include "platform/Paths.h"
#include "runtime/app/frm_OptionsCorvinaRun.h"
#include "runtime/controls/dbComponents.h"
#include "runtime/controls/dbStringGridEx.h"
#include "runtime/controls/uLang.h"

#include <QAction>
#include <QLineEdit>
#include <QRadioButton>

namespace {

const QString optionsSection = QStringLiteral("Options");
const QString serverKey = QStringLiteral("server");
const QString reportKey = QStringLiteral("mniReport");
const QString gridsSection = QStringLiteral("Grids");

formats::IniFile settingsFile()
{
    return formats::IniFile(platform::exeFolder() + QStringLiteral("settings.ini"));
}

} // namespace

QString ReadOptions(QAction *mniReport)
{
    const formats::IniFile settings = settingsFile();
    // The menu item is touched only when the key is present, so a file without it leaves the item
    // as the form made it.
    if (mniReport && settings.valueExists(optionsSection, reportKey))
        mniReport->setVisible(settings.readBool(optionsSection, reportKey, false));
    return settings.readString(optionsSection, serverKey);
}

void SaveOptions(TfrmOptionsCorvinaRun &options)
{
    formats::IniFile settings = settingsFile();
    // This snapshot lets an unchanged file go unwritten.
    const QByteArray before = settings.toBytes();
    if (options.rbAppFolder->isChecked())
        settings.deleteKey(optionsSection, serverKey);
    // A file name chosen with an empty box writes nothing, so the path stored before stays.
    if (options.rbDBFilename->isChecked() && !options.edFileName->text().isEmpty())
        settings.writeString(optionsSection, serverKey, options.edFileName->text());
    if (settings.toBytes() != before)
        settings.save();
    // The notice is shown even when nothing was saved.
    platform::messageBox(&options, Lang.Restart_the_program_to_apply_the_settings, Lang.Info,
                         platform::Icon::Information);
}

namespace {

QString gridKey(TFormOwner &form, const TdbStringGridEx &grid)
{
    // For form "frmMain" and grid "sg1" this gives "frmMain.sg1.", which is followed by "ColCount"
    // or by a column index, such as "frmMain.sg1.0".
    return form.Name() + QLatin1Char('.') + grid.objectName() + QLatin1Char('.');
}

// SQLite's default limit on the columns of a table or a result.
constexpr int maxGridColumns = 2000;
constexpr int maxColumnWidth = 32767;

} // namespace

void SaveGridLayouts(const QList<TFormOwner *> &forms)
{
    formats::IniFile settings = settingsFile();
    const QByteArray before = settings.toBytes();
    for (TFormOwner *form : forms) {
        for (TdbStringGridEx *grid : form->Components.ItemsOf<TdbStringGridEx>()) {
            // Grids that were not filled are skipped without deleting anything, so their earlier
            // layout stays in the file.
            if (!grid->dbIfUsed)
                continue;
            const QString key = gridKey(*form, *grid);
            settings.writeInteger(gridsSection, key + QStringLiteral("ColCount"), grid->ColCount());
            // Widths stored for columns past a smaller new count stay in the file. Loading reads
            // only as many columns as the grid then has.
            for (int column = 0; column < grid->ColCount(); ++column)
                settings.writeInteger(gridsSection, key + QString::number(column),
                                      grid->ColWidths(column));
        }
    }
    if (settings.toBytes() != before)
        settings.save();
}

void LoadGridLayouts(const QList<TFormOwner *> &forms)
{
    const formats::IniFile settings = settingsFile();
    // With no "Grids" section there is nothing to apply.
    if (!settings.sectionExists(gridsSection))
        return;
    for (TFormOwner *form : forms) {
        for (TdbStringGridEx *grid : form->Components.ItemsOf<TdbStringGridEx>()) {
            const QString key = gridKey(*form, *grid);
            // A stored layout can only describe columns a grid really has: no result holds more
            // than the database's column limit, and no column is wider than a screen. The rest of
            // a damaged layout is ignored.
            if (settings.valueExists(gridsSection, key + QStringLiteral("ColCount"))) {
                const int count =
                    settings.readInteger(gridsSection, key + QStringLiteral("ColCount"), 5);
                if (count >= 0 && count <= maxGridColumns)
                    grid->setColCount(count);
            }
            // The count applied above, or the grid's own count when the stored one was missing or
            // out of range, limits which widths are read.
            for (int column = 0; column < grid->ColCount(); ++column) {
                const QString columnKey = key + QString::number(column);
                if (!settings.valueExists(gridsSection, columnKey))
                    continue;
                const int width = settings.readInteger(gridsSection, columnKey, 100);
                if (width >= 0 && width <= maxColumnWidth)
                    grid->setColWidths(column, width);
            }
        }
    }
}
