// Typing into a text on the canvas screen: the page "mandala_complex_01" with 300 fill areas, one
// text of 40 characters being edited with the keyboard open, and frames that each carry one
// keystroke (a character typed, then taken back with Backspace), timed one by one on the real
// frame loop: the keyboard, the font check, the auto-sized layout, the refits and the drawing of
// the changed text. At 1080 x 1920 and 2160 x 3840, each in a process of its own.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/CanvasBenchScene.h"
#include "bench/FrameTimes.h"
#include "canvas/DrawerMain.h"
#include "decorations/TextDrawer.h"
#include "decorations/TextManager.h"
#include "decorations/TextObject.h"
#include "platform/Engine.h"
#include "platform/ui/OnScreenKeyboard.h"

namespace {

using bench::CanvasScene;
using bench::FrameTimes;
using bench::ScreenSize;

constexpr int kFillAreas = 300;
constexpr int kKeystrokes = 200;
constexpr double kP99TargetMs = 5;
constexpr const char* kPage = "mandala_complex_01";
const std::string kFortyCharacters = "Happy birthday to my dearest grandmother";

std::vector<bench::FrameRow>& Rows() {
  static std::vector<bench::FrameRow> rows;
  return rows;
}

// The text tool chosen and a new text made and opened for typing, as a tap on a font button does.
TextObject* EditedText(CanvasScene& s) {
  DrawerMain::Instance()->ChangeDrawingModeToText(true);
  bench::Frames(*s.engine, 30);
  TextManager* manager = TextManager::Instance();
  TextDrawer* drawer = manager ? manager->textDrawer.get() : nullptr;
  if (!drawer) return nullptr;
  drawer->DrawBegin({0, 0}, 0);
  bench::Frames(*s.engine, 2);
  manager->OpenKeyboardIfRequested();
  eng::OnScreenKeyboard* keyboard = manager->Keyboard();
  if (!keyboard) return nullptr;
  keyboard->SetText(kFortyCharacters);
  bench::Frames(*s.engine, 30);
  return manager->TextInEditMode();
}

void BM_TypeOneCharacter(benchmark::State& state, ScreenSize screen) {
  static CanvasScene scene("bench_text_typing", screen, kPage, kFillAreas);
  TextObject* text = EditedText(scene);
  if (!text || text->Text() != kFortyCharacters) {
    state.SkipWithError("no text could be made and typed into");
    return;
  }
  eng::Engine& engine = *scene.engine;
  FrameTimes times;
  for (auto _ : state)
    for (int i = 0; i < kKeystrokes; ++i) {
      if (i % 2 == 0) engine.input().TextTyped("x");
      else engine.input().KeyPress(eng::Key::Backspace);
      bench::TimedFrame(engine, times);
    }
  bench::SetFrameCounters(state, times);
  state.counters["fill_areas"] = scene.areas;
  std::string label = std::to_string(screen.width) + "x" + std::to_string(screen.height) + ", " +
                      std::to_string(kFortyCharacters.size()) + "-character text, " + std::to_string(scene.areas) +
                      " fills";
  state.SetLabel(label);
  double target = screen.width == 1080 ? kP99TargetMs : 0;
  bench::KeepRow(Rows(), {"one keystroke a frame, " + label, times, target, 0});
}

int RunScreen(ScreenSize screen, int argc, char** argv) {
  std::string name = "BM_TypeOneCharacter/" + std::to_string(screen.width) + "x" + std::to_string(screen.height);
  benchmark::RegisterBenchmark(name.c_str(), [screen](benchmark::State& state) { BM_TypeOneCharacter(state, screen); })
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bench::PrintFrameTable("Frames that each carry one keystroke", Rows());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunEachScreenInItsOwnProcess([&](ScreenSize screen) { return RunScreen(screen, argc, argv); });
}
