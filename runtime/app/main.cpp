#include "runtime/app/main.h"

#include "formats/TableModel.h"
#include "platform/Error.h"
#include "platform/ExceptionHandler.h"
#include "platform/Host.h"
#include "platform/Paths.h"
#include "runtime/actions/dbExportAction.h"
#include "runtime/actions/dbFillForm.h"
#include "runtime/actions/dbProject.h"
#include "runtime/actions/dbQueryActions.h"
#include "runtime/actions/dbRecordActions.h"
#include "runtime/actions/dbReportAction.h"
#include "runtime/app/dbLoadForm.h"
#include "runtime/app/frm_CorvinaRunAbout.h"
#include "runtime/app/frm_OptionsCorvinaRun.h"
#include "runtime/app/uSaveSettings.h"
#include "runtime/app/uZlib.h"
#include "runtime/controls/dbStringGridEx.h"
#include "runtime/controls/frm_CorvinaRunImageViewer.h"
#include "runtime/controls/uLang.h"
#include "runtime/data/dbCreateTables.h"
#include "runtime/data/dbSchema.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace {
// The client area the window has until the project's main form sets its own.
constexpr QSize initialClientSize(719, 426);

void retitleInRussian(TfrmMainCorvinaRun &m, TfrmOptionsCorvinaRun &o,
                      TfrmCorvinaRunImageViewer *viewer)
{
    m.mniFile->setTitle(QStringLiteral("Файл"));
    m.mniClose->setText(QStringLiteral("Закрыть"));
    m.mniOptions->setTitle(QStringLiteral("Инструменты"));
    m.mniDBLocation->setText(QStringLiteral("Расположение файла базы данных"));
    m.mniReport->setText(QStringLiteral("Открыть дизайнер отчетов"));
    m.mniAbout->setText(QStringLiteral("О программе"));
    o.setWindowTitle(QStringLiteral("Настройка"));
    o.gbDatabase->setTitle(QStringLiteral(" Файл базы данных "));
    o.rbAppFolder->setText(QStringLiteral("Сохранять файл базы данных в папке с программой."));
    o.rbDBFilename->setText(QStringLiteral("Выбрать местоположение файла базы данных."));
    o.lbPath->setText(QStringLiteral(
        "Допустимо использовать базу данных в сети (пример: \\\\PCNAME\\Folder\\sqlite.db)"));
    o.bCancel->setText(QStringLiteral("Отмена"));
    if (viewer)
        viewer->setWindowTitle(QStringLiteral("Просмотр изображений"));
}
} // namespace

