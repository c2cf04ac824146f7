#pragma once

#include "report/Report.h"
#include "runtime/controls/dbComponents.h"
#include "runtime/controls/dbControls.h"
#include "runtime/data/dbConnection.h"

#include <QMainWindow>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class TfrmCorvinaRunAbout;
class TfrmCorvinaRunImageViewer;
class TfrmOptionsCorvinaRun;

// The runtime's main window. The project's first form later configures it, and it owns what
// every part of the runtime shares, the database connection first.
class TfrmMainCorvinaRun : public QMainWindow, public TFormOwner {
    Q_OBJECT
public:
    explicit TfrmMainCorvinaRun(QWidget *parent = nullptr);
    ~TfrmMainCorvinaRun() override;

    QWidget *FormWidget() override { return this; }
    // Where the main form's controls stand.
    QWidget *ClientArea() const { return centralWidget(); }
    void setClientSize(const QSize &size);

    // The screen's form list: this window first, then the project forms in creation order.
    QList<TFormOwner *> Forms() const;
    // A new project form, owned by this window and freed with it.
    TRunForm *AddForm();

    // The action of a project button.
    void OnButtonClick(TdbButton *Sender);

    // Look-up lists and record loading (dbFillForm.cpp).
    // Refills the combo boxes of that dictionary table on every form; "" refills them all.
    void FillDictionaries(const QString &TableName);
    // Loads record `id` of the button's table into the form it names, shows that form modally
    // and gives back the form's Hint when it closes ("" when there is no such form).
    QString FillForm(int id, TdbButton *Button);
    // Points the buttons of a form at a record that has just been saved.
    void FillForm2(int id, TFormOwner *Form, const QString &Table);
    // Every project form's show handler: the focus goes to its first control in tab order.
    void OnAllFormShow(TFormOwner *Sender);

    TImageList ImageListButtonIcons;
    // The toolbar glyphs of the database picture control and the file box's button glyphs.
    TImageList ImageListImageDataBase;
    TImageList ImageListButtonEdit;

    // Puts one picture of the picture package on the static picture its entry name
    // "Forms.<form>.<control>.<extension>" designates; other names, forms and controls that
    // are not there, and unknown extensions are skipped. Throws platform::Error for a picture
    // its format cannot decode.
    void LoadPicture(const QByteArray &PictureStream, const QString &sName);
    // The window that shows stored pictures at full size.
    TfrmCorvinaRunImageViewer *ImageViewer() const { return FImageViewer; }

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
    void FormClose();
    void SearchAction(TdbButton &button, TFormOwner &owner);
    // Record actions (dbRecordActions.cpp).
    void NewRecordAction(TdbButton &button, TFormOwner &owner);
    void SaveRecordAction(TdbButton &button, TFormOwner &owner);
    void ShowRecordAction(TdbButton &button, TFormOwner &owner);
    void DeleteAction(TdbButton &button, TFormOwner &owner);
    // Query and form actions (dbQueryActions.cpp).
    void SQLAction(TdbButton &button, TFormOwner &owner);
    void ShowFormAction(TdbButton &button);
    // A grid to a spreadsheet file (dbExportAction.cpp).
    void GridToExcelAction(TdbButton &button, TFormOwner &owner);
    // Reports (dbReportAction.cpp).
    void ReportAction(TdbButton &button, TFormOwner &owner);
    void FillReportDataSet(const QString &sql);
    void mniReportClick();
    void mniCloseClick();
    void mniDBLocationClick();
    void mniAboutClick();

    TfrmCorvinaRunImageViewer *FImageViewer = nullptr;
    TfrmOptionsCorvinaRun *FOptions = nullptr;
    TfrmCorvinaRunAbout *FAbout = nullptr;
    bool FShown = false;
    bool FDatabaseExisted = false;
    std::vector<std::unique_ptr<TRunForm>> FForms;
};
