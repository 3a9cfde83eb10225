#pragma once
// Per-frame wall times taken inside a benchmark loop, reported as the
// benchmark's counters: mean_us and p99_us (the 99th percentile), and, given
// a count, ns_per_object (the mean frame divided by that count).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

class FrameTimes {
public:
    using Clock = std::chrono::steady_clock;

    // Times one call of `frame`.
    template <class F>
    void Time(F&& frame) {
        const auto start = Clock::now();
        frame();
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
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
    std::vector<double> micros;
};

}  // namespace bench
