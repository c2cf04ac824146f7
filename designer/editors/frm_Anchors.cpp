#include "designer/editors/frm_Anchors.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QPushButton>

TfrmAnchors::TfrmAnchors(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAnchors"));
    chbTop = new QCheckBox(QStringLiteral("Top"), this);
    chbLeft = new QCheckBox(QStringLiteral("Left"), this);
    chbRight = new QCheckBox(QStringLiteral("Right"), this);
    chbBottom = new QCheckBox(QStringLiteral("Bottom"), this);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
}

formats::TAnchors TfrmAnchors::AnchorsOfResult(int) { return {}; }
void TfrmAnchors::FormShow() {}
void TfrmAnchors::FormClose() {}
void TfrmAnchors::Button1Click() {}
void TfrmAnchors::showEvent(QShowEvent *event) { QDialog::showEvent(event); }
void TfrmAnchors::closeEvent(QCloseEvent *event) { QDialog::closeEvent(event); }
void TfrmAnchors::done(int result) { QDialog::done(result); }
