/*
 * Orders the root canvases of each engine, refreshes them every frame and draws the screen-space
 * ones through a shared overlay. Current finds or makes the registry, and a late-frame callback
 * then holds the lasting reference to it, so it lives as long as that callback. Adding or removing
 * a canvas ticks the membership stamp and adds or drops the overlay as needed. Above decides both
 * the drawing order and the topmost-first list, which read it in opposite directions.
 */
#include "platform/ui/CanvasRegistry.h"

#include <algorithm>
#include <memory>

#include "platform/Camera.h"
#include "platform/ChangeClock.h"
#include "platform/Compositor.h"
#include "platform/Engine.h"
#include "platform/EventSystem.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Canvas.h"

namespace eng {

namespace {

struct RegistryOfEngine {
  const Engine* engine;
  std::weak_ptr<CanvasRegistry> registry;
};

std::vector<RegistryOfEngine>& Registries() {
  static std::vector<RegistryOfEngine> registries;
  return registries;
}

bool ScreenSpace(const Canvas* c) { return c->renderMode() == RenderMode::ScreenSpaceOverlay; }

float CameraDepth(const Canvas* c) {
  Camera* camera = c->worldCamera();
  // The very low depth puts a canvas without a camera below the rest in world space.
  return camera ? camera->depth() : -1e30f;
}

// Whether `a` is drawn above `b`.
bool Above(const Canvas* a, const Canvas* b) {
  if (ScreenSpace(a) != ScreenSpace(b)) return ScreenSpace(a);
  if (ScreenSpace(a)) {
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() > b->sortingOrder();
    return a->registrationIndex() > b->registrationIndex();
  }
  float da = CameraDepth(a), db = CameraDepth(b);
  if (da != db) return da > db;
  if (a->sortingLayerRank() != b->sortingLayerRank()) return a->sortingLayerRank() > b->sortingLayerRank();
  if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() > b->sortingOrder();
  return a->creationIndex() > b->creationIndex();
}

}  // namespace

CanvasRegistry::CanvasRegistry(Engine& engine) : engine_(engine) {}

CanvasRegistry* CanvasRegistry::Current() {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  auto& registries = Registries();
  // Dead entries go first, or a new engine at the address of an old one would match an expired
  // registry and get null.
  std::erase_if(registries, [](const RegistryOfEngine& r) { return r.registry.expired(); });
  for (auto& r : registries)
    if (r.engine == engine) return r.registry.lock().get();
  // Tweens move rectangles, so they advance first and the layout sees where they put them.
  TweenRunner::Current();
  auto registry = std::make_shared<CanvasRegistry>(*engine);
  engine->lateFrame.Add([registry] { registry->RefreshAll(); });
  // Listed before the event system is made, so a nested call to Current would find this registry
  // instead of making a second.
  registries.push_back({engine, registry});
  EventSystem::current();  // canvases are useless without input
  return registry.get();
}

void CanvasRegistry::Add(Canvas* canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), canvas) != canvases_.end()) return;
  // Indices are not reused, so a canvas added again ends up above others of equal sorting order.
  canvas->registrationIndex_ = nextRegistration_++;
  canvases_.push_back(canvas);
  membershipStamp_ = ChangeClock::Tick();
  UpdateOverlay();
}

void CanvasRegistry::Remove(Canvas* canvas) {
  if (std::erase(canvases_, canvas) == 0) return;
  // The removed canvas can no longer report a change, so this stamp makes the overlay redraw
  // without it.
  membershipStamp_ = ChangeClock::Tick();
  UpdateOverlay();
}

// The overlay exists only while a screen-space canvas does, so it is gone before the compositor.
void CanvasRegistry::UpdateOverlay() {
  bool wanted = std::any_of(canvases_.begin(), canvases_.end(), ScreenSpace);
  if (wanted == (overlayId_ != 0)) return;
  if (!wanted) {
    engine_.compositor().RemoveOverlay(overlayId_);
    overlayId_ = 0;
    return;
  }
  Compositor::Overlay overlay;
  overlay.draw = [this](cairo_t* cr, int width, int height) { DrawOverlay(cr, width, height); };
  overlay.changedSince = [this](uint64_t stamp) { return OverlayChangedSince(stamp); };
  overlayId_ = engine_.compositor().AddOverlay(std::move(overlay));
}

void CanvasRegistry::TopmostFirst(std::vector<Canvas*>& out) const {
  out.assign(canvases_.begin(), canvases_.end());
  std::sort(out.begin(), out.end(), Above);  // a total order: see DrawOverlay
}

void CanvasRegistry::RefreshAll() {
  // Indexed because a refresh that adds a canvas could invalidate iterators.
  for (size_t i = 0; i < canvases_.size(); ++i) canvases_[i]->Refresh();
}

void CanvasRegistry::DrawOverlay(cairo_t* cr, int width, int height) {
  sorted_.clear();
  for (Canvas* c : canvases_)
    if (ScreenSpace(c)) sorted_.push_back(c);
  // Registration indices make the order total, so an unstable sort (which needs no buffer) will do.
  std::sort(sorted_.begin(), sorted_.end(), [](const Canvas* a, const Canvas* b) { return Above(b, a); });
  for (Canvas* c : sorted_) c->DrawOverlay(cr, width, height);
}

bool CanvasRegistry::OverlayChangedSince(uint64_t stamp) const {
  if (membershipStamp_ > stamp) return true;
  for (const Canvas* c : canvases_)
    if (ScreenSpace(c) && c->ChangedSince(stamp)) return true;
  return false;
}

}  // namespace eng
