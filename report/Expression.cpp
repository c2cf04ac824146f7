/*
 * Turns the report dialect's expression texts into flat node lists, evaluates them against a
 * TExpressionState, and formats the results as text. TCompiledText splits a text at its [...]
 * brackets and hands each inside to TExpressionParser. The parser appends nodes children first
 * into a TExpression, resolving data set fields, template variables and aggregates through the
 * shared TExpressionScope. Each aggregate's argument becomes a separate TExpression registered
 * with the scope, whose returned index the evaluator later looks up in state.aggregates.
 * Evaluation starts at the last node and recurses through evaluateNode and call. TValueFormat
 * decides at construction whether a format is a number pattern, a printf-style format or a date
 * format, and apply then turns each value into text with the state's locale.
 */
#include "report/Expression.h"

#include <QDateTime>
#include <climits>
#include <cmath>
#include <list>
#include <utility>

namespace report {

namespace {
// Declared ahead because the evaluation code calls them before their definitions further down.
bool isNumber(const QVariant &value);
bool toNumber(const QVariant &value, const QLocale &locale, double &number);
bool toDateTime(const QVariant &value, QDateTime &dateTime);
QString numberText(double value, const QLocale &locale);
} // namespace

// ---- Parsing ------------------------------------------------------------------------------

// Beyond these an expression is taken for damage: they bound the parser's and the evaluator's
// recursion.
constexpr int maxNesting = 100;
// add() refuses the 1001st node of one expression. An aggregate's argument is parsed into its own
// TExpression and so has its own count, while a variable's value is parsed again at each use and
// its nodes count every time.
constexpr size_t maxNodes = 1000;

namespace {

// Stored as an int in a Call node's function field and switched on in call(); several names in the
// table below share one value, such as Trunc and Int.
enum Function {
    fnIIF, fnFormatFloat, fnFormatDateTime, fnCopy, fnUpperCase, fnLowerCase, fnTrim, fnLength,
    fnRound, fnInt, fnFrac, fnIntToStr, fnFloatToStr, fnDateToStr, fnTimeToStr,
    fnDateTimeToStr, fnNow, fnDate, fnTime, fnAbs, fnStrToInt, fnStrToFloat, fnPos
};

// parseTerm checks a call's argument count against minimum and maximum; every entry in the table
// has the two equal.
struct FunctionInfo {
    const char *name;
    Function function;
    int minimum, maximum; // arguments
};

// Looked up by a linear, case-insensitive scan. A function taking no arguments may be written with
// or without parentheses, because arguments are only read when '(' follows the name; one that
// takes arguments fails its count check without them, so Trim alone reports "Trim takes 1
// arguments, not 0".
constexpr FunctionInfo functions[] = {
    {"IIF", fnIIF, 3, 3},
    {"FormatFloat", fnFormatFloat, 2, 2},
    {"FormatDateTime", fnFormatDateTime, 2, 2},
    {"Copy", fnCopy, 3, 3},
    {"UpperCase", fnUpperCase, 1, 1},
    {"AnsiUpperCase", fnUpperCase, 1, 1},
    {"LowerCase", fnLowerCase, 1, 1},
    {"AnsiLowerCase", fnLowerCase, 1, 1},
    {"Trim", fnTrim, 1, 1},
    {"Length", fnLength, 1, 1},
    {"Round", fnRound, 1, 1},
    {"Int", fnInt, 1, 1},
    {"Trunc", fnInt, 1, 1},
    {"Frac", fnFrac, 1, 1},
    {"IntToStr", fnIntToStr, 1, 1},
    {"FloatToStr", fnFloatToStr, 1, 1},
    {"DateToStr", fnDateToStr, 1, 1},
    {"TimeToStr", fnTimeToStr, 1, 1},
    {"DateTimeToStr", fnDateTimeToStr, 1, 1},
    {"Now", fnNow, 0, 0},
    {"Date", fnDate, 0, 0},
    {"Time", fnTime, 0, 0},
    {"Abs", fnAbs, 1, 1},
    {"StrToInt", fnStrToInt, 1, 1},
    {"StrToFloat", fnStrToFloat, 1, 1},
    {"Pos", fnPos, 2, 2},
};

struct AggregateInfo {
    const char *name;
    TAggregateKind kind;
};

// These names are recognised only when a '(' follows, and they are tried before True, False,
// variables and functions.
constexpr AggregateInfo aggregateFunctions[] = {
    {"SUM", TAggregateKind::Sum}, {"COUNT", TAggregateKind::Count},
    {"AVG", TAggregateKind::Avg}, {"MIN", TAggregateKind::Min},
    {"MAX", TAggregateKind::Max},
};

} // namespace

// A recursive-descent reader of one expression with the dialect's precedence (lowest first:
// comparisons; + - or xor; * / div mod and; unary - and not); nodes are appended children
// first, so the root is the last node written.
class TExpressionParser {
public:
    // The text is held as a view, so whoever passes it must keep it alive until parse() returns;
    // the scope is used to look up variables and data sets and to register aggregates.
    TExpressionParser(QStringView text, TExpressionScope &scope) : m_text(text), m_scope(scope) {}

    // The whole text as one expression, optionally followed by "#format" when `format` is
    // given. `problem`, when given, says why a text could not be read.
    bool parse(TExpression &result, QString *format = nullptr, QString *problem = nullptr)
    {
        // Every node goes to the vector m_out points at; parseAggregate switches it for a while to
        // its argument's vector.
        m_out = &result.m_nodes;
        bool ok = parseComparison() >= 0;
        if (ok) {
            skipSpace();
            // Everything after the '#' becomes the format unread, so a format may hold any
            // character; without a format pointer the '#' is left over and the parse fails.
            if (format && peek() == QLatin1Char('#')) {
                *format = m_text.sliced(m_pos + 1).toString();
                return true;
            }
            // Anything left after a complete expression is an error: "1 2" reads 1 and then fails
            // here.
            ok = atEnd();
        }
        if (ok)
            return true;
        // The first recorded reason wins; failures that record none, such as an unclosed string or
        // a stray ')', get the generic message.
        if (problem)
            *problem = m_problem.isEmpty()
                           ? QStringLiteral("cannot read \"%1\"").arg(m_text.toString())
                           : m_problem;
        // A failed parse leaves no nodes, so evaluate() on the result gives a null value rather
        // than a partial tree.
        result.m_nodes.clear();
        return false;
    }

private:
    using Op = TExpression::Op;
    using Node = TExpression::Node;

    // Only the first problem is kept, which is the innermost cause since inner calls fail first;
    // returning -1 lets callers write return failWith(...).
    int failWith(const QString &problem)
    {
        if (m_problem.isEmpty())
            m_problem = problem;
        return -1;
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    // Past the end this returns a null QChar, which equals no character the parser looks for, so
    // checks need no separate end test.
    QChar peek(qsizetype ahead = 0) const
    {
        return m_pos + ahead >= m_text.size() ? QChar() : m_text.at(m_pos + ahead);
    }
    void skipSpace()
    {
        while (!atEnd() && peek().isSpace())
            ++m_pos;
    }
    // Blanks before the character are skipped even when it does not match, which leaves m_pos at
    // the next token.
    bool eat(QChar c)
    {
        skipSpace();
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }
    static bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
    // Returns an empty text when the current character cannot start a name; m_pos then stays where
    // it was.
    QString name()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && isNameChar(peek()))
            ++m_pos;
        return m_text.sliced(start, m_pos - start).toString();
    }
    static bool is(const QString &word, const char *name)
    {
        return word.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    }
    // A word operator ("div", "and") at the position, not the start of a longer name.
    bool eatWord(const char *word)
    {
        skipSpace();
        const qsizetype length = qsizetype(qstrlen(word));
        // "divx" is not read as div followed by x, since the character after the word is a name
        // character; a word at the very end passes because peek gives a null QChar there.
        if (m_pos + length > m_text.size()
            || m_text.sliced(m_pos, length).compare(QLatin1String(word), Qt::CaseInsensitive) != 0
            || isNameChar(peek(length)))
            return false;
        m_pos += length;
        return true;
    }

    // a and b are child node indices for operators, the data set and column for Field, and the
    // aggregate index and kind for Aggregate; -1 means unused.
    static Node makeNode(Op op, QVariant constant = {}, int a = -1, int b = -1)
    {
        Node node;
        node.op = op;
        node.constant = std::move(constant);
        node.a = a;
        node.b = b;
        return node;
    }

