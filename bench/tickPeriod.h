#pragma once
// The refresh tick's period as the window thread keeps it: a precise timer
// (the platform's, as the console's tick) runs for a while under the
// application's event loop, and each period's deviation from the one asked
// for is kept, in milliseconds.

#include "platform/tickTimer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace tickPeriod {

// Seconds from the environment variable `name`, else `fallback`.
inline int secondsFrom(const char* name, int fallback) {
    const char* env = std::getenv(name);
    return env ? std::max(1, std::atoi(env)) : fallback;
}

// Runs the event loop for `seconds` with a tick every periodMs; the
// deviation of each period, added to `deviations`.
inline void measure(int periodMs, int seconds, std::vector<double>& deviations) {
    std::unique_ptr<TickTimer> tick = QtTimerFactory().create();
    QElapsedTimer clock;
    qint64 last = -1;
    tick->onTick = [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0) deviations.push_back(std::abs(double(now - last) / 1e6 - periodMs));
        last = now;
    };
    tick->setInterval(periodMs);
    clock.start();
    tick->setEnabled(true);
    QTimer::singleShot(seconds * 1000, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    tick->setEnabled(false);
}

inline double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t at = std::min(v.size() - 1, size_t(std::ceil(q * double(v.size()))) - (q > 0 ? 1 : 0));
    return v[at];
}

// The ticks counted and the median, 99th percentile and largest deviation.
inline void report(benchmark::State& state, const std::vector<double>& deviations) {
    state.counters["ticks"] = double(deviations.size());
    state.counters["median_dev_ms"] = percentile(deviations, 0.5);
    state.counters["p99_dev_ms"] = percentile(deviations, 0.99);
    state.counters["max_dev_ms"] = deviations.empty() ? 0 : *std::max_element(deviations.begin(), deviations.end());
}

} // namespace tickPeriod
