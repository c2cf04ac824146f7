/*
 * Builds a grid's search as SQL text, with no widgets involved. The TSearchCondition factories
 * record what each control asks. TSearchQuery::statement then joins the tables that the listed
 * fields and conditions reach, turns each condition into a WHERE term through conditionText, and
 * binds every typed value to a placeholder in the statement's TSqlValues. Typed texts that should
 * have been whole numbers are not turned into conditions; they are returned in notANumber so the
 * caller can report them and empty their controls.
 */
#include "runtime/data/dbSearchQuery.h"

#include "formats/IniFile.h"
#include "runtime/data/dbSchema.h"

#include <QLocale>
#include <QSet>
#include <QStringList>

#include <optional>

// The base factory. The others call it with no filter (and no text where they need none), then
// overwrite `match` and their own field.
TSearchCondition TSearchCondition::typed(const QString &control, const QString &table,
                                         const QString &field, const QString &filter,
                                         const QString &text)
{
    TSearchCondition condition;
    condition.control = control;
    condition.match = TMatch::Typed;
    condition.table = table;
    condition.field = field;
    condition.filter = filter;
    condition.text = text;
    return condition;
}

TSearchCondition TSearchCondition::equals(const QString &control, const QString &table,
                                          const QString &field, const QString &text)
{
    TSearchCondition condition = typed(control, table, field, QString(), text);
    condition.match = TMatch::Equals;
    return condition;
}

TSearchCondition TSearchCondition::flag(const QString &control, const QString &table,
                                        const QString &field, bool checked)
{
    TSearchCondition condition = typed(control, table, field, QString(), QString());
    condition.match = TMatch::Flag;
    condition.checked = checked;
    return condition;
}

TSearchCondition TSearchCondition::link(const QString &control, const QString &table,
                                        const QString &field, int id)
{
    TSearchCondition condition = typed(control, table, field, QString(), QString());
    condition.match = TMatch::Link;
    condition.id = id;
    return condition;
}

TSearchCondition TSearchCondition::date(const QString &control, const QString &table,
                                        const QString &field, const QString &filter,
                                        const QString &storedDate, const QString &fieldType,
                                        bool dayOfDateTime)
{
    TSearchCondition condition = typed(control, table, field, filter, storedDate);
    condition.match = TMatch::Date;
    condition.fieldType = fieldType;
    condition.dayOfDateTime = dayOfDateTime;
    return condition;
}

TSearchCondition TSearchCondition::joinOnly(const QString &control, const QString &table,
                                            const QString &field)
{
    TSearchCondition condition = typed(control, table, field, QString(), QString());
    condition.match = TMatch::JoinOnly;
    return condition;
}

namespace {

// Shared texts used while building statements; each list holds the only operators its kind of
// condition accepts.
const QString comma = QStringLiteral(",");
const QStringList comparisonFilters = {QStringLiteral(">"), QStringLiteral(">="),
                                       QStringLiteral("<"), QStringLiteral("<=")};
const QStringList dateFilters = {QStringLiteral("="), QStringLiteral(">"), QStringLiteral(">="),
                                 QStringLiteral("<"), QStringLiteral("<=")};

QString qualified(const QString &table, const QString &field)
{
    return table + QLatin1Char('.') + field;
}

// Stored non-Latin text is upper case, and LIKE ignores the case of Latin letters only.
QString searchText(const QString &text) { return QLocale::system().toUpper(text); }

// The day of a DATETIME field by a filter: the day's start and end bound the stored values.
QString dayRange(const QString &field, const QString &filter, const QString &dayStart,
                 TSqlValues &values)
{
    // The first 11 characters are the date and its blank, so dayEnd is the same day's last stored
    // millisecond.
    const QString dayEnd = dayStart.left(11) + QStringLiteral("23:59:59.999");
    const auto compare = [&](const char *op, const QString &value) {
        return field + QLatin1Char(' ') + QLatin1String(op) + QLatin1Char(' ')
             + values.Value(value);
    };
    // "=" becomes a range from the day's start up to its end. ">" and "<=" compare against the end
    // and ">=" and "<" against the start, so each matches whole days. Any other operator gives no
    // term.
    if (filter == QLatin1String("="))
        return QLatin1Char('(') + compare(">=", dayStart) + QStringLiteral(" AND ")
             + compare("<", dayEnd) + QLatin1Char(')');
    if (filter == QLatin1String(">"))
        return compare(">", dayEnd);
    if (filter == QLatin1String(">="))
        return compare(">=", dayStart);
    if (filter == QLatin1String("<"))
        return compare("<", dayStart);
    if (filter == QLatin1String("<="))
        return compare("<=", dayEnd);
    return QString();
}

// The text of a condition, empty when it asks nothing; a typed text that is no whole number
// where one is wanted is refused.
QString conditionText(const TSearchCondition &condition, const QString &mainTable,
                      TSearchStatement &statement)
{
    // Every bound value goes through the statement's own TSqlValues, so placeholder names run on
    // across all conditions of one statement.
    TSqlValues &values = statement.values;
    const QString field = qualified(condition.table, condition.field);
    switch (condition.match) {
    case TSearchCondition::TMatch::Typed: {
        const QString &text = condition.text;
        // Both "=" and "%s%" use LIKE on upper-cased text. "%s%" wraps it in '%' so it matches
        // anywhere in the field; for example "ab" is bound as "%AB%".
        if (condition.filter == QLatin1String("="))
            return field + QStringLiteral(" LIKE ") + values.Value(searchText(text));
        if (condition.filter == QLatin1String("%s%"))
            return field + QStringLiteral(" LIKE ")
                 + values.Value(QLatin1Char('%') + searchText(text) + QLatin1Char('%'));
        // Only the four comparison operators get this far. Any other filter, or none, means the
        // control asks nothing.
        if (!comparisonFilters.contains(condition.filter))
            return QString();
        const std::optional<int> number = formats::IniFile::parseInteger(text);
        // The text is recorded with its control and the term is left out. For example, ">" with
        // "12" gives "t.f>12", but ">" with "abc" gives no term.
        if (!number) {
            statement.notANumber.append({condition.control, text});
            return QString();
        }
        // The number is written into the SQL unbound; being parsed as an integer, it cannot carry
        // other text.
        return field + condition.filter + QString::number(*number);
    }
    case TSearchCondition::TMatch::Equals:
        return field + QStringLiteral(" = ") + values.Value(condition.text);
    case TSearchCondition::TMatch::Flag:
        return field + QLatin1Char('=') + (condition.checked ? QLatin1Char('1') : QLatin1Char('0'));
    // A link compares the main table's "id_" column for the condition's table, not the condition's
    // own field, with the record id.
    case TSearchCondition::TMatch::Link:
        return qualified(mainTable, QStringLiteral("id_") + condition.table) + QLatin1Char('=')
             + QString::number(condition.id);
    case TSearchCondition::TMatch::Date: {
        // The main table's field of that name, by the type of the control's own field.
        if (!dateFilters.contains(condition.filter))
            return QString();
        // The date is compared on the main table's field of the same name. The decision uses the
        // type of the control's own field, passed in as fieldType.
        const QString target = qualified(mainTable, condition.field);
        if (condition.fieldType == QLatin1String("DATE"))
            return target + QLatin1Char(' ') + condition.filter + QLatin1Char(' ')
                 + values.Value(condition.text);
        if (condition.dayOfDateTime && condition.fieldType == QLatin1String("DATETIME"))
            return dayRange(target, condition.filter, condition.text, values);
        return QString();
    }
    // A JoinOnly condition still counts toward the joined tables in statement(); it only adds no
    // term here.
    case TSearchCondition::TMatch::JoinOnly:
        return QString();
    }
    return QString();
}

} // namespace

