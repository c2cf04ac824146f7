#include "designer/editors/frm_MaskEditor.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

TfrmMaskEditor::TfrmMaskEditor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMaskEditor"));
    edInputMask = new QLineEdit(this);
    lboxMasks = new QListWidget(this);
    medTest = new QLineEdit(this);
    bOK = new QPushButton(QStringLiteral("OK"), this);
    bCancel = new QPushButton(QStringLiteral("Cancel"), this);
}

const QStringList &TfrmMaskEditor::SampleMasks()
{
    static const QStringList masks;
    return masks;
}
void TfrmMaskEditor::FormShow() {}
void TfrmMaskEditor::edInputMaskChange() {}
void TfrmMaskEditor::lboxMasksClick() {}
void TfrmMaskEditor::medTestChange() {}
void TfrmMaskEditor::bOKClick() {}
void TfrmMaskEditor::bCancelClick() {}
void TfrmMaskEditor::showEvent(QShowEvent *event) { QDialog::showEvent(event); }
