/*
 * Lets the user pick a colour from the screen. Dropper creates the overlay and listens to its
 * DropperGetColor, which turns a tap into one colour a frame later and then destroys the overlay;
 * the colour goes on to the ColorPicker. The references to overlay and catcher are set only while
 * Dropper waits, and StopWaiting ends that state for a result and a cancel alike.
 */
#include "colour/Dropper.h"

#include <algorithm>
#include <cmath>

#include "colour/ColorPicker.h"
#include "platform/Compositor.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

void DropperGetColor::OnPointerDown(eng::PointerEventData& data) {
  // One overlay gives one colour, so further taps before the read are ignored.
  if (isClicked) return;
  const eng::ScreenFacts& screen = eng::Engine::Current()->screen();
  // On a screen 1080 wide, a position of 1080.0 becomes 1079, the last column, so the read stays
  // on the screen.
  ClickedPosition = {std::clamp(static_cast<int>(std::floor(data.position.x)), 0, screen.width - 1),
                     std::clamp(static_cast<int>(std::floor(data.position.y)), 0, screen.height - 1)};
  isClicked = true;
  // The frame the pixel comes from is drawn without the overlay and its hint.
  for (eng::Graphic* g : Root()->GetComponentsInChildren<eng::Graphic>()) g->SetEnabled(false);
  StartRoutine(ReadAfterNextFrame());
}

eng::GameObject* DropperGetColor::Root() const {
  const eng::Transform* root = transform();
  while (root->parent()) root = root->parent();
  return root->gameObject();
}

eng::Routine DropperGetColor::ReadAfterNextFrame() {
  co_await eng::NextFrame{};
  eng::Color32 pixel = eng::Engine::Current()->compositor().ScreenPixel(ClickedPosition.x, ClickedPosition.y);
  eng::Color c = pixel.ToColor();
  c.a = 1;
  OnGetColor.Raise(c);
  eng::GameObject::Destroy(Root());
}

void Dropper::Start() {
  if (eng::Graphic* g = graph.get()) NormalColor = g->color();
  if (eng::Button* button = DropperButton.get()) button->onClick.Add([this] { OnDropperButton(); }, this);
}

void Dropper::OnDropperButton() {
  if (Waiting()) return Cancel();
  if (!dropperCanvas) return;
  eng::GameObject* overlay = dropperCanvas();
  DropperGetColor* catcher = overlay ? overlay->GetComponentInChildren<DropperGetColor>() : nullptr;
  if (!catcher) {
    // Without a catcher no tap could ever end the wait, so the overlay goes at once.
    if (overlay) eng::GameObject::Destroy(overlay);
    return;
  }
  waiting_ = true;
  overlay_ = overlay;
  catcher_ = catcher;
  if (eng::Graphic* g = graph.get()) g->SetColor(ActiveColor);
  catcher->OnGetColor.Add([this](eng::Color c) { OnGetColorCallback(c); }, this);
  StepAside(true);
}

void Dropper::OnGetColorCallback(const eng::Color& c) {
  // Comes first so that the popup and the button's colour are restored even when no picker is
  // found.
  StopWaiting();
  ColorPicker* picker = colorPicker.get();
  if (!picker) picker = gameObject()->GetComponentInParent<ColorPicker>();
  if (!picker) return;
  picker->SetColor(c);
  picker->UpdateUI();
}

void Dropper::Cancel() {
  // OnDisable and OnDestroy both come here, so a call with nothing waiting leaves the group and
  // the button's colour alone.
  if (!waiting_) return;
  if (eng::GameObject* overlay = overlay_.get()) eng::GameObject::Destroy(overlay);
  StopWaiting();
}

void Dropper::StopWaiting() {
  if (DropperGetColor* catcher = catcher_.get()) catcher->OnGetColor.Remove(this);
  waiting_ = false;
  overlay_.reset();
  catcher_.reset();
  if (eng::Graphic* g = graph.get()) g->SetColor(NormalColor);
  StepAside(false);
}

void Dropper::StepAside(bool aside) {
  eng::CanvasGroup* group = stepAside.get();
  if (!group) return;
  group->SetAlpha(aside ? 0 : 1);
  group->SetBlocksRaycasts(!aside);
  group->SetInteractable(!aside);
}
