#include "designer/tables/frm_Counter.h"

#include "platform/Host.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
const QSize designedSize(153, 97);
} // namespace

TfrmCounter::TfrmCounter(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCounter"));
    setWindowTitle(QStringLiteral("Counter"));
    lbBeginValue = new QLabel(QStringLiteral("The initial value"), this);
    edBeginValue = new QLineEdit(QStringLiteral("0"), this);
    edBeginValue->setObjectName(QStringLiteral("edBeginValue"));
    edBeginValue->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edBeginValue));
    lbBeginValue->setBuddy(edBeginValue);
    bOK = new QPushButton(QStringLiteral("OK"), this);
    bOK->setObjectName(QStringLiteral("bOK"));
    bOK->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbBeginValue);
    layout->addWidget(edBeginValue);
    layout->addStretch();
    layout->addWidget(bOK, 0, Qt::AlignHCenter);
    setFixedSize(designedSize);
    connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
}

// The dialog has no Cancel button: its close button takes the value, as OK does.
void TfrmCounter::closeEvent(QCloseEvent *event)
{
    accept();
    event->accept();
}

// The caption is the language's by now: the dialog is as wide as its title bar needs to show it
// whole.
void TfrmCounter::showEvent(QShowEvent *event)
{
    setFixedSize(designedSize.expandedTo(QSize(platform::titleBarWidth(*this), 0)));
    QDialog::showEvent(event);
}