    int add(Node node)
    {
        // The limit is checked before appending, so a failed add leaves the vector as it was.
        if (m_out->size() >= maxNodes)
            return failWith(QStringLiteral("the expression is too long"));
        m_out->push_back(std::move(node));
        return int(m_out->size() - 1);
    }
    int binary(TBinaryOp op, int left, int right)
    {
        // A failed operand is passed on as -1 without a node; its reason, if any, is already
        // recorded.
        if (left < 0 || right < 0)
            return -1;
        Node node = makeNode(Op::Binary, {}, left, right);
        node.function = int(op);
        return add(std::move(node));
    }
    bool enter()
    {
        // Each successful enter() must be matched by --m_nesting once the nested part is read; the
        // count covers parentheses, references, unary prefixes, call arguments, variable values
        // and aggregate arguments.
        if (m_nesting >= maxNesting)
            return failWith(QStringLiteral("the expression nests too deep")), false;
        ++m_nesting;
        return true;
    }

    int parseComparison()
    {
        // Only one comparison is read: in "a < b < c" the second '<' is left over, and the parse
        // fails there.
        int left = parseSum();
        if (left < 0)
            return -1;
        skipSpace();
        TBinaryOp op;
        // Two-character operators are tried before '<', '>' and '=', so "<=" is not read as '<'
        // followed by '='.
        if (m_text.sliced(m_pos).startsWith(QLatin1String("<>"))) {
            op = TBinaryOp::NotEqual;
            m_pos += 2;
        } else if (m_text.sliced(m_pos).startsWith(QLatin1String("<="))) {
            op = TBinaryOp::LessOrEqual;
            m_pos += 2;
        } else if (m_text.sliced(m_pos).startsWith(QLatin1String(">="))) {
            op = TBinaryOp::GreaterOrEqual;
            m_pos += 2;
        } else if (peek() == QLatin1Char('=')) {
            op = TBinaryOp::Equal;
            ++m_pos;
        } else if (peek() == QLatin1Char('<')) {
            op = TBinaryOp::Less;
            ++m_pos;
        } else if (peek() == QLatin1Char('>') && m_closing.isEmpty()) {
            op = TBinaryOp::Greater;
            ++m_pos;
        } else {
            return left;
        }
        // If the right side fails, binary() returns -1 and no node is added.
        return binary(op, left, parseSum());
    }

    int parseSum()
    {
        int left = parseProduct();
        // The loop makes the operators left-associative: "8-3-2" builds (8-3)-2 and gives 3.
        while (left >= 0) {
            TBinaryOp op;
            if (eat(QLatin1Char('+')))
                op = TBinaryOp::Add;
            else if (eat(QLatin1Char('-')))
                op = TBinaryOp::Subtract;
            else if (eatWord("or"))
                op = TBinaryOp::Or;
            else if (eatWord("xor"))
                op = TBinaryOp::Xor;
            else
                break;
            left = binary(op, left, parseProduct());
        }
        return left;
    }

    int parseProduct()
    {
        int left = parseUnary();
        while (left >= 0) {
            TBinaryOp op;
            if (eat(QLatin1Char('*')))
                op = TBinaryOp::Multiply;
            else if (eat(QLatin1Char('/')))
                op = TBinaryOp::Divide;
            else if (eatWord("div"))
                op = TBinaryOp::IntegerDivide;
            else if (eatWord("mod"))
                op = TBinaryOp::Modulo;
            else if (eatWord("and"))
                op = TBinaryOp::And;
            else
                break;
            // "and" sits with the products, so "a or b and c" reads as a or (b and c).
            left = binary(op, left, parseUnary());
        }
        return left;
    }

    int parseUnary()
    {
        skipSpace();
        // A minus is checked first; not is accepted only as a whole word, so "nothing" stays a
        // name.
        const bool negate = peek() == QLatin1Char('-');
        if (negate || eatWord("not")) {
            if (negate)
                ++m_pos;
            // Each prefix counts as one nesting level, so a chain of more than maxNesting prefixes
            // fails; "- -5" builds two Negate nodes and gives 5.
            if (!enter())
                return -1;
            const int operand = parseUnary();
            --m_nesting;
            return operand < 0 ? -1 : add(makeNode(negate ? Op::Negate : Op::Not, {}, operand, -1));
        }
        // A leading '+' is dropped without a node and only one is skipped; unary minus binds
        // tighter than '*', so "-2*3" is (-2)*3.
        if (peek() == QLatin1Char('+'))
            ++m_pos;
        return parseTerm();
    }

    int parseTerm()
    {
        skipSpace();
        const QChar c = peek();
        // A '<' here starts a reference such as <Sales data."total">, whose inside is read as a
        // sum, while '(' holds a full comparison.
        if (c == QLatin1Char('(') || c == QLatin1Char('<')) {
            if (!enter())
                return -1;
            ++m_pos;
            const bool parenthesis = c == QLatin1Char('(');
            // Inside <...> a ">" closes the reference rather than comparing.
            QString closing = m_closing;
            m_closing = parenthesis ? QString() : QStringLiteral(">");
            const int inner = parenthesis ? parseComparison() : parseSum();
            // The outer closing mark is restored, so a (...) inside <...> compares freely and the
            // <...> still closes afterwards.
            m_closing = closing;
            --m_nesting;
            // A reference must end with '>' and a parenthesis with ')'; a mismatch fails without a
            // reason of its own.
            return inner >= 0 && eat(QLatin1Char(parenthesis ? ')' : '>')) ? inner : -1;
        }
        // A string starts with a single quote; double quotes are not strings here.
        if (c == QLatin1Char('\''))
            return parseString();
        // A number must start with a digit, so ".5" is not read.
        if (c.isDigit())
            return parseNumber();
        // Anything else, a stray operator or the end of the text, fails without a recorded reason.
        if (!isNameChar(c))
            return -1;
        const QString word = name();
        // "Page#", "TotalPages#" and "Line#" are taken here, '#' included; any other name leaves
        // the '#' in place, where parse() may take it as the start of a format, as in
        // [Total#0.00].
        if (peek() == QLatin1Char('#')) {
            for (const auto &[variable, op] : {std::pair{"Page", Op::Page},
                                               std::pair{"TotalPages", Op::TotalPages},
                                               std::pair{"Line", Op::Line}})
                if (is(word, variable)) {
                    ++m_pos;
                    return add(makeNode(op, {}, -1, -1));
                }
        }
        // Inside <...> a blank after the first word also starts a data set name, which parseField
        // extends word by word up to the dot; outside, only a dot directly after the name does.
        if (peek() == QLatin1Char('.') || (peek() == QLatin1Char(' ') && m_closing == u">"))
            return parseField(word);
        skipSpace();
        // Blanks are skipped first, so "SUM (x)" is still a call.
        const bool call = peek() == QLatin1Char('(');
        for (const AggregateInfo &aggregate : aggregateFunctions)
            if (call && is(word, aggregate.name))
                return parseAggregate(aggregate.kind);
        // True and False are constants only when not called.
        if (is(word, "True") && !call)
            return add(makeNode(Op::Constant, true, -1, -1));
        if (is(word, "False") && !call)
            return add(makeNode(Op::Constant, false, -1, -1));
        // A template variable wins over a system variable or function of the same name written
        // without parentheses: with a variable Date, "Date" reads the variable and "Date()" calls
        // the function.
        if (QString value; !call && m_scope.variable(word, &value))
            return parseVariable(word, value);
        // The system variables also go without "#" where no variable of the template has
        // their name.
        for (const auto &[variable, op] : {std::pair{"Page", Op::Page},
                                           std::pair{"TotalPages", Op::TotalPages},
                                           std::pair{"Line", Op::Line}})
            if (!call && is(word, variable))
                return add(makeNode(op, {}, -1, -1));
        // Names match without regard to case; the first table entry with the word is used.
        for (const FunctionInfo &info : functions) {
            if (!is(word, info.name))
                continue;
            std::vector<int> arguments;
            if (call) {
                // m_pos is on the '(' where skipSpace left it.
                ++m_pos;
                if (!enter())
                    return -1;
                // "F()" gives no arguments; otherwise each argument is a full comparison, and
                // commas separate them.
                if (!eat(QLatin1Char(')'))) {
                    do {
                        const int argument = parseComparison();
                        if (argument < 0)
                            return -1;
                        arguments.push_back(argument);
                    } while (eat(QLatin1Char(',')));
                    if (!eat(QLatin1Char(')')))
                        return -1;
                }
                --m_nesting;
            }
            // The count is checked also when no parentheses were written, in which case there are
            // no arguments.
            if (int(arguments.size()) < info.minimum || int(arguments.size()) > info.maximum)
                return failWith(QStringLiteral("%1 takes %2 arguments, not %3")
                                    .arg(QLatin1String(info.name))
                                    .arg(info.minimum)
                                    .arg(arguments.size()));
            // The argument nodes were added before this one, so the call keeps the children-first
            // order.
            Node node = makeNode(Op::Call, {}, -1, -1);
            node.function = int(info.function);
            node.arguments = std::move(arguments);
            return add(std::move(node));
        }
        // A name unknown as a call and one unknown as a plain name get different reasons.
        return failWith(call ? QStringLiteral("unknown function %1").arg(word)
                             : QStringLiteral("unknown name %1").arg(word));
    }

