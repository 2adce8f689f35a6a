// What the frame benchmarks share: wall-clock milliseconds since a start, and the times of a
// scenario's frames with their percentiles by nearest rank (a person feels the slowest frames, so
// the benchmarks print the tail, not only a mean), as counters and as rows of a closing table.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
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

// The distribution as counters: frames, then median, p90, p99 and max in milliseconds.
inline void SetFrameCounters(benchmark::State& state, const FrameTimes& times, const std::string& prefix = "") {
  state.counters[prefix + "frames"] = static_cast<double>(times.ms.size());
  state.counters[prefix + "p50_ms"] = times.Percentile(50);
  state.counters[prefix + "p90_ms"] = times.Percentile(90);
  state.counters[prefix + "p99_ms"] = times.Percentile(99);
  state.counters[prefix + "max_ms"] = times.Max();
}

// A row of a closing table: a scenario's frames against targets for its p99 and maximum (0: none).
struct FrameRow {
  std::string scenario;
  FrameTimes times;
  double p99TargetMs = 0;
  double maxTargetMs = 0;
};

// Keeps the last run of each scenario: the library may run a benchmark again with more iterations.
inline void KeepRow(std::vector<FrameRow>& rows, FrameRow row) {
  std::erase_if(rows, [&](const FrameRow& r) { return r.scenario == row.scenario; });
  rows.push_back(std::move(row));
}

inline void PrintFrameTable(const char* title, const std::vector<FrameRow>& rows) {
  std::printf("\n%s (ms)\n", title);
  std::printf("%-100s %6s %8s %8s %8s %8s  %s\n", "scenario", "frames", "median", "p90", "p99", "max", "targets");
  auto verdict = [](double value, double target) { return target <= 0 ? "" : value < target ? " ok" : " MISSED"; };
  for (const FrameRow& row : rows) {
    const FrameTimes& t = row.times;
    std::printf("%-100s %6zu %8.2f %8.2f %8.2f %8.2f ", row.scenario.c_str(), t.ms.size(), t.Percentile(50),
                t.Percentile(90), t.Percentile(99), t.Max());
    if (row.p99TargetMs > 0) std::printf(" p99 < %g%s", row.p99TargetMs, verdict(t.Percentile(99), row.p99TargetMs));
    if (row.maxTargetMs > 0) std::printf(" max < %g%s", row.maxTargetMs, verdict(t.Max(), row.maxTargetMs));
    std::printf("\n");
  }
}

}  // namespace bench
