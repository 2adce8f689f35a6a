/*
 * Slides the category panels and the overview panel in and out of view by animating their anchors.
 * Each move first sets IsInsideViewPort, then replaces any running slide with a new one, and the
 * slide's completion finishes the job only if that flag still matches its direction. Entering
 * panels are switched on before they move, leaving ones are switched off only at the end, and the
 * scroll bar is hidden while a panel leaves.
 */
#include "catalogue/CategoryPanel.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "session/WindowManager.h"

namespace {

// Moves both anchors from where they are to `endMin` and `endMax` together, so the panel's shape
// follows them.
std::shared_ptr<eng::Tween> SlideAnchors(eng::GameObject& object, eng::Vec2 endMin, eng::Vec2 endMax, float seconds) {
  eng::Transform* t = object.transform();
  // Taken once at the start, so a slide that replaces an interrupted one carries on from where the
  // panel stands. With a start of 0 and an end of -2, progress 0.5 puts the anchor at -1.
  eng::Vec2 startMin = t->anchorMin(), startMax = t->anchorMax();
  auto tween = eng::tweens::To<float>([] { return 0.0f; },
                                      [t, startMin, startMax, endMin, endMax](float progress) {
                                        t->SetAnchors(eng::Vec2::Lerp(startMin, endMin, progress),
                                                      eng::Vec2::Lerp(startMax, endMax, progress));
                                      },
                                      1.0f, seconds);
  tween->SetTarget(&object);
  return tween;
}

// Leaves the anchors where the slide had brought them; a null slide is accepted.
void StopSlide(std::shared_ptr<eng::Tween>& slide) {
  if (slide) slide->Kill();
  slide.reset();
}

void SetSliderShown(eng::GameObject* slider, bool enabled) {
  if (slider) slider->SetActive(enabled);
}

// A panel still where its slide took it: out of view it switches off; in view it shows its scroll
// bar and tells the screen manager that the screen's animation is over.
void FinishSlide(eng::GameObject& panel, eng::GameObject* slider, bool inside) {
  if (!inside) {
    panel.SetActive(false);
    return;
  }
  SetSliderShown(slider, true);
  // Without a window manager the panel still arrives, but no event is raised.
  if (WindowManager* windows = WindowManager::Instance())
    WindowManager::OnAfterScreenChangeAnimation.Raise(windows->LastScreenName(), windows->CurrentScreenName());
}

}  // namespace

// The slide's callbacks hold bare pointers to this panel and its transform, so it must not outlive
// them.
void CategoryPanel::OnDestroy() { StopSlide(slide_); }

void CategoryPanel::MoveCategoryInsideViewPort() {
  IsInsideViewPort = true;
  gameObject()->SetActive(true);
  SlideTo({0, 0}, true);
}

void CategoryPanel::MoveCategoryOutsideViewPort() {
  IsInsideViewPort = false;
  SetSlider(false);
  SlideTo(OUTSIDE_ANCHOR, false);
}

// Puts the panel away at once, without a slide, so it does itself what FinishSlide would do at the
// end.
void CategoryPanel::SetCategoryOutsideViewPort() {
  StopSlide(slide_);
  IsInsideViewPort = false;
  SetSlider(false);
  eng::Transform* t = transform();
  // Adding the old span keeps the panel's size: anchors from 0 to 1 become OUTSIDE_ANCHOR to
  // OUTSIDE_ANCHOR plus 1 on that axis.
  t->SetAnchors(OUTSIDE_ANCHOR, OUTSIDE_ANCHOR + (t->anchorMax() - t->anchorMin()));
  gameObject()->SetActive(false);
}

void CategoryPanel::SetSlider(bool enabled) { SetSliderShown(slider, enabled); }

void CategoryPanel::OnScrollChange(eng::ScrollRect* scrollR) { OnScrollValueChange.Raise(scrollR); }

// Moves the lower left anchor to the given point and keeps the span between the anchors.
// IsInsideViewPort must be set beforehand, since the completion compares it with the direction.
void CategoryPanel::SlideTo(eng::Vec2 lowerLeft, bool inside) {
  StopSlide(slide_);
  eng::Transform* t = transform();
  slide_ = SlideAnchors(*gameObject(), lowerLeft, lowerLeft + (t->anchorMax() - t->anchorMin()), SLIDE_SECONDS);
  slide_->OnComplete([this, inside] {
    if (IsInsideViewPort == inside) FinishSlide(*gameObject(), slider, inside);
  });
}

void CategoryPanel::ShowCredits(bool shown) {
  if (!credits) return;
  credits->SetActive(shown);
  // The padding changes only when the state does, so repeated calls do not add up: with a height
  // of 40, a bottom of 10 becomes 50 and later 10 again.
  if (tiles && shown != creditsShown_) {
    eng::RectOffset padding = tiles->padding();
    padding.bottom += shown ? creditsHeight : -creditsHeight;
    tiles->SetPadding(padding);
  }
  creditsShown_ = shown;
}

void CategoryOverviewPanel::Start() { TakeVisibleAnchors(); }

void CategoryOverviewPanel::OnDestroy() { StopSlide(slide_); }

// Records the resting anchors once, before any slide. A later reading could catch the panel
// outside or midway, and it would then return to the wrong place.
void CategoryOverviewPanel::TakeVisibleAnchors() {
  if (anchorsTaken_) return;
  categoryPanelVisibleAnchorPositionMin = transform()->anchorMin();
  categoryPanelVisibleAnchorPositionMax = transform()->anchorMax();
  anchorsTaken_ = true;
}

void CategoryOverviewPanel::MoveInsideViewPort() {
  eng::Log::Info("Move overview panel inside viewport");
  TakeVisibleAnchors();
  IsInsideViewPort = true;
  gameObject()->SetActive(true);
  SlideTo(categoryPanelVisibleAnchorPositionMin, categoryPanelVisibleAnchorPositionMax, true);
}

void CategoryOverviewPanel::MoveOutsideViewPort() {
  eng::Log::Info("Move overview panel outside viewport");
  // Taken before the first slide moves them, should the overview not have started yet.
  TakeVisibleAnchors();
  IsInsideViewPort = false;
  SetSlider(false);
  eng::Transform* t = transform();
  // Both anchors go to the same x, so their horizontal span shrinks to nothing while the vertical
  // one stays. The way back therefore needs the recorded anchors and cannot be worked out from the
  // current ones.
  SlideTo({OUTSIDE_ANCHOR_X, t->anchorMin().y}, {OUTSIDE_ANCHOR_X, t->anchorMax().y}, false);
}

void CategoryOverviewPanel::SetSlider(bool enabled) { SetSliderShown(slider, enabled); }

void CategoryOverviewPanel::SlideTo(eng::Vec2 min, eng::Vec2 max, bool inside) {
  StopSlide(slide_);
  slide_ = SlideAnchors(*gameObject(), min, max, SLIDE_SECONDS);
  slide_->OnComplete([this, inside] {
    // A slide that ends after the direction was reversed does nothing, so it cannot switch off a
    // panel that is meant to be in view.
    if (IsInsideViewPort == inside) FinishSlide(*gameObject(), slider, inside);
  });
}
