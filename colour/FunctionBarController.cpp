/*
 * Swaps the two tool rows by switching one on and the other off; the toggle works only on the
 * canvas screen, while the reset works on any.
 */
#include "colour/FunctionBarController.h"

#include "colour/ShowExtendBar.h"
#include "platform/GameObject.h"
#include "session/WindowManager.h"

namespace {

void SetActiveIfPresent(const eng::Ref<eng::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void functionBarController::BtnToolsExtra(bool doShow) {
  ShowExtendBar::Instance()->SetShown(false);
  ToggleExtraColoringToolBar(doShow);
}

void functionBarController::ToggleExtraColoringToolBar(bool doShow) {
  WindowManager* windows = WindowManager::Instance();
  if (!windows || windows->ActiveScreen() != ScreenType::canvas) return;
  SetActiveIfPresent(extraColoringToolbarPanel, doShow);
  SetActiveIfPresent(coloringToolbarPanel, !doShow);
}

void functionBarController::resetFunctionbar() {
  SetActiveIfPresent(extraColoringToolbarPanel, false);
  SetActiveIfPresent(coloringToolbarPanel, true);
}

// Runs whatever the two screens are, so an extra row left open is closed before the canvas is
// shown again.
void functionBarController::OnBeforeScreenChange(ScreenType, ScreenType) { resetFunctionbar(); }
