#include "designer/editors/frm_CalcTextBox.h"

#include "formats/FormsFile.h"
#include "platform/Colors.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QPlainTextEdit>

TfrmCalcTextBox::TfrmCalcTextBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCalcTextBox"));
    setWindowTitle(QStringLiteral("Calculated text box"));
    chbEnable = new QCheckBox(QStringLiteral("Enable Calculated Field"), this);
    chbEnable->setObjectName(QStringLiteral("chbEnable"));
    mmCalc = new QPlainTextEdit(this);
    mmCalc->setObjectName(QStringLiteral("mmCalc"));
    // The edit area paints the base colour, which the memo's own colour has to reach.
    mmCalc->setBackgroundRole(QPalette::Base);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(chbEnable);
    layout->addWidget(mmCalc, 1);

    // The memo looks editable only while the field is enabled.
    const auto paintMemo = [this](bool checked) {
        platform::setBackgroundColor(mmCalc, checked ? formats::clWindow : formats::clBtnFace);
    };
    connect(chbEnable, &QCheckBox::toggled, this, paintMemo);
    paintMemo(chbEnable->isChecked());
}
