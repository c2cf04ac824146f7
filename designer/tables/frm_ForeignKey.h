#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

// Chooses the parent table of a link, and whether deleting a parent record deletes its children.
class TfrmForeignKey : public QDialog {
    Q_OBJECT
public:
    explicit TfrmForeignKey(QWidget *parent = nullptr);

    QLabel *lbParentTable = nullptr;
    QListWidget *lbTables = nullptr;
    QCheckBox *chbIntegrity = nullptr;
    QPushButton *bOK = nullptr;
};
