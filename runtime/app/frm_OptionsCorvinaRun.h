// The runtime's options window: where the database file lives.
#pragma once

#include <QDialog>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// Options > Database location: where the database file lives, applied at the next start.
class TfrmOptionsCorvinaRun : public QDialog {
    Q_OBJECT
public:
    // reportMenuItem: the main window's "Report designer" item, which reading the options shows
    // or hides.
    explicit TfrmOptionsCorvinaRun(QAction *reportMenuItem, QWidget *parent = nullptr);

    QGroupBox *gbDatabase = nullptr;
    QRadioButton *rbAppFolder = nullptr;
    QRadioButton *rbDBFilename = nullptr;
    QLineEdit *edFileName = nullptr;
    QToolButton *bOpenFile = nullptr;
    QLabel *lbPath = nullptr;
    QPushButton *bOK = nullptr;
    QPushButton *bCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void rbAppFolderClick();
    void rbDBFilenameClick();
    void bOpenFileClick();
    void bOKClick();
    void bCancelClick();
    void setPathEnabled(bool enabled);

    QAction *FReportMenuItem;
};
