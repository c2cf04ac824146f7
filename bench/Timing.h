// The benchmarks' clock: timings of calls, their median and spread, the ratios, memory.
#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

// How long one call takes, in milliseconds.
inline double millisecondsOf(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e6;
}

// The median of several timings: robust against the odd slow run on a shared machine.
inline double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Median and range of a case's runs, as every benchmark reports them.
struct Spread {
    double median = 0;
    double low = 0;
    double high = 0;
};

inline Spread spreadOf(const std::vector<double> &values)
{
    if (values.empty())
        return {};
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return {median(values), *low, *high};
}

inline void printSpread(const char *label, const std::vector<double> &values, const char *unit)
{
    const Spread s = spreadOf(values);
    std::printf("  %-34s %9.1f %s (%.1f-%.1f) over %zu runs\n", label, s.median, unit, s.low,
                s.high, values.size());
}

// One case's time over another's, round by round, as median and range against the goal.
inline void printRatio(const char *label, const std::vector<double> &measured,
                       const std::vector<double> &limit, double goal)
{
    std::vector<double> ratios;
    for (size_t run = 0; run < measured.size() && run < limit.size(); ++run)
        ratios.push_back(measured[run] / limit[run]);
    const Spread s = spreadOf(ratios);
    std::printf("  ratio %s: %.2f (%.2f-%.2f) (goal <= %.1f)\n", label, s.median, s.low, s.high,
                goal);
}

// One case's time over another's in every round, in the order the rounds ran.
inline void printRounds(const char *label, const std::vector<double> &measured,
                        const std::vector<double> &limit)
{
    std::printf("%s:", label);
    for (size_t run = 0; run < measured.size() && run < limit.size(); ++run)
        std::printf(" %.2f", measured[run] / limit[run]);
    std::printf("\n");
}

// Runs every case `runs` times, the first case of each round moving on by one, so that no case
// always comes first (or after the same neighbour) when caches and a busy machine favour an
// order. Returns each case's timings in milliseconds.
inline std::vector<std::vector<double>>
alternating(int runs, const std::vector<std::function<void()>> &cases)
{
    std::vector<std::vector<double>> times(cases.size());
    for (int round = 0; round < runs; ++round)
        for (size_t i = 0; i < cases.size(); ++i) {
            const size_t which = (i + size_t(round)) % cases.size();
            times[which].push_back(millisecondsOf(cases[which]));
        }
    return times;
}

// The process's resident memory now and at its peak, in kilobytes (-1 where unknown).
inline long statusKilobytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    return -1;
}
inline long residentKilobytes() { return statusKilobytes("VmRSS:"); }
inline long peakMemoryKilobytes() { return statusKilobytes("VmHWM:"); }
// Starts the peak over from the memory resident now, so that one step's peak can be read.
inline bool resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}
