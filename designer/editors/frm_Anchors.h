// The anchors editor: the sides of its parent a control keeps its distance to.
#pragma once

#include "formats/FormsFile.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

// Chooses the sides of its parent a control keeps its distance to. The result is the anchors
// code as a number, 1111 to 2222 (digits left, top, right, bottom; "2" anchored). OK and the
// close button give the checked sides; Esc gives back the sides it opened with.
class TfrmAnchors : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAnchors(QWidget *parent = nullptr);

    // The sides shown when the dialog opens; the caller sets them.
    formats::TAnchors Anchors;

    QCheckBox *chbTop = nullptr;
    QCheckBox *chbLeft = nullptr;
    QCheckBox *chbRight = nullptr;
    QCheckBox *chbBottom = nullptr;
    QPushButton *Button1 = nullptr;

    // The sides of a result code; the default sides for a number that is no code.
    static formats::TAnchors AnchorsOfResult(int result);

    void FormShow();
    void FormClose();
    void Button1Click();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;
};
