#include "designer/editors/frm_GridAutoQuery.h"

TfrmGridAutoQuery::TfrmGridAutoQuery(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGridAutoQuery"));
}
