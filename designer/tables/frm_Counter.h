#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// Asks the first value of a table's counter.
class TfrmCounter : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCounter(QWidget *parent = nullptr);

    QLineEdit *edBeginValue = nullptr;
    QPushButton *bOK = nullptr;
};
