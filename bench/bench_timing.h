#pragma once

// Timing of the benchmarks' rounds: the wall time of one run, the median of several.

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace delmo::bench {

inline double Seconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace delmo::bench
