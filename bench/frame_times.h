#pragma once
// Per-frame times taken inside a benchmark loop, reported as the benchmark's
// counters: mean_us and p99_us (the 99th percentile), and, given a count,
// ns_per_object (the mean frame divided by that count). The times are the
// benchmark thread's CPU time, so that other work on a shared machine does
// not show up as frame time.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <vector>

namespace bench {

class FrameTimes {
public:
    // Times one call of `frame`.
    template <class F>
    void Time(F&& frame) {
        const double start = ThreadMicros();
        frame();
        micros.push_back(ThreadMicros() - start);
    }

    void Report(benchmark::State& state, double objects = 0) {
        if (micros.empty()) {
            return;
        }
        std::sort(micros.begin(), micros.end());
        double sum = 0;
        for (double m : micros) {
            sum += m;
        }
        const double mean = sum / static_cast<double>(micros.size());
        state.counters["mean_us"] = mean;
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
        if (objects > 0) {
            state.counters["ns_per_object"] = mean * 1000.0 / objects;
        }
    }

private:
    static double ThreadMicros() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
    }

    std::vector<double> micros;
};

}  // namespace bench
