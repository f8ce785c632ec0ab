#pragma once
// Frame times of the battle benchmarks: milliseconds since a start, and the
// median and one upper percentile of a run's frames as counters.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

inline double msBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

inline double msSince(std::chrono::steady_clock::time_point start) {
    return msBetween(start, std::chrono::steady_clock::now());
}

// Sorts the samples and sets "median_ms" and "p<percentile>_ms".
inline void reportFrameTimes(benchmark::State& state, std::vector<double>& samples, size_t percentile) {
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    state.counters["median_ms"] = samples[samples.size() / 2];
    state.counters["p" + std::to_string(percentile) + "_ms"] =
        samples[std::min(samples.size() - 1, samples.size() * percentile / 100)];
}
