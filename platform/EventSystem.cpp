/*
 * Turns each frame's touches into calls on the UI objects under the fingers, with one
 * PointerEventData per finger carrying state from frame to frame. Process, run from the engine's
 * beforeUpdate, refreshes a finger's position and raycast, then sends it through Press, Release,
 * or EnterExit and ProcessDrag. Press fixes the pressed object and the drag target that the later
 * steps act on, and Release clears them. EventSystem::current ties a system to its engine by
 * letting the engine's own event hold it.
 */
#include "platform/EventSystem.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/ui/CanvasRegistry.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/OnScreenKeyboard.h"

namespace eng {

namespace {

// The pointer is weak because the engine's beforeUpdate handler owns the system; a strong one here
// would keep it past the engine it refers to.
struct EventSystemOfEngine {
  const Engine* engine;
  std::weak_ptr<EventSystem> events;
};

std::vector<EventSystemOfEngine>& Systems() {
  static std::vector<EventSystemOfEngine> systems;
  return systems;
}

bool Moved(const PointerEventData& p) { return p.delta.x != 0 || p.delta.y != 0; }

// Measures from the press position, so slow movement adds up over frames. Squares are compared to
// avoid a root: with a threshold of 10, a move of (6, 8) gives 100 >= 100 and starts the drag, (6,
// 7) gives 85 and does not.
bool ShouldStartDrag(const PointerEventData& p) {
  if (!p.useDragThreshold) return true;
  float threshold = static_cast<float>(EventSystem::dragThreshold());
  Vec2 d = p.position - p.pressPosition;
  return Vec2::Dot(d, d) >= threshold * threshold;
}

// Climbs from `a` until `b` lies below the object reached. Null when either is null or they share
// no ancestor; EnterExit then walks both chains up to the root.
GameObject* CommonAncestor(GameObject* a, GameObject* b) {
  if (!a || !b) return nullptr;
  for (Transform* t = a->transform(); t; t = t->parent())
    if (b->transform()->IsChildOf(t)) return t->gameObject();
  return nullptr;
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {}

EventSystem::~EventSystem() {
  // Callers of OpenKeyboard may hold the keyboard longer than this object lives, and it was built
  // on this engine's input.
  if (keyboard_) keyboard_->Detach();
}

EventSystem* EventSystem::current() {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  auto& systems = Systems();
  // Must come before the search: a new engine can get the address of a destroyed one, and its
  // stale entry would match and yield null.
  std::erase_if(systems, [](const EventSystemOfEngine& s) { return s.events.expired(); });
  for (auto& s : systems)
    if (s.engine == engine) return s.events.lock().get();
  auto events = std::make_shared<EventSystem>(*engine);
  // The handler holds the event system, so it lives exactly as long as the engine's event.
  engine->beforeUpdate.Add([events] { events->Process(); });
  systems.push_back({engine, events});
  return events.get();
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) const {
  std::vector<RaycastResult> hits;
  GraphicRaycaster::RaycastAll(screen, hits);
  return hits;
}

bool EventSystem::Raycast(Vec2 screen, RaycastResult& first) const { return GraphicRaycaster::Raycast(screen, first); }

bool EventSystem::FirstHitIsOnLayer(Vec2 screen, int layer) const {
  RaycastResult first;
  return Raycast(screen, first) && first.layer() == layer;
}

bool EventSystem::IsPointerOverGameObject(int fingerId) const {
  for (const PointerEventData& p : pointers_)
    if ((fingerId < 0 || p.pointerId == fingerId) && p.pointerEnter) return true;
  return false;
}

// Points into pointers_, which Process grows and erases from, so the result must not be kept
// across frames.
const PointerEventData* EventSystem::pointer(int fingerId) const {
  for (const PointerEventData& p : pointers_)
    if (p.pointerId == fingerId) return &p;
  return nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  GameObject* old = selected_.get();
  if (old == object) return;
  // Set before the handlers run, so both OnDeselect and OnSelect already see the new selection.
  selected_ = object;
  ExecuteEvents::Execute<DeselectHandler>(old, [](DeselectHandler& h) { h.OnDeselect(); });
  ExecuteEvents::Execute<SelectHandler>(object, [](SelectHandler& h) { h.OnSelect(); });
}

std::shared_ptr<OnScreenKeyboard> EventSystem::OpenKeyboard(const std::string& startText,
                                                            const KeyboardOptions& options) {
  if (keyboard_) keyboard_->Close();
  keyboard_ = std::make_shared<OnScreenKeyboard>(engine_.input(), startText, options);
  return keyboard_;
}

PointerEventData& EventSystem::PointerFor(int fingerId) {
  for (PointerEventData& p : pointers_)
    if (p.pointerId == fingerId) return p;
  pointers_.push_back({});
  pointers_.back().pointerId = fingerId;
  return pointers_.back();
}

void EventSystem::Process() {
  Input& input = engine_.input();
  if (keyboard_) keyboard_->ProcessInput(input);
  for (const Touch& touch : input.touches()) {
    PointerEventData& p = PointerFor(touch.fingerId);
    bool began = touch.phase == TouchPhase::Began;
    // A new touch has no earlier position to measure from, so its delta is zero. Later, going from
    // (100, 200) to (103, 204) gives (3, 4).
    p.delta = began ? Vec2{} : touch.position - p.position;
    p.position = touch.position;
    GraphicRaycaster::Raycast(touch.position, p.pointerCurrentRaycast);
    GameObject* over = p.pointerCurrentRaycast.gameObject.get();
    if (began) Press(p, over);
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      Release(p, over, touch.phase == TouchPhase::Canceled);
      continue;
    }
    EnterExit(p, over);
    ProcessDrag(p);
  }
  // Release only marks its record as not pressed; the record goes here, once the loop is done with
  // it.
  std::erase_if(pointers_, [](const PointerEventData& p) { return !p.pressed; });
}

void EventSystem::Press(PointerEventData& p, GameObject* over) {
  p.pressed = true;
  p.eligibleForClick = true;
  p.dragging = false;
  // Reset for each press. While it is false, ShouldStartDrag lets the first movement start the
  // drag.
  p.useDragThreshold = true;
  p.pressPosition = p.position;
  p.pointerPressRaycast = p.pointerCurrentRaycast;
  // Pressing elsewhere than on the selected object deselects it.
  if (ExecuteEvents::GetEventHandler<SelectHandler>(over) != selected_.get()) SetSelectedGameObject(nullptr);
  EnterExit(p, over);
  GameObject* pressed =
      ExecuteEvents::ExecuteHierarchy<PointerDownHandler>(over, [&](PointerDownHandler& h) { h.OnPointerDown(p); });
  // Nobody took the down, so the nearest click handler counts as pressed; an object that handles
  // only clicks can still be clicked.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<PointerClickHandler>(over);
  p.pointerPress = pressed;
  p.pointerDrag = ExecuteEvents::GetEventHandler<DragHandler>(over);
  ExecuteEvents::Execute<InitializePotentialDragHandler>(
      p.pointerDrag.get(), [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
}

void EventSystem::Release(PointerEventData& p, GameObject* over, bool canceled) {
  GameObject* pressed = p.pointerPress.get();
  ExecuteEvents::Execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(p); });
  // Resolved again from what is under the finger now, so lifting over a button's child still finds
  // the button, and lifting elsewhere gives another target and no click.
  GameObject* clickTarget = ExecuteEvents::GetEventHandler<PointerClickHandler>(over);
  if (pressed && pressed == clickTarget && p.eligibleForClick && !canceled)
    ExecuteEvents::Execute<PointerClickHandler>(pressed, [&](PointerClickHandler& h) { h.OnPointerClick(p); });
  if (p.dragging)
    ExecuteEvents::Execute<EndDragHandler>(p.pointerDrag.get(), [&](EndDragHandler& h) { h.OnEndDrag(p); });
  // Cleared after the handlers above, which can still read the press and drag state.
  p.pressed = false;
  p.dragging = false;
  p.eligibleForClick = false;
  p.pointerPress.reset();
  p.pointerDrag.reset();
  // A lifted finger is over nothing.
  EnterExit(p, nullptr);
}

void EventSystem::ProcessDrag(PointerEventData& p) {
  if (!p.pressed || !p.pointerDrag || !Moved(p)) return;
  if (!p.dragging && ShouldStartDrag(p)) {
    ExecuteEvents::Execute<BeginDragHandler>(p.pointerDrag.get(), [&](BeginDragHandler& h) { h.OnBeginDrag(p); });
    p.dragging = true;
    // Stays false until the next press, so dragging away and back to the button does not click it.
    p.eligibleForClick = false;
  }
  if (!p.dragging) return;
  // The pressed object (a button in a scroll view) lets go once the drag goes elsewhere.
  if (p.pointerPress && p.pointerPress != p.pointerDrag) {
    ExecuteEvents::Execute<PointerUpHandler>(p.pointerPress.get(), [&](PointerUpHandler& h) { h.OnPointerUp(p); });
    // Forgotten here so that Release does not send a second pointer-up.
    p.pointerPress.reset();
  }
  ExecuteEvents::Execute<DragHandler>(p.pointerDrag.get(), [&](DragHandler& h) { h.OnDrag(p); });
}

// Moving from list/rowA/label to list/rowB exits label and rowA, then enters rowB; the shared
// ancestor list hears nothing.
void EventSystem::EnterExit(PointerEventData& p, GameObject* over) {
  GameObject* old = p.pointerEnter.get();
  if (old == over) return;
  GameObject* common = CommonAncestor(old, over);
  for (Transform* t = old ? old->transform() : nullptr; t && t->gameObject() != common; t = t->parent())
    ExecuteEvents::Execute<PointerExitHandler>(t->gameObject(), [&](PointerExitHandler& h) { h.OnPointerExit(p); });
  // Changed between the two walks: exit handlers still see the old object, enter handlers the new
  // one.
  p.pointerEnter = over;
  for (Transform* t = over ? over->transform() : nullptr; t && t->gameObject() != common; t = t->parent())
    ExecuteEvents::Execute<PointerEnterHandler>(t->gameObject(), [&](PointerEnterHandler& h) { h.OnPointerEnter(p); });
}

}  // namespace eng
