/*
 * A press records the finger and its starting point, and from then on Update polls that finger
 * until it lifts. While it is held, the hold timer or a vertical pull can open the bin, after
 * which the placeholder stands in for the pencil and follows the finger. Release then deletes the
 * pencil, puts it back, selects its colour or, after a sideways swipe, does none of these, and
 * clears the flags of the press. isBinOpened can outlast the press: with a bin object it falls
 * only when the closing slide completes or is killed.
 */
#include "colour/RemovePencil.h"

#include <cmath>

#include "colour/ComplexColorbar.h"
#include "colour/PushDown.h"
#include "colour/ShowExtendBar.h"
#include "platform/Engine.h"
#include "platform/EventSystem.h"
#include "platform/GameObject.h"
#include "platform/tween/TweenRunner.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"

namespace {

void SetAlpha(const eng::Ref<eng::Image>& image, float alpha) {
  if (image) image->SetAlphaMultiplier(alpha);
}

void SetScrolling(const eng::Ref<eng::ScrollRect>& scroll, bool enabled) {
  if (scroll) scroll->SetEnabled(enabled);
}

}  // namespace

void RemovePencil::Start() {
  // The placeholders take the pencil's colours but start fully transparent, so no second pencil
  // shows before the bin opens.
  auto copy = [](const eng::Ref<eng::Image>& from, const eng::Ref<eng::Image>& to) {
    if (!from || !to) return;
    to->SetColor(from->color());
    to->SetAlphaMultiplier(0);
  };
  copy(pencilBackground, placeholderPencilBackground);
  copy(pencilForeground, placeholderPencilForeground);
}

void RemovePencil::OnPointerDown(eng::PointerEventData& data) {
  if (!pencilButton) return;
  isPencilClicked = true;
  fingerId = data.pointerId;
  beginTouchPosition = data.position;
  lastPointer = data.position;
  StartRoutine(HoldBeforeOpening());
  ShowExtendBar::Instance()->SetShown(false);
}

eng::Routine RemovePencil::HoldBeforeOpening() {
  co_await eng::WaitRealSeconds{binThresholdBeforeOpening};
  // The state is read after the wait, so a finger that is up by then, a bin already open or a
  // sideways swipe prevents the opening. lastPointer is used because the finger may have drifted
  // since the press.
  if (isPencilClicked && !isBinOpened && !hasFingerSwipedTooMuchOnXAxis) OpenBin(lastPointer);
}

// A finger missing from the touch list counts as lifted too, and the caller then gets its last
// known position, so a release whose final phase was not seen still ends the press.
bool RemovePencil::ReadPointer(eng::Vec2& position) const {
  position = lastPointer;
  for (const eng::Touch& touch : eng::Engine::Current()->input().touches()) {
    if (touch.fingerId != fingerId) continue;
    position = touch.position;
    return touch.phase != eng::TouchPhase::Ended && touch.phase != eng::TouchPhase::Canceled;
  }
  return false;
}

eng::Vec3 RemovePencil::PointerWorld(eng::Vec2 screen) const {
  eng::Vec2 world = screen;
  // Without a canvas above the pencil, the screen coordinates serve as world coordinates
  // unchanged.
  if (eng::Canvas* canvas = eng::Canvas::RootOf(*transform())) canvas->ScreenToWorld(screen, world);
  return world;
}

void RemovePencil::Update() {
  if (!isPencilClicked) return;
  eng::Vec2 pointer;
  bool held = ReadPointer(pointer);
  lastPointer = pointer;
  if (!held) {
    Release(pointer);
    return;
  }
  if (!isBinOpened) {
    eng::Vec2 moved = pointer - beginTouchPosition;
    // On a screen 1000 wide and 2000 high the limits are 15 sideways and 30 vertically, up or
    // down. The sideways test comes first and its flag lasts until release, so a diagonal move
    // passing both limits in one frame is a swipe, and a later pull cannot open the bin.
    if (std::abs(moved.x) > SWIPE_FRACTION_OF_SCREEN * static_cast<float>(eng::Screen::width()))
      hasFingerSwipedTooMuchOnXAxis = true;
    if (std::abs(moved.y) >= SWIPE_FRACTION_OF_SCREEN * static_cast<float>(eng::Screen::height()) &&
        !hasFingerSwipedTooMuchOnXAxis)
      OpenBin(pointer);
  }
  if (isBinOpened && placeholderPencilBackground)
    placeholderPencilBackground->transform()->SetPosition(PointerWorld(pointer) + differenceBetweenMouseAndPencil);
}

