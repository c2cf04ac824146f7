/*
 * Reads and writes the Options section of settings.ini in the executable's folder. ReadOptions
 * sets the report designer action's visibility and returns the stored database path. SaveOptions
 * turns the options dialog's radio choice into that path key and then tells the user to restart.
 */
#include "runtime/uSaveSettings.h"

#include "formats/IniFile.h"
#include "platform/Host.h"
#include "platform/Paths.h"
#include "runtime/frm_OptionsCorvinaRun.h"
#include "runtime/uLang.h"

#include <QAction>
#include <QLineEdit>
#include <QRadioButton>

namespace {

const QString optionsSection = QStringLiteral("Options");
const QString serverKey = QStringLiteral("server");
const QString reportKey = QStringLiteral("mniReport");

formats::IniFile settingsFile()
{
    return formats::IniFile(platform::exeFolder() + QStringLiteral("settings.ini"));
}

} // namespace

QString ReadOptions(QAction *mniReport)
{
    const formats::IniFile settings = settingsFile();
    // With no key, or a null action, the action's visibility is left as it is.
    if (mniReport && settings.valueExists(optionsSection, reportKey))
        mniReport->setVisible(settings.readBool(optionsSection, reportKey, false));
    return settings.readString(optionsSection, serverKey);
}

void SaveOptions(TfrmOptionsCorvinaRun &options)
{
    formats::IniFile settings = settingsFile();
    // The file is saved only when its bytes changed, so an unchanged choice leaves it untouched.
    const QByteArray before = settings.toBytes();
    if (options.rbAppFolder->isChecked())
        settings.deleteKey(optionsSection, serverKey);
    // An empty file name writes nothing, so any earlier path stays.
    if (options.rbDBFilename->isChecked() && !options.edFileName->text().isEmpty())
        settings.writeString(optionsSection, serverKey, options.edFileName->text());
    if (settings.toBytes() != before)
        settings.save();
    platform::messageBox(&options, Lang.Restart_the_program_to_apply_the_settings, Lang.Info,
                         platform::Icon::Information);
}
