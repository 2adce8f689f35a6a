// Stamps and texts share one container, whose children are the one stacking order of both; these
// walk it for one kind.
#pragma once

#include <vector>

#include "platform/GameObject.h"
#include "platform/Transform.h"

namespace decoration_children {

// The kind's objects that show (active and not being destroyed), bottom first.
template <typename Kind>
std::vector<Kind*> Shown(eng::GameObject* container) {
  std::vector<Kind*> shown;
  if (!container) return shown;
  for (eng::Transform* child : container->transform()->children()) {
    eng::GameObject* object = child->gameObject();
    auto* item = object->GetComponent<Kind>();
    if (item && object->activeSelf() && !object->IsDestroyRequested()) shown.push_back(item);
  }
  return shown;
}

// Destroys every child that carries the kind; the other kind's children stay.
template <typename Kind>
void DestroyAll(eng::GameObject* container) {
  if (!container) return;
  for (eng::Transform* child : container->transform()->children())
    if (child->gameObject()->GetComponent<Kind>()) eng::GameObject::Destroy(child->gameObject());
}

}  // namespace decoration_children
