/*
 * Turns a word into the bools of the animation controller through a table with one row per word,
 * and reads the bools back into a word. Controller() looks for the animator on this object when
 * none is set and keeps it. BarUp only reads the stored reference, so it answers "alldown" while
 * none is held.
 */
#include "colour/ShowSelectBar.h"

#include "canvas/InputKeyManager.h"
#include "platform/GameObject.h"
#include "platform/ui/Animator.h"

namespace {

struct BarWord {
  const char* word;
  bool colorUp;
  bool stampUp;
  int textUp;  // 1 up, 0 down, kUnchanged as it is
  bool reportsHidden;
};

constexpr int kUnchanged = -1;
constexpr BarWord kWords[] = {
    {"colorbar", true, false, 0, false},
    {"stampbar", false, true, 0, true},
    {"fontbar", false, false, 1, true},
    {"alldown", false, false, kUnchanged, true},
};

}  // namespace

eng::Animator* ShowSelectBar::Controller() {
  if (!animator) animator = GetComponent<eng::Animator>();
  return animator.get();
}

void ShowSelectBar::Start() {
  // The font bar's bool is left as the controller has it.
  if (eng::Animator* controller = Controller()) {
    controller->SetBool(COLOR_BAR_UP, true);
    controller->SetBool(STAMP_BAR_UP, false);
  }
}

void ShowSelectBar::DoShowBar(const std::string& bar) {
  for (const BarWord& w : kWords) {
    if (bar != w.word) continue;
    if (eng::Animator* controller = Controller()) {
      controller->SetBool(COLOR_BAR_UP, w.colorUp);
      controller->SetBool(STAMP_BAR_UP, w.stampUp);
      if (w.textUp != kUnchanged) controller->SetBool(TEXT_BAR_UP, w.textUp == 1);
    }
    // The report goes out even when there is no controller to move.
    if (w.reportsHidden)
      InputKeyManager::Instance()->UserPressedButton(InputKeyManager::Buttons::SelectBarSetInVisible);
    return;
  }
}

const char* ShowSelectBar::BarUp() const {
  const eng::Animator* controller = animator.get();
  if (!controller) return "alldown";
  // The first bool found set decides: "fontbar" followed by "alldown" still reads as "fontbar",
  // since "alldown" leaves that bool alone.
  if (controller->GetBool(COLOR_BAR_UP)) return "colorbar";
  if (controller->GetBool(STAMP_BAR_UP)) return "stampbar";
  if (controller->GetBool(TEXT_BAR_UP)) return "fontbar";
  return "alldown";
}
