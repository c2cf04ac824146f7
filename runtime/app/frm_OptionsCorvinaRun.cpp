/*
 * Options dialog for one choice: keep the database in the application folder, or use a file path
 * the user gives. The constructor lays out fixed-geometry widgets and connects each handler
 * through platform::guarded. Every show that the program itself requests runs FormShow, which asks
 * ReadOptions for the stored path, passing it the report menu item, and sets the radio buttons and
 * the path editor to match. The radio buttons only enable or disable the editor and its browse
 * button, and the browse button only fills the editor. Nothing is stored until OK hands the whole
 * dialog to SaveOptions.
 */
#include "runtime/app/frm_OptionsCorvinaRun.h"

#include "platform/ExceptionHandler.h"
#include "platform/Host.h"
#include "runtime/app/uSaveSettings.h"
#include "runtime/controls/dbControls.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>

TfrmOptionsCorvinaRun::TfrmOptionsCorvinaRun(QAction *reportMenuItem, QWidget *parent)
    : QDialog(parent), FReportMenuItem(reportMenuItem)
{
    setObjectName(QStringLiteral("frmOptionsCorvinaRun"));
    setWindowTitle(QStringLiteral("Options"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(447, 202);

    gbDatabase = new QGroupBox(QStringLiteral("Database"), this);
    gbDatabase->setObjectName(QStringLiteral("gbDatabase"));
    gbDatabase->setGeometry(8, 8, 431, 150);

    rbAppFolder = new QRadioButton(
        QStringLiteral("Save the database file in the folder with the application."), gbDatabase);
    rbAppFolder->setObjectName(QStringLiteral("rbAppFolder"));
    rbAppFolder->setGeometry(14, 22, 405, 20);

    rbDBFilename =
        new QRadioButton(QStringLiteral("Specify the filename of the database."), gbDatabase);
    rbDBFilename->setObjectName(QStringLiteral("rbDBFilename"));
    rbDBFilename->setGeometry(14, 46, 405, 20);

    edFileName = new QLineEdit(gbDatabase);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    LiftLengthLimit(*edFileName);
    edFileName->setGeometry(32, 72, 355, 24);

    bOpenFile = new QToolButton(gbDatabase);
    bOpenFile->setObjectName(QStringLiteral("bOpenFile"));
    bOpenFile->setText(QStringLiteral("..."));
    bOpenFile->setAutoRaise(true);
    bOpenFile->setGeometry(391, 72, 26, 24);

    lbPath = new QLabel(
        QStringLiteral("You can also use a network folder (e.g. \\\\PCNAME\\Folder\\sqlite.db)"),
        gbDatabase);
    lbPath->setObjectName(QStringLiteral("lbPath"));
    lbPath->setAlignment(Qt::AlignCenter);
    lbPath->setWordWrap(true);
    lbPath->setStyleSheet(QStringLiteral("color: gray;"));
    lbPath->setGeometry(14, 104, 405, 36);

    bOK = new QPushButton(QStringLiteral("OK"), this);
    bOK->setObjectName(QStringLiteral("bOK"));
    bOK->setGeometry(276, 166, 78, 28);
    bOK->setDefault(true);

    bCancel = new QPushButton(QStringLiteral("Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bCancel->setGeometry(361, 166, 78, 28);

    connect(rbAppFolder, &QRadioButton::clicked, this,
            platform::guarded([this] { rbAppFolderClick(); }));
    connect(rbDBFilename, &QRadioButton::clicked, this,
            platform::guarded([this] { rbDBFilenameClick(); }));
    connect(bOpenFile, &QToolButton::clicked, this,
            platform::guarded([this] { bOpenFileClick(); }));
    connect(bOK, &QPushButton::clicked, this, platform::guarded([this] { bOKClick(); }));
    connect(bCancel, &QPushButton::clicked, this, platform::guarded([this] { bCancelClick(); }));
}

void TfrmOptionsCorvinaRun::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored; skipping them means a restore does not reload the settings over the user's unsaved
    // edits.
    if (!event->spontaneous())
        platform::runGuarded([this] { FormShow(); });
}

void TfrmOptionsCorvinaRun::setPathEnabled(bool enabled)
{
    edFileName->setEnabled(enabled);
    bOpenFile->setEnabled(enabled);
}

void TfrmOptionsCorvinaRun::FormShow()
{
    // The editor starts disabled and is enabled again only when a path is stored. The radio
    // buttons' clicked signal does not fire for setChecked, so the enabling must be set here.
    setPathEnabled(false);
    // An empty result means the database stays in the application folder. In that case the editor
    // keeps whatever text it held before.
    const QString storedPath = ReadOptions(FReportMenuItem);
    if (!storedPath.isEmpty()) {
        setPathEnabled(true);
        rbDBFilename->setChecked(true);
        edFileName->setText(storedPath);
    } else {
        rbAppFolder->setChecked(true);
    }
}

void TfrmOptionsCorvinaRun::rbAppFolderClick() { setPathEnabled(false); }

void TfrmOptionsCorvinaRun::rbDBFilenameClick() { setPathEnabled(true); }

void TfrmOptionsCorvinaRun::bOpenFileClick()
{
    const QString chosen = platform::openFileDialog(this);
    // An empty string means the file dialog was cancelled. The name is made absolute, and on
    // Windows "C:/data/x.db" is written into the editor as "C:\data\x.db".
    if (!chosen.isEmpty() && QFileInfo::exists(chosen))
        edFileName->setText(QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath()));
}

void TfrmOptionsCorvinaRun::bOKClick()
{
    // SaveOptions reads the widgets of the whole dialog, so it runs before close().
    SaveOptions(*this);
    close();
}

// Nothing is written, and the next show rereads the stored options.
void TfrmOptionsCorvinaRun::bCancelClick() { close(); }