    // The variable's value read in its place. A value that names the variable again, directly
    // or through others, reads as an empty text: the program filling it in is not there.
    int parseVariable(const QString &word, const QString &value)
    {
        // Names are compared in lower case, so a cycle through Total and TOTAL is caught as well.
        const QString key = word.toLower();
        // A variable already being read, or one whose value is blank, becomes an empty text
        // constant; with A = "B" and B = "A", reading A expands B, whose A reads as empty text.
        if (m_expanding.contains(key) || value.trimmed().isEmpty())
            return add(makeNode(Op::Constant, QString(), -1, -1));
        if (!enter())
            return -1;
        // A std::list keeps earlier texts where they are when more are added, and m_text points
        // into the back one; the texts stay until the parser is destroyed.
        m_values.push_back(value);
        const QStringView text = m_text;
        const qsizetype pos = m_pos;
        const QString closing = m_closing;
        // Parsing switches to the value's text from its start; m_closing is cleared so '>'
        // compares inside it.
        m_text = m_values.back();
        m_pos = 0;
        m_closing.clear();
        m_expanding.append(key);
        // The value's nodes go into the same expression, in place of the name.
        int node = parseComparison();
        skipSpace();
        // The whole value must be one expression: a trailing remainder, a '#' included, makes it
        // fail.
        if (node >= 0 && !atEnd())
            node = failWith(QStringLiteral("cannot read the value of %1").arg(word));
        // All saved reading state is put back, so parsing continues right after the variable's
        // name.
        m_expanding.removeLast();
        m_text = text;
        m_pos = pos;
        m_closing = closing;
        --m_nesting;
        return node;
    }

    int parseString()
    {
        QString value;
        // Inside, a doubled quote stands for one: 'it''s' gives it's.
        ++m_pos;
        while (!atEnd()) {
            const QChar c = m_text.at(m_pos++);
            if (c != QLatin1Char('\'')) {
                value += c;
            } else if (peek() == QLatin1Char('\'')) {
                value += c;
                ++m_pos;
            } else {
                return add(makeNode(Op::Constant, value, -1, -1));
            }
        }
        // Reaching the end without the closing quote fails with no recorded reason.
        return -1;
    }

    int parseNumber()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && peek().isDigit())
            ++m_pos;
        bool fraction = false;
        // The dot counts only when a digit follows, so in "1." the dot is left unread.
        if (peek() == QLatin1Char('.') && m_pos + 1 < m_text.size()
            && m_text.at(m_pos + 1).isDigit()) {
            fraction = true;
            ++m_pos;
            while (!atEnd() && peek().isDigit())
                ++m_pos;
        }
        const QStringView digits = m_text.sliced(start, m_pos - start);
        bool ok = false;
        // A whole number that does not fit 64 bits, such as 9223372036854775808, fails toLongLong
        // and is kept as a double.
        if (!fraction) {
            const qlonglong whole = digits.toLongLong(&ok);
            if (ok)
                return add(makeNode(Op::Constant, whole, -1, -1));
        }
        const double value = digits.toDouble(&ok);
        return ok ? add(makeNode(Op::Constant, value, -1, -1)) : -1;
    }

    // DataSet."field" or DataSet.field, after the data set's first word; inside <...> the
    // name may hold blanks (<Sales data."total">).
    int parseField(QString dataSetName)
    {
        // Outside <...> the dot follows at once and this loop does not run; inside, blanks are
        // copied as they stand, so two blanks in the name stay two.
        while (peek() != QLatin1Char('.')) {
            while (peek() == QLatin1Char(' '))
                dataSetName += m_text.at(m_pos++);
            // Any character other than a blank or name character before the dot makes the
            // reference fail.
            if (!isNameChar(peek()))
                return -1;
            dataSetName += name();
        }
        ++m_pos; // the dot
        QString field;
        // A quoted field name ends at the next '"' and may hold blanks or dots; an unclosed quote
        // fails.
        if (peek() == QLatin1Char('"')) {
            const qsizetype close = m_text.indexOf(QLatin1Char('"'), m_pos + 1);
            if (close < 0)
                return -1;
            field = m_text.sliced(m_pos + 1, close - m_pos - 1).toString();
            m_pos = close + 1;
        } else {
            field = name();
        }
        // The data set is looked up by its collected name among the scope's data sets, then the
        // field in it; the node keeps both indices, which evaluateNode reads against
        // state.dataSets and state.rows.
        const QList<const TReportDataSet *> &dataSets = m_scope.dataSets();
        const int dataSet = dataSetIndex(dataSets, dataSetName);
        if (dataSet < 0)
            return failWith(QStringLiteral("there is no data set %1").arg(dataSetName));
        const int column = dataSets.at(dataSet)->fieldIndex(field);
        if (column < 0)
            return failWith(QStringLiteral("data set %1 has no field \"%2\"")
                                .arg(dataSetName, field));
        return add(makeNode(Op::Field, {}, dataSet, column));
    }

    // SUM(argument[, Band[, flags]]) (AVG, MIN, MAX alike) or COUNT([Band[, flags]]), at the
    // opening parenthesis.
    int parseAggregate(TAggregateKind kind)
    {
        // m_pos is on the '(' left by parseTerm.
        ++m_pos;
        // The argument is parsed into this separate expression, m_out switched to it, so its nodes
        // never enter the outer one; COUNT takes no argument and passes it empty.
        TExpression argument;
        if (kind != TAggregateKind::Count) {
            if (!enter())
                return -1;
            std::vector<Node> *outer = m_out;
            m_out = &argument.m_nodes;
            const QString closing = m_closing;
            // Cleared so that a '>' inside the argument compares even within <...>.
            m_closing.clear();
            const int root = parseComparison();
            m_closing = closing;
            m_out = outer;
            --m_nesting;
            if (root < 0)
                return -1;
        }
        QString band;
        int flags = 0;
        skipSpace();
        // After an argument the band follows a comma; COUNT takes the band at once when a name
        // starts, as in COUNT(MasterData), or none in COUNT(). A missing band is passed to the
        // scope as an empty text.
        if (kind != TAggregateKind::Count ? eat(QLatin1Char(',')) : isNameChar(peek())) {
            skipSpace();
            band = name();
            if (band.isEmpty())
                return -1;
            if (eat(QLatin1Char(','))) {
                skipSpace();
                // Flags must begin with a digit; they are read as a name and converted with toInt,
                // so "1x" gives 0.
                if (!peek().isDigit())
                    return -1;
                flags = name().toInt();
            }
        }
        if (!eat(QLatin1Char(')')))
            return -1;
        // The scope registers the aggregate and returns its index; a negative index means it found
        // no band.
        const int index = m_scope.addAggregate(kind, band, argument, flags);
        if (index < 0)
            return failWith(band.isEmpty() ? QStringLiteral("there is no data band to total")
                                           : QStringLiteral("there is no data band %1").arg(band));
        // The kind is kept in b so that evaluation can turn the collected total into a sum, count,
        // average or extreme.
        return add(makeNode(Op::Aggregate, {}, index, int(kind)));
    }

    // The text being read: the caller's, or one of m_values while a variable is expanded.
    QStringView m_text;
    TExpressionScope &m_scope;
    qsizetype m_pos = 0;
    // Current depth counted by enter(); it may not pass maxNesting.
    int m_nesting = 0;
    QString m_closing; // ">" inside <...>
    // The first reason a parse failed; empty when none was recorded.
    QString m_problem;
    // Where add() appends; switched to an aggregate's argument while that is read.
    std::vector<Node> *m_out = nullptr;
    QStringList m_expanding;     // the variables being read, innermost last
    std::list<QString> m_values; // their texts, which m_text may point into
};

