#include "runtime/main.h"

#include "platform/Error.h"
#include "platform/ExceptionHandler.h"
#include "platform/Host.h"
#include "platform/Paths.h"
#include "runtime/dbCreateTables.h"
#include "runtime/dbSchema.h"
#include "runtime/frm_CorvinaRunAbout.h"
#include "runtime/frm_OptionsCorvinaRun.h"
#include "runtime/uLang.h"
#include "runtime/uSaveSettings.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>

namespace {
// The client area the window has until the project's main form sets its own.
constexpr QSize initialClientSize(719, 426);
} // namespace

TfrmMainCorvinaRun::TfrmMainCorvinaRun(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMainCorvinaRun"));
    setWindowTitle(QStringLiteral("frmMainCorvinaRun"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    mniFile = menuBar()->addMenu(QStringLiteral("File"));
    mniFile->setObjectName(QStringLiteral("mniFile"));
    mniClose = mniFile->addAction(QStringLiteral("Close"));
    mniClose->setObjectName(QStringLiteral("mniClose"));
    mniOptions = menuBar()->addMenu(QStringLiteral("Options"));
    mniOptions->setObjectName(QStringLiteral("mniOptions"));
    mniDBLocation = mniOptions->addAction(QStringLiteral("Database location"));
    mniDBLocation->setObjectName(QStringLiteral("mniDBLocation"));
    // What the report designer item opens comes with the report engine.
    mniReport = mniOptions->addAction(QStringLiteral("Report designer"));
    mniReport->setObjectName(QStringLiteral("mniReport"));
    mniAbout = menuBar()->addAction(QStringLiteral("About"));
    mniAbout->setObjectName(QStringLiteral("mniAbout"));

    connect(mniClose, &QAction::triggered, this, platform::guarded([this] { mniCloseClick(); }));
    connect(mniDBLocation, &QAction::triggered, this,
            platform::guarded([this] { mniDBLocationClick(); }));
    connect(mniAbout, &QAction::triggered, this, platform::guarded([this] { mniAboutClick(); }));

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);
    resize(initialClientSize.width(),
           initialClientSize.height() + menuBar()->sizeHint().height());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// The table model lives as long as the main window.
TfrmMainCorvinaRun::~TfrmMainCorvinaRun() { FreeSchemaCache(); }

void TfrmMainCorvinaRun::setSiblingWindows(TfrmCorvinaRunImageViewer *imageViewer,
                                           TfrmOptionsCorvinaRun *options,
                                           TfrmCorvinaRunAbout *about)
{
    FImageViewer = imageViewer;
    FOptions = options;
    FAbout = about;
}

void TfrmMainCorvinaRun::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (FShown || event->spontaneous())
        return;
    FShown = true;
    platform::runGuarded([this] { FormShow(); });
}

void TfrmMainCorvinaRun::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    // Closing the main window ends the program, whatever other window is open.
    if (event->isAccepted())
        QCoreApplication::quit();
}

void TfrmMainCorvinaRun::FormShow()
{
    // 1. The texts first, so that everything below can show them.
    SetLanguage(*this, *FOptions);

    // 2.-4. The database beside the executable, unless the settings name another file.
    QString databaseFile = platform::exeFolder() + QStringLiteral("sqlite.db");
    const QString storedPath = ReadOptions(mniReport);
    if (!storedPath.isEmpty()) {
        if (!QFileInfo::exists(storedPath)) {
            platform::messageBox(this,
                                 Lang.The_database_file_is_not_found + QLatin1Char('\r')
                                     + storedPath,
                                 Lang.Error, platform::Icon::Information);
            FOptions->show();
            return;
        }
        databaseFile = storedPath;
    }

    // 5.-7. Connect; foreign keys are switched on before any table is created or used.
    FDatabaseExisted = QFileInfo::exists(databaseFile);
    SQLConnection.setDatabaseFile(databaseFile);
    SQLConnection.Execute(QStringLiteral("PRAGMA foreign_keys=ON;"));

    // 8. A new database gets its tables; the first that fails is reported, the rest are left.
    const QString tablesFile = platform::exeFolder() + QStringLiteral("tables.ini");
    if (!FDatabaseExisted) {
        for (const QString &statement : BuildCreateTableStatements(tablesFile)) {
            try {
                SQLConnection.Execute(statement);
            } catch (const platform::Error &e) {
                platform::showMessage(QStringLiteral("Exception raised with message: ")
                                      + e.message());
                break;
            }
        }
    }

    // 9. The table model, whether the database was new or not.
    LoadSchemaCache(tablesFile);

    // Then, in this order and as their units arrive: the forms of "forms.xml", the look-up
    // lists, the main window's grids that search on start, the pictures of "graphics.dll" and
    // the grid layouts.
}

void TfrmMainCorvinaRun::mniCloseClick() { close(); }

void TfrmMainCorvinaRun::mniDBLocationClick() { FOptions->exec(); }

void TfrmMainCorvinaRun::mniAboutClick() { FAbout->exec(); }
