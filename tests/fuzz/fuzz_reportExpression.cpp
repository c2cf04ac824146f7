// Report texts: the first line of the input is a display format, the rest a memo text with
// "[...]" expressions. Any text compiles and evaluates over a few rows, and the format shows
// numbers, dates and texts of every range, the extremes included.

#include "FuzzSupport.h"
#include "report/DataSet.h"
#include "report/Expression.h"

#include <QDateTime>
#include <cmath>
#include <limits>

namespace {

using namespace report;

// Gives the compiler the two data sets and hands out aggregate slots. Each accepted aggregate gets
// the next index from 0, so after compiling, aggregates is the number of slots the evaluation
// state must hold.
struct Scope : TExpressionScope {
    QList<const TReportDataSet *> sets;
    int aggregates = 0;
    const QList<const TReportDataSet *> &dataSets() const override { return sets; }
    // Example: aggregates on "", "MasterData1" and "" get 0, 1 and 2; one on any other band gets
    // -1 and takes no slot.
    int addAggregate(TAggregateKind, const QString &bandName, const TExpression &, int) override
    {
        // One master band, the text's own; any other name is no band.
        return bandName.isEmpty() || bandName == QLatin1String("MasterData1") ? aggregates++ : -1;
    }
};

// The set gets its fields but no rows; callers append those.
TReportDataSet makeDataSet(const QString &name, const QStringList &fields)
{
    TReportDataSet set;
    set.UserName = name;
    set.setFields(fields);
    return set;
}

// Built once on first call and shared by every input: 21 values, including an empty one, integer
// and floating extremes, infinities, NaN, date and time values, a numeric text and a bool.
const QList<QVariant> &sampleValues()
{
    static const QList<QVariant> values{
        QVariant(),
        QVariant(0),
        QVariant(-1),
        QVariant(std::numeric_limits<int>::min()),
        QVariant(std::numeric_limits<qlonglong>::max()),
        QVariant(std::numeric_limits<qlonglong>::min()),
        QVariant(std::numeric_limits<qulonglong>::max()),
        QVariant(3.14159),
        QVariant(-0.5),
        QVariant(1e20),
        QVariant(-1e300),
        QVariant(std::numeric_limits<double>::infinity()),
        QVariant(-std::numeric_limits<double>::infinity()),
        QVariant(std::numeric_limits<double>::quiet_NaN()),
        QVariant(std::numeric_limits<double>::denorm_min()),
        QVariant(QDate(2024, 2, 29)),
        QVariant(QDateTime(QDate(1899, 12, 30), QTime(23, 59, 59, 999))),
        QVariant(QTime(0, 0)),
        QVariant(QStringLiteral("12.5")),
        QVariant(QStringLiteral("text")),
        QVariant(true),
    };
    return values;
}

} // namespace

CORVINA_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto [format, text] = fuzz::splitFirstLine(data, size);
    const QLocale locale(QLocale::English, QLocale::UnitedStates);

    const TValueFormat displayFormat(format);
    // Each sample is shown with the input's format and with the default display text. Neither
    // result is checked: only that no call fails.
    for (const QVariant &value : sampleValues()) {
        displayFormat.apply(value, locale);
        displayText(value, locale);
    }
    // The same format text, forced to the number kind and to the date-time kind, so a format is
    // also tried against a kind it may not name.
    TValueFormat(format, TValueFormat::Kind::Number).apply(QVariant(1e20), locale);
    TValueFormat(format, TValueFormat::Kind::DateTime).apply(QVariant(QDate(2000, 1, 1)), locale);

    // The data sets of the project's sample and of the public templates, and one of every type.
    TReportDataSet contacts = makeDataSet(
        QStringLiteral("Report"),
        {QStringLiteral("last_name"), QStringLiteral("first_name"), QStringLiteral("phone"),
         QStringLiteral("children"), QStringLiteral("weight")});
    contacts.appendRow({QStringLiteral("Smith"), QStringLiteral("Ann"), QStringLiteral("555"), 2, 61.5});
    contacts.appendRow({QVariant(), QString(), QStringLiteral("1e20"), std::numeric_limits<qlonglong>::max(), 1e20});
    TReportDataSet typed = makeDataSet(
        QStringLiteral("D"), {QStringLiteral("n"), QStringLiteral("r"), QStringLiteral("s"),
                              QStringLiteral("d"), QStringLiteral("z")});
    // Rows of five are taken in order. 21 values give rows at i = 0, 5, 10 and 15; at i = 20, 24
    // is not below 21, so the last value is left out.
    for (qsizetype i = 0; i + 4 < sampleValues().size(); i += 5)
        typed.appendRow(sampleValues().mid(i, 5));

    Scope scope;
    scope.sets = {&contacts, &typed};
    QString problem;
    // A compile problem is written to problem and not checked; evaluation runs either way.
    const TCompiledText compiled(text, scope, displayFormat, &problem);

    TExpressionState state;
    state.dataSets = scope.sets;
    state.page = 2;
    state.totalPages = std::numeric_limits<int>::max();
    state.line = 1;
    state.date = QDate(2024, 2, 29);
    state.time = QTime(12, 30);
    state.locale = locale;
    // One slot per aggregate the compiler registered. Odd slots hold 1e20, even ones -3.5, each
    // with its index; three slots give {-3.5,0}, {1e20,1}, {-3.5,2}.
    state.aggregates.resize(static_cast<size_t>(scope.aggregates));
    for (size_t i = 0; i < state.aggregates.size(); ++i)
        state.aggregates[i] = {i % 2 ? 1e20 : -3.5, static_cast<qlonglong>(i)};
    // contacts has 2 rows and typed has 4, so rows runs from -1 to 3. At -1 neither set has a
    // current row; from row 2 on, contacts gets -1 while typed goes on.
    const int rows = std::max(contacts.rowCount(), typed.rowCount());
    for (int row = -1; row < rows; ++row) {
        state.rows = {row < contacts.rowCount() ? row : -1, row < typed.rowCount() ? row : -1};
        QVariant value;
        const QString first = compiled.evaluate(state, &value);
        // The second evaluation leaves out the value out-parameter; its text must still match the
        // first, so evaluating leaves no state that changes the next result.
        fuzz::expect(compiled.evaluate(state) == first, "a text evaluates the same every time",
                     text);
    }
    return 0;
}