TSearchStatement TSearchQuery::statement() const
{
    TSearchStatement statement;
    QString &sql = statement.sql;
    // Calculated fields are expanded with table-qualified aliases. The main table's id is always
    // selected last.
    sql = QStringLiteral("SELECT DISTINCT ") + ExpandCalculatedFields(listFields, true) + comma
        + generalTable + QStringLiteral(".id FROM ") + generalTable;

    // Only parentTableId == -1 means searching. In a detail grid the conditions take no part in
    // the joins or in the WHERE clause.
    const bool searching = parentTableId == -1;
    static const QList<TSearchCondition> none;
    const QList<TSearchCondition> &searchedBy = searching ? conditions : none;

    // The qualified names of all conditions and list fields; GetReferencedTables reduces them to
    // their tables, leaving out the main table.
    QStringList reached;
    for (const TSearchCondition &condition : searchedBy)
        reached.append(qualified(condition.table, condition.field));
    if (!listFields.isEmpty())
        reached.append(listFields);
    const QStringList joined = GetReferencedTables(generalTable, reached.join(comma));
    // Each joined table links to the first candidate in this order that has a link field. The
    // candidates are the main table first, then the joined tables. A link from the candidate to
    // the table is tried before a link back from the table. A table with no such link is not
    // joined.
    const QStringList linkers = QStringList{generalTable} + joined;
    for (const QString &table : joined) {
        for (const QString &other : linkers) {
            if (FieldExists(other, QStringLiteral("id_") + table)) {
                sql += QStringLiteral(" LEFT OUTER JOIN ") + table + QStringLiteral(" ON ")
                     + other + QStringLiteral(".id_") + table + QLatin1Char('=') + table
                     + QStringLiteral(".id");
                break;
            }
            if (FieldExists(table, QStringLiteral("id_") + other)) {
                sql += QStringLiteral(" LEFT OUTER JOIN ") + table + QStringLiteral(" ON ")
                     + other + QStringLiteral(".id=") + table + QStringLiteral(".id_") + other;
                break;
            }
        }
    }

    if (searching) {
        // A refused control is emptied by the grid, so where it is named again it asks nothing.
        QSet<QString> refused;
        QStringList texts;
        for (const TSearchCondition &condition : searchedBy) {
            if (refused.contains(condition.control))
                continue;
            // A refusal is detected by notANumber growing during the call, so later conditions of
            // that control are skipped.
            const qsizetype refusals = statement.notANumber.size();
            const QString text = conditionText(condition, generalTable, statement);
            if (statement.notANumber.size() > refusals)
                refused.insert(condition.control);
            if (!text.isEmpty())
                texts.append(text);
        }
        if (!texts.isEmpty())
            sql += QStringLiteral(" WHERE ") + texts.join(QStringLiteral(" AND "));
    } else if (parentTableId >= 0
               && FieldExists(generalTable, QStringLiteral("id_") + parentTable)) {
        sql += QStringLiteral(" WHERE ") + qualified(generalTable, QStringLiteral("id_"))
             + parentTable + QLatin1Char('=') + QString::number(parentTableId);
    }

    // sortField is written into the SQL as it is, after the conditions.
    if (!sortField.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + sortField
             + (sortAsc ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    return statement;
}
