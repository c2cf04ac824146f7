#include "designer/editors/frm_ButtonAction.h"

TfrmButtonAction::TfrmButtonAction(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmButtonAction"));
}
