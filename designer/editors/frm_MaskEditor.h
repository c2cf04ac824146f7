// The input mask editor: sample masks and a box to try the mask in.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// Edits an input mask ("mask;keepLiterals;blank"), with sample masks and a box that tries the
// mask out. The caller fills edInputMask and reads it back after an accepted result.
class TfrmMaskEditor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMaskEditor(QWidget *parent = nullptr);

    QLineEdit *edInputMask = nullptr;
    // Items "caption|sample|", drawn in two columns.
    QListWidget *lboxMasks = nullptr;
    QLineEdit *medTest = nullptr;
    QPushButton *bOK = nullptr;
    QPushButton *bCancel = nullptr;

    // The mask of each sample, by index.
    static const QStringList &SampleMasks();

    void FormShow();
    void edInputMaskChange();
    void lboxMasksClick();
    void medTestChange();
    void bOKClick();
    void bCancelClick();

protected:
    void showEvent(QShowEvent *event) override;
};
