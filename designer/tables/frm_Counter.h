// The counter dialog: the first value of a table's counter.
#pragma once

#include <QDialog>

class QCloseEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

// Asks the first value of a table's counter. OK and the window's close button take the value
// in its box (the result is Accepted); Esc leaves the field as it was (Rejected).
class TfrmCounter : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCounter(QWidget *parent = nullptr);

    // The label of edBeginValue.
    QLabel *lbBeginValue = nullptr;
    // Digits only.
    QLineEdit *edBeginValue = nullptr;
    QPushButton *bOK = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
