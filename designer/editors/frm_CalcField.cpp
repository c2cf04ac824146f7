#include "designer/editors/frm_CalcField.h"

#include "designer/editors/frm_Paste.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

TfrmCalcField::TfrmCalcField(TfrmPaste &paste, QWidget *parent) : QDialog(parent), m_paste(paste)
{
    setObjectName(QStringLiteral("frmCalcField"));
    bInsert = new QToolButton(this);
    mmExpression = new QPlainTextEdit(this);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}
