/*
 * Passes colour bar calls on to the ComplexColorbar instance, switches the bar on when the splash
 * hides, and plays a scroll hint on the pencil strip. The plain forwarding methods use the
 * instance unchecked, so they need an existing bar; InitColorBar and the hint do nothing without
 * one.
 */
#include "colour/MainColorBarController.h"

#include "colour/ComplexColorbar.h"
#include "platform/GameObject.h"
#include "platform/ui/ScrollRect.h"
#include "session/SplashLoader.h"

namespace {

// The bar or its strip may be gone after a wait, so each step reads them afresh.
eng::ScrollRect* StripOf(ComplexColorbar* bar) { return bar ? bar->pencilScrollRect.get() : nullptr; }

}  // namespace

// The bar is built switched on, so without a splash it works from the start; the splash's end
// switches it on again in case anything turned it off meanwhile.
void MainColorBarController::Awake() {
  // The listener reaches the controller through a reference it checks at each call, not through a
  // captured this.
  eng::Ref<MainColorBarController> self = this;
  SplashLoader::OnSplashLoaderHide.Add(
      [self] {
        if (MainColorBarController* live = self.get()) live->InitColorBar();
      },
      this);
}

void MainColorBarController::OnDestroy() {
  SplashLoader::OnSplashLoaderHide.Remove(this);
  Singleton<MainColorBarController>::OnDestroy();
}

void MainColorBarController::InitColorBar() {
  if (ComplexColorbar* bar = ComplexColorbar::Instance()) bar->gameObject()->SetActive(true);
}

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

// The strip jumps to a start position, gets a push after a wait, glides, and then gets its usual
// deceleration back. The routine ends at the first step that finds the bar or strip gone.
eng::Routine MainColorBarController::ColorScrollExample() {
  eng::Ref<ComplexColorbar> bar = ComplexColorbar::Instance();
  if (ComplexColorbar* live = bar.get(); !live || live->ColorScrollShown) co_return;
  co_await eng::WaitSeconds{SCROLL_HINT_DELAY};
  eng::ScrollRect* strip = StripOf(bar.get());
  if (!strip) co_return;
  strip->SetNormalizedPosition({SCROLL_HINT_START_POSITION, 0});
  strip->decelerationRate = SCROLL_HINT_DECELERATION;
  co_await eng::WaitSeconds{SCROLL_HINT_PUSH_DELAY};
  ComplexColorbar* live = bar.get();
  strip = StripOf(live);
  if (!strip) co_return;
  strip->SetVelocity({SCROLL_HINT_VELOCITY, 0});
  // Marked only after the push, so a hint that ended earlier can still play at a later call. The
  // bar cannot be null here, since StripOf gives null for a missing bar.
  live->ColorScrollShown = true;
  co_await eng::WaitSeconds{SCROLL_HINT_GLIDE_SECONDS};
  // Without this the hint's deceleration would stay in force for the user's own scrolling.
  if ((strip = StripOf(bar.get()))) strip->decelerationRate = STRIP_DECELERATION;
}
