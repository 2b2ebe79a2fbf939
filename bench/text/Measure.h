#pragma once

// Measuring helpers shared by the text benchmarks: calls timed one by one, heap in use.
#include <QtGlobal>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <random>
#include <vector>

inline std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Times each call of op(i) and reports the median and the 99th percentile (p50_ns, p99_ns).
template <typename Op> void timeEach(benchmark::State &state, int count, Op op) {
    std::vector<double> nanoseconds;
    nanoseconds.reserve(std::size_t(count));
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            const auto start = std::chrono::steady_clock::now();
            op(i);
            nanoseconds.push_back(
                std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::sort(nanoseconds.begin(), nanoseconds.end());
    state.counters["p50_ns"] = nanoseconds[nanoseconds.size() / 2];
    state.counters["p99_ns"] = nanoseconds[std::min(nanoseconds.size() - 1, nanoseconds.size() * 99 / 100)];
}

inline std::vector<qint64> randomOffsets(qint64 bound, int count) {
    std::mt19937_64 random(11);
    std::vector<qint64> offsets;
    for (int i = 0; i < count; ++i)
        offsets.push_back(qint64(random() % quint64(bound)));
    return offsets;
}
