// Cold start to a usable index on the real frame loop: the app binary is started ten times in a
// window under Xvfb (SDL's X11 driver, a fresh process each time), and the time it reports from its
// own process start to the frame the splash went away (its "usable after" log line) is collected;
// the median and the slowest are printed, with a fresh data folder and with one holding 50 saved
// drawings and 20 designs. Needs xvfb-run and the app built beside this program; says so and skips
// when either is missing. Run by hand: build/release/bench_cold_start.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/FrameTimes.h"
#include "platform/Texture.h"
#include "session/SplashLoader.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 10;
constexpr int kDrawings = 50, kDesigns = 20;
constexpr double kTargetMs = 1000;
constexpr int kTimeoutSeconds = 30;

fs::path AppPath() { return fs::read_symlink("/proc/self/exe").parent_path() / "mandala"; }

bool Have(const std::string& program) {
  return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

// One start: the app in its own process group under xvfb-run, its log read until the usable line.
std::optional<double> OneStart(const fs::path& data) {
  fs::path log = data.parent_path() / (data.filename().string() + ".log");
  pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);
    std::freopen(log.c_str(), "w", stderr);
    std::freopen("/dev/null", "w", stdout);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    execlp("xvfb-run", "xvfb-run", "-a", "-s", "-screen 0 1200x2000x24", AppPath().c_str(), "--size", "1080x1920",
           "--data", data.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (child < 0) return std::nullopt;
  setpgid(child, child);
  std::optional<double> ms;
  const std::string marker = SplashLoader::USABLE_LOG_LINE;
  for (int i = 0; i < kTimeoutSeconds * 20 && !ms; ++i) {
    usleep(50000);
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);)
      if (size_t at = line.find(marker); at != std::string::npos) ms = std::atof(line.c_str() + at + marker.size());
  }
  kill(-child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  return ms;
}

// What a user has after a while: saved drawings (finished and paint pictures, records) and designs.
void FillDataFolder(const fs::path& data) {
  fs::create_directories(data / "createdMandala");
  auto picture = eng::Texture2D::Create(256, 256);
  picture->Fill({255, 255, 255, 255});
  std::vector<uint8_t> png = picture->EncodeToPNG();
  for (int i = 0; i < kDrawings; ++i) {
    std::string base = "mandala_simple_01" + std::to_string(26'00'00'00'00'00 + i);
    for (const char* suffix : {"_share.png", "_clean.png"}) std::ofstream(data / (base + suffix), std::ios::binary).write(
        reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  for (int i = 0; i < kDesigns; ++i)
    std::ofstream(data / "createdMandala" / ("mandala_" + std::to_string(1000 + i) + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

void ColdStart(benchmark::State& state, bool withWork) {
  if (!Have("xvfb-run") || !fs::exists(AppPath())) {
    state.SkipWithError("needs xvfb-run and the app (mandala) beside this program");
    return;
  }
  bench::FrameTimes starts;
  for (auto _ : state) {
    fs::path root = fs::temp_directory_path() / ("bench-cold-start-" + std::to_string(getpid()));
    for (int run = 0; run < kRuns; ++run) {
      fs::remove_all(root);
      fs::path data = root / "data";
      fs::create_directories(data);
      if (withWork) FillDataFolder(data);
      if (std::optional<double> ms = OneStart(data)) starts.ms.push_back(*ms);
    }
    fs::remove_all(root);
  }
  if (starts.ms.empty()) {
    state.SkipWithError("the app never logged that it was usable");
    return;
  }
  state.counters["median_ms"] = starts.Percentile(50);
  state.counters["max_ms"] = starts.Max();
  state.counters["starts"] = static_cast<double>(starts.ms.size());
  std::printf("cold start to a usable index (%s): median %.0f ms, slowest %.0f ms over %zu starts; target %.0f ms %s\n",
              withWork ? "50 drawings, 20 designs" : "fresh", starts.Percentile(50), starts.Max(), starts.ms.size(),
              kTargetMs, starts.Percentile(50) < kTargetMs ? "ok" : "MISSED");
}

void BM_ColdStartFresh(benchmark::State& state) { ColdStart(state, false); }
void BM_ColdStartWithWork(benchmark::State& state) { ColdStart(state, true); }

}  // namespace

BENCHMARK(BM_ColdStartFresh)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartWithWork)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
