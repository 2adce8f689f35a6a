/*
 * Puts one of two sprite and colour pairs on an image; both looks go through Show, which looks the
 * target up afresh on each call.
 */
#include "chrome/SpriteSwap.h"

#include "platform/Log.h"
#include "platform/ui/Image.h"

void SpriteSwap::SetActive(bool flag) {
  eng::Log::Info("SpriteSwap: SetActive");
  setInactiveOnLoseFocus = flag;
  Show(activeSprite, activeColor);
}

void SpriteSwap::SetInActive() {
  eng::Log::Info("SpriteSwap: SetInActive");
  Show(inActiveSprite, inactiveColor);
}

void SpriteSwap::Show(const std::shared_ptr<eng::Sprite>& sprite, const eng::Color& color) {
  eng::GameObject* target = imageSceneObject.get();
  auto* image = target ? target->GetComponent<eng::Image>() : GetComponent<eng::Image>();
  // Without an image the call does nothing.
  if (!image) return;
  image->SetSprite(sprite);
  image->SetColor(color);
}
