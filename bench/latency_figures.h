#pragma once
// The figures a latency benchmark prints: how many, the median, the 95th percentile and the
// longest, in microseconds.

#include <algorithm>
#include <cstdio>
#include <vector>

namespace kov::bench {

inline void PrintLatency(const char* what, std::vector<double> micros) {
    if (micros.empty())
        return;
    std::sort(micros.begin(), micros.end());
    const std::size_t n = micros.size();
    std::printf("%s: %zu, p50 %.0f us, p95 %.0f us, max %.0f us\n", what, n, micros[n / 2],
                micros[n * 95 / 100], micros.back());
}

}  // namespace kov::bench
