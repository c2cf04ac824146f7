#include "designer/tables/frm_ForeignKey.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

TfrmForeignKey::TfrmForeignKey(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmForeignKey"));
    lbParentTable = new QLabel(this);
    lbTables = new QListWidget(this);
    chbIntegrity = new QCheckBox(this);
    bOK = new QPushButton(QStringLiteral("OK"), this);
    connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
}
