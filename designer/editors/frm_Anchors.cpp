#include "designer/editors/frm_Anchors.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace {

// A side's caption is bold exactly while it is anchored.
void ShowState(QCheckBox *box)
{
    QFont font = box->font();
    if (font.bold() == box->isChecked())
        return;
    font.setBold(box->isChecked());
    box->setFont(font);
}

} // namespace

TfrmAnchors::TfrmAnchors(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAnchors"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Anchors"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    chbTop = new QCheckBox(QStringLiteral("Top"), this);
    chbTop->setObjectName(QStringLiteral("chbTop"));
    chbLeft = new QCheckBox(QStringLiteral("Left"), this);
    chbLeft->setObjectName(QStringLiteral("chbLeft"));
    chbRight = new QCheckBox(QStringLiteral("Right"), this);
    chbRight->setObjectName(QStringLiteral("chbRight"));
    chbBottom = new QCheckBox(QStringLiteral("Bottom"), this);
    chbBottom->setObjectName(QStringLiteral("chbBottom"));
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);

    // The control itself, between the sides it may keep to.
    auto *control = new QFrame(this);
    control->setFrameShape(QFrame::Box);
    control->setFrameShadow(QFrame::Sunken);
    control->setMinimumSize(40, 24);

    auto *layout = new QGridLayout(this);
    layout->addWidget(chbTop, 0, 1, Qt::AlignHCenter);
    layout->addWidget(chbLeft, 1, 0);
    layout->addWidget(control, 1, 1);
    layout->addWidget(chbRight, 1, 2);
    layout->addWidget(chbBottom, 2, 1, Qt::AlignHCenter);
    layout->addWidget(Button1, 3, 0, 1, 3, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(chbTop, chbLeft);
    setTabOrder(chbLeft, chbRight);
    setTabOrder(chbRight, chbBottom);
    setTabOrder(chbBottom, Button1);

    for (QCheckBox *box : {chbTop, chbLeft, chbRight, chbBottom})
        connect(box, &QCheckBox::toggled, this, [box] { ShowState(box); });
    connect(Button1, &QPushButton::clicked, this, &TfrmAnchors::Button1Click);
}

formats::TAnchors TfrmAnchors::AnchorsOfResult(int result)
{
    const QString code = QString::number(result);
    for (const QChar digit : code)
        if (digit != QLatin1Char('1') && digit != QLatin1Char('2'))
            return {};
    return formats::readAnchors(code).value_or(formats::TAnchors{});
}

void TfrmAnchors::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TfrmAnchors::FormShow()
{
    chbLeft->setChecked(Anchors.left);
    chbTop->setChecked(Anchors.top);
    chbRight->setChecked(Anchors.right);
    chbBottom->setChecked(Anchors.bottom);
    // A box whose state did not change sends no signal; its caption may still be stale.
    for (QCheckBox *box : {chbTop, chbLeft, chbRight, chbBottom})
        ShowState(box);
    chbTop->setFocus();
}

// The result is the code of the checked sides, however the dialog closes.
void TfrmAnchors::FormClose()
{
    const formats::TAnchors sides{chbLeft->isChecked(), chbTop->isChecked(),
                                  chbRight->isChecked(), chbBottom->isChecked()};
    setResult(formats::writeAnchors(sides).toInt());
}

void TfrmAnchors::Button1Click() { accept(); }

// Esc is the keyboard's way to leave a dialog without a change.
void TfrmAnchors::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        QDialog::done(formats::writeAnchors(Anchors).toInt());
        return;
    }
    QDialog::keyPressEvent(event);
}

// OK and the close button (through reject()) alike.
void TfrmAnchors::done(int)
{
    FormClose();
    QDialog::done(result());
}
