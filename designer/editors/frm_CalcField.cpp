/*
 * A resizable dialog for editing a calculated field's expression in a multi-line memo, with a tool
 * button that opens the shared paste dialog and puts its text into the memo. EditExpression turns
 * CR LF breaks into the memo's newlines, runs the dialog modally and converts them back only when
 * the dialog is accepted. Before each showing, the show event reloads every caption from the
 * language table and resets the result to rejected.
 */
#include "designer/editors/frm_CalcField.h"

#include "designer/base/uLang.h"
#include "designer/editors/frm_Paste.h"
#include "platform/Host.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

using designer::Lang;

TfrmCalcField::TfrmCalcField(TfrmPaste &paste, QWidget *parent) : QDialog(parent), m_paste(paste)
{
    setObjectName(QStringLiteral("frmCalcField"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    resize(420, 260);

    bInsert = new QToolButton(this);
    bInsert->setObjectName(QStringLiteral("bInsert"));
    bInsert->setIcon(
        QIcon::fromTheme(QStringLiteral("insert-text"),
                         QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView)));
    bInsert->setAutoRaise(true);
    bInsert->setFocusPolicy(Qt::StrongFocus);
    // Ctrl+E reaches the insert button from the keyboard and takes the same path as a click.
    bInsert->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    lbExpression = new QLabel(this);
    mmExpression = new QPlainTextEdit(this);
    mmExpression->setObjectName(QStringLiteral("mmExpression"));
    mmExpression->setFont(QFont(QStringLiteral("Tahoma"), 10));
    // Tab moves focus out of the memo instead of typing a tab character, so the user cannot type a
    // tab into the expression.
    mmExpression->setTabChangesFocus(true);
    lbExpression->setBuddy(mmExpression);
    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));

    auto *top = new QHBoxLayout;
    top->addWidget(bInsert);
    top->addWidget(lbExpression, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(Button1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(mmExpression, 1);
    layout->addLayout(bottom);

    connect(bInsert, &QToolButton::clicked, this, &TfrmCalcField::bInsertClick);
    connect(Button1, &QPushButton::clicked, this, &TfrmCalcField::Button1Click);
}

void TfrmCalcField::showEvent(QShowEvent *event)
{
    // Captions are set before the base class shows the window, so the first paint already uses the
    // current interface language.
    FormShow();
    QDialog::showEvent(event);
}

bool TfrmCalcField::EditExpression(QString &expression)
{
    // The memo holds lines; the expression's line breaks are CR LF.
    mmExpression->setPlainText(
        QString(expression).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    mmExpression->setFocus();
    if (platform::showModal(*this) != QDialog::Accepted)
        return false;
    // Runs only after acceptance; for example, "a\nb" from the memo is handed back as "a\r\nb".
    expression = mmExpression->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return true;
}

void TfrmCalcField::FormShow()
{
    setWindowTitle(Lang.CalcField_Caption);
    lbExpression->setText(Lang.CalcField_Expression);
    bInsert->setToolTip(Lang.CalcField_Insert);
    Button1->setText(Lang.CalcField_OK);
    // Each showing starts as Rejected, so only Button1's accept makes EditExpression return true.
    setResult(QDialog::Rejected);
}

void TfrmCalcField::bInsertClick()
{
    // The paste dialog's memo is read only when that dialog was accepted; a rejected paste leaves
    // the expression as it was.
    if (platform::showModal(m_paste) == QDialog::Accepted)
        InsertAtCaret(*mmExpression, m_paste.mmExpression->toPlainText());
}

void TfrmCalcField::Button1Click() { accept(); }