// No format suffix is allowed here, so a '#' makes the parse fail; on failure the result has no
// nodes and problem, when given, says why.
TExpression TExpression::compile(QStringView text, TExpressionScope &scope, QString *problem)
{
    TExpression result;
    TExpressionParser(text, scope).parse(result, nullptr, problem);
    return result;
}

// ---- Evaluation ---------------------------------------------------------------------------

namespace {

// Only these six numeric types count, and a null value of one of them does not; bools and numeric
// texts are not numbers here.
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return !value.isNull();
    default:
        return false;
    }
}

// True for every type but the two floating ones, strings included, so callers pair it with
// isNumber.
bool isWholeNumber(const QVariant &value)
{
    return value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float;
}

bool isDateValue(const QVariant &value)
{
    const int type = value.typeId();
    return type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime;
}

// A value as the dialect's variants take it for a condition.
bool truthOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (isNumber(value))
        return value.toDouble() != 0;
    if (value.typeId() == QMetaType::QString)
        return value.toString().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    return false;
}

// A number as a whole number when it is one, so that counts print without a fraction.
QVariant numberValue(double value)
{
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 9e15)
        return qlonglong(value);
    return value;
}

// Whether a double converts to a 64-bit whole number without overflow.
bool fitsWhole(double value)
{
    // The bounds are -2^63, included, and 2^63, excluded: exactly the range of qlonglong.
    return value >= -9223372036854775808.0 && value < 9223372036854775808.0;
}

// Whole numbers stay whole; a result beyond 64 bits goes on as a floating-point number.
QVariant wholeArithmetic(TBinaryOp op, qlonglong x, qlonglong y)
{
    // The default branch serves Multiply, the third operator callers pass; with x at LLONG_MAX, x
    // + 1 overflows and comes back as the double 2^63.
    qlonglong result = 0;
    switch (op) {
    case TBinaryOp::Add:
        if (!__builtin_add_overflow(x, y, &result))
            return result;
        return double(x) + double(y);
    case TBinaryOp::Subtract:
        if (!__builtin_sub_overflow(x, y, &result))
            return result;
        return double(x) - double(y);
    default:
        if (!__builtin_mul_overflow(x, y, &result))
            return result;
        return double(x) * double(y);
    }
}

QVariant integerDivision(TBinaryOp op, double a, double b)
{
    // Both operands are cut toward zero first: 7.9 div 2.1 is 7 div 2, giving 3; a zero divisor or
    // NaN gives null.
    a = std::trunc(a);
    b = std::trunc(b);
    if (b == 0 || std::isnan(a) || std::isnan(b))
        return QVariant();
    // Outside the 64-bit range the result is worked out on doubles.
    if (!fitsWhole(a) || !fitsWhole(b))
        return op == TBinaryOp::IntegerDivide ? std::trunc(a / b) : std::fmod(a, b);
    const qlonglong x = qlonglong(a), y = qlonglong(b);
    if (y == -1) // the one quotient of two 64-bit numbers that overflows
        return op == TBinaryOp::IntegerDivide ? (x == LLONG_MIN ? QVariant(-a) : QVariant(-x))
                                              : QVariant(qlonglong(0));
    // C++ division cuts toward zero and the remainder takes the dividend's sign: -7 div 2 is -3
    // and -7 mod 2 is -1; for a divisor of -1, mod answers 0 above without dividing.
    return op == TBinaryOp::IntegerDivide ? x / y : x % y;
}

QVariant arithmetic(TBinaryOp op, const QVariant &left, const QVariant &right,
                    const QLocale &locale)
{
    // For +, a null operand gives the other unchanged, and unless both are numbers the display
    // texts are joined: 'a' + 1 gives "a1" and '2' + 3 gives "23".
    if (op == TBinaryOp::Add) {
        if (left.isNull())
            return right;
        if (right.isNull())
            return left;
        if (!(isNumber(left) && isNumber(right)))
            return displayText(left, locale) + displayText(right, locale);
    }
    // Other operators convert each non-null operand, parsing texts as numbers; a failed conversion
    // gives null, and a null operand counts as 0, so null - 5 is -5.
    double a = 0, b = 0;
    if (!left.isNull() && !toNumber(left, locale, a))
        return QVariant();
    if (!right.isNull() && !toNumber(right, locale, b))
        return QVariant();
    // Whole arithmetic needs both operands to be integer types or null; a numeric text makes it
    // floating, so '4' - 1 gives 3.0.
    const bool whole = isWholeNumber(left) && isWholeNumber(right)
                    && (isNumber(left) || left.isNull()) && (isNumber(right) || right.isNull());
    switch (op) {
    case TBinaryOp::Add:
        return whole ? wholeArithmetic(op, left.toLongLong(), right.toLongLong()) : QVariant(a + b);
    case TBinaryOp::Subtract:
        return whole ? wholeArithmetic(op, left.toLongLong(), right.toLongLong()) : QVariant(a - b);
    case TBinaryOp::Multiply:
        return whole ? wholeArithmetic(op, left.toLongLong(), right.toLongLong()) : QVariant(a * b);
    case TBinaryOp::Divide:
        // Division always gives a double, 6 / 2 giving 3.0, and null for a zero divisor.
        return b == 0 ? QVariant() : QVariant(a / b);
    case TBinaryOp::IntegerDivide:
    case TBinaryOp::Modulo:
        return integerDivision(op, a, b);
    default:
        return QVariant();
    }
}

int compareValues(const QVariant &left, const QVariant &right, const QLocale &locale)
{
    // Numbers are compared as numbers when either side is one and both convert, so 10 > '9' holds;
    // otherwise dates are tried, then truth values, then display texts compared case-sensitively
    // by QString::compare.
    double a = 0, b = 0;
    if ((isNumber(left) || isNumber(right)) && toNumber(left, locale, a)
        && toNumber(right, locale, b))
        return a < b ? -1 : a > b ? 1 : 0;
    QDateTime x, y;
    // A date against a text of the stored yyyy-mm-dd shape compares as dates, the text read by
    // toDateTime.
    if ((isDateValue(left) || isDateValue(right)) && toDateTime(left, x) && toDateTime(right, y))
        return x < y ? -1 : x > y ? 1 : 0;
    // With a bool on either side both are taken as truths, so True = 'true' holds.
    if (left.typeId() == QMetaType::Bool || right.typeId() == QMetaType::Bool)
        return int(truthOf(left)) - int(truthOf(right));
    // A null value converts to no number, so null = 0 ends here as "" against "0" and is false.
    return displayText(left, locale).compare(displayText(right, locale));
}

} // namespace

QVariant TExpression::evaluate(const TExpressionState &state) const
{
    // The root is the last node; a failed or empty compilation gives null.
    return m_nodes.empty() ? QVariant() : evaluateNode(int(m_nodes.size() - 1), state);
}

