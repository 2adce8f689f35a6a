// The UI event system of one engine. Once a frame, after Start and before Update (Engine::beforeUpdate),
// it feeds the open on-screen keyboard and turns each finger's touch into pointer events: down, up
// and click on the nearest object that handles them, initialise-potential-drag, begin drag, drag and
// end drag on the nearest drag handler, enter and exit. A press becomes a drag once it has moved the
// drag threshold; the drag cancels the click, and a release away from the pressed object is no click.
// It answers the UI raycast (canvases by raycaster priority, then topmost first) and keeps the
// selected object. Built on the UI toolkit (platform/ui/).
#pragma once

#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/ui/PointerEvents.h"

namespace eng {

class Engine;
class OnScreenKeyboard;
struct KeyboardOptions;

class EventSystem {
 public:
  // Pixels a pointer must move before a press becomes a drag.
  static int dragThreshold() { return dragThreshold_; }
  static void SetDragThreshold(int pixels) { dragThreshold_ = pixels; }
  static constexpr int kDefaultDragThreshold = 10;

  explicit EventSystem(Engine& engine);
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The current engine's event system, made on first use; null without an engine.
  static EventSystem* current();

  // The UI raycast at a screen point (pixels, origin bottom-left), topmost first, a canvas whose
  // raycaster has a higher priority before all others.
  std::vector<RaycastResult> RaycastAll(Vec2 screen) const;
  bool Raycast(Vec2 screen, RaycastResult& first) const;
  // Whether the first hit at the point is an object on scene layer `layer` (e.g. "UI").
  bool FirstHitIsOnLayer(Vec2 screen, int layer) const;
  // Whether the finger is over a UI raycast target; any finger for -1.
  bool IsPointerOverGameObject(int fingerId = -1) const;
  // The state of a finger that is down; null otherwise.
  const PointerEventData* pointer(int fingerId) const;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Deselects the old object and selects the new one (Deselect and Select handlers).
  void SetSelectedGameObject(GameObject* object);

  // The keyboard: opening one closes the one that was open.
  std::shared_ptr<OnScreenKeyboard> OpenKeyboard(const std::string& startText, const KeyboardOptions& options);
  OnScreenKeyboard* keyboard() const { return keyboard_.get(); }

  // The frame's step; the engine runs it.
  void Process();

 private:
  PointerEventData& PointerFor(int fingerId);
  void Press(PointerEventData& p, GameObject* over);
  void Release(PointerEventData& p, GameObject* over, bool canceled);
  void ProcessDrag(PointerEventData& p);
  void EnterExit(PointerEventData& p, GameObject* over);

  static inline int dragThreshold_ = kDefaultDragThreshold;

  Engine& engine_;
  std::vector<PointerEventData> pointers_;
  Ref<GameObject> selected_;
  std::shared_ptr<OnScreenKeyboard> keyboard_;
};

}  // namespace eng
