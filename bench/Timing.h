#pragma once

#include <QElapsedTimer>
#include <algorithm>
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
