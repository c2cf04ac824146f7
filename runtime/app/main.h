// The runtime's main window: the main form, its menu, and what the whole runtime shares.
#pragma once

#include "report/Report.h"
#include "runtime/controls/dbComponents.h"
#include "runtime/controls/dbControls.h"
#include "runtime/data/dbConnection.h"

#include <QMainWindow>
#include <memory>

class QAction;
class QMenu;
class TRunProject;
class TfrmCorvinaRunAbout;
class TfrmCorvinaRunImageViewer;
class TfrmOptionsCorvinaRun;

// The runtime's main window. The project's first form later configures it, and it owns what
// every part of the runtime shares, the database connection first. The form builder and the
// actions get the project object it creates, never the window itself.
class TfrmMainCorvinaRun : public QMainWindow, public TFormOwner {
    Q_OBJECT
public:
    explicit TfrmMainCorvinaRun(QWidget *parent = nullptr);
    ~TfrmMainCorvinaRun() override;

    QWidget *FormWidget() override { return this; }
    // Where the main form's controls stand.
    QWidget *ClientArea() override { return centralWidget(); }
    // The client area's size; the menu bar comes on top.
    void setClientSize(const QSize &size) override;

    // The screen's form list: this window first, then the project forms in creation order.
    QList<TFormOwner *> Forms() const;

    // The action of a project button.
    void OnButtonClick(TdbButton *Sender);

    // Look-up lists and record loading, on this window's project (dbFillForm.h).
    void FillDictionaries(const QString &TableName);
    QString FillForm(int id, TdbButton *Button);
    void FillForm2(int id, TFormOwner *Form, const QString &Table);
    // Every project form's show handler: the focus goes to its first control in tab order.
    void OnAllFormShow(TFormOwner *Sender);

    // The windows created after this one at program start.
    void setSiblingWindows(TfrmCorvinaRunImageViewer *imageViewer,
                           TfrmOptionsCorvinaRun *options, TfrmCorvinaRunAbout *about);

    TSQLConnection SQLConnection;
    // The report component and the data its templates see under the name "Report".
    report::TReport frxReport;
    report::TReportDataSet frxDBDataset;

    QMenu *mniFile = nullptr;
    QAction *mniClose = nullptr;
    QMenu *mniOptions = nullptr;
    QAction *mniDBLocation = nullptr;
    QAction *mniReport = nullptr;
    QAction *mniAbout = nullptr;

    // Whether the database file was there before this start (false until start-up gets there).
    bool databaseExisted() const { return FDatabaseExisted; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormShow();
    // Start-up stops on a database that cannot be opened; the user chooses between the
    // options window and closing.
    void DatabaseNotOpened(const QString &databaseFile, const QString &reason);
    void FormClose();
    void mniReportClick();
    void mniCloseClick();
    void mniDBLocationClick();
    void mniAboutClick();

    TfrmOptionsCorvinaRun *FOptions = nullptr;
    TfrmCorvinaRunAbout *FAbout = nullptr;
    bool FShown = false;
    bool FDatabaseExisted = false;
    // Freed first: its forms use the connection and the report above.
    std::unique_ptr<TRunProject> FProject;
};

// Fills Lang (uLang.h) for the user's language, and re-titles the main menu, the options
// window and the picture viewer (when there is one) to match.
void SetLanguage(TfrmMainCorvinaRun &mainForm, TfrmOptionsCorvinaRun &optionsForm,
                 TfrmCorvinaRunImageViewer *imageViewer);
