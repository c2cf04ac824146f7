// The search as a value: the SELECT, its joins and conditions built without widgets.
#pragma once

// A result grid's search as a value: its SELECT, joins and conditions, with no widgets.

#include "runtime/data/dbSqlValues.h"

#include <QList>
#include <QString>

// What one search control asks of the rows, as the grid reads it from the control. Only a
// control that holds a value gives one; each one given reaches the join of its table.
struct TSearchCondition {
    enum class TMatch {
        Typed,    // typed text by the operator: "=" LIKE it, "%s%" LIKE it anywhere, ">",
                  // ">=", "<", "<=" against it as a whole number
        Equals,   // the field is the text exactly as typed
        Flag,     // the field is 1 or 0
        Link,     // the main table's link to `table` is the record id
        Date,     // a day by the operator: a DATE field, or with `dayOfDateTime` a DATETIME's
        JoinOnly  // reaches its table and asks nothing of the rows
    };

    QString control; // the control's name, for what is refused
    TMatch match = TMatch::Typed;
    QString table;
    QString field;
    QString filter;          // the operator
    QString text;            // the typed text; for a date its stored date text
    QString fieldType;       // a date's: the stored type of its table's field
    bool dayOfDateTime = false;
    bool checked = false;    // a flag's value
    int id = -1;             // a link's record id

    static TSearchCondition typed(const QString &control, const QString &table,
                                  const QString &field, const QString &filter,
                                  const QString &text);
    static TSearchCondition equals(const QString &control, const QString &table,
                                   const QString &field, const QString &text);
    static TSearchCondition flag(const QString &control, const QString &table,
                                 const QString &field, bool checked);
    static TSearchCondition link(const QString &control, const QString &table,
                                 const QString &field, int id);
    static TSearchCondition date(const QString &control, const QString &table,
                                 const QString &field, const QString &filter,
                                 const QString &storedDate, const QString &fieldType,
                                 bool dayOfDateTime);
    static TSearchCondition joinOnly(const QString &control, const QString &table,
                                     const QString &field);
};

// A typed text that should have been a whole number; its condition is left out.
struct TSearchRefusal {
    QString control;
    QString text;
    friend bool operator==(const TSearchRefusal &, const TSearchRefusal &) = default;
};

// The statement of a search: its text, the values bound to its placeholders, and the
// conditions it left out, in the order of the conditions.
struct TSearchStatement {
    QString sql;
    TSqlValues values;
    QList<TSearchRefusal> notANumber;
};

// The search of a grid's main table: the listed fields and the record id, the tables they and
// the conditions reach joined, the conditions all holding, in the sort order. Table and field
// names come from the project; typed values are bound.
struct TSearchQuery {
    QString generalTable;
    QString listFields; // qualified names, comma-separated; calculated ones are expanded
    QString sortField;
    bool sortAsc = true;
    // A detail grid's parent record; -1 searches by the conditions, and other ids ignore them.
    QString parentTable;
    int parentTableId = -1;
    QList<TSearchCondition> conditions;

    TSearchStatement statement() const;
};
