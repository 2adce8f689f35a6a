// Cold start of the installed app to the index with its thumbnails, on the real frame loop: the
// build is installed into a temporary prefix (cmake --install), one Xvfb display is started, and
// the installed binary is started ten times in a window there (SDL's X11 driver, a fresh process
// each time, no --resources). Timed is this program's clock just before the process is made to the
// steady-clock reading the app logs on the first frame that shows the index with the pictures of
// every category tile on screen; the median and the slowest are printed, with a fresh data folder
// and with one holding 50 saved drawings and 20 designs. Needs Xvfb and the app built beside this
// program; says so and skips when either is missing. Run by hand: build/release/bench_cold_start.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/FrameTimes.h"
#include "platform/Texture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 10;
constexpr int kDrawings = 50, kDesigns = 20;
constexpr double kTargetMs = 1000;
constexpr int kTimeoutSeconds = 30;
// What the app logs on that frame (app/main.cpp).
constexpr const char* kShownMarker = "Startup: index with thumbnails after ms: ";
constexpr const char* kClockMarker = "steady clock ms: ";

fs::path BuildFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }
fs::path Root() { return fs::temp_directory_path() / ("bench-cold-start-" + std::to_string(getpid())); }

double SteadyMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool Have(const std::string& program) {
  return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

// The installed binary, or empty when the install failed.
fs::path Install() {
  fs::path prefix = Root() / "prefix";
  std::string command = "cmake --install '" + BuildFolder().string() + "' --prefix '" + prefix.string() + "' > /dev/null";
  if (std::system(command.c_str()) != 0) return {};
  return prefix / "bin" / "mandala";
}

// One Xvfb server for every start, so its own start-up is not counted; its display number.
struct Display {
  pid_t pid = -1;
  std::string name;
  ~Display() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

bool StartDisplay(Display& display) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  display.pid = fork();
  if (display.pid == 0) {
    close(fds[0]);
    std::freopen("/dev/null", "w", stderr);
    std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1200x2000x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  char buffer[16] = {};
  ssize_t n = display.pid > 0 ? read(fds[0], buffer, sizeof buffer - 1) : -1;
  close(fds[0]);
  if (n <= 0) return false;
  display.name = ":" + std::string(buffer, static_cast<size_t>(n));
  while (!display.name.empty() && (display.name.back() == '\n' || display.name.back() == ' ')) display.name.pop_back();
  return true;
}

// One start: the app in its own process group, its log read until the line of the shown index.
std::optional<double> OneStart(const fs::path& app, const std::string& display, const fs::path& data) {
  fs::path log = data.parent_path() / (data.filename().string() + ".log");
  double started = SteadyMs();
  pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);
    std::freopen(log.c_str(), "w", stderr);
    std::freopen("/dev/null", "w", stdout);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    execl(app.c_str(), app.c_str(), "--size", "1080x1920", "--data", data.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (child < 0) return std::nullopt;
  setpgid(child, child);
  std::optional<double> ms;
  for (int i = 0; i < kTimeoutSeconds * 20 && !ms; ++i) {
    usleep(50000);
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);)
      if (line.find(kShownMarker) != std::string::npos)
        if (size_t at = line.find(kClockMarker); at != std::string::npos)
          ms = std::atof(line.c_str() + at + std::string(kClockMarker).size()) - started;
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
  auto write = [&png](const fs::path& path) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                static_cast<std::streamsize>(png.size()));
  };
  for (int i = 0; i < kDrawings; ++i) {
    std::string base = "mandala_simple_01" + std::to_string(26'00'00'00'00'00 + i);
    for (const char* suffix : {"_share.png", "_clean.png"}) write(data / (base + suffix));
  }
  for (int i = 0; i < kDesigns; ++i) write(data / "createdMandala" / ("mandala_" + std::to_string(1000 + i) + ".png"));
}

void ColdStart(benchmark::State& state, bool withWork) {
  if (!Have("Xvfb") || !fs::exists(BuildFolder() / "mandala")) {
    state.SkipWithError("needs Xvfb and the app (mandala) beside this program");
    return;
  }
  fs::remove_all(Root());
  fs::path app = Install();
  Display display;
  if (app.empty() || !StartDisplay(display)) {
    state.SkipWithError(app.empty() ? "cmake --install of this build failed" : "Xvfb did not start");
    fs::remove_all(Root());
    return;
  }
  bench::FrameTimes starts;
  for (auto _ : state) {
    for (int run = 0; run < kRuns; ++run) {
      fs::path data = Root() / "data";
      fs::remove_all(data);
      fs::create_directories(data);
      if (withWork) FillDataFolder(data);
      if (std::optional<double> ms = OneStart(app, display.name, data)) starts.ms.push_back(*ms);
    }
  }
  fs::remove_all(Root());
  if (starts.ms.empty()) {
    state.SkipWithError("the app never logged the index with its thumbnails");
    return;
  }
  state.counters["median_ms"] = starts.Percentile(50);
  state.counters["max_ms"] = starts.Max();
  state.counters["starts"] = static_cast<double>(starts.ms.size());
  std::printf("cold start of the installed app to the index with its thumbnails (%s): median %.0f ms, slowest "
              "%.0f ms over %zu starts; target %.0f ms %s\n",
              withWork ? "50 drawings, 20 designs" : "fresh", starts.Percentile(50), starts.Max(), starts.ms.size(),
              kTargetMs, starts.Percentile(50) < kTargetMs ? "ok" : "MISSED");
}

void BM_ColdStartFresh(benchmark::State& state) { ColdStart(state, false); }
void BM_ColdStartWithWork(benchmark::State& state) { ColdStart(state, true); }

}  // namespace

BENCHMARK(BM_ColdStartFresh)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartWithWork)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