TfrmMainCorvinaRun::TfrmMainCorvinaRun(QWidget *parent)
    : QMainWindow(parent),
      FProject(std::make_unique<TRunProject>(*this, SQLConnection, frxReport, frxDBDataset))
{
    FProject->OnButtonClick = [this](TdbButton *button) { OnButtonClick(button); };
    FProject->OnFormShow = [this](TRunForm *shown) { OnAllFormShow(shown); };
    setObjectName(QStringLiteral("frmMainCorvinaRun"));
    setWindowTitle(QStringLiteral("frmMainCorvinaRun"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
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
    mniReport = mniOptions->addAction(QStringLiteral("Report designer"));
    mniReport->setObjectName(QStringLiteral("mniReport"));
    mniAbout = menuBar()->addAction(QStringLiteral("About"));
    mniAbout->setObjectName(QStringLiteral("mniAbout"));

    connect(mniClose, &QAction::triggered, this, platform::guarded([this] { mniCloseClick(); }));
    connect(mniDBLocation, &QAction::triggered, this,
            platform::guarded([this] { mniDBLocationClick(); }));
    connect(mniReport, &QAction::triggered, this,
            platform::guarded([this] { mniReportClick(); }));
    connect(mniAbout, &QAction::triggered, this, platform::guarded([this] { mniAboutClick(); }));

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);
    setClientSize(initialClientSize);
    CenterOnScreen(this);
}

// The project forms go first, while the connection their grids use is still there; the table
// model lives as long as the main window.
TfrmMainCorvinaRun::~TfrmMainCorvinaRun()
{
    FProject.reset();
    FreeSchemaCache();
}

void TfrmMainCorvinaRun::setClientSize(const QSize &size)
{
    resize(size.width(), size.height() + menuBar()->sizeHint().height());
}

QList<TFormOwner *> TfrmMainCorvinaRun::Forms() const { return FProject->Forms(); }

void TfrmMainCorvinaRun::FillDictionaries(const QString &TableName)
{
    ::FillDictionaries(*FProject, TableName);
}

QString TfrmMainCorvinaRun::FillForm(int id, TdbButton *Button)
{
    return ::FillForm(*FProject, id, Button);
}

void TfrmMainCorvinaRun::FillForm2(int id, TFormOwner *Form, const QString &Table)
{
    ::FillForm2(id, Form, Table);
}

void TfrmMainCorvinaRun::OnAllFormShow(TFormOwner *Sender)
{
    for (const QPointer<QWidget> &control : Sender->TabOrderList) {
        if (control) {
            control->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void TfrmMainCorvinaRun::OnButtonClick(TdbButton *Sender)
{
    TFormOwner *owner = OwnerOf(Sender);
    if (!owner)
        return;
    switch (Sender->dbActionType) {
    case TActionDbType::adbNone:
        break;
    case TActionDbType::adbSearch:
        SearchAction(*FProject, *Sender, *owner);
        break;
    case TActionDbType::adbNewRecord:
        NewRecordAction(*FProject, *Sender, *owner);
        break;
    case TActionDbType::adbSaveRecord:
        SaveRecordAction(*FProject, *Sender, *owner);
        break;
    case TActionDbType::adbShowRecord:
        ShowRecordAction(*FProject, *Sender, *owner);
        break;
    case TActionDbType::adbDelete:
        DeleteAction(*FProject, *Sender, *owner);
        break;
    case TActionDbType::adbSQL:
        SQLAction(*FProject, *Sender, *owner);
        break;
    case TActionDbType::adbShowForm:
        ShowFormAction(*FProject, *Sender);
        break;
    case TActionDbType::adbCloseForm:
        owner->FormWidget()->close();
        break;
    case TActionDbType::adbGridToExcel:
        GridToExcelAction(*FProject, *Sender, *owner);
        break;
    case TActionDbType::adbReport:
        ReportAction(*FProject, *Sender, *owner);
        break;
    }
}

void TfrmMainCorvinaRun::setSiblingWindows(TfrmCorvinaRunImageViewer *imageViewer,
                                           TfrmOptionsCorvinaRun *options,
                                           TfrmCorvinaRunAbout *about)
{
    FProject->ImageViewer = imageViewer;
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

void TfrmMainCorvinaRun::keyPressEvent(QKeyEvent *event)
{
    if (!HandleDialogKey(event))
        QMainWindow::keyPressEvent(event);
}

void TfrmMainCorvinaRun::FormClose() { SaveGridLayouts(Forms()); }

void TfrmMainCorvinaRun::closeEvent(QCloseEvent *event)
{
    // The layouts are kept even when the settings cannot be written; the failure is shown.
    platform::runGuarded([this] { FormClose(); });
    QMainWindow::closeEvent(event);
    // Closing the main window ends the program, whatever other window is open.
    if (event->isAccepted())
        QCoreApplication::quit();
}

void TfrmMainCorvinaRun::FormShow()
{
    // 1. The texts first, so that everything below can show them.
    SetLanguage(*this, *FOptions, FProject->ImageViewer);

    // 2.-4. The database beside the executable, unless the settings name another file.
    QString databaseFile = platform::exeFolder() + QStringLiteral("sqlite.db");
    const QString storedPath = ReadOptions(mniReport);
    if (!storedPath.isEmpty()) {
        // A folder at that path is no database file either.
        if (!QFileInfo(storedPath).isFile()) {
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
    try {
        SQLConnection.Execute(QStringLiteral("PRAGMA foreign_keys=ON;"));
        // Reading the schema takes the lock that every later read needs, so a file that another
        // program holds locked is waited for here, and a file that cannot be read stops
        // start-up before any form is built half.
        SQLConnection.Open(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const platform::Error &e) {
        DatabaseNotOpened(databaseFile, e.message());
        return;
    }

    // 8. A new database gets its tables; the first that fails is reported, the rest are left.
    // "tables.ini" is read once for both.
    const QList<formats::TTableModelTable> tableModel =
        formats::readTableModel(platform::exeFolder() + QStringLiteral("tables.ini"));
    if (!FDatabaseExisted) {
        for (const QString &statement : BuildCreateTableStatements(tableModel)) {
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
    LoadSchemaCache(tableModel);

    // 10. The project's forms; the first configures this window.
    CreateFormsFromXml(*FProject, platform::exeFolder() + QStringLiteral("forms.xml"));

    // 11. The look-up lists of every form.
    FillDictionaries(QString());

    // 12. This window's grids that search on start; other forms' grids search when shown.
    for (TdbStringGridEx *grid : Components.ItemsOf<TdbStringGridEx>())
        if (grid->dbAutoExecute)
            grid->dbExecute();

    // 13. The static pictures. A damaged package is reported once and start-up goes on: the
    // pictures placed before the damage stay.
    const QString picturePackage = platform::exeFolder() + QStringLiteral("graphics.dll");
    if (QFileInfo::exists(picturePackage))
        platform::runGuarded([&] { LoadPicturesFromArchive(*FProject, picturePackage); });

    // 14. The grid layouts the user left.
    LoadGridLayouts(Forms());
}

void TfrmMainCorvinaRun::DatabaseNotOpened(const QString &databaseFile, const QString &reason)
{
    SQLConnection.close();
    // The database's words end without a full stop; the message gives them one.
    const bool fullStop = !reason.isEmpty() && reason.back().isLetterOrNumber();
    const platform::Answer answer = platform::messageBox(
        this,
        Lang.The_database_cannot_be_opened + QLatin1Char('\r') + databaseFile + QLatin1Char('\r')
            + reason + (fullStop ? QStringLiteral(".\r\r") : QStringLiteral("\r\r"))
            + Lang.Open_the_database_settings_or_close,
        Lang.Error, platform::Icon::Error, platform::Buttons::YesNo);
    if (answer == platform::Answer::Yes)
        FOptions->show();
    else
        close();
}

void TfrmMainCorvinaRun::mniReportClick()
{
    frxReport.designReport(this, ReportFolder(), ReportFolder());
}

void TfrmMainCorvinaRun::mniCloseClick() { close(); }

void TfrmMainCorvinaRun::mniDBLocationClick() { FOptions->exec(); }

void TfrmMainCorvinaRun::mniAboutClick() { FAbout->exec(); }

void SetLanguage(TfrmMainCorvinaRun &mainForm, TfrmOptionsCorvinaRun &optionsForm,
                 TfrmCorvinaRunImageViewer *imageViewer)
{
    if (SetLangTexts())
        retitleInRussian(mainForm, optionsForm, imageViewer);
}
