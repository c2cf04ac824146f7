// The memo window with a colour check box, made at start-up and never shown.
#pragma once

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;

// A window the designer creates at start-up and never shows: its check box paints the memo in
// the window colour when checked and in the button-face colour when not.
class TfrmCalcTextBox : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCalcTextBox(QWidget *parent = nullptr);

    QCheckBox *chbEnable = nullptr;
    QPlainTextEdit *mmCalc = nullptr;
};
