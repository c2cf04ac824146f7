// The one interface through which the actions ask a data-bound control for its value.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

struct TSearchCondition;

class TdbButton;
class TFormOwner;
class TSQLConnection;
class TSqlValues;
class TdbDataControl;

// One row of a record query, its columns by name as the database gives them.
struct TRecordRow {
    QStringList names;
    QVariantList values;

    // The value of the column of that name; nothing without such a column.
    std::optional<QVariant> value(const QString &name) const;
};

// What a control is handed when a record of `table` is shown on its form.
struct TRecordLoad {
    const TRecordRow &row;
    const QString &table;
    int id;
    const TFormOwner &form;
    // The button that opened the form: the grids take its parent record.
    const TdbButton &opener;

    // The values of the columns that hold `table`.`field`, in row order: its bare column when
    // the record is of that table, and the qualified one a link brings.
    QVariantList fieldValues(const QString &table, const QString &field) const;
};

// One column of a statement: its name and the SQL text of its value (a bare number, NULL or a
// placeholder of the bound values).
struct TColumnValue {
    QString column;
    QString value;
};

// The columns an INSERT or UPDATE collects from the controls its save button lists. An INSERT
// leaves out what is empty, so that the column takes its default; an UPDATE writes it as NULL.
struct TRecordSave {
    TSQLConnection &connection;
    const TFormOwner &owner;
    bool inserting;
    TSqlValues &values;
    QList<TColumnValue> columns;
    // The controls whose picture or file is written.
    QList<TdbDataControl *> saved;

    void addText(const QString &field, const QString &text);
    // The link column "id_" + table to record `id`; -1 for none.
    void addLink(const QString &table, int id);
    // A picture's or file's content bound as a BLOB, and its name in the field's "_filename".
    void addContent(TdbDataControl *control, const QString &field, const QByteArray &content,
                    const QString &name);
    void addNoContent(const QString &field);
};

// What a control's placeholder in an author's statement becomes: typed text, which each use
// quotes its own way, or SQL text as it stands.
struct TPlaceholderValue {
    QString text;
    bool typed = false;
};

// A control that shows a value of a record answers for it itself: what it shows of a loaded
// record, what a new record starts with, what a save writes, what a statement's
// placeholder of it becomes and what it asks of a search. The actions ask it, in the form's component order.
class TdbDataControl {
public:
    virtual ~TdbDataControl();

    // The table and field it shows.
    virtual QString dbDataTable() const = 0;
    virtual QString dbDataField() const = 0;
    // Whether a record's query brings its field by name, joined from its table when that is
    // another; look-ups, counters and grids come through columns of their own.
    virtual bool dbShowsField() const { return true; }
    // Pictures and files keep their name in the field's "_filename".
    virtual bool dbHasFileName() const { return false; }

    // Emptied before a record is shown.
    virtual void dbReset() {}
    virtual void dbLoad(const TRecordLoad &load) = 0;
    virtual void dbSetDefault(TSQLConnection &connection) = 0;
    virtual void dbSave(TRecordSave &save) = 0;
    // After a save that closes the form, for the controls whose content it wrote.
    virtual void dbClearSaved() {}
    // Nothing for a control whose placeholders stay in the text.
    virtual std::optional<TPlaceholderValue> dbPlaceholder() const { return std::nullopt; }
    // What it asks of a grid's search; nothing while it holds no value (empty, grayed, no
    // choice) or for a control that asks nothing.
    virtual std::optional<TSearchCondition> dbSearchCondition() const;
};
