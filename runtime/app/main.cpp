#include "runtime/app/main.h"

#include "formats/TableModel.h"
#include "platform/Error.h"
#include "platform/ExceptionHandler.h"
#include "platform/Host.h"
#include "platform/Paths.h"
#include "runtime/actions/dbResultGrid.h"
#include "runtime/app/dbLoadForm.h"
#include "runtime/app/frm_CorvinaRunAbout.h"
#include "runtime/app/frm_OptionsCorvinaRun.h"
#include "runtime/app/uSaveSettings.h"
#include "runtime/app/uZlib.h"
#include "runtime/controls/dbPictureControls.h"
#include "runtime/controls/dbStringGridEx.h"
#include "runtime/controls/uLang.h"
#include "runtime/data/dbCreateTables.h"
#include "runtime/data/dbSchema.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QShowEvent>

namespace {
// The client area the window has until the project's main form sets its own.
constexpr QSize initialClientSize(719, 426);
} // namespace

TfrmMainCorvinaRun::TfrmMainCorvinaRun(QWidget *parent)
    : QMainWindow(parent), ImageListButtonIcons(CreateButtonIcons()),
      ImageListImageDataBase(CreateImageDataBaseIcons()),
      ImageListButtonEdit(CreateButtonEditIcons())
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
    FForms.clear();
    FreeSchemaCache();
}

void TfrmMainCorvinaRun::setClientSize(const QSize &size)
{
    resize(size.width(), size.height() + menuBar()->sizeHint().height());
}

QList<TFormOwner *> TfrmMainCorvinaRun::Forms() const
{
    QList<TFormOwner *> forms{const_cast<TfrmMainCorvinaRun *>(this)};
    for (const auto &form : FForms)
        forms.append(form.get());
    return forms;
}

TRunForm *TfrmMainCorvinaRun::AddForm()
{
    FForms.push_back(std::make_unique<TRunForm>());
    TRunForm *form = FForms.back().get();
    form->OnShow = [this](TRunForm *shown) { OnAllFormShow(shown); };
    return form;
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
        SearchAction(*Sender, *owner);
        break;
    case TActionDbType::adbNewRecord:
        NewRecordAction(*Sender, *owner);
        break;
    case TActionDbType::adbSaveRecord:
        SaveRecordAction(*Sender, *owner);
        break;
    case TActionDbType::adbShowRecord:
        ShowRecordAction(*Sender, *owner);
        break;
    case TActionDbType::adbDelete:
        DeleteAction(*Sender, *owner);
        break;
    case TActionDbType::adbSQL:
        SQLAction(*Sender, *owner);
        break;
    case TActionDbType::adbShowForm:
        ShowFormAction(*Sender);
        break;
    case TActionDbType::adbCloseForm:
        owner->FormWidget()->close();
        break;
    case TActionDbType::adbGridToExcel:
        GridToExcelAction(*Sender, *owner);
        break;
    case TActionDbType::adbReport:
        ReportAction(*Sender, *owner);
        break;
    }
}

TdbStringGridEx *ResultGrid(QWidget *messageOwner, const TdbButton &button,
                            const TFormOwner &owner)
{
    auto *grid = owner.Components.FindAs<TdbStringGridEx>(button.dbResultControl);
    if (!grid)
        platform::messageBox(messageOwner,
                             Lang.The_form_has_no_result_grid.arg(button.dbResultControl),
                             Lang.Error, platform::Icon::Information);
    return grid;
}

void TfrmMainCorvinaRun::SearchAction(TdbButton &button, TFormOwner &owner)
{
    TdbStringGridEx *grid = ResultGrid(this, button, owner);
    if (!grid)
        return;
    grid->dbParentTable.clear();
    grid->dbParentTableId = -1;
    grid->dbGeneralTable = button.dbGeneralTable;
    grid->dbListFields = button.dbListFields;
    grid->dbListFieldsNames = button.dbListFieldsNames;
    grid->dbListControls = button.dbListControls;
    grid->dbSortField = button.dbSortField;
    grid->dbSortAsc = button.dbSortAsc;
    grid->dbExecute();
}

void TfrmMainCorvinaRun::LoadPicture(const QByteArray &PictureStream, const QString &sName)
{
    const QStringList parts = sName.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return;
    TdbImage *target = nullptr;
    for (TFormOwner *form : Forms()) {
        if (form->Name() != parts.at(1))
            continue;
        for (TdbImage *image : form->Components.ItemsOf<TdbImage>())
            if (image->objectName() == parts.at(2))
                target = image;
    }
    const QByteArray format = PictureFormat(parts.at(3));
    if (!target || format.isEmpty())
        return;
    target->setPicture(ReadPicture(PictureStream, format, sName));
}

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
    CreateFormsFromXml(*this, platform::exeFolder() + QStringLiteral("forms.xml"));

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
        platform::runGuarded([&] { LoadPicturesFromArchive(*this, picturePackage); });

    // 14. The grid layouts the user left.
    LoadGridLayouts(Forms());
}

void TfrmMainCorvinaRun::mniCloseClick() { close(); }

void TfrmMainCorvinaRun::mniDBLocationClick() { FOptions->exec(); }

void TfrmMainCorvinaRun::mniAboutClick() { FAbout->exec(); }
