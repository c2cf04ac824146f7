// The calculated field editor: the SQL expression of a table's calculated field.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TfrmPaste;

// Edits the SQL expression of a calculated field; its insert button opens the expression editor.
// The caller fills mmExpression and reads it back after an accepted result.
class TfrmCalcField : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCalcField(TfrmPaste &paste, QWidget *parent = nullptr);

    QToolButton *bInsert = nullptr;
    QLabel *lbExpression = nullptr;
    QPlainTextEdit *mmExpression = nullptr;
    QPushButton *Button1 = nullptr;

    // Shows the expression (CR LF between its lines) modally; after OK it holds what the user
    // typed and true is returned.
    bool EditExpression(QString &expression);

    void FormShow();
    void bInsertClick();
    void Button1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TfrmPaste &m_paste;
};
