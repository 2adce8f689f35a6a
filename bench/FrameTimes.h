// What the frame benchmarks share: wall-clock milliseconds since a start, and the times of a
// scenario's frames with their percentiles by nearest rank (a person feels the slowest frames, so
// the benchmarks print the tail, not only a mean).
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct FrameTimes {
  std::vector<double> ms;

  double Percentile(double p) const {
    if (ms.empty()) return 0;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    size_t rank = static_cast<size_t>(std::ceil(p / 100 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
  }
  double Max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
  double Sum() const {
    double sum = 0;
    for (double m : ms) sum += m;
    return sum;
  }
  double Mean() const { return ms.empty() ? 0 : Sum() / static_cast<double>(ms.size()); }
  void Append(const FrameTimes& other) { ms.insert(ms.end(), other.ms.begin(), other.ms.end()); }
};

}  // namespace bench
