// One analytics event with two parameters, as the share and tool buttons record them: appended as
// a JSON line to the log when recording is on (target under 5 us), and when it is off, as it is
// by default (target under 50 ns).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "chrome/Analytics.h"
#include "platform/Settings.h"

namespace {

std::filesystem::path Folder() {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("bench_analytics_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  return folder;
}

void Record(benchmark::State& state, bool on) {
  eng::Settings::Open("");
  Analytics::Stop();
  Analytics::Start(Folder().string(), on);
  int n = 0;
  for (auto _ : state) Analytics::LogEvent("share", {"mode", "all"}, {"count", ++n});
  state.SetLabel(std::string(on ? "on: a JSON line appended, target < 5 us" : "off, target < 50 ns") +
                 (Analytics::Recording() == on ? "" : ", WRONG MODE"));
  Analytics::Stop();
  std::error_code ignored;
  std::filesystem::remove_all(Folder(), ignored);
}

void BM_AnalyticsEventOn(benchmark::State& state) { Record(state, true); }
BENCHMARK(BM_AnalyticsEventOn)->Unit(benchmark::kMicrosecond);

void BM_AnalyticsEventOff(benchmark::State& state) { Record(state, false); }
BENCHMARK(BM_AnalyticsEventOff)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