QVariant TExpression::evaluateNode(int index, const TExpressionState &state) const
{
    // Recursion follows the child indices, so its depth is at most the node count.
    const Node &node = m_nodes[size_t(index)];
    switch (node.op) {
    case Op::Constant:
        return node.constant;
    case Op::Field: {
        // A state with fewer data sets or row slots than at compile time gives null; a negative
        // row means no current row.
        if (node.a >= state.dataSets.size() || size_t(node.a) >= state.rows.size())
            return QVariant();
        const int row = state.rows[size_t(node.a)];
        return row < 0 ? QVariant() : state.dataSets.at(node.a)->value(row, node.b);
    }
    case Op::Page:
        return state.page;
    case Op::TotalPages:
        return state.totalPages;
    case Op::Line:
        return state.line;
    case Op::Aggregate: {
        // An index beyond the state's list reads as an empty TAggregateValue.
        const TAggregateValue value = size_t(node.a) < state.aggregates.size()
                                          ? state.aggregates[size_t(node.a)]
                                          : TAggregateValue();
        switch (TAggregateKind(node.b)) {
        case TAggregateKind::Count:
            return value.count;
        case TAggregateKind::Sum:
            return value.value;
        case TAggregateKind::Avg:
            // Average divides the sum by the count: 10 over 4 rows gives 2.5; no rows gives 0.0.
            return value.count == 0 ? 0.0 : value.value / double(value.count);
        case TAggregateKind::Min:
        case TAggregateKind::Max:
            // Min and max give 0 for no rows; a whole extreme prints without a fraction through
            // numberValue.
            return value.count == 0 ? QVariant(0) : numberValue(value.value);
        }
        return QVariant();
    }
    case Op::Negate: {
        const QVariant operand = evaluateNode(node.a, state);
        double number = 0;
        // Whole numbers stay whole, but LLONG_MIN has no 64-bit negative and becomes the double
        // 2^63. Texts go through toNumber, so -'5' is -5.0, and anything unconvertible, a bool
        // included, gives null.
        if (isNumber(operand) && isWholeNumber(operand)) {
            const qlonglong whole = operand.toLongLong();
            return whole == LLONG_MIN ? QVariant(-double(whole)) : QVariant(-whole);
        }
        return toNumber(operand, state.locale, number) ? QVariant(-number) : QVariant();
    }
    case Op::Not: {
        const QVariant operand = evaluateNode(node.a, state);
        // On whole numbers not is the bit complement: not 0 is -1 and not 5 is -6; anything else
        // is negated as a truth, so not 'abc' is true.
        if (isNumber(operand) && isWholeNumber(operand))
            return ~operand.toLongLong();
        return !truthOf(operand);
    }
    case Op::Binary: {
        const TBinaryOp op = TBinaryOp(node.function);
        // Both sides are always evaluated, left first; and and or do not stop early.
        const QVariant left = evaluateNode(node.a, state);
        const QVariant right = evaluateNode(node.b, state);
        switch (op) {
        case TBinaryOp::Equal: return compareValues(left, right, state.locale) == 0;
        case TBinaryOp::NotEqual: return compareValues(left, right, state.locale) != 0;
        case TBinaryOp::Less: return compareValues(left, right, state.locale) < 0;
        case TBinaryOp::LessOrEqual: return compareValues(left, right, state.locale) <= 0;
        case TBinaryOp::Greater: return compareValues(left, right, state.locale) > 0;
        case TBinaryOp::GreaterOrEqual: return compareValues(left, right, state.locale) >= 0;
        case TBinaryOp::And:
        case TBinaryOp::Or:
        case TBinaryOp::Xor: {
            // Whole numbers combine bit by bit, anything else as truth values.
            if (isNumber(left) && isNumber(right) && isWholeNumber(left) && isWholeNumber(right)) {
                const qlonglong a = left.toLongLong(), b = right.toLongLong();
                return op == TBinaryOp::And ? (a & b) : op == TBinaryOp::Or ? (a | b) : (a ^ b);
            }
            const bool a = truthOf(left), b = truthOf(right);
            return op == TBinaryOp::And ? (a && b) : op == TBinaryOp::Or ? (a || b) : (a != b);
        }
        default:
            // The remaining operators, the arithmetic ones, go to arithmetic().
            return arithmetic(op, left, right, state.locale);
        }
    }
    case Op::Call:
        return call(node, state);
    }
    return QVariant();
}

QVariant TExpression::call(const Node &node, const TExpressionState &state) const
{
    // The helpers evaluate an argument each time they are called, so IIF evaluates its condition
    // and only the branch it returns.
    const auto argument = [&](size_t i) { return evaluateNode(node.arguments[i], state); };
    // A failed conversion leaves 0, so StrToInt('abc') gives 0.
    const auto number = [&](size_t i) {
        double value = 0;
        toNumber(argument(i), state.locale, value);
        return value;
    };
    const auto text = [&](size_t i) { return displayText(argument(i), state.locale); };
    // An unconvertible argument leaves an invalid date-time, which the callers below turn into an
    // empty text.
    const auto dateTime = [&](size_t i) {
        QDateTime value;
        toDateTime(argument(i), value);
        return value;
    };
    switch (Function(node.function)) {
    case fnIIF:
        return truthOf(argument(0)) ? argument(1) : argument(2);
    case fnFormatFloat:
        // The format is the first argument, as in FormatFloat('0.00', x); it is read anew at each
        // evaluation.
        return TValueFormat(text(0), TValueFormat::Kind::Number).apply(argument(1), state.locale);
    case fnFormatDateTime:
        return TValueFormat(text(0), TValueFormat::Kind::DateTime)
            .apply(argument(1), state.locale);
    case fnCopy: {
        const QString value = text(0);
        // Copy counts from 1 and clamps its start to 1 and its count to 0: Copy('abcdef', 2, 3)
        // gives "bcd" and Copy('abc', 0, 2) gives "ab"; a start past the end gives an empty text.
        const qsizetype from = qMax<qsizetype>(1, qsizetype(number(1))) - 1;
        const qsizetype count = qMax<qsizetype>(0, qsizetype(number(2)));
        return from >= value.size() ? QString() : value.mid(from, count);
    }
    case fnUpperCase: return text(0).toUpper();
    case fnLowerCase: return text(0).toLower();
    case fnTrim: return text(0).trimmed();
    // Length counts the UTF-16 code units of the display text, so Length(12.5) is 4.
    case fnLength: return qlonglong(text(0).size());
    case fnRound: {
        // Banker's rounding, as the dialect's Round does.
        const double value = number(0);
        // Round(2.5) gives 2 and Round(3.5) gives 4.
        return qlonglong(std::nearbyint(value));
    }
    // Int cuts toward zero: Int(-2.7) is -2.
    case fnInt: return numberValue(std::trunc(number(0)));
    case fnFrac: {
        const double value = number(0);
        // The fraction keeps the value's sign: Frac(-2.75) is -0.75.
        return value - std::trunc(value);
    }
    // The value is cut, not rounded, and printed without grouping: IntToStr(3.9) gives "3".
    case fnIntToStr: return QString::number(qlonglong(std::trunc(number(0))));
    case fnFloatToStr: return numberText(number(0), state.locale);
    case fnDateToStr: {
        const QDateTime value = dateTime(0);
        // Dates use the locale's short format and times its long one; DateTimeToStr goes through
        // displayText, which drops a midnight time.
        return value.isValid() ? state.locale.toString(value.date(), QLocale::ShortFormat)
                               : QString();
    }
    case fnTimeToStr: {
        const QDateTime value = dateTime(0);
        return value.isValid() ? state.locale.toString(value.time(), QLocale::LongFormat)
                               : QString();
    }
    case fnDateTimeToStr: {
        const QDateTime value = dateTime(0);
        return value.isValid() ? displayText(value, state.locale) : QString();
    }
    // Now, Date and Time come from the state, not the clock, so every text evaluated with one
    // state shows the same moment.
    case fnNow: return QDateTime(state.date, state.time);
    case fnDate: return state.date;
    case fnTime: return state.time;
    case fnAbs: {
        const QVariant value = argument(0);
        // Whole numbers keep their type; anything else converts, so Abs('-2') is 2.0.
        if (isNumber(value) && isWholeNumber(value))
            return qAbs(value.toLongLong());
        return std::fabs(number(0));
    }
    // The converted number is cut toward zero: StrToInt('3.7') gives 3.
    case fnStrToInt: return qlonglong(number(0));
    case fnStrToFloat: return number(0);
    // Pos(sub, text) counts from 1 and gives 0 when sub is absent, since indexOf's -1 plus 1 is 0:
    // Pos('c', 'abc') gives 3.
    case fnPos: return qlonglong(text(1).indexOf(text(0)) + 1);
    }
    return QVariant();
}

// Scans every node; an aggregate's argument is a separate expression and is not looked at here.
bool TExpression::usesTotalPages() const
{
    for (const Node &node : m_nodes)
        if (node.op == Op::TotalPages)
            return true;
    return false;
}

// Gives the data set of the first Field node in node order, which follows the order the fields
// were read; -1 when there is none.
int TExpression::firstDataSet() const
{
    for (const Node &node : m_nodes)
        if (node.op == Op::Field)
            return node.a;
    return -1;
}

// ---- Formatting ---------------------------------------------------------------------------

