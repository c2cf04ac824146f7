#include "designer/editors/frm_Paste.h"

#include <QPlainTextEdit>

TfrmPaste::TfrmPaste(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPaste"));
    mmExpression = new QPlainTextEdit(this);
}
