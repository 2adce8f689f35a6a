/*
 * Passes the dispatcher's touches and the saved records on to the StampManager, which makes the
 * stamps. A bar button has to be stored in stampTemplate before DrawBegin, and each DrawBegin uses
 * it up.
 */
#include "decorations/StampDrawer.h"

#include <vector>

#include "decorations/StampManager.h"
#include "decorations/StampObject.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Image.h"

std::shared_ptr<eng::Sprite> StampDrawer::SpriteOfBarButton(const eng::GameObject* button) {
  if (!button) return nullptr;
  // Children without an image are passed over, so the picture may come from a later child.
  for (eng::Transform* child : button->transform()->children())
    if (auto* image = child->gameObject()->GetComponent<eng::Image>()) return image->sprite();
  return nullptr;
}

void StampDrawer::DrawBegin(eng::Vec2 touchPosition, int) {
  eng::GameObject* button = stampTemplate.get();
  if (!button) return;
  // Cleared before anything can fail, so a press is spent even when no stamp results, and the next
  // touch does not place a second one.
  stampTemplate.reset();
  StampManager* manager = StampManager::Instance();
  std::shared_ptr<eng::Sprite> sprite = SpriteOfBarButton(button);
  if (manager && sprite) manager->InstantiateStamp(sprite, {touchPosition.x, touchPosition.y, 0});
}

bool StampDrawer::DrawFromObject(const StampSaveObject& stamp) {
  StampManager* manager = StampManager::Instance();
  return manager && manager->InstantiateStamp(stamp) != nullptr;
}

void StampDrawer::ClearObjects() {
  for (StampObject* stamp : eng::Engine::Current()->FindComponents<StampObject>(true))
    if (stamp->gameObject()->CompareTag(StampObject::TAG)) eng::GameObject::Destroy(stamp->gameObject());
  // The manager also has to drop its references to the edited and the last hit stamp.
  if (StampManager* manager = StampManager::Instance()) manager->ClearObjects();
}
