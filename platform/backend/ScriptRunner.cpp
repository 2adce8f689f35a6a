/*
 * Plays a parsed script against the engine, one command after another, on the virtual clock. Run
 * passes each command to Execute, which picks a built-in action or falls back to the handler
 * registered under that name. Input actions feed the engine's Input and then run frames, so the
 * app has reacted before the next line is played. The first outcome that is not a success ends the
 * run, with the script's name and line put before its reason. LogRecorder gathers log lines
 * alongside, for expect-log to search.
 */
#include "platform/backend/ScriptRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string_view>

#include "platform/Compositor.h"
#include "platform/FileSystem.h"
#include "platform/ImageCodec.h"
#include "platform/Log.h"
#include "platform/backend/Backend.h"
#include "platform/backend/StateReport.h"
#include "platform/ui/VisibleControls.h"

namespace eng {
namespace {

// 16 << 20 is 16,777,216 bytes, or 16 MiB; Load hands it to ReadTextFile as the size limit.
constexpr uint64_t kMaxScriptBytes = uint64_t{16} << 20;

// Rounds to the nearest whole frame, so a `wait` shorter than half a frame runs none. Drag and
// Pinch raise the result to at least 1. The parser's limit of kMaxScriptSeconds bounds the value
// before it is narrowed to int.
int FramesFor(double seconds) { return static_cast<int>(std::lround(seconds * kVirtualFrameRate)); }

Vec2 PointAt(const std::vector<ScriptValue>& args, size_t first) {
  return {args[first].Float(), args[first + 1].Float()};
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// "\"Undo\", \"Clear\"": each name once, in the order listed.
std::string NamesOf(const std::vector<VisibleControl>& controls) {
  std::vector<std::string> names;
  for (const VisibleControl& c : controls)
    if (std::find(names.begin(), names.end(), c.name) == names.end()) names.push_back(c.name);
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + Quoted(name);
  return list.empty() ? "none" : list;
}

}  // namespace

LogRecorder::LogRecorder() {
  // The listener holds `this`, so the recorder must stay at the same address until its destructor
  // removes the listener.
  listener_ = Log::AddListener([this](LogLevel, std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
  });
}

LogRecorder::~LogRecorder() { Log::RemoveListener(listener_); }

bool LogRecorder::Contains(std::string_view text) const {
  // The same mutex guards the listener's append, so a line logged on another thread cannot change
  // the vector during the search. The search covers every line since construction, not just those
  // since the previous command, and the text must lie within a single line.
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

ScriptRunner::ScriptRunner(FrameLoop& loop, std::string outFolder, const LogRecorder& log)
    : loop_(loop), outFolder_(outFolder.empty() ? std::string(".") : std::move(outFolder)), log_(log) {}

bool ScriptRunner::Load(const std::string& path, Script& script, std::string& message) {
  std::string text;
  fs::FileError error;
  if (!fs::ReadTextFile(path, text, error, kMaxScriptBytes)) {
    message = "cannot read script " + path + ": " + error.message;
    return false;
  }
  // Set before parsing, because Run builds the position in its messages from this name.
  script.name = path;
  ScriptError parseError;
  if (!ScriptParser::Parse(text, script, parseError)) {
    // Gives messages of the form "path:12: reason", the same shape that Run uses for failures
    // while playing.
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
    // A `quit` that made the app quit is a normal end, even with lines after it. This test has to
    // come before the next one, which would report those lines as a failure.
    if (command.name == "quit" && engine().quitRequested()) return {};
    // Any other command during which the app quits is a failure if lines remain, since their
    // checks would be silently skipped. On the last line nothing is lost, and the run ends
    // normally.
    if (engine().quitRequested() && i + 1 < script.commands.size())
      return {kExitFailure, where(command) + "the app quit here; the lines after it were not run"};
  }
  return {};
}

void ScriptRunner::RunFrames(int count) {
  // The quit request is tested before each frame, so `frames 100` stops early when the app quits
  // in the tenth. A count of 0 runs nothing.
  for (int i = 0; i < count && !engine().quitRequested(); ++i) loop_.RunFrame(kVirtualFrameSeconds);
}

ScriptOutcome ScriptRunner::Close() {
  return CloseEngine(loop_) ? ScriptOutcome::Ok() : ScriptOutcome::Fail(kExitFailure, kDidNotClose);
}

// Asks the engine to close, then runs frames while the close is held, up to kMaxCloseFrames, so
// the app gets time to finish. True means that the hold has ended or the app has quit; it does not
// prove a quit, which is why Run asks quitRequested itself.
bool ScriptRunner::CloseEngine(FrameLoop& loop) {
  Engine& engine = loop.engine();
  engine.RequestClose();
  for (int i = 0; i < kMaxCloseFrames && engine.closeHeld() && !engine.quitRequested(); ++i)
    loop.RunFrame(kVirtualFrameSeconds);
  return !engine.closeHeld() || engine.quitRequested();
}

void ScriptRunner::EnsureFrame() {
  // Before the first frame there is no drawn screen or control list to read. Later calls add no
  // frame, so looking at the screen does not move the clock on.
  if (engine().frameCount() == 0) RunFrames(1);
}

ScriptOutcome ScriptRunner::Execute(const ScriptCommand& command) {
  using Args = std::vector<ScriptValue>;
  using Action = std::function<ScriptOutcome(ScriptRunner&, const Args&)>;
  // Wraps an action that cannot fail: it acts, runs one frame so that the engine takes in the
  // change, and reports success. `act` is captured by value because the returned Action outlives
  // this call.
  auto step = [](auto act) -> Action {
    return [act](ScriptRunner& r, const Args& a) {
      act(r, a);
      r.RunFrames(1);
      return ScriptOutcome::Ok();
    };
  };
  // Built on the first call and shared by all runners, so the actions take the runner as a
  // parameter instead of capturing `this`. They index `a` without checking its size, relying on
  // the parser having matched each command to its signature.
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
         r.Tap(PointAt(a, 0));
         return ScriptOutcome::Ok();
       }},
      {"tap-button", [](ScriptRunner& r, const Args& a) { return r.TapButton(a[0].text, a.size() > 1 ? a[1].Int() : 1); }},
      {"drag",
       [](ScriptRunner& r, const Args& a) {
         // The arguments are X1 Y1 X2 Y2 SECONDS, so the points start at 0 and 2 and the duration
         // is at 4.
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
      {"pause", step([](ScriptRunner& r, const Args&) {
         // Focus goes before the pause is set, and `resume` undoes the two in the opposite order.
         r.engine().SetFocused(false);
         r.engine().SetPaused(true);
       })},
      {"resume", step([](ScriptRunner& r, const Args&) {
         r.engine().SetPaused(false);
         r.engine().SetFocused(true);
       })},
      {"quit", [](ScriptRunner& r, const Args&) { return r.Close(); }},
      {"fail-writes",
       [](ScriptRunner&, const Args& a) {
         // Compared by text; the parser accepts only the unquoted word here, whose number is -1
         // and must not be passed on as a count.
         if (a[0].text == kScriptOff) {
           fs::ClearFaults();
           Log::Info("Script: writes no longer fail");
         } else {
           fs::FailWritesAfter(a[0].Int());
           Log::Info("Script: writes fail after " + a[0].text + " more");
         }
         return ScriptOutcome::Ok();
       }},
      {"slow-writes",
       [](ScriptRunner&, const Args& a) {
         // "off" becomes a delay of 0 ms, because its stored number is -1.
         int ms = a[0].text == kScriptOff ? 0 : a[0].Int();
         fs::SlowBackgroundWrites(std::chrono::milliseconds(ms));
         Log::Info("Script: background writes take " + std::to_string(ms) + " ms more");
         return ScriptOutcome::Ok();
       }},
      {"screenshot",
       [](ScriptRunner& r, const Args& a) {
         r.EnsureFrame();
         std::shared_ptr<Texture2D> screen = r.engine().compositor().ReadScreen();
         // An absent screen gives an empty vector, so a failed read and a failed encoding end in
         // the same message below.
         std::vector<uint8_t> png = screen ? ImageCodec::EncodePng(*screen) : std::vector<uint8_t>();
         if (png.empty()) return ScriptOutcome::Fail(kExitFailure, "cannot encode the screen as PNG");
         // PNG data contains zero bytes, so the view is given its length explicitly.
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
  // Names without a built-in action can only come from ScriptCommands.
  if (it == actions.end()) return RunRegistered(command);
  return it->second(*this, command.args);
}

ScriptOutcome ScriptRunner::RunRegistered(const ScriptCommand& command) {
  const ScriptCommands::Entry* entry = ScriptCommands::Find(command.name);
  // The parser found this command, but an earlier handler may have unregistered it since, so it is
  // looked up again when its turn comes.
  if (!entry) return ScriptOutcome::Fail(kExitBadInput, "'" + command.name + "' is no longer registered");
  ScriptOutcome outcome = entry->handler(*this, command.args);
  // A failing handler gets no extra frame, as its outcome ends the run.
  if (outcome.exitCode == kExitSuccess) RunFrames(1);
  return outcome;
}

void ScriptRunner::Tap(Vec2 at) {
  engine().input().FingerDown(0, at);
  // The frame between press and release lets the app see the finger down before it is lifted. A
  // tap therefore takes two frames.
  RunFrames(1);
  engine().input().FingerUp(0);
  RunFrames(1);
}

ScriptOutcome ScriptRunner::TapButton(const std::string& name, int nth) {
  EnsureFrame();
  std::vector<VisibleControl> controls = VisibleControls();
  int seen = 0;
  // A trailing "*" matches any name that starts with what comes before it (a saved drawing's tile
  // carries a time stamp the script cannot know).
  bool prefix = name.size() > 1 && name.back() == '*';
  // "tile*" looks for names starting with "tile". A lone "*" has nothing before it and is compared
  // as a literal name.
  std::string_view wanted = prefix ? std::string_view(name).substr(0, name.size() - 1) : std::string_view(name);
  for (const VisibleControl& control : controls) {
    bool matches = prefix ? std::string_view(control.name).starts_with(wanted) : control.name == wanted;
    // `seen` grows only on a match, because || stops at the first true part. With nth 2 the first
    // match makes it 1 and is passed over, and the second is tapped.
    if (!matches || ++seen < nth) continue;
    Tap(control.rect.center());
    return ScriptOutcome::Ok();
  }
  std::string which = nth > 1 ? "no control number " + std::to_string(nth) + " named " : "no control named ";
  // Lists the names on screen, so a misspelt one can be corrected from the message alone.
  return ScriptOutcome::Fail(kExitExpectationFailed,
                             which + Quoted(name) + " is on screen (on screen: " + NamesOf(controls) + ")");
}

void ScriptRunner::Drag(Vec2 from, Vec2 to, double seconds) {
  Input& input = engine().input();
  input.FingerDown(0, from);
  RunFrames(1);
  // At least one step, so a drag of 0 seconds still reaches `to` before the finger lifts.
  int steps = std::max(1, FramesFor(seconds));
  for (int i = 1; i <= steps; ++i) {
    // The cast avoids integer division, which would give 0 until the last step. With 4 steps the
    // fractions are 0.25, 0.5, 0.75 and 1, so the last move lands on `to`.
    input.FingerMove(0, Vec2::Lerp(from, to, static_cast<float>(i) / steps));
    RunFrames(1);
  }
  input.FingerUp(0);
  RunFrames(1);
}

void ScriptRunner::Pinch(Vec2 centre, float fromDistance, float toDistance, double seconds) {
  Input& input = engine().input();
  auto place = [&](float distance, bool down) {
    // The fingers lie on a horizontal line, each half the distance from the centre: with centre x
    // 100 and distance 40 they are at 80 and 120.
    Vec2 half{distance / 2, 0};
    if (down) {
      input.FingerDown(0, centre - half);
      input.FingerDown(1, centre + half);
    } else {
      input.FingerMove(0, centre - half);
      input.FingerMove(1, centre + half);
    }
  };
  // Both fingers go down before the first frame runs, so the app never sees a frame with one
  // finger alone. They are lifted together in the same way.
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
  std::string path = (std::filesystem::path(outFolder_) / relativePath).string();
  auto failed = [&](const std::string& reason) {
    return ScriptOutcome::Fail(kExitFailure, std::string("cannot write ") + what + " " + path + ": " + reason);
  };
  fs::FileError folderError;
  // Creates the folders first, so a script can name "shots/a.png" without `shots` existing.
  if (!fs::MakeFolders(fs::FolderOf(path), folderError)) return failed(folderError.message);
  // Written aside and renamed over, so a full disk leaves the previous file whole.
  fs::WriteResult written = fs::WriteAtomically(path, bytes);
  if (!written.ok()) return failed(written.error.message);
  Log::Info(std::string("Script: wrote ") + what + " " + path);
  return ScriptOutcome::Ok();
}

ScriptOutcome ScriptRunner::ExpectPixel(const std::vector<ScriptValue>& args) {
  EnsureFrame();
  int x = args[0].Int(), y = args[1].Int();
  // Without a TOLERANCE each channel may be off by 2.
  int tolerance = args.size() > 5 ? args[5].Int() : 2;
  const ScreenFacts& screen = engine().screen();
  std::string at = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
  // Only the upper edges need a test, as the parser refuses negative counts. On a screen 100 wide,
  // x 99 is the last column.
  if (x >= screen.width || y >= screen.height)
    return ScriptOutcome::Fail(kExitBadInput, "pixel " + at + " is outside the " + std::to_string(screen.width) + "x" +
                                                  std::to_string(screen.height) + " screen");
  Color32 found = engine().compositor().ScreenPixel(x, y);
  int want[3] = {args[2].Int(), args[3].Int(), args[4].Int()};
  int got[3] = {found.r, found.g, found.b};
  bool close = true;
  // Each channel is compared on its own: a wanted 100 with tolerance 2 accepts 98 to 102. Alpha is
  // not compared.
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
  // No frame is run first, unlike in ExpectPixel, so the state is read as the previous command
  // left it. An unknown key fails with the list of known ones, which sets a typo apart from a
  // wrong value.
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
