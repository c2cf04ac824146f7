#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks the first value of a table's counter. However it is closed, the value in its box is
// taken.
class TfrmCounter : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCounter(QWidget *parent = nullptr);

    // The label of edBeginValue.
    QLabel *lbBeginValue = nullptr;
    // Digits only.
    QLineEdit *edBeginValue = nullptr;
    QPushButton *bOK = nullptr;
};
