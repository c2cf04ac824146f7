// Report expressions: the "[...]" parts of texts, compiled once and evaluated per band.
#pragma once

#include "report/DataSet.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTime>
#include <QVariant>
#include <memory>
#include <vector>

// The expressions of report texts: "[...]" parts of a memo, group conditions and the
// arguments of aggregates. A text is compiled once, with its names looked up then, and
// evaluated for every band printed; evaluating never throws.
//
// Forms: DataSet."field" (also in <...>), Page#, TotalPages#, Line# (also without "#"), the
// template's variables (their values are expressions; one that names itself gives an empty
// text), string literals '...' ('' for a quote), numbers, True, False, parentheses; the operators of the dialect by its
// precedence (lowest first: = <> < > <= >=; + - or xor; * / div mod and; unary - and not; "+"
// adds numbers and joins anything else as text); the aggregates SUM, AVG, MIN, MAX(expression
// [,Band[,Flags]]) and COUNT([Band[,Flags]]) (flags: 1 rows of hidden bands count too, 2 a
// running total that groups do not restart); and the functions IIF, FormatFloat,
// FormatDateTime, Copy, UpperCase, LowerCase, Trim, Length, Pos, Round, Int, Trunc, Frac, Abs,
// IntToStr, FloatToStr, StrToInt, StrToFloat, DateToStr, TimeToStr, DateTimeToStr, Now, Date,
// Time. In a text, "[expr #format]" formats the value: "#dd.mm.yyyy" for dates, "#%2.2f" or
// "#n%2.2f" or "#,##0.00" for numbers.
namespace report {

// What an aggregate has gathered: the sum (or the least or greatest value) and the rows.
struct TAggregateValue {
    double value = 0;
    qlonglong count = 0;
};

// What expressions read while a band is printed.
struct TExpressionState {
    QList<const TReportDataSet *> dataSets;
    std::vector<int> rows; // the current row of each data set, -1 for none
    int page = 1;          // from 1
    int totalPages = 1;
    int line = 0;          // the row number within the master data band printing, from 1
    std::vector<struct TAggregateValue> aggregates;
    QDate date;
    QTime time;
    QLocale locale;
};

enum class TAggregateKind { Sum, Count, Avg, Min, Max };

// Flags of an aggregate, its third argument.
enum TAggregateFlag { afHiddenBands = 1, afRunningTotal = 2 };

enum class TBinaryOp {
    Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual,
    Add, Subtract, Or, Xor, Multiply, Divide, IntegerDivide, Modulo, And
};

class TExpression;

// Where a compiler looks names up.
class TExpressionScope {
public:
    virtual ~TExpressionScope() = default;
    // The data sets expressions may name, in the order of TExpressionState::rows.
    virtual const QList<const TReportDataSet *> &dataSets() const = 0;
    // An aggregate of `argument` (none for COUNT) over the rows printed by the master data
    // band `bandName` (empty: the one the text belongs to), `flags` of TAggregateFlag. The
    // index of its value in TExpressionState::aggregates, or -1 when there is no such band.
    virtual int addAggregate(TAggregateKind kind, const QString &bandName,
                             const TExpression &argument, int flags) = 0;
    // A variable the template declares (any case): true, with the expression of its value.
    virtual bool variable(const QString &name, QString *value) const
    {
        Q_UNUSED(name);
        Q_UNUSED(value);
        return false;
    }
};

class TExpression {
public:
    // Invalid when `text` cannot be read; `problem` then says why (an unknown function, a data
    // set or field that does not exist, ...).
    static TExpression compile(QStringView text, TExpressionScope &scope,
                               QString *problem = nullptr);

    bool isValid() const { return !m_nodes.empty(); }
    // A null value when invalid.
    QVariant evaluate(const TExpressionState &state) const;
    bool usesTotalPages() const;
    // The first data set the expression reads, -1 for none.
    int firstDataSet() const;

private:
    friend class TExpressionParser;

    enum class Op { Constant, Field, Page, TotalPages, Line, Aggregate, Negate, Not, Binary, Call };
    struct Node {
        Op op = Op::Constant;
        QVariant constant;
        // Field: data set and column; Aggregate: its index and TAggregateKind; Negate, Not: the
        // operand; Binary: the operands.
        int a = -1, b = -1;
        int function = 0; // Binary: TBinaryOp; Call: the function
        std::vector<int> arguments;
    };

    QVariant evaluateNode(int node, const TExpressionState &state) const;
    QVariant call(const Node &node, const TExpressionState &state) const;

    std::vector<Node> m_nodes; // the root is the last
};

struct TNumberPattern;

// How values are shown: a memo's DisplayFormat or an expression's "#" suffix.
class TValueFormat {
public:
    enum class Kind { Auto, Number, DateTime };

    TValueFormat() = default;
    // Numbers: "%2.2f", "%d", "%n", "%e", "%g", "%x", "%m" (Format style, text around kept) or
    // "#,##0.00", "0.0;(0.0)" (FormatFloat style); dates: see qtDateFormat. Auto tells numbers
    // from dates by the format ("%...", "0", "#": a number).
    explicit TValueFormat(const QString &format, Kind kind = Kind::Auto);

    bool isEmpty() const { return m_format.isEmpty(); }
    // The value's text; a value the format does not fit is shown plainly.
    QString apply(const QVariant &value, const QLocale &locale) const;

private:
    QString m_format;
    Kind m_kind = Kind::Auto;
    QString m_qtDateFormat;
    std::shared_ptr<const TNumberPattern> m_pattern; // "#,##0.00" styles, read once
};

// Whether the value is a number (whole or not) rather than text, a date or null.
bool isNumberValue(const QVariant &value);

// A text stored as a date, "yyyy-mm-dd" or "yyyy-mm-dd hh:nn[:ss]" (the database keeps dates
// so), as that QDate or QDateTime; null for anything else.
QVariant storedDateValue(const QVariant &value);

// A value as text without a format: numbers without a trailing ".0", dates in the locale's
// short format, null as "".
QString displayText(const QVariant &value, const QLocale &locale);
// The class library's date letters (d dd ddd dddd ddddd, m mm mmm mmmm, yy yyyy, h hh, n nn,
// s ss, z zzz, t tt, am/pm, a/p, ampm, "/" ":" and quoted text) in Qt's date format syntax.
QString qtDateFormat(const QString &format, const QLocale &locale);

// A memo's text with its "[...]" parts compiled. A part that cannot be read prints nothing;
// `problem`, when given, gets the first such part and why.
class TCompiledText {
public:
    TCompiledText() = default;
    TCompiledText(const QString &text, TExpressionScope &scope,
                  const TValueFormat &displayFormat = TValueFormat(), QString *problem = nullptr);

    // `value`, when given, gets the value of a text that is one expression alone (a number
    // or a date stays one in a spreadsheet), else a null value.
    QString evaluate(const TExpressionState &state, QVariant *value = nullptr) const;
    bool usesTotalPages() const;

private:
    struct Part {
        QString literal; // text before the expression
        TExpression expression;
        TValueFormat format;
    };
    std::vector<Part> m_parts;
    QString m_tail;
};

} // namespace report