namespace {

// Digits of |value| with `decimals` places, the integer part grouped in threes when asked.
QString fixedText(double value, int decimals, bool grouped, const QLocale &locale)
{
    QString digits = QString::number(std::fabs(value), 'f', qBound(0, decimals, 30));
    qsizetype point = digits.indexOf(QLatin1Char('.'));
    if (point < 0)
        point = digits.size();
    QString result;
    if (grouped) {
        const QString separator = locale.groupSeparator();
        for (qsizetype i = 0; i < point; ++i) {
            if (i > 0 && (point - i) % 3 == 0)
                result += separator;
            result += digits.at(i);
        }
    } else {
        result = digits.left(point);
    }
    if (point < digits.size())
        result += locale.decimalPoint() + digits.sliced(point + 1);
    return result;
}

bool hasNonZeroDigit(const QString &text)
{
    for (const QChar c : text)
        if (c.isDigit() && c != QLatin1Char('0'))
            return true;
    return false;
}

// A minus shows only when a non-zero digit survives rounding, so -0.001 with two decimals prints
// 0.00.
QString withSign(double value, const QString &digits)
{
    return value < 0 && hasNonZeroDigit(digits) ? QLatin1Char('-') + digits : digits;
}

QString numberText(double value, const QLocale &locale)
{
    // Whole values below 1e15 print as plain digits, 3.0 as "3"; others get 15 significant digits,
    // which turns 0.1 + 0.2 into "0.3" and 1e20 into "1e+20", with the locale's decimal point.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), locale.decimalPoint());
    return text;
}

QString nonFiniteText(double value)
{
    return std::isnan(value) ? QStringLiteral("NAN")
                             : value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// Hexadecimal digits of a whole number at or beyond 2^63: its 53-bit mantissa, shifted.
QString wideHexText(double value)
{
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    int shift = exponent - 53; // at least 11 here
    // For 2^64, frexp gives 0.5 and an exponent of 65, so shift is 12: the mantissa 2^52 is
    // "10000000000000" in hex, and three zeros follow, one for each four bits of shift.
    quint64 mantissa = quint64(std::ldexp(fraction, 53)) << (shift % 4);
    QString text = QString::number(mantissa, 16).toUpper() + QString(shift / 4, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + text : text;
}

// One Format-style conversion: "%[-][width][.precision]type".
QString formatSpecifier(double value, bool leftJustify, int width, int precision, QChar type,
                        const QLocale &locale)
{
    QString text;
    // The type letter counts in either case, so %D and %d are the same.
    switch (type.toLower().unicode()) {
    case 'd':
    case 'u': {
        if (!std::isfinite(value)) {
            text = nonFiniteText(value);
            break;
        }
        // Beyond 64 bits the number is printed in full rather than wrapped.
        const double rounded = std::round(value);
        // std::round takes halves away from zero, 2.5 to 3; the '-' is removed here because
        // withSign puts it back only if a non-zero digit remains.
        QString digits = fitsWhole(rounded)
                             ? QString::number(qlonglong(rounded)).remove(QLatin1Char('-'))
                             : QString::number(std::fabs(rounded), 'f', 0);
        // Precision is a minimum digit count: %.5d of 42 gives "00042".
        if (precision > digits.size())
            digits = QString(precision - digits.size(), QLatin1Char('0')) + digits;
        text = withSign(rounded, digits);
        break;
    }
    case 'f':
        // Fixed and number kinds default to two decimals; n also groups with the locale's
        // separator.
        text = withSign(value, fixedText(value, precision < 0 ? 2 : precision, false, locale));
        break;
    case 'n':
        text = withSign(value, fixedText(value, precision < 0 ? 2 : precision, true, locale));
        break;
    case 'm':
        // The null symbol makes QLocale use the locale's own currency symbol.
        text = locale.toCurrencyString(value, QString(), precision < 0 ? 2 : precision);
        break;
    case 'e': {
        // Precision counts significant digits, so Qt gets one fewer decimal; the default gives 14.
        text = QString::number(value, 'E', qBound(0, (precision < 0 ? 15 : precision) - 1, 30));
        // The exponent has at least three digits: 1.5E+003.
        const qsizetype e = text.indexOf(QLatin1Char('E'));
        // With 1500 and %.2e Qt gives "1.5E+03"; the exponent has two digits, so one '0' goes in
        // after the sign, giving "1.5E+003".
        if (e >= 0 && text.size() - e - 2 < 3)
            text.insert(e + 2, QString(3 - (text.size() - e - 2), QLatin1Char('0')));
        text.replace(QLatin1Char('.'), locale.decimalPoint());
        break;
    }
    case 'g':
        text = QString::number(value, 'g', qBound(1, precision < 0 ? 15 : precision, 30));
        text.replace(QLatin1Char('.'), locale.decimalPoint());
        break;
    case 'x':
        // Hex rounds to the nearest whole number and prints in upper case; values outside the
        // 64-bit range go through wideHexText.
        text = !std::isfinite(value)       ? nonFiniteText(value)
               : fitsWhole(std::round(value)) ? QString::number(qRound64(value), 16).toUpper()
                                              : wideHexText(std::round(value));
        break;
    default: // 's' and anything else
        text = numberText(value, locale);
        break;
    }
    // Width pads with spaces, on the right when '-' was given; a longer text is never cut.
    if (text.size() < width) {
        const QString pad(width - text.size(), QLatin1Char(' '));
        text = leftJustify ? text + pad : pad + text;
    }
    return text;
}

// Every conversion formats the same single value: "%d (%x)" with 255 gives "255 (FF)".
QString formatPrintf(double value, const QString &format, const QLocale &locale)
{
    QString result;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // A '%' at the very end is copied as it stands; "%%" gives one '%'.
        if (c != QLatin1Char('%') || i + 1 >= format.size()) {
            result += c;
            continue;
        }
        if (format.at(i + 1) == QLatin1Char('%')) {
            result += c;
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        const bool left = format.at(j) == QLatin1Char('-');
        if (left)
            ++j;
        int width = 0;
        // Digits stop being taken once the number is 1000 or more, which bounds the padding: in
        // "%12345d" the width stops at 1234, '5' is not a letter, and the whole conversion is
        // copied literally.
        while (j < format.size() && format.at(j).isDigit() && width < 1000)
            width = width * 10 + format.at(j++).digitValue();
        int precision = -1;
        if (j < format.size() && format.at(j) == QLatin1Char('.')) {
            precision = 0;
            ++j;
            while (j < format.size() && format.at(j).isDigit() && precision < 1000)
                precision = precision * 10 + format.at(j++).digitValue();
        }
        // An incomplete conversion is copied as it stands and reading goes on after it.
        if (j >= format.size() || !format.at(j).isLetter()) {
            result += format.mid(i, j - i);
            i = j - 1;
            continue;
        }
        // Any letter is a type; formatSpecifier prints the plain number for letters it does not
        // know, s included.
        result += formatSpecifier(value, left, width, precision, format.at(j), locale);
        i = j;
    }
    return result;
}

} // namespace

// A FormatFloat pattern ("positive;negative;zero"), read once and applied to many values.
struct TNumberPattern {
    // One part of the pattern: the count of '0' before the point and of '0' and '#' after it
    // decide which digits are shown.
    struct Section {
        QString prefix, suffix; // literal text around the digits
        int integerZeros = 0, decimalZeros = 0, decimalHashes = 0;
        bool grouped = false;
        bool digits = false; // false: the section is literal text only
        // Set once any character of the section appeared, so an empty section stays unused and its
        // values fall back to the first section.
        bool given = false;
    };
    // Positive, negative and zero sections, in the order the pattern gives them.
    Section sections[3];

    explicit TNumberPattern(const QString &format);
    QString apply(double value, const QLocale &locale) const;
};

TNumberPattern::TNumberPattern(const QString &format)
{
    // index is the section being filled; afterDigits turns on at the first literal after a
    // placeholder, and from then on characters go to the suffix, placeholders included.
    int index = 0;
    bool inDecimals = false, afterDigits = false;
    QChar quote;
    for (const QChar c : format) {
        Section &section = sections[index];
        section.given = true;
        QString &literal = afterDigits ? section.suffix : section.prefix;
        // Inside quotes every character is literal, for prefix or suffix alike; an unclosed quote
        // runs to the end.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literal += c;
            continue;
        }
        // Only two semicolons split sections; a third becomes literal text of the zero section.
        if (c == QLatin1Char(';') && index < 2) {
            ++index;
            inDecimals = afterDigits = false;
            continue;
        }
        const bool placeholder = c == QLatin1Char('0') || c == QLatin1Char('#');
        // "$#,##0.00 kg" gives prefix "$", grouping, one integer zero, two decimal zeros and
        // suffix " kg"; a ',' after the point does not group.
        if (!afterDigits && (placeholder || c == QLatin1Char('.') || c == QLatin1Char(','))) {
            section.digits = section.digits || placeholder;
            if (c == QLatin1Char('.'))
                inDecimals = true;
            else if (c == QLatin1Char(','))
                section.grouped = section.grouped || !inDecimals;
            else if (inDecimals)
                ++(c == QLatin1Char('0') ? section.decimalZeros : section.decimalHashes);
            else if (c == QLatin1Char('0'))
                ++section.integerZeros;
            continue;
        }
        if (section.digits)
            afterDigits = true;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            quote = c;
        else
            (afterDigits ? section.suffix : section.prefix) += c;
    }
}

QString TNumberPattern::apply(double value, const QLocale &locale) const
{
    const Section *section = &sections[0];
    bool signShown = true;
    // A given negative section is used for negatives without a minus of its own: "0.00;(0.00)"
    // shows -5 as "(5.00)"; a given zero section replaces zero: "0;-0;'none'" shows 0 as "none".
    if (value < 0 && sections[1].given) {
        section = &sections[1];
        signShown = false;
    } else if (value == 0 && sections[2].given) {
        section = &sections[2];
    }
    // A section without placeholders prints only its literal text.
    if (!section->digits)
        return section->prefix + section->suffix;

    // The value is rounded to all the decimal places the section allows, then trailing zeros are
    // dropped down to the number of '0' places: "0.0#" turns 2.5 into "2.50" and then "2.5".
    const QString digits = QString::number(std::fabs(value), 'f',
                                           qMin(section->decimalZeros + section->decimalHashes,
                                                30));
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    qsizetype wholeLength = point < 0 ? digits.size() : point;
    qsizetype fractionLength = point < 0 ? 0 : digits.size() - point - 1;
    while (fractionLength > section->decimalZeros && digits.at(point + fractionLength) == u'0')
        --fractionLength;
    if (wholeLength == 1 && digits.at(0) == u'0' && section->integerZeros == 0)
        wholeLength = 0; // "#.##" shows 0.5 as ".5"

    const QString separator = section->grouped ? locale.groupSeparator() : QString();
    // Missing integer digits are filled with zeros up to the count of '0's: "000" shows 7 as
    // "007"; grouping counts these zeros too.
    const qsizetype padding = qMax<qsizetype>(0, section->integerZeros - wholeLength);
    const qsizetype wholeDigits = padding + wholeLength;
    QString result;
    result.reserve(1 + section->prefix.size() + wholeDigits * (1 + separator.size())
                   + fractionLength + 2 + section->suffix.size());
    // The minus shows only in the first section and only if a non-zero digit is shown, so -0.004
    // with "0.00" prints 0.00.
    if (signShown && value < 0 && hasNonZeroDigit(digits))
        result += u'-';
    result += section->prefix;
    for (qsizetype k = 0; k < wholeDigits; ++k) {
        if (k > 0 && (wholeDigits - k) % 3 == 0)
            result += separator;
        result += k < padding ? QChar(u'0') : digits.at(k - padding);
    }
    if (fractionLength > 0) {
        result += locale.decimalPoint();
        result += QStringView(digits).sliced(point + 1, fractionLength);
    }
    result += section->suffix;
    return result;
}

namespace {

// The letters that begin a date or time part for qtDateFormat, in either case.
bool isDateLetter(QChar c)
{
    switch (c.toLower().unicode()) {
    case 'c': case 'd': case 'm': case 'y': case 'h': case 'n': case 's': case 'z': case 't':
        return true;
    default:
        return false;
    }
}

// "%..." or digit placeholders with no date letter outside quotes.
bool looksLikeNumberFormat(const QString &format)
{
    if (format.contains(QLatin1Char('%')))
        return true;
    bool placeholder = false;
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (isDateLetter(c)) {
            return false;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            placeholder = true;
        }
    }
    return placeholder;
}

// Texts are trimmed and read first in the C form "2.5", then in the locale's form, such as "2,5"
// where the comma is the decimal point; bools, dates and null fail.
bool toNumber(const QVariant &value, const QLocale &locale, double &number)
{
    if (isNumber(value)) {
        number = value.toDouble();
        return true;
    }
    if (value.typeId() != QMetaType::QString)
        return false;
    const QString text = value.toString().trimmed();
    bool ok = false;
    number = text.toDouble(&ok);
    if (!ok)
        number = locale.toDouble(text, &ok);
    return ok;
}

// Dates as values hold them, or as the stored text "yyyy-mm-dd[ hh:nn[:ss[.zzz]]]".
bool toDateTime(const QVariant &value, QDateTime &dateTime)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        dateTime = value.toDateTime();
        return dateTime.isValid();
    case QMetaType::QDate:
        dateTime = QDateTime(value.toDate(), QTime(0, 0));
        return dateTime.isValid();
    case QMetaType::QTime:
        // The class library's day zero.
        dateTime = QDateTime(QDate(1899, 12, 30), value.toTime());
        return dateTime.isValid();
    case QMetaType::QString: {
        QString text = value.toString().trimmed();
        // A blank at position 10 joins date and time the ISO way; longer texts are read as
        // date-times with optional milliseconds and others as a date at midnight, so any other
        // shape is invalid.
        if (text.size() > 10 && text.at(10) == QLatin1Char(' '))
            text[10] = QLatin1Char('T');
        dateTime = text.size() > 10 ? QDateTime::fromString(text, Qt::ISODateWithMs)
                                    : QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
        return dateTime.isValid();
    }
    default:
        return false;
    }
}

