// Pointer events of the UI: what a raycast hit, the state of one pointer (a finger) from press to
// release, the handler interfaces components implement, and how an event reaches the nearest
// object that handles it. Built on GameObject and Ref handles.
#pragma once

#include <string>

#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace eng {

class Canvas;
class Graphic;

// One raycast target under a screen point; its objects read as empty once destroyed.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  Ref<Canvas> canvas;
  Vec2 screenPosition;
  Vec2 worldPosition;
  int depth = 0;  // draw index within the canvas; larger is nearer the viewer

  bool isValid() const { return static_cast<bool>(gameObject); }
  // The scene layer of the object hit, e.g. 5 ("UI").
  int layer() const {
    const GameObject* hit = gameObject.get();
    return hit ? hit->layer() : -1;
  }
  std::string layerName() const { return Layers::LayerToName(layer()); }
};

// One pointer from press to release. Objects are weak handles: they read as empty once destroyed.
struct PointerEventData {
  int pointerId = 0;
  Vec2 position;       // screen pixels, origin bottom-left
  Vec2 delta;          // since the previous frame
  Vec2 pressPosition;  // where the press began
  bool pressed = false;

  Ref<GameObject> pointerEnter;  // the object under the pointer
  Ref<GameObject> pointerPress;  // receives pointer up and click
  Ref<GameObject> pointerDrag;   // receives the drag events
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;

  bool eligibleForClick = false;
  bool dragging = false;
  // A drag handler may clear it in OnInitializePotentialDrag to drag from the first pixel (sliders).
  bool useDragThreshold = true;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& data) = 0;
};
class InitializePotentialDragHandler {
 public:
  virtual ~InitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};
class SelectHandler {
 public:
  virtual ~SelectHandler() = default;
  virtual void OnSelect() = 0;
};
class DeselectHandler {
 public:
  virtual ~DeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

namespace ExecuteEvents {

// Whether an enabled component on the active object implements H.
template <class H>
bool CanHandle(const GameObject* object) {
  if (!object || !object->activeInHierarchy()) return false;
  for (const auto& c : object->components())
    if (dynamic_cast<H*>(c.get()) && c->enabled() && !c->IsDestroyRequested()) return true;
  return false;
}

// The object itself or its nearest ancestor that handles H; null if none.
template <class H>
GameObject* GetEventHandler(GameObject* object) {
  for (Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
    if (CanHandle<H>(t->gameObject())) return t->gameObject();
  return nullptr;
}

// Calls `call(handler)` on every enabled component of `object` implementing H; false if none did.
template <class H, class F>
bool Execute(GameObject* object, F&& call) {
  if (!object || !object->activeInHierarchy()) return false;
  bool handled = false;
  const auto& components = object->components();
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    auto* h = dynamic_cast<H*>(c);
    if (!h || !c->isActiveAndEnabled() || c->IsDestroyRequested()) continue;
    call(*h);
    handled = true;
  }
  return handled;
}

// Executes on the nearest object (self or ancestor) that handles H; returns it, or null.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* object, F&& call) {
  GameObject* target = GetEventHandler<H>(object);
  if (target) Execute<H>(target, call);
  return target;
}

}  // namespace ExecuteEvents
}  // namespace eng
