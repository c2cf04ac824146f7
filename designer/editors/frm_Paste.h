#pragma once

#include <QDialog>
#include <functional>

class QPlainTextEdit;

// What the expression editor learns of the table model; the main window answers with the
// table editor's lists (CR LF between the items).
struct TTableModelSource {
    std::function<QString()> GetListDBTables;
    std::function<QString(const QString &TableName)> GetListDBFieldsEx2;
};

// Composes a piece of SQL from the project's tables and fields and SQLite's functions.
class TfrmPaste : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPaste(QWidget *parent = nullptr);

    TTableModelSource Source;
    QPlainTextEdit *mmExpression = nullptr;
};
