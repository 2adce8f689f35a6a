/*
 * Listens for screen-name changes from Awake to OnDestroy and shows the button selected when the
 * name equals its own; Start applies the current name, so the look does not wait for the first
 * event.
 */
#include "catalogue/IndexButtons.h"

#include "platform/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "session/WindowManager.h"

void IndexButtons::Awake() {
  WindowManager::OnScreenNameChange.Add([this](ScreenName name) { OnScreenNameChange(name); }, this);
}

void IndexButtons::Start() {
  if (WindowManager* windows = WindowManager::Instance()) OnScreenNameChange(windows->CurrentScreenName());
}

// The handler captures `this`, so it must not outlive the button.
void IndexButtons::OnDestroy() { WindowManager::OnScreenNameChange.Remove(this); }

void IndexButtons::OnScreenNameChange(ScreenName name) { Show(name == screenName); }

void IndexButtons::Show(bool selected) {
  selected_ = selected;
  if (_Background) {
    const std::shared_ptr<eng::Sprite>& sprite = selected ? _SelectedImage : _UnselectedImage;
    // Chosen per state, so one state may use a sprite and the other a tint.
    if (sprite) _Background->SetSprite(sprite);
    else _Background->SetColor(selected ? _SelectedColor : _UnselectedColor);
  }
  if (_ButtonText) _ButtonText->SetColor(selected ? _SelectedTextColor : _UnselectedTextColor);
}
