#include "platform/backend/ScriptRunner.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "platform/Compositor.h"
#include "platform/ImageCodec.h"
#include "platform/Log.h"
#include "platform/backend/Backend.h"
#include "platform/backend/StateReport.h"

namespace eng {
namespace {

constexpr std::uintmax_t kMaxScriptBytes = 16u << 20;

int FramesFor(double seconds) { return static_cast<int>(std::lround(seconds * kVirtualFrameRate)); }

Vec2 PointAt(const std::vector<ScriptValue>& args, size_t first) {
  return {args[first].Float(), args[first + 1].Float()};
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

LogRecorder::LogRecorder() {
  listener_ = Log::AddListener([this](LogLevel, std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
  });
}

LogRecorder::~LogRecorder() { Log::RemoveListener(listener_); }

bool LogRecorder::Contains(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

ScriptRunner::ScriptRunner(FrameLoop& loop, std::string outFolder, const LogRecorder& log)
    : loop_(loop), outFolder_(outFolder.empty() ? std::string(".") : std::move(outFolder)), log_(log) {}

bool ScriptRunner::Load(const std::string& path, Script& script, std::string& message) {
  std::error_code error;
  std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) {
    message = "cannot read script " + path + ": " + error.message();
    return false;
  }
  if (size > kMaxScriptBytes) {
    message = "script " + path + " is larger than 16 MiB";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) {
    message = "cannot read script " + path + ": " + std::strerror(errno);
    return false;
  }
  script.name = path;
  ScriptError parseError;
  if (!ScriptParser::Parse(text.str(), script, parseError)) {
    message = path + ":" + std::to_string(parseError.line) + ": " + parseError.reason;
    return false;
  }
  return true;
}

ScriptRunResult ScriptRunner::Run(const Script& script) {
  auto where = [&](const ScriptCommand& c) { return script.name + ":" + std::to_string(c.line) + ": "; };
  for (size_t i = 0; i < script.commands.size(); ++i) {
    const ScriptCommand& command = script.commands[i];
    ScriptOutcome outcome = Execute(command);
    if (outcome.exitCode != kExitSuccess) return {outcome.exitCode, where(command) + outcome.reason};
    if (command.name == "quit") return {};
    if (engine().quitRequested() && i + 1 < script.commands.size())
      return {kExitFailure, where(command) + "the app quit here; the lines after it were not run"};
  }
  return {};
}

void ScriptRunner::RunFrames(int count) {
  for (int i = 0; i < count && !engine().quitRequested(); ++i) loop_.RunFrame(kVirtualFrameSeconds);
}

void ScriptRunner::EnsureFrame() {
  if (engine().frameCount() == 0) RunFrames(1);
}

ScriptOutcome ScriptRunner::Execute(const ScriptCommand& command) {
  using Args = std::vector<ScriptValue>;
  using Action = std::function<ScriptOutcome(ScriptRunner&, const Args&)>;
  auto step = [](auto act) -> Action {
    return [act](ScriptRunner& r, const Args& a) {
      act(r, a);
      r.RunFrames(1);
      return ScriptOutcome::Ok();
    };
  };
  static const std::map<std::string, Action> actions = {
      {"frames",
       [](ScriptRunner& r, const Args& a) {
         r.RunFrames(a[0].Int());
         return ScriptOutcome::Ok();
       }},
      {"wait",
       [](ScriptRunner& r, const Args& a) {
         r.RunFrames(FramesFor(a[0].number));
         return ScriptOutcome::Ok();
       }},
      {"down", step([](ScriptRunner& r, const Args& a) { r.engine().input().FingerDown(a[0].Int(), PointAt(a, 1)); })},
      {"move", step([](ScriptRunner& r, const Args& a) { r.engine().input().FingerMove(a[0].Int(), PointAt(a, 1)); })},
      {"up", step([](ScriptRunner& r, const Args& a) { r.engine().input().FingerUp(a[0].Int()); })},
      {"tap",
       [](ScriptRunner& r, const Args& a) {
         r.engine().input().FingerDown(0, PointAt(a, 0));
         r.RunFrames(1);
         r.engine().input().FingerUp(0);
         r.RunFrames(1);
         return ScriptOutcome::Ok();
       }},
      {"drag",
       [](ScriptRunner& r, const Args& a) {
         r.Drag(PointAt(a, 0), PointAt(a, 2), a[4].number);
         return ScriptOutcome::Ok();
       }},
      {"pinch",
       [](ScriptRunner& r, const Args& a) {
         r.Pinch(PointAt(a, 0), a[2].Float(), a[3].Float(), a[4].number);
         return ScriptOutcome::Ok();
       }},
      {"key", step([](ScriptRunner& r, const Args& a) { r.engine().input().KeyPress(a[0].AsKey()); })},
      {"type", step([](ScriptRunner& r, const Args& a) { r.engine().input().TextTyped(a[0].text); })},
      {"pause", step([](ScriptRunner& r, const Args&) { r.engine().SetPaused(true); })},
      {"resume", step([](ScriptRunner& r, const Args&) { r.engine().SetPaused(false); })},
      {"quit",
       [](ScriptRunner& r, const Args&) {
         r.engine().Quit();
         return ScriptOutcome::Ok();
       }},
      {"screenshot",
       [](ScriptRunner& r, const Args& a) {
         r.EnsureFrame();
         std::shared_ptr<Texture2D> screen = r.engine().compositor().ReadScreen();
         std::vector<uint8_t> png = screen ? ImageCodec::EncodePng(*screen) : std::vector<uint8_t>();
         if (png.empty()) return ScriptOutcome::Fail(kExitFailure, "cannot encode the screen as PNG");
         return r.WriteFile(a[0].text, {reinterpret_cast<const char*>(png.data()), png.size()}, "screenshot");
       }},
      {"dump", [](ScriptRunner& r, const Args& a) { return r.WriteFile(a[0].text, StateReport::Dump(), "dump"); }},
      {"expect-pixel", [](ScriptRunner& r, const Args& a) { return r.ExpectPixel(a); }},
      {"expect-log",
       [](ScriptRunner& r, const Args& a) {
         if (r.log_.Contains(a[0].text)) return ScriptOutcome::Ok();
         return ScriptOutcome::Fail(kExitExpectationFailed,
                                    "expected a log line containing " + Quoted(a[0].text) + ", found none");
       }},
      {"expect", [](ScriptRunner& r, const Args& a) { return r.Expect(a[0].text, a[1].text); }},
  };
  auto it = actions.find(command.name);
  if (it == actions.end()) return RunDirect(command);
  return it->second(*this, command.args);
}

ScriptOutcome ScriptRunner::RunDirect(const ScriptCommand& command) {
  const ScriptCommands::Entry* entry = ScriptCommands::Find(command.name);
  if (!entry) return ScriptOutcome::Fail(kExitBadInput, "'" + command.name + "' is not available yet");
  ScriptOutcome outcome = entry->handler(*this, command.args);
  if (outcome.exitCode == kExitSuccess) RunFrames(1);
  return outcome;
}

void ScriptRunner::Drag(Vec2 from, Vec2 to, double seconds) {
  Input& input = engine().input();
  input.FingerDown(0, from);
  RunFrames(1);
  int steps = std::max(1, FramesFor(seconds));
  for (int i = 1; i <= steps; ++i) {
    input.FingerMove(0, Vec2::Lerp(from, to, static_cast<float>(i) / steps));
    RunFrames(1);
  }
  input.FingerUp(0);
  RunFrames(1);
}

void ScriptRunner::Pinch(Vec2 centre, float fromDistance, float toDistance, double seconds) {
  Input& input = engine().input();
  auto place = [&](float distance, bool down) {
    Vec2 half{distance / 2, 0};
    if (down) {
      input.FingerDown(0, centre - half);
      input.FingerDown(1, centre + half);
    } else {
      input.FingerMove(0, centre - half);
      input.FingerMove(1, centre + half);
    }
  };
  place(fromDistance, true);
  RunFrames(1);
  int steps = std::max(1, FramesFor(seconds));
  for (int i = 1; i <= steps; ++i) {
    place(Lerp(fromDistance, toDistance, static_cast<float>(i) / steps), false);
    RunFrames(1);
  }
  input.FingerUp(0);
  input.FingerUp(1);
  RunFrames(1);
}

ScriptOutcome ScriptRunner::WriteFile(const std::string& relativePath, std::string_view bytes, const char* what) {
  std::filesystem::path path = std::filesystem::path(outFolder_) / relativePath;
  std::error_code error;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  if (error)
    return ScriptOutcome::Fail(kExitFailure,
                               std::string("cannot write ") + what + " " + path.string() + ": " + error.message());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out)
    return ScriptOutcome::Fail(kExitFailure,
                               std::string("cannot write ") + what + " " + path.string() + ": " + std::strerror(errno));
  Log::Info(std::string("Script: wrote ") + what + " " + path.string());
  return ScriptOutcome::Ok();
}

ScriptOutcome ScriptRunner::ExpectPixel(const std::vector<ScriptValue>& args) {
  EnsureFrame();
  int x = args[0].Int(), y = args[1].Int();
  int tolerance = args.size() > 5 ? args[5].Int() : 2;
  const ScreenFacts& screen = engine().screen();
  std::string at = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
  if (x >= screen.width || y >= screen.height)
    return ScriptOutcome::Fail(kExitBadInput, "pixel " + at + " is outside the " + std::to_string(screen.width) + "x" +
                                                  std::to_string(screen.height) + " screen");
  Color32 found = engine().compositor().ScreenPixel(x, y);
  int want[3] = {args[2].Int(), args[3].Int(), args[4].Int()};
  int got[3] = {found.r, found.g, found.b};
  bool close = true;
  for (int i = 0; i < 3; ++i) close = close && std::abs(want[i] - got[i]) <= tolerance;
  if (close) return ScriptOutcome::Ok();
  auto triple = [](const int* v) {
    return "(" + std::to_string(v[0]) + ", " + std::to_string(v[1]) + ", " + std::to_string(v[2]) + ")";
  };
  return ScriptOutcome::Fail(kExitExpectationFailed, "expected pixel " + at + " to be " + triple(want) + " +-" +
                                                         std::to_string(tolerance) + ", found " + triple(got));
}

ScriptOutcome ScriptRunner::Expect(const std::string& key, const std::string& expected) {
  std::string json;
  if (!StateReport::Read(key, json)) {
    std::string known;
    for (const std::string& k : StateReport::Keys()) known += (known.empty() ? "" : ", ") + k;
    return ScriptOutcome::Fail(kExitExpectationFailed, "'" + key + "' is not a known state key (known: " + known + ")");
  }
  if (StateReport::Matches(json, expected)) return ScriptOutcome::Ok();
  return ScriptOutcome::Fail(kExitExpectationFailed,
                             "expected " + key + " to be " + expected + ", found " + StateReport::Display(json));
}

}  // namespace eng