void RemovePencil::OpenBin(eng::Vec2 pointer) {
  eng::Vec3 pencilPosition = pencilBackground ? pencilBackground->transform()->position() : transform()->position();
  // Keeping this offset stops the pencil from jumping under the finger: a pencil at x 120 gripped
  // at x 100 stores 20, and the placeholder is drawn at 100 + 20 = 120.
  differenceBetweenMouseAndPencil = pencilPosition - PointerWorld(pointer);
  if (pencilTrashBinRect) {
    // The closing slide of another pencil may still be running on the same bin; left alive, its
    // completion would deactivate the bin during this drag.
    eng::tweens::KillTweensOf(pencilTrashBinRect.get());
    pencilTrashBinRect->SetActive(true);
    eng::tweens::AnchorMoveY(*pencilTrashBinRect->transform(), BIN_OPEN_Y, binSlideDuration)->SetUnscaledTime();
  }
  isBinOpened = true;
  SetPencilShown(false);
  if (placeholderPencilBackground) {
    eng::Transform* placeholder = placeholderPencilBackground->transform();
    if (toBeRemovedUsedColoringPencilsParent)
      placeholder->SetParent(toBeRemovedUsedColoringPencilsParent->transform(), true);
    placeholder->SetPosition(PointerWorld(pointer) + differenceBetweenMouseAndPencil);
  }
  // The strip must not scroll while the same finger carries the placeholder; Release turns
  // scrolling on again.
  SetScrolling(usedColoringPencilsScrollRect, false);
}

void RemovePencil::CloseBin() {
  if (!pencilTrashBinRect) {
    isBinOpened = false;
    return;
  }
  eng::Ref<eng::GameObject> bin = pencilTrashBinRect;
  // After a deletion the slide outlives this pencil, so its callbacks hold references and check
  // them when they run.
  eng::Ref<RemovePencil> self = this;
  eng::tweens::KillTweensOf(bin.get());
  auto slide = eng::tweens::AnchorMoveY(*bin->transform(), BIN_CLOSED_Y, binSlideDuration);
  slide->SetUnscaledTime();
  slide->OnComplete([bin, self] {
    if (eng::GameObject* liveBin = bin.get()) liveBin->SetActive(false);
    if (RemovePencil* live = self.get()) live->isBinOpened = false;
  });
  // Another pencil opening the bin cuts this slide short; this pencil's bin is closed all the same.
  slide->OnKill([self] {
    if (RemovePencil* live = self.get()) live->isBinOpened = false;
  });
}

bool RemovePencil::IsOverBin(eng::Vec2 pointer) const {
  eng::EventSystem* events = eng::EventSystem::current();
  if (!events) return false;
  for (const eng::RaycastResult& hit : events->RaycastAll(pointer))
    if (hit.gameObject && hit.gameObject->CompareTag(BIN_TAG)) return true;
  return false;
}

void RemovePencil::Release(eng::Vec2 pointer) {
  // Taken before CloseBin, which clears the flag at once when there is no bin object; the drag
  // would then pass for a tap below.
  bool binWasOpen = isBinOpened;
  bool deleted = IsOverBin(pointer);
  // Before the deletion, which gives the re-enabled strip a little glide.
  SetScrolling(usedColoringPencilsScrollRect, true);
  if (deleted)
    DeletePencil();
  else if (binWasOpen)
    RestorePencil();
  if (binWasOpen) CloseBin();
  eng::GameObject* button = pencilButton.get();
  // Only a tap gets here: lifted before the bin opened, with no sideways swipe and not over the
  // bin. The pencil is raised first, then its colour is selected.
  if (!binWasOpen && !hasFingerSwipedTooMuchOnXAxis && !deleted && button) {
    if (auto* push = button->GetComponent<PushDown>()) push->doPush();
    ComplexColorbar::Instance()->SelectNewColorFromHistory(button);
  }
  hasFingerSwipedTooMuchOnXAxis = false;
  isPencilClicked = false;
}

void RemovePencil::DeletePencil() {
  if (eng::Image* placeholder = placeholderPencilBackground.get()) eng::GameObject::Destroy(placeholder->gameObject());
  // The button may be this very object, which the next line destroys, so it is destroyed
  // separately only when it is another one.
  if (pencilButton && pencilButton.get() != gameObject()) eng::GameObject::Destroy(pencilButton.get());
  eng::GameObject::Destroy(gameObject());
  if (eng::ScrollRect* strip = usedColoringPencilsScrollRect.get()) strip->SetVelocity({100, 0});
}

void RemovePencil::RestorePencil() {
  if (placeholderPencilBackground) {
    eng::Transform* placeholder = placeholderPencilBackground->transform();
    // Back under its own parent first, because the anchored position set next is relative to the
    // parent.
    if (parentPencil) placeholder->SetParent(parentPencil->transform(), false);
    placeholder->SetAnchoredPosition({0, 0});
  }
  SetPencilShown(true);
}

// The pencil and its placeholder get opposite alphas, so one of the two shows at a time.
void RemovePencil::SetPencilShown(bool pencilShown) {
  SetAlpha(pencilBackground, pencilShown ? 1.0f : 0.0f);
  SetAlpha(pencilForeground, pencilShown ? 1.0f : 0.0f);
  SetAlpha(placeholderPencilBackground, pencilShown ? 0.0f : 1.0f);
  SetAlpha(placeholderPencilForeground, pencilShown ? 0.0f : 1.0f);
}
