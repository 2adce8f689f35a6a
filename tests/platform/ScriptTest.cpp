/*
 * Tests scripted runs from the text of a script to the exit code. The parser turns lines into
 * commands, ScriptRunner carries them out on a FrameLoop, and HeadlessBackend loads a script file
 * and drives a whole engine with it. Small probe components stand in for the app and record the
 * input, pauses, close requests and quits that reach them. Registered commands, state keys and
 * injected write faults are shared by the process, so what a test sets up there has to be taken
 * back before the next one. Most checks count frames, since the virtual clock makes each run
 * repeatable.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/FileSystem.h"
#include "platform/ImageCodec.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/backend/Backend.h"
#include "platform/backend/FrameLoop.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/Script.h"
#include "platform/backend/ScriptCommands.h"
#include "platform/backend/ScriptRunner.h"
#include "platform/backend/StateReport.h"

namespace script_test {
namespace {

using eng::Script;
using eng::ScriptError;
using eng::ScriptParser;

// ---- Parser ----

struct GoodLine {
  const char* text;
  const char* command;
  std::vector<std::string> args;  // as parsed: texts, or numbers as written
};

// Each row of the table below becomes a test of its own, so one bad row does not hide the others.
class ScriptParserGoodTest : public ::testing::TestWithParam<GoodLine> {};

TEST_P(ScriptParserGoodTest, ReadsTheCommandAndItsArguments) {
  const GoodLine& c = GetParam();
  Script script;
  ScriptError error;
  // The later checks index into the script, so a failed parse must end the test here.
  ASSERT_TRUE(ScriptParser::Parse(c.text, script, error)) << c.text << " -> " << error.reason;
  ASSERT_EQ(script.commands.size(), 1u);
  EXPECT_EQ(script.commands[0].name, c.command);
  ASSERT_EQ(script.commands[0].args.size(), c.args.size());
  // Compares the text of an argument, not its number, so "+3" and "3e2" must be kept as they were
  // written.
  for (size_t i = 0; i < c.args.size(); ++i) EXPECT_EQ(script.commands[0].args[i].text, c.args[i]) << c.text;
}

// The quoting rows show where a # starts a comment: inside quotes it is part of the text, but
// straight after a word, as in "2#tight", it ends the word. Quotes keep spaces together, so "Row
// 1" is one argument, and "" is an argument that is empty rather than absent.
INSTANTIATE_TEST_SUITE_P(
    Commands, ScriptParserGoodTest,
    ::testing::Values(GoodLine{"frames 5", "frames", {"5"}}, GoodLine{"frames +3", "frames", {"+3"}},
                      GoodLine{"wait 0.25", "wait", {"0.25"}},
                      GoodLine{"down 1 10.5 -20", "down", {"1", "10.5", "-20"}},
                      GoodLine{"move 0 3e2 4", "move", {"0", "3e2", "4"}}, GoodLine{"up 0", "up", {"0"}},
                      GoodLine{"tap 100 200", "tap", {"100", "200"}},
                      GoodLine{"drag 1 2 3 4 0.5", "drag", {"1", "2", "3", "4", "0.5"}},
                      GoodLine{"pinch 540 960 100 300 0.5", "pinch", {"540", "960", "100", "300", "0.5"}},
                      GoodLine{"key back", "key", {"back"}}, GoodLine{"key backspace", "key", {"backspace"}},
                      GoodLine{"type \"say \\\"hi\\\" \\\\ # no comment\"", "type", {"say \"hi\" \\ # no comment"}},
                      GoodLine{"type word", "type", {"word"}}, GoodLine{"type \"\"", "type", {""}},
                      GoodLine{"pause", "pause", {}}, GoodLine{"resume", "resume", {}}, GoodLine{"quit", "quit", {}},
                      GoodLine{"fail-writes 2", "fail-writes", {"2"}},
                      GoodLine{"fail-writes off", "fail-writes", {"off"}},
                      GoodLine{"screenshot shots/main.png", "screenshot", {"shots/main.png"}},
                      GoodLine{"dump \"state one.json\"", "dump", {"state one.json"}},
                      GoodLine{"expect-pixel 1 2 3 4 5", "expect-pixel", {"1", "2", "3", "4", "5"}},
                      GoodLine{"expect-pixel 1 2 3 4 5 10", "expect-pixel", {"1", "2", "3", "4", "5", "10"}},
                      GoodLine{"expect-log \"Started\"", "expect-log", {"Started"}},
                      GoodLine{"expect screenSize \"1080x1920\"", "expect", {"screenSize", "1080x1920"}},
                      GoodLine{"tap-button Undo", "tap-button", {"Undo"}},
                      GoodLine{"tap-button \"Row 1\"", "tap-button", {"Row 1"}},
                      GoodLine{"\t tap 1 2   # a comment after", "tap", {"1", "2"}},
                      GoodLine{"tap 1 2#tight comment", "tap", {"1", "2"}}));

struct BadLine {
  const char* text;
  const char* reason;
};

class ScriptParserBadTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptParserBadTest, NamesTheLineAndWhyItIsWrong) {
  const BadLine& c = GetParam();
  Script script;
  ScriptError error;
  // The bad line stands between two good ones, so the reported 2 must come from counting lines and
  // not from a default or the end of the text.
  std::string text = std::string("frames 1\n") + c.text + "\nframes 1\n";
  ASSERT_FALSE(ScriptParser::Parse(text, script, error)) << c.text;
  EXPECT_EQ(error.line, 2);
  // The whole message is compared, so a change of wording in the parser has to be made in this
  // table too.
  EXPECT_EQ(error.reason, c.reason) << c.text;
}

// Some rules the rows pin down: command names are case-sensitive; a quoted "1" is text and not a
// number, just as a quoted "off" is not the word off; nan, inf and hexadecimal are not numbers. A
// range is checked while parsing, so "frames 2000000" fails against the limit of 1000000 before
// any command runs.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptParserBadTest,
    ::testing::Values(
        BadLine{"jump 1", "unknown command 'jump'"}, BadLine{"Tap 1 2", "unknown command 'Tap'"},
        BadLine{"\"tap\" 1 2", "unknown command 'tap'"},
        BadLine{"frames", "'frames' takes 1 argument (frames N), found 0"},
        BadLine{"frames 1 2", "'frames' takes 1 argument (frames N), found 2"},
        BadLine{"frames -1", "'-1' is not a whole number from 0 to 1000000 (N)"},
        BadLine{"frames 1.5", "'1.5' is not a whole number from 0 to 1000000 (N)"},
        BadLine{"frames 2000000", "'2000000' is not a whole number from 0 to 1000000 (N)"},
        BadLine{"wait -1", "'-1' is not a number of seconds from 0 to 3600 (SECONDS)"},
        BadLine{"wait nan", "'nan' is not a number of seconds from 0 to 3600 (SECONDS)"},
        BadLine{"wait 1e9", "'1e9' is not a number of seconds from 0 to 3600 (SECONDS)"},
        BadLine{"tap 1", "'tap' takes 2 arguments (tap X Y), found 1"}, BadLine{"tap x 2", "'x' is not a number (X)"},
        BadLine{"tap 1 2.5.1", "'2.5.1' is not a number (Y)"}, BadLine{"tap \"1\" 2", "'1' is not a number (X)"},
        BadLine{"tap 0x10 2", "'0x10' is not a number (X)"}, BadLine{"tap inf 2", "'inf' is not a number (X)"},
        BadLine{"pinch 1 2 -3 4 1", "'-3' is not a distance from 0 (D1)"},
        BadLine{"expect-pixel 1 2 3 4",
                "'expect-pixel' takes 5 to 6 arguments (expect-pixel X Y R G B [TOLERANCE]), found 4"},
        BadLine{"expect-pixel 1 2 256 0 0", "'256' is not a colour channel from 0 to 255 (R)"},
        BadLine{"tap-button", "'tap-button' takes 1 to 2 arguments (tap-button NAME [N]), found 0"},
        BadLine{"tap-button Undo Fill", "'Fill' is not a whole number from 0 to 1000000 (N)"},
        // The engine knows no app commands; the app registers them.
        BadLine{"open-page mandala_01", "unknown command 'open-page'"},
        BadLine{"select-colour 1 2 3", "unknown command 'select-colour'"},
        BadLine{
            "key jump",
            "'jump' is not a key (back, undo, enter, backspace, delete, escape, left, right, home, end, tab, redo, zoom-in, zoom-out, zoom-reset, up, down, f1, f11, digit1 to digit9) (NAME)"},
        BadLine{"type \"open", "unterminated quote"}, BadLine{"type \"ends in \\", "unterminated quote"},
        BadLine{"type \"a\\n\"", "unknown escape '\\n' in a quoted text (only \\\" and \\\\)"},
        BadLine{"type \"a\"b", "text right after a closing quote"},
        BadLine{"type ab\"c\"", "quote inside the word 'ab'"},
        BadLine{"screenshot ../escape.png", "'../escape.png' is not a relative file path without \"..\" (FILE)"},
        BadLine{"screenshot /tmp/x.png", "'/tmp/x.png' is not a relative file path without \"..\" (FILE)"},
        BadLine{"dump \"\"", "'' is not a relative file path without \"..\" (FILE)"},
        BadLine{"fail-writes", "'fail-writes' takes 1 argument (fail-writes N), found 0"},
        BadLine{"fail-writes on", "'on' is not a whole number from 0 to 1000000 or off (N)"},
        BadLine{"fail-writes \"off\"", "'off' is not a whole number from 0 to 1000000 or off (N)"},
        BadLine{"fail-writes -1", "'-1' is not a whole number from 0 to 1000000 or off (N)"},
        BadLine{"tap 1\x01 2", "control character in the line"}));

TEST(ScriptParserTest, CountsCommentsBlankLinesAndCarriageReturnsAsLines) {
  Script script;
  ScriptError error;
  const char* text = "\xEF\xBB\xBF# header\n\nframes 1\r\n   \n  # indented comment\ntap 1 2\nbogus\n";
  ASSERT_FALSE(ScriptParser::Parse(text, script, error));
  EXPECT_EQ(error.line, 7);
  // The commands read before the error stay in the script, so a caller must go by the return value
  // and not by whether the list is empty.
  ASSERT_EQ(script.commands.size(), 2u);
  EXPECT_EQ(script.commands[0].line, 3);
  EXPECT_EQ(script.commands[0].args[0].number, 1);
  EXPECT_EQ(script.commands[1].line, 6);
}

TEST(ScriptParserTest, ChecksRegisteredCommandsAgainstTheirSignature) {
  // This test only parses, so the handler is never called; registering needs one all the same.
  auto handler = [](eng::ScriptHost&, const std::vector<eng::ScriptValue>&) { return eng::ScriptOutcome::Ok(); };
  // The 1 after the argument list is how many arguments are required. With two listed, the second
  // is optional, hence "1 to 2 arguments" and the brackets around SORT in the message below.
  ASSERT_TRUE(eng::ScriptCommands::Register(
      "open-gallery", {{{eng::ScriptArgKind::Count, "N"}, {eng::ScriptArgKind::Word, "SORT"}}, 1}, handler));
  // A built-in name cannot be taken over by the app.
  for (const char* builtIn : {"tap", "tap-button", "dump"})
    EXPECT_FALSE(eng::ScriptCommands::Register(builtIn, {}, handler)) << builtIn;
  // A command is the first word of a line, so a name with a space in it could never be matched.
  EXPECT_FALSE(eng::ScriptCommands::Register("two words", {}, handler));
  Script good, bad;
  ScriptError error;
  EXPECT_TRUE(ScriptParser::Parse("open-gallery 3\nopen-gallery 3 newest\ntap 1 2", good, error)) << error.reason;
  ASSERT_EQ(good.commands.size(), 3u);
  EXPECT_EQ(good.commands[1].args[1].text, "newest");
  EXPECT_FALSE(ScriptParser::Parse("frames 1\nopen-gallery x", bad, error));
  EXPECT_EQ(error.line, 2);
  EXPECT_EQ(error.reason, "'x' is not a whole number from 0 to 1000000 (N)");
  EXPECT_FALSE(ScriptParser::Parse("open-gallery", bad, error));
  EXPECT_EQ(error.reason, "'open-gallery' takes 1 to 2 arguments (open-gallery N [SORT]), found 0");
  // The parser looks names up at the time of the parse, so the same text that passed above is now
  // an unknown command. It also leaves the shared table as it was for other tests.
  eng::ScriptCommands::Unregister("open-gallery");
  EXPECT_FALSE(ScriptParser::Parse("open-gallery 3", bad, error));
  EXPECT_EQ(error.reason, "unknown command 'open-gallery'");
}

// ---- State report ----

TEST(StateReportTest, MatchesNumbersWithinATolerance_StringsByContent_OthersByText) {
  struct Case {
    const char* json;
    const char* expected;
    bool matches;
  } cases[] = {
      {"12", "12", true},           {"12.0004", "12", true},
      {"12.01", "12", false},       {"1e3", "1000", true},
      {"\"Index\"", "Index", true}, {"\"Index\"", "\"Index\"", false},
      {"\"a\\\"b\"", "a\"b", true}, {"\"\\u00e9t\\u00e9\"", "\xC3\xA9t\xC3\xA9", true},
      {"true", "true", true},       {"[1,2]", "[1,2]", true},
      {"null", "0", false},         {"\"12\"", "12", true},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::StateReport::Matches(c.json, c.expected), c.matches) << c.json;
}

TEST(StateReportTest, DumpsTheBuiltInKeysThenTheRegisteredOnes) {
  eng::Engine engine(eng::ScreenFacts{40, 30, 160, {0, 0, 40, 30}});
  // A single long frame gives round values for the dump: frame 1, time 0.5.
  engine.Frame(0.5);
  // The function returns finished JSON, not plain text, so a string has to go through JsonString,
  // which adds the quotes and escapes those inside.
  ASSERT_TRUE(eng::StateReport::Register("screen", [] { return eng::StateReport::JsonString("Index \"home\""); }));
  // The key "frame" is built in and cannot be replaced.
  EXPECT_FALSE(eng::StateReport::Register("frame", [] { return std::string("0"); }));
  EXPECT_EQ(
      eng::StateReport::Dump(),
      "{\n  \"frame\": 1,\n  \"time\": 0.5,\n  \"screenSize\": \"40x30\",\n  \"buttons\": [],\n  \"screen\": "
      "\"Index \\\"home\\\"\"\n}\n");
  eng::StateReport::Unregister("screen");
}

// ---- Runner ----

// Records what the scripted input looks like to the app, frame by frame.
class InputProbe : public eng::Component {
 public:
  // Pairs a touch with the number of the frame in which the app saw it.
  struct Seen {
    uint64_t frame;
    eng::Touch touch;
  };
  std::vector<Seen> touches;
  std::vector<eng::Key> keys;
  std::string typed;
  std::vector<bool> pauses;
  // Lets a test have the app quit by itself, as opposed to a quit line in the script.
  bool quitOnBack = false;

  void Update() override {
    eng::Engine* engine = eng::Engine::Current();
    for (const eng::Touch& t : engine->input().touches()) touches.push_back({engine->frameCount(), t});
    // Other keys leave no trace in `keys`; add them here before a test relies on them.
    for (eng::Key k : {eng::Key::Back, eng::Key::Undo, eng::Key::Enter})
      if (engine->input().GetKeyDown(k)) keys.push_back(k);
    // Appending joins the text of all frames, so a test can compare what was typed as a whole.
    typed += engine->input().inputString();
    if (quitOnBack && engine->input().GetKeyDown(eng::Key::Back)) engine->Quit();
  }
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }

  // Returns one finger's touches in the order they were seen, so the two fingers of a pinch can be
  // checked apart.
  std::vector<eng::Touch> Of(int finger) const {
    std::vector<eng::Touch> out;
    for (const Seen& s : touches)
      if (s.touch.fingerId == finger) out.push_back(s.touch);
    return out;
  }
};

// Holds each close it hears for `frames` frames (for ever when negative), as a save does while its
// files are written, then releases it.
class CloseHolder : public eng::Component {
 public:
  int frames = 0;
  // Passed on when the hold is released: true lets the close go through, false cancels it.
  bool proceed = true;
  int requests = 0;

  void Awake() override {
    // `this` is given twice: captured for the handler's work, and as the key by which OnDestroy
    // removes the handler.
    eng::Engine::Current()->closeRequested.Add(
        [this] {
          ++requests;
          // Each request starts its own count, so a second close is held for the full number of
          // frames again.
          held_ = 0;
          token_ = eng::Engine::Current()->HoldClose();
        },
        this);
  }
  // The handler captures this component, so it must not stay in the engine's list after the
  // component is gone.
  void OnDestroy() override { eng::Engine::Current()->closeRequested.Remove(this); }
  void Update() override {
    // The order of the tests matters: held_ goes up only while a close is held and the hold has an
    // end. With frames = 2 the first Update makes it 1 and returns, and the second makes it 2 and
    // goes on to the release.
    if (token_ == 0 || frames < 0 || ++held_ < frames) return;
    // The token is set to 0 before ReleaseClose is entered, so a hold is released once and later
    // updates return early.
    eng::Engine::Current()->ReleaseClose(std::exchange(token_, 0), proceed);
  }

 private:
  // 0 means that no close is being held.
  int token_ = 0;
  int held_ = 0;
};

class ScriptRunnerTest : public ::testing::Test {
 protected:
  static constexpr int W = 8;
  static constexpr int H = 6;
  static constexpr eng::Color kRed{1, 0, 0, 1};

  ScriptRunnerTest() {
    eng::GameObject* cameraObject = eng::GameObject::CreateIn(scene, "Main Camera");
    cameraObject->SetTag("MainCamera");
    // The camera looks at the middle of the 8 x 6 area, (4, 3), with half the height, 3, as its
    // orthographic size. Nothing else is drawn, so the picture is the red background throughout.
    cameraObject->transform()->SetPosition({W / 2.0f, H / 2.0f, -10});
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    camera->SetOrthographicSize(H / 2.0f);
    camera->SetBackgroundColor(kRed);
    probe = eng::GameObject::CreateIn(scene, "Probe")->AddComponent<InputProbe>();
    // Files left over from an earlier run would mislead the checks for which files exist.
    std::filesystem::remove_all(out);
  }
  ~ScriptRunnerTest() override {
    // A fail-writes line or an injected fault outlives the runner, so it is cleared here even when
    // an assertion ended the test early.
    eng::fs::ClearFaults();
    std::filesystem::remove_all(out);
  }

  CloseHolder* AddCloseHolder(int frames, bool proceed) {
    auto* holder = probe->gameObject()->AddComponent<CloseHolder>();
    // Setting these after AddComponent is early enough: Awake only registers the handler, and the
    // fields are first read in Update.
    holder->frames = frames;
    holder->proceed = proceed;
    return holder;
  }

  // Parses and runs `text` as "t.script"; the exit code, with the message in `message`.
  int Run(const std::string& text) {
    Script script;
    script.name = "t.script";
    ScriptError error;
    // An ASSERT cannot be used in a function that returns a value, so after a parse error the
    // failure is recorded and the commands read so far still run.
    EXPECT_TRUE(ScriptParser::Parse(text, script, error)) << error.reason;
    // The runner is new for each call but the engine, the loop and the log are the fixture's, so
    // frame counts and log lines add up over several Run calls in one test.
    eng::ScriptRunner runner(loop, out.string(), log);
    eng::ScriptRunResult result = runner.Run(script);
    message = result.message;
    return result.exitCode;
  }

  static std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Declared before the engine, so it exists first and is destroyed after it.
  eng::LogRecorder log;
  eng::Engine engine{eng::ScreenFacts{W, H, 160, {0, 0, W, H}}};
  // Made from the engine, as the loop is, so both must stay declared after it.
  eng::Scene& scene = engine.CreateScene("Test");
  eng::FrameLoop loop{engine};
  InputProbe* probe = nullptr;
  // CTest runs the tests side by side, so each has its own folder.
  std::filesystem::path out =
      std::filesystem::temp_directory_path() /
      ("mandala_script_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
       std::to_string(getpid()));
  std::string message;
};

TEST_F(ScriptRunnerTest, FramesAndWaitRunOnTheVirtualClock) {
  EXPECT_EQ(Run("frames 3\nwait 0.5\nwait 0.01"), eng::kExitSuccess) << message;
  // Half a second is 30 frames. 0.01 seconds are less than one frame but still run one, which
  // makes 34.
  EXPECT_EQ(engine.frameCount(), 3u + 30u + 1u);
  // The "real" time is also counted in frames, 34 of 1/60 second each, however long the test
  // really takes.
  EXPECT_NEAR(engine.realtimeSinceStartup(), 34.0 / 60, 1e-9);
}

TEST_F(ScriptRunnerTest, TapIsADownFrameThenAnUpFrame) {
  EXPECT_EQ(Run("tap 3 4"), eng::kExitSuccess);
  auto touches = probe->Of(0);
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[0].phase, eng::TouchPhase::Began);
  EXPECT_EQ(touches[0].position, eng::Vec2(3, 4));
  EXPECT_EQ(touches[1].phase, eng::TouchPhase::Ended);
  EXPECT_EQ(engine.frameCount(), 2u);
}

TEST_F(ScriptRunnerTest, DragMovesOncePerFrameInAStraightLine) {
  EXPECT_EQ(Run("drag 0 0 4 2 0.05"), eng::kExitSuccess);  // 3 frames of movement
  auto touches = probe->Of(0);
  // One touch for the press, three for the moves and one for the release.
  ASSERT_EQ(touches.size(), 5u);
  EXPECT_EQ(touches[0].phase, eng::TouchPhase::Began);
  EXPECT_EQ(touches[0].position, eng::Vec2(0, 0));
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(touches[i].phase, eng::TouchPhase::Moved);
    // The first move already leaves the start, at a third of the way: (1.33, 0.67). The third
    // lands on the end, (4, 2).
    EXPECT_NEAR(touches[i].position.x, 4.0f * i / 3, 1e-5);
    EXPECT_NEAR(touches[i].position.y, 2.0f * i / 3, 1e-5);
  }
  EXPECT_EQ(touches[4].phase, eng::TouchPhase::Ended);
  // The release happens where the last move ended and adds no further step.
  EXPECT_EQ(touches[4].position, eng::Vec2(4, 2));
}

TEST_F(ScriptRunnerTest, PinchSpreadsTwoFingersAboutTheCentre) {
  EXPECT_EQ(Run("pinch 4 3 2 6 0.0334"), eng::kExitSuccess);  // 2 frames of movement
  auto left = probe->Of(0), right = probe->Of(1);
  // Press, two moves, release. 0.0334 seconds are 2.004 frames, which count as 2 and not 3.
  ASSERT_EQ(left.size(), 4u);
  ASSERT_EQ(right.size(), 4u);
  // The distances are between the fingers, so each is half of it away from x = 4. A distance of 2
  // gives 3 and 5, the halfway distance of 4 puts the left finger at 2, and the final 6 puts the
  // right one at 7.
  EXPECT_EQ(left[0].position, eng::Vec2(3, 3));
  EXPECT_EQ(right[0].position, eng::Vec2(5, 3));
  EXPECT_EQ(left[1].position, eng::Vec2(2, 3));
  EXPECT_EQ(right[2].position, eng::Vec2(7, 3));
  EXPECT_EQ(left[3].phase, eng::TouchPhase::Ended);
  EXPECT_EQ(right[3].phase, eng::TouchPhase::Ended);
}

TEST_F(ScriptRunnerTest, KeysTextAndPauseReachTheApp) {
  EXPECT_EQ(Run("key undo\ntype \"h\\\"i\"\npause\nresume"), eng::kExitSuccess);
  EXPECT_EQ(probe->keys, std::vector<eng::Key>{eng::Key::Undo});
  EXPECT_EQ(probe->typed, "h\"i");
  EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
  // Each of the four lines takes one frame, the whole typed text included.
  EXPECT_EQ(engine.frameCount(), 4u);
}

TEST_F(ScriptRunnerTest, QuitEndsTheRunAtOnce) {
  // The last line could not hold, so a success shows that nothing after the quit was run.
  EXPECT_EQ(Run("frames 2\nquit\nframes 100\nexpect frame 999"), eng::kExitSuccess);
  EXPECT_TRUE(engine.quitRequested());
  // A quit that nobody holds runs no frame of its own.
  EXPECT_EQ(engine.frameCount(), 2u);
}

TEST_F(ScriptRunnerTest, AQuitTheAppHoldsRunsFramesUntilItIsReleased) {
  CloseHolder* holder = AddCloseHolder(5, true);
  EXPECT_EQ(Run("frames 2\nquit\nframes 100"), eng::kExitSuccess) << message;
  EXPECT_EQ(holder->requests, 1);
  EXPECT_TRUE(engine.quitRequested());
  // The holder releases in its fifth update after the request, and the runner keeps running frames
  // until then. The frames 100 that follows is never reached.
  EXPECT_EQ(engine.frameCount(), 2u + 5u);
}

TEST_F(ScriptRunnerTest, AQuitTheAppCancelsLetsTheScriptGoOn) {
  AddCloseHolder(2, false);
  // 1 frame, 2 while the close is held and 3 after it is cancelled make the 6 that the script
  // itself expects.
  EXPECT_EQ(Run("frames 1\nquit\nframes 3\nexpect frame 6"), eng::kExitSuccess) << message;
  EXPECT_FALSE(engine.quitRequested());
}

TEST_F(ScriptRunnerTest, AQuitHeldForEverFailsAfterABoundedNumberOfFrames) {
  // A negative count means that the holder never lets go.
  AddCloseHolder(-1, true);
  EXPECT_EQ(Run("quit\nframes 5"), eng::kExitFailure);
  EXPECT_EQ(message, "t.script:1: the app did not close");
  // The quit is the first line, so every frame counted here was spent waiting for the close.
  EXPECT_EQ(engine.frameCount(), static_cast<uint64_t>(eng::ScriptRunner::kMaxCloseFrames));
}

TEST_F(ScriptRunnerTest, FailWritesLetsTheNextWritesThroughThenFailsEveryOneUntilOff) {
  EXPECT_EQ(Run("fail-writes 1\nscreenshot a.png\nscreenshot b.png\nscreenshot c.png"), eng::kExitFailure);
  // rfind with position 0 looks only at the start, which makes this a test for the prefix. The
  // rest of the message depends on the folder.
  EXPECT_EQ(message.rfind("t.script:3: cannot write screenshot ", 0), 0u) << message;
  EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
  EXPECT_TRUE(std::filesystem::exists(out / "a.png"));
  EXPECT_FALSE(std::filesystem::exists(out / "b.png"));
  EXPECT_EQ(Run("screenshot b.png"), eng::kExitFailure) << "writes go on failing after the script line";
  EXPECT_EQ(Run("fail-writes off\nscreenshot b.png\nscreenshot c.png"), eng::kExitSuccess) << message;
  EXPECT_TRUE(std::filesystem::exists(out / "c.png"));
  // With 0 not even the next write gets through.
  EXPECT_EQ(Run("fail-writes 0\nscreenshot d.png"), eng::kExitFailure);
  // The one frame belongs to the first screenshot, which needs a picture to exist. The later runs
  // find one already there.
  EXPECT_EQ(engine.frameCount(), 1u) << "fail-writes runs no frame";
}

TEST_F(ScriptRunnerTest, AnAppThatQuitsBeforeTheScriptEndsFailsNamingTheLine) {
  probe->quitOnBack = true;
  EXPECT_EQ(Run("frames 1\nkey back\nexpect frame 999"), eng::kExitFailure);
  EXPECT_EQ(message, "t.script:2: the app quit here; the lines after it were not run");
}

TEST_F(ScriptRunnerTest, ScreenshotWritesThePictureIntoNewFolders) {
  EXPECT_EQ(Run("screenshot shots/first.png"), eng::kExitSuccess) << message;
  EXPECT_EQ(engine.frameCount(), 1u);  // one frame ran first, so there is a picture
  std::string bytes = ReadAll(out / "shots" / "first.png");
  // The decoder is given a view of the bytes, so `bytes` has to stay alive during the call.
  auto picture = eng::ImageCodec::DecodePng({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), W);
  EXPECT_EQ(picture->height(), H);
  EXPECT_EQ(picture->GetPixel32(2, 3), (eng::Color32{255, 0, 0, 255}));
}

TEST_F(ScriptRunnerTest, AScreenshotThatCannotBeWrittenFailsWithExitOne) {
  // The fixture removed this folder, and the ofstream below would not create it.
  std::filesystem::create_directories(out);
  // With a plain file of that name in the way, the folder "taken" cannot be made.
  std::ofstream(out / "taken") << "a file, not a folder";
  EXPECT_EQ(Run("screenshot taken/shot.png"), eng::kExitFailure);
  EXPECT_EQ(message.rfind("t.script:1: cannot write screenshot ", 0), 0u) << message;
}

TEST_F(ScriptRunnerTest, AScreenshotThatFailsOnAFullDiskLeavesThePreviousOneWhole) {
  EXPECT_EQ(Run("screenshot shot.png"), eng::kExitSuccess) << message;
  std::string before = ReadAll(out / "shot.png");
  // Set only after the first screenshot is on disk, so that the fault hits the second.
  eng::fs::InjectFault(eng::fs::FaultOp::Write, 1, ENOSPC);
  EXPECT_EQ(Run("frames 1\nscreenshot shot.png"), eng::kExitFailure);
  eng::fs::ClearFaults();
  EXPECT_EQ(message.rfind("t.script:2: cannot write screenshot ", 0), 0u) << message;
  // A failed write must not touch the old file, so a new picture may replace it only once it is
  // complete.
  EXPECT_EQ(ReadAll(out / "shot.png"), before);
  // Counts the entries of the folder; the one left is shot.png.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out), std::filesystem::directory_iterator()), 1)
      << "no temporary file is left behind";
}

TEST_F(ScriptRunnerTest, DumpWritesTheStateAsJson) {
  EXPECT_EQ(Run("frames 2\ndump state.json"), eng::kExitSuccess);
  // The time is 2/60, which has no short decimal form, so the expected text is made with the same
  // number formatting as the dump.
  EXPECT_EQ(ReadAll(out / "state.json"),
            "{\n  \"frame\": 2,\n  \"time\": " + eng::StateReport::JsonNumber(engine.time()) +
                ",\n  \"screenSize\": \"8x6\",\n  \"buttons\": []\n}\n");
}

TEST_F(ScriptRunnerTest, ExpectPixelComparesWithinTheTolerance) {
  // (7, 5) is the last pixel of the 8 x 6 screen. Its red and green are each off by exactly 5, so
  // the tolerance includes its own limit.
  EXPECT_EQ(Run("expect-pixel 1 2 255 0 0\nexpect-pixel 7 5 250 5 0 5"), eng::kExitSuccess) << message;
  EXPECT_EQ(Run("frames 1\nexpect-pixel 1 2 0 255 0"), eng::kExitExpectationFailed);
  EXPECT_EQ(message, "t.script:2: expected pixel (1, 2) to be (0, 255, 0) +-2, found (255, 0, 0)");
  // Without a sixth argument the tolerance is 2, and 252 is 3 away from 255.
  EXPECT_EQ(Run("expect-pixel 0 0 252 0 0"), eng::kExitExpectationFailed);
  EXPECT_EQ(message, "t.script:1: expected pixel (0, 0) to be (252, 0, 0) +-2, found (255, 0, 0)");
}

TEST_F(ScriptRunnerTest, ExpectPixelOutsideTheScreenIsABadScript) {
  // Columns run from 0 to 7. A position off the screen is a mistake in the script and not a
  // finding about the app, hence the different exit code.
  EXPECT_EQ(Run("expect-pixel 8 0 0 0 0"), eng::kExitBadInput);
  EXPECT_EQ(message, "t.script:1: pixel (8, 0) is outside the 8x6 screen");
}

TEST_F(ScriptRunnerTest, ExpectLogLooksAtEveryLineSoFar) {
  // Logged before the runner exists; it is found because the recorder belongs to the fixture.
  eng::Log::Info("Startup: all is well");
  EXPECT_EQ(Run("expect-log \"all is well\""), eng::kExitSuccess);
  EXPECT_EQ(Run("expect-log \"never said\""), eng::kExitExpectationFailed);
  EXPECT_EQ(message, "t.script:1: expected a log line containing \"never said\", found none");
}

TEST_F(ScriptRunnerTest, ExpectComparesStateKeys) {
  ASSERT_TRUE(eng::StateReport::Register("drawingMode", [] { return eng::StateReport::JsonString("fill"); }));
  // The time after 3 frames is 3/60, compared with 0.05 as a number within a tolerance and not as
  // text.
  EXPECT_EQ(Run("frames 3\nexpect frame 3\nexpect time 0.05\nexpect screenSize 8x6\nexpect drawingMode fill"),
            eng::kExitSuccess)
      << message;
  EXPECT_EQ(Run("expect drawingMode line"), eng::kExitExpectationFailed);
  EXPECT_EQ(message, "t.script:1: expected drawingMode to be line, found fill");
  // An unknown key counts as a failed expectation, and the message lists the known ones with the
  // registered key after the built-in ones.
  EXPECT_EQ(Run("expect zoom 1"), eng::kExitExpectationFailed);
  EXPECT_EQ(message,
            "t.script:1: 'zoom' is not a known state key (known: frame, time, screenSize, buttons, drawingMode)");
  eng::StateReport::Unregister("drawingMode");
}

TEST_F(ScriptRunnerTest, RegisteredCommandsRunTheirHandlerThenOneFrame) {
  std::vector<int> seen;
  // The handler writes to the local `seen` by reference, so the command has to be unregistered
  // before this test returns.
  eng::ScriptCommands::Register(
      "paint",
      {{{eng::ScriptArgKind::Channel, "R"}, {eng::ScriptArgKind::Channel, "G"}, {eng::ScriptArgKind::Channel, "B"}}},
      [&](eng::ScriptHost& host, const std::vector<eng::ScriptValue>& args) {
        // The frame count taken here shows the order: it is still 0 in the first run, so the
        // handler comes before the frame of its line.
        seen = {args[0].Int(), args[1].Int(), args[2].Int(), static_cast<int>(host.engine().frameCount())};
        // Gives the test a way to make the command fail: a red of 0.
        if (args[0].Int() == 0) return eng::ScriptOutcome::Fail(eng::kExitFailure, "no such colour");
        return eng::ScriptOutcome::Ok();
      });
  EXPECT_EQ(Run("paint 10 20 30"), eng::kExitSuccess);
  EXPECT_EQ(seen, (std::vector<int>{10, 20, 30, 0}));
  EXPECT_EQ(engine.frameCount(), 1u);
  EXPECT_EQ(Run("paint 0 0 0\nframes 9"), eng::kExitFailure);
  EXPECT_EQ(message, "t.script:1: no such colour");
  // A handler that fails gets no frame, and the script stops there, so the count does not move.
  EXPECT_EQ(engine.frameCount(), 1u);

  // A command taken back after the script was parsed ends the run as a bad script when reached.
  Script script;
  script.name = "t.script";
  ScriptError error;
  // Parsed while "paint" is still registered, because the parser would refuse the name afterwards.
  ASSERT_TRUE(ScriptParser::Parse("frames 1\npaint 1 2 3\nframes 5", script, error));
  eng::ScriptCommands::Unregister("paint");
  eng::ScriptRunResult result = eng::ScriptRunner(loop, out.string(), log).Run(script);
  EXPECT_EQ(result.exitCode, eng::kExitBadInput);
  EXPECT_EQ(result.message, "t.script:2: 'paint' is no longer registered");
  // Only "frames 1" ran, on top of the one frame from before.
  EXPECT_EQ(engine.frameCount(), 2u);
}

TEST(ScriptLoadTest, NamesTheFileAndTheLine) {
  std::filesystem::path file = std::filesystem::temp_directory_path() / "mandala_load_test.script";
  std::ofstream(file) << "frames 1\n\ntap 1\n";
  Script script;
  std::string message;
  EXPECT_FALSE(eng::ScriptRunner::Load(file.string(), script, message));
  EXPECT_EQ(message, file.string() + ":3: 'tap' takes 2 arguments (tap X Y), found 1");
  // Loading the same path again once it is gone gives the message for a file that cannot be
  // opened.
  std::filesystem::remove(file);
  EXPECT_FALSE(eng::ScriptRunner::Load(file.string(), script, message));
  EXPECT_EQ(message, "cannot read script " + file.string() + ": No such file or directory");
}

// ---- The headless backend and the frame loop ----

class QuitProbe : public eng::Component {
 public:
  int quits = 0;
  void OnApplicationQuit() override { ++quits; }
};

// Named after the running test, so parallel test processes never share a script file.
std::filesystem::path WriteScript(const char* name, const char* text) {
  std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  // A parameterised test has a name such as "TheEndOfTheScriptIsOneMoreClose/0", and the slash
  // would be taken for a folder that does not exist.
  std::replace(test.begin(), test.end(), '/', '_');
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "_" + test + "_" + name);
  // The temporary stream closes here, so the text is on disk before a backend opens the file.
  std::ofstream(file) << text;
  return file;
}

TEST(HeadlessBackendTest, ABadScriptFailsInOpenBeforeAnyFrameRuns) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"frames 1\nscreenshot\n", ":2: 'screenshot' takes 1 argument (screenshot FILE), found 0"},
      {"frames 1\n\nopen-page mandala_01\n", ":3: unknown command 'open-page'"},
  };
  for (const Case& c : cases) {
    std::filesystem::path file = WriteScript("mandala_bad.script", c.text);
    eng::HeadlessBackend backend({{}, file.string(), "."});
    std::string error;
    // No engine has been made yet, so the script is refused before any frame could run. The line
    // number in the message comes from the parser.
    EXPECT_EQ(backend.Open(error), eng::kExitBadInput);
    EXPECT_EQ(error, file.string() + c.message);
    std::filesystem::remove(file);
  }
}

TEST(HeadlessBackendTest, AFailedExpectationEndsTheRunWithExitThreeAndTheAppHearsItQuit) {
  std::filesystem::path file = WriteScript("mandala_expect.script", "frames 2\nexpect screenSize 10x10\nframes 50\n");
  eng::HeadlessBackend backend({{20, 30, 160, {0, 0, 20, 30}}, file.string(), "."});
  std::string error;
  ASSERT_EQ(backend.Open(error), eng::kExitSuccess) << error;
  // The engine is made after Open and takes its screen from the backend, which is the 20x30 that
  // the failed expectation reports.
  eng::Engine engine(backend.screen());
  auto* probe = eng::GameObject::CreateIn(engine.CreateScene("Test"), "Probe")->AddComponent<QuitProbe>();
  EXPECT_EQ(backend.Run(engine, error), eng::kExitExpectationFailed);
  EXPECT_EQ(error, file.string() + ":2: expected screenSize to be 10x10, found 20x30");
  // The frames 50 after the failed line is not run.
  EXPECT_EQ(engine.frameCount(), 2u);
  // The app is told of the quit once, even though the run failed.
  EXPECT_EQ(probe->quits, 1);
  std::filesystem::remove(file);
}

struct EndOfScriptClose {
  const char* script;
  int holdFrames;  // -1: for ever
  bool proceed;
  int exitCode;
  // All frames of the run, including those spent while a close was held.
  uint64_t frames;
  int requests;  // close requests the app heard
};

class HeadlessCloseTest : public ::testing::TestWithParam<EndOfScriptClose> {};

// Covers what happens when the script has no more lines: the run still has to close the app, and
// the app may hold or cancel that close.
TEST_P(HeadlessCloseTest, TheEndOfTheScriptIsOneMoreClose) {
  const EndOfScriptClose& c = GetParam();
  std::filesystem::path file = WriteScript("mandala_close.script", c.script);
  eng::HeadlessBackend backend({{20, 30, 160, {0, 0, 20, 30}}, file.string(), "."});
  std::string error;
  ASSERT_EQ(backend.Open(error), eng::kExitSuccess) << error;
  eng::Engine engine(backend.screen());
  eng::GameObject* object = eng::GameObject::CreateIn(engine.CreateScene("Test"), "Probe");
  // One component counts quits and the other holds closes, so asking and quitting can be checked
  // apart.
  auto* quits = object->AddComponent<QuitProbe>();
  auto* holder = object->AddComponent<CloseHolder>();
  holder->frames = c.holdFrames;
  holder->proceed = c.proceed;
  EXPECT_EQ(backend.Run(engine, error), c.exitCode) << c.script << ": " << error;
  EXPECT_EQ(engine.frameCount(), c.frames) << c.script;
  EXPECT_EQ(holder->requests, c.requests) << c.script;
  // Holds for each row, even where the app cancelled the close or never released it: the run ends
  // with one quit that the app hears.
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_EQ(quits->quits, 1);
  std::filesystem::remove(file);
}

// The frame counts are sums of the script's frames and the held ones: 1 + 4 = 5, then 1 + 2 + 3 =
// 6, then 1 + 2 = 3, and in the last row 1 plus the whole bound. The app is asked once in every
// row; in the second the quit line used up that request, so the end of the script adds none.
INSTANTIATE_TEST_SUITE_P(
    Closes, HeadlessCloseTest,
    ::testing::Values(
        // The app holds the end's close for 4 frames, then lets it through.
        EndOfScriptClose{"frames 1\n", 4, true, eng::kExitSuccess, 5, 1},
        // The quit is cancelled after 2 frames, the script goes on, and its end quits without asking.
        EndOfScriptClose{"frames 1\nquit\nframes 3\n", 2, false, eng::kExitSuccess, 6, 1},
        // The app cancels the only close it gets: nothing more can ask, so the run quits anyway.
        EndOfScriptClose{"frames 1\n", 2, false, eng::kExitSuccess, 3, 1},
        // A close held for ever ends the run as a failure after the bound.
        EndOfScriptClose{"frames 1\n", -1, true, eng::kExitFailure, 1 + eng::ScriptRunner::kMaxCloseFrames, 1}));

TEST(HeadlessBackendTest, WithoutAScriptItRunsOneSecondOfFrames) {
  eng::HeadlessBackend backend({});
  std::string error;
  // Open succeeds with no script named, and the backend then runs a fixed number of frames and
  // quits.
  ASSERT_EQ(backend.Open(error), eng::kExitSuccess);
  eng::Engine engine(backend.screen());
  EXPECT_EQ(backend.Run(engine, error), eng::kExitSuccess);
  EXPECT_EQ(engine.frameCount(), static_cast<uint64_t>(eng::HeadlessBackend::kFramesWithoutScript));
  EXPECT_TRUE(engine.quitRequested());
}

TEST(FrameLoopTest, WritesChangedSettingsAtTheEndOfTheFrame) {
  std::filesystem::path file = std::filesystem::temp_directory_path() / "mandala_frameloop_settings.txt";
  std::filesystem::remove(file);
  eng::Settings::Open(file.string());
  eng::Engine engine;
  eng::FrameLoop loop(engine);
  eng::Settings::SetInt("frameLoopTest", 7);
  // Setting a value only marks the settings as changed. Without this check the one after the frame
  // would prove nothing.
  ASSERT_TRUE(eng::Settings::dirty());
  // Goes through the loop and not engine.Frame, since the loop's end of frame is what is being
  // tested.
  loop.RunFrame(eng::kVirtualFrameSeconds);
  EXPECT_FALSE(eng::Settings::dirty());
  EXPECT_TRUE(std::filesystem::exists(file));
  eng::Settings::Open("");
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace script_test
