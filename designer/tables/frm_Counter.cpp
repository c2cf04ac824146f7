#include "designer/tables/frm_Counter.h"

#include <QLineEdit>
#include <QPushButton>

TfrmCounter::TfrmCounter(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCounter"));
    edBeginValue = new QLineEdit(QStringLiteral("0"), this);
    bOK = new QPushButton(QStringLiteral("OK"), this);
    connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
}