// Quotes inside are doubled, the way Qt date formats escape a quote within quoted text.
QString quotedLiteral(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

// The locale's date separator, read off its short date format.
QString dateSeparator(const QLocale &locale)
{
    // The first character that is neither a letter nor a quote: "dd.MM.yyyy" gives "."; a format
    // with none falls back to "/".
    for (const QChar c : locale.dateFormat(QLocale::ShortFormat))
        if (!c.isLetter() && c != QLatin1Char('\''))
            return QString(c);
    return QStringLiteral("/");
}

} // namespace

// Exposes the evaluator's notion of a number to other files.
bool isNumberValue(const QVariant &value) { return isNumber(value); }

// Only texts are converted: exactly ten characters give a QDate, longer ones a QDateTime, and
// anything unreadable or not a text gives null.
QVariant storedDateValue(const QVariant &value)
{
    QDateTime dateTime;
    if (value.typeId() != QMetaType::QString || !toDateTime(value, dateTime))
        return QVariant();
    if (value.toString().trimmed().size() == 10)
        return dateTime.date();
    return dateTime;
}

// Whole numbers print through QVariant::toString, so without grouping, and doubles through
// numberText; dates and times use the locale's short format, a date-time's time shown only when it
// is not midnight.
QString displayText(const QVariant &value, const QLocale &locale)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value.toDouble(), locale);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return locale.toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::QTime:
        return locale.toString(value.toTime(), QLocale::ShortFormat);
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        QString text = locale.toString(dateTime.date(), QLocale::ShortFormat);
        if (dateTime.time() != QTime(0, 0))
            text += QLatin1Char(' ') + locale.toString(dateTime.time(), QLocale::ShortFormat);
        return text;
    }
    case QMetaType::QByteArray: // pictures and files have no text
        return QString();
    default:
        return value.toString();
    }
}

