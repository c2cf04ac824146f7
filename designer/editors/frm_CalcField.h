#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TfrmPaste;

// Edits the SQL expression of a calculated field; its insert button opens the expression editor.
class TfrmCalcField : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCalcField(TfrmPaste &paste, QWidget *parent = nullptr);

    QToolButton *bInsert = nullptr;
    QPlainTextEdit *mmExpression = nullptr;
    QPushButton *Button1 = nullptr;

private:
    TfrmPaste &m_paste;
};
