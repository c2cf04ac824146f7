// The link dialog: a link's parent table, and whether deleting a parent deletes its children.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

// Chooses the parent table of a link, and whether deleting a parent record deletes its
// children. OK and a double click on a table accept; closing the window cancels.
class TfrmForeignKey : public QDialog {
    Q_OBJECT
public:
    explicit TfrmForeignKey(QWidget *parent = nullptr);

    QLabel *lbParentTable = nullptr;
    QListWidget *lbTables = nullptr;
    QCheckBox *chbIntegrity = nullptr;
    // The word-wrapped caption of chbIntegrity; a click on it toggles the box.
    QLabel *lbIntegrity = nullptr;
    QPushButton *bOK = nullptr;

protected:
    void EnableOK();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
