#include "designer/editors/frm_CalcTextBox.h"

#include <QCheckBox>
#include <QPlainTextEdit>

TfrmCalcTextBox::TfrmCalcTextBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCalcTextBox"));
    chbEnable = new QCheckBox(QStringLiteral("Enable Calculated Field"), this);
    mmCalc = new QPlainTextEdit(this);
}
