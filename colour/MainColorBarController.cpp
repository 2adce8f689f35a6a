#include "colour/MainColorBarController.h"

#include "colour/ComplexColorbar.h"
#include "platform/GameObject.h"
#include "platform/ui/ScrollRect.h"

void MainColorBarController::InitColorBar() { ComplexColorbar::Instance()->gameObject()->SetActive(true); }

void MainColorBarController::ActivateRainbowTool(bool on) { ComplexColorbar::Instance()->ActivateRainbowTool(on); }

void MainColorBarController::ResetColorBar() { ComplexColorbar::Instance()->ResetColorBar(); }

void MainColorBarController::RebuildColorBar() { ComplexColorbar::Instance()->RebuildColorBar(); }

void MainColorBarController::RegisterColorScrollPosition() {
  ComplexColorbar::Instance()->RegisterColorScrollPosition();
}

void MainColorBarController::ShowColorScrollExample() { StartRoutine(ColorScrollExample()); }

void MainColorBarController::SaveColorHistory(const std::string& coloringPageName) {
  ComplexColorbar::Instance()->SaveColorHistory(coloringPageName);
}

void MainColorBarController::LoadColorHystory(const std::string& coloringPageName) {
  ComplexColorbar::Instance()->LoadColorHystory(coloringPageName);
}

eng::Routine MainColorBarController::ColorScrollExample() {
  eng::Ref<ComplexColorbar> bar = ComplexColorbar::Instance();
  if (!bar || bar->ColorScrollShown) co_return;
  co_await eng::WaitSeconds{SCROLL_HINT_DELAY};
  if (!bar || !bar->pencilScrollRect) co_return;
  bar->pencilScrollRect->SetNormalizedPosition({SCROLL_HINT_START_POSITION, 0});
  bar->pencilScrollRect->decelerationRate = SCROLL_HINT_DECELERATION;
  co_await eng::WaitSeconds{SCROLL_HINT_PUSH_DELAY};
  if (!bar || !bar->pencilScrollRect) co_return;
  bar->pencilScrollRect->SetVelocity({SCROLL_HINT_VELOCITY, 0});
  bar->ColorScrollShown = true;
  co_await eng::WaitSeconds{SCROLL_HINT_GLIDE_SECONDS};
  if (bar && bar->pencilScrollRect) bar->pencilScrollRect->decelerationRate = STRIP_DECELERATION;
}