// Each run of one letter, in either case, is converted as a unit. In "dd/mm/yyyy hh:nn" the first
// "mm" becomes the month "MM", each '/' the locale's separator and "nn" the minutes "mm"; an 'm'
// run after an hour also means minutes until a day, month or year run comes between.
QString qtDateFormat(const QString &format, const QLocale &locale)
{
    QString result;
    bool afterHour = false; // "m" right after an hour means minutes
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        // A quoted run becomes one Qt literal; an unclosed quote runs to the end of the format.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype close = format.indexOf(c, i + 1);
            if (close < 0)
                close = format.size();
            result += quotedLiteral(format.mid(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        const QStringView rest = QStringView(format).sliced(i);
        // Forms starting in upper case give "AP", the others "ap"; "ampm" always gives "AP".
        if (rest.startsWith(QLatin1String("am/pm"), Qt::CaseInsensitive)) {
            result += c.isUpper() ? QStringLiteral("AP") : QStringLiteral("ap");
            i += 5;
            continue;
        }
        if (rest.startsWith(QLatin1String("ampm"), Qt::CaseInsensitive)) {
            result += QStringLiteral("AP");
            i += 4;
            continue;
        }
        if (rest.startsWith(QLatin1String("a/p"), Qt::CaseInsensitive)) {
            result += c.isUpper() ? QStringLiteral("AP") : QStringLiteral("ap");
            i += 3;
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run).toLower() == c.toLower())
            ++run;
        i += run;
        switch (c.toLower().unicode()) {
        case 'c':
            result += locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ')
                    + locale.timeFormat(QLocale::LongFormat);
            break;
        case 'd':
            // Up to four d's pass through; five give the locale's short date format and six or
            // more its long one.
            if (run <= 4)
                result += QString(run, QLatin1Char('d'));
            else
                result += locale.dateFormat(run == 5 ? QLocale::ShortFormat : QLocale::LongFormat);
            afterHour = false;
            break;
        case 'm':
            if (afterHour)
                result += run == 1 ? QStringLiteral("m") : QStringLiteral("mm");
            else
                result += QString(qMin<qsizetype>(run, 4), QLatin1Char('M'));
            afterHour = false;
            break;
        case 'y':
            // One or two y's give a two-digit year, three or more four digits.
            result += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            afterHour = false;
            break;
        case 'h':
            result += run == 1 ? QStringLiteral("h") : QStringLiteral("hh");
            afterHour = true;
            break;
        case 'n':
            result += run == 1 ? QStringLiteral("m") : QStringLiteral("mm");
            break;
        case 's':
            result += run == 1 ? QStringLiteral("s") : QStringLiteral("ss");
            break;
        case 'z':
            // One or two z's give "z", three or more "zzz".
            result += run < 3 ? QStringLiteral("z") : QStringLiteral("zzz");
            break;
        case 't':
            result += locale.timeFormat(run == 1 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case '/':
            result += dateSeparator(locale).repeated(run);
            break;
        default:
            // Other letters are quoted so that Qt prints them rather than reading them as its own
            // codes; other characters pass unchanged.
            result += c.isLetter() ? quotedLiteral(QString(run, c)) : QString(run, c);
        }
    }
    return result;
}

TValueFormat::TValueFormat(const QString &format, Kind kind) : m_format(format), m_kind(kind)
{
    // An empty format prepares nothing, and apply() then prints display texts.
    if (m_format.isEmpty())
        return;
    // Auto is settled once here by looksLikeNumberFormat.
    if (m_kind == Kind::Auto)
        m_kind = looksLikeNumberFormat(m_format) ? Kind::Number : Kind::DateTime;
    // Date formats are converted once with the default QLocale, so separators and locale formats
    // come from it rather than from the locale later passed to apply(); number formats without '%'
    // are read once into an immutable TNumberPattern shared by copies of this format, while '%'
    // formats are read at each apply.
    if (m_kind == Kind::DateTime)
        m_qtDateFormat = qtDateFormat(m_format, QLocale());
    else if (!m_format.contains(QLatin1Char('%')))
        m_pattern = std::make_shared<const TNumberPattern>(m_format);
}

QString TValueFormat::apply(const QVariant &value, const QLocale &locale) const
{
    // A null value or an empty format prints as displayText; so does a value the format's kind
    // cannot convert, as with "n/a" under "0.00".
    if (m_format.isEmpty() || value.isNull())
        return displayText(value, locale);
    if (m_kind == Kind::Number) {
        double number = 0;
        if (!toNumber(value, locale, number))
            return displayText(value, locale);
        // m_pattern exists only for number formats without '%', so the rest go through
        // formatPrintf.
        return m_pattern ? m_pattern->apply(number, locale)
                         : formatPrintf(number, m_format, locale);
    }
    QDateTime dateTime;
    return toDateTime(value, dateTime) ? locale.toString(dateTime, m_qtDateFormat)
                                       : displayText(value, locale);
}

// ---- Texts --------------------------------------------------------------------------------

namespace {

// The "]" closing the "[" at `open`, nested brackets and quoted texts skipped; -1 for none.
qsizetype closingBracket(const QString &text, qsizetype open)
{
    // The opening '[' itself raises the depth to 1. Brackets inside either kind of quote are
    // ignored, so in [IIF(x, ']', '')] the last ']' closes; an unclosed quote gives -1.
    int depth = 0;
    QChar quote;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('[')) {
            ++depth;
        } else if (c == QLatin1Char(']') && --depth == 0) {
            return i;
        }
    }
    return -1;
}

// "#n%2.2f" names the kind of format with its first letter; other formats are used as given.
TValueFormat suffixFormat(const QString &suffix)
{
    // "n%2.2f" and "n0.00" drop the 'n' and are number formats; "nn:ss" keeps it, since its second
    // letter is 'n', and is guessed like any other format, here as a date.
    if (suffix.size() > 1 && suffix.at(0).toLower() == QLatin1Char('n')
        && QStringLiteral("%#0.,").contains(suffix.at(1)))
        return TValueFormat(suffix.sliced(1), TValueFormat::Kind::Number);
    return TValueFormat(suffix);
}

} // namespace

// Each part keeps the literal text before its bracket, and the text after the last one goes to
// m_tail: "Page [Page#] of [TotalPages#]" gives the parts ("Page ", Page) and (" of ", TotalPages)
// and an empty tail.
TCompiledText::TCompiledText(const QString &text, TExpressionScope &scope,
                             const TValueFormat &displayFormat, QString *problem)
{
    QString literal;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), i);
        if (open < 0)
            break;
        literal += QStringView(text).sliced(i, open - i);
        const qsizetype close = closingBracket(text, open);
        // An unclosed '[' ends the scan, and the text from it on is kept literally.
        if (close < 0) {
            i = open;
            break;
        }
        Part part;
        QString suffix, why;
        const QStringView inner = QStringView(text).sliced(open + 1, close - open - 1);
        // The parser reads the inside as a view into text, which lives through this call.
        if (TExpressionParser(inner, scope).parse(part.expression, &suffix, &why)) {
            part.literal = std::move(literal);
            literal.clear();
            // A "#" suffix overrides the display format given for the whole text.
            part.format = suffix.isEmpty() ? displayFormat : suffixFormat(suffix);
            m_parts.push_back(std::move(part));
        } else if (problem && problem->isEmpty()) {
            // Its source text is no help on the page: the part prints nothing.
            *problem = QStringLiteral("[%1]: %2").arg(inner.toString(), why);
        }
        // A failed bracket adds no part, and the literal texts around it are joined; only the
        // first problem is reported.
        i = close + 1;
    }
    // Whatever follows the last bracket, or an unclosed '[' with everything after it, becomes the
    // tail.
    literal += QStringView(text).sliced(qMin(i, text.size()));
    m_tail = std::move(literal);
}

QString TCompiledText::evaluate(const TExpressionState &state, QVariant *value) const
{
    // A text without parts returns its literal text and leaves value untouched.
    if (m_parts.empty())
        return m_tail;
    // A text that is one bare expression also hands back its raw value, so callers can keep
    // numbers and dates typed; mixed texts leave value as it was.
    if (m_parts.size() == 1 && m_parts.front().literal.isEmpty() && m_tail.isEmpty()) {
        QVariant result = m_parts.front().expression.evaluate(state);
        QString text = m_parts.front().format.apply(result, state.locale);
        if (value)
            *value = std::move(result);
        return text;
    }
    QString result;
    for (const Part &part : m_parts) {
        result += part.literal;
        result += part.format.apply(part.expression.evaluate(state), state.locale);
    }
    result += m_tail;
    return result;
}

// True if any part's expression reads the total page count.
bool TCompiledText::usesTotalPages() const
{
    for (const Part &part : m_parts)
        if (part.expression.usesTotalPages())
            return true;
    return false;
}

} // namespace report
