#pragma once

#include "runtime/dbConnection.h"

#include <QMainWindow>

class QAction;
class QMenu;
class TfrmCorvinaRunAbout;
class TfrmCorvinaRunImageViewer;
class TfrmOptionsCorvinaRun;

// The runtime's main window. The project's first form later configures it, and it owns what
// every part of the runtime shares, the database connection first.
class TfrmMainCorvinaRun : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMainCorvinaRun(QWidget *parent = nullptr);
    ~TfrmMainCorvinaRun() override;

    // The windows created after this one at program start.
    void setSiblingWindows(TfrmCorvinaRunImageViewer *imageViewer,
                           TfrmOptionsCorvinaRun *options, TfrmCorvinaRunAbout *about);

    TSQLConnection SQLConnection;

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

private:
    void FormShow();
    void mniCloseClick();
    void mniDBLocationClick();
    void mniAboutClick();

    TfrmCorvinaRunImageViewer *FImageViewer = nullptr;
    TfrmOptionsCorvinaRun *FOptions = nullptr;
    TfrmCorvinaRunAbout *FAbout = nullptr;
    bool FShown = false;
    bool FDatabaseExisted = false;
};
