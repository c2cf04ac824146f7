#include "designer/tables/frm_ForeignKey.h"

#include "platform/Host.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
const QSize designedSize(281, 285);
} // namespace

TfrmForeignKey::TfrmForeignKey(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmForeignKey"));
    setWindowTitle(QStringLiteral("Relationship"));
    lbParentTable = new QLabel(QStringLiteral("Select the parent table to link"), this);
    lbTables = new QListWidget(this);
    lbTables->setObjectName(QStringLiteral("lbTables"));
    lbParentTable->setBuddy(lbTables);
    // A check box does not wrap its caption; a label beside it does.
    chbIntegrity = new QCheckBox(this);
    chbIntegrity->setObjectName(QStringLiteral("chbIntegrity"));
    lbIntegrity = new QLabel(QStringLiteral("Cascade delete - deleting records from a child table "
                                            "after deleting parent record (database integrity)"),
                             this);
    lbIntegrity->setWordWrap(true);
    lbIntegrity->setBuddy(chbIntegrity);
    lbIntegrity->installEventFilter(this);
    bOK = new QPushButton(QStringLiteral("OK"), this);
    bOK->setObjectName(QStringLiteral("bOK"));
    bOK->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbParentTable);
    layout->addWidget(lbTables, 1);
    auto *integrity = new QHBoxLayout;
    integrity->addWidget(chbIntegrity, 0, Qt::AlignTop);
    integrity->addWidget(lbIntegrity, 1);
    layout->addLayout(integrity);
    layout->addWidget(bOK, 0, Qt::AlignHCenter);
    setFixedSize(designedSize);
    connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(lbTables, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // OK takes a table: until one is chosen it is greyed, and Enter does not close the dialog.
    connect(lbTables, &QListWidget::itemSelectionChanged, this, &TfrmForeignKey::EnableOK);
    EnableOK();
}

void TfrmForeignKey::EnableOK() { bOK->setEnabled(!lbTables->selectedItems().isEmpty()); }

bool TfrmForeignKey::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lbIntegrity && event->type() == QEvent::MouseButtonRelease) {
        chbIntegrity->toggle();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The texts are the language's by now: the dialog grows where they need more room.
void TfrmForeignKey::showEvent(QShowEvent *event)
{
    setFixedSize(designedSize.expandedTo(minimumSizeHint()));
    EnableOK();
    // In the middle of the screen from the first showing, not where the dialog's own guess of a
    // frame not yet there puts it.
    platform::centreOnScreen(*this);
    QDialog::showEvent(event);
}
