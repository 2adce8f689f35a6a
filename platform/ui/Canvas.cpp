/*
 * Draws a tree of UI graphics from flat lists that are gathered again only when something changed.
 * Refresh walks the hierarchy into scratch lists, and when their hash or latest stamp shows a
 * change it runs layout, swaps the lists in and recomputes the bounds. Drawing and point tests
 * read those lists, so Refresh has to come before them. Both drawing routes end in DrawItems and
 * differ in the matrix they supply.
 */
#include "platform/ui/Canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/Camera.h"
#include "platform/ChangeClock.h"
#include "platform/Engine.h"
#include "platform/RenderContext.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectMask2D.h"

namespace eng {

namespace {

constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// Folds the eight bytes of a value in, lowest first. Multiplying after each exclusive-or makes the
// result depend on order, so swapping two siblings alters the signature just as adding or removing
// one does.
uint64_t Mix(uint64_t hash, uintptr_t value) {
  for (int i = 0; i < 8; ++i) {
    hash ^= (value >> (8 * i)) & 0xFF;
    hash *= kFnvPrime;
  }
  return hash;
}

// Target pixels whose centres fall inside the box of `local` under `m`.
RectInt PixelBox(const Affine2D& m, const Rect& local) {
  Vec2 corners[4] = {m.Apply({local.xMin(), local.yMin()}), m.Apply({local.xMin(), local.yMax()}),
                     m.Apply({local.xMax(), local.yMax()}), m.Apply({local.xMax(), local.yMin()})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vec2& c : corners) {
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  // Rounds to the first pixel whose centre is at or past the edge: a span from 0.6 to 2.5 gives 1
  // and 2, so just pixel 1 is covered. Boxes that share an edge therefore share no pixel, and the
  // clamp keeps the cast to int in range.
  auto edge = [](float v) { return static_cast<int>(std::ceil(std::clamp(v, -1e8f, 1e8f) - 0.5f)); };
  int ix0 = edge(x0), iy0 = edge(y0);
  return {ix0, iy0, std::max(0, edge(x1) - ix0), std::max(0, edge(y1) - iy0)};
}

// Drawn state of one object: the groups on it and its ancestors, and the clip around it.
struct VisitState {
  int clip;
  float alpha;
  bool blocksRaycasts;
};

// The state is passed by value, so what a group or mask changes reaches the object's subtree but
// not its siblings; the lists, hash and stamp are shared by the whole walk.
void Visit(const Transform& t, VisitState state, std::vector<Canvas::Item>& items, std::vector<Canvas::Clip>& clips,
           uint64_t& signature, uint64_t& stamp) {
  const GameObject* g = t.gameObject();
  // Skipping an object drops its whole subtree from the hash too, which is how hiding it gets
  // noticed.
  if (!g->activeSelf() || g->IsDestroyRequested()) return;
  signature = Mix(signature, reinterpret_cast<uintptr_t>(g));
  stamp = std::max(stamp, t.selfChangedStamp());
  const RectMask2D* mask = nullptr;
  // Groups and masks are read in a pass of their own, so a group affects the graphics on its
  // object whatever the component order.
  for (const auto& c : g->components()) {
    auto* ui = dynamic_cast<const UIBehaviour*>(c.get());
    if (!ui || !ui->enabled() || ui->IsDestroyRequested()) continue;
    signature = Mix(signature, reinterpret_cast<uintptr_t>(ui));
    stamp = std::max(stamp, ui->changedStamp());
    if (auto* group = dynamic_cast<const CanvasGroup*>(ui)) {
      // With an inherited alpha of 0.5, a group of 0.8 gives 0.4, or 0.8 if it ignores its
      // parents.
      float parentAlpha = group->ignoreParentGroups() ? 1.0f : state.alpha;
      bool parentBlocks = group->ignoreParentGroups() || state.blocksRaycasts;
      state.alpha = parentAlpha * group->alpha();
      state.blocksRaycasts = parentBlocks && group->blocksRaycasts();
    }
    if (auto* m = dynamic_cast<const RectMask2D*>(ui)) mask = m;
  }
  for (const auto& c : g->components()) {
    auto* graphic = dynamic_cast<Graphic*>(c.get());
    if (graphic && graphic->enabled() && !graphic->IsDestroyRequested())
      items.push_back({graphic, state.clip, state.alpha, state.blocksRaycasts});
  }
  // The mask takes effect after the object's own graphics are listed, so it clips the children
  // only. An outer clip is pushed before the ones inside it, an order DrawItems depends on.
  if (mask) {
    clips.push_back({mask, state.clip});
    state.clip = static_cast<int>(clips.size()) - 1;
  }
  for (const Transform* child : t.children()) Visit(*child, state, items, clips, signature, stamp);
}

}  // namespace

void Canvas::Awake() { transform()->MakeRect(); }

void Canvas::SetRenderMode(RenderMode mode) {
  if (mode == renderMode_) return;
  // Without an engine there is no registry, yet a world-space canvas may still be registered as a
  // renderer, so both signs count.
  bool registered = registry_ != nullptr || drawnByCameras_;
  if (registered) Unregister();
  renderMode_ = mode;
  if (registered) Register();
  MarkChanged();
}

void Canvas::SetReferenceHeight(float height) {
  height = std::max(height, 0.0f);
  if (height == referenceHeight_) return;
  referenceHeight_ = height;
  MarkChanged();
}

float Canvas::scaleFactor() const {
  // A screen 1080 pixels high with a reference height of 720 gives 1.5 pixels per unit.
  if (renderMode_ != RenderMode::ScreenSpaceOverlay || referenceHeight_ <= 0) return 1;
  return static_cast<float>(Engine::Current()->screen().height) / referenceHeight_;
}

Camera* Canvas::worldCamera() const {
  if (Camera* c = worldCamera_.get(); c && c->isActiveAndEnabled()) return c;
  std::vector<Camera*> cameras = Camera::allCameras();
  int layer = gameObject()->layer();
  for (auto it = cameras.rbegin(); it != cameras.rend(); ++it)
    if (!(*it)->targetTexture() && layer >= 0 && layer < 32 && ((*it)->cullingMask() & (1u << layer))) return *it;
  return nullptr;
}

void Canvas::SetWorldCamera(Camera* camera) { worldCamera_ = camera; }

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform()->parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::RootOf(const Transform& rect) {
  Canvas* found = nullptr;
  for (const Transform* t = &rect; t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
  return found;
}

void Canvas::OnEnable() {
  if (isRootCanvas()) Register();
  // Zero makes the next Refresh treat stamped content as new, even if nothing changed while the
  // canvas was off.
  seenStamp_ = 0;
}

void Canvas::OnDisable() {
  Unregister();
  Renderer::OnDisable();
}

void Canvas::Register() {
  if (renderMode_ == RenderMode::WorldSpace) {
    Renderer::OnEnable();
    drawnByCameras_ = true;
  }
  registry_ = CanvasRegistry::Current();
  if (registry_) registry_->Add(this);
}

void Canvas::Unregister() {
  if (registry_) registry_->Remove(this);
  registry_ = nullptr;
  if (drawnByCameras_) Renderer::OnDisable();
  drawnByCameras_ = false;
}

// Makes one local unit k pixels, with the origin at the bottom-left: a 1920 by 1080 screen at k
// 1.5 gives a rectangle of 1280 by 720 scaled by 1.5. Values already right are not written again.
void Canvas::DriveScreenRect() {
  Transform* t = transform();
  const ScreenFacts& screen = Engine::Current()->screen();
  float k = scaleFactor();
  Vec2 size{static_cast<float>(screen.width) / k, static_cast<float>(screen.height) / k};
  if (t->pivot() != Vec2{}) t->SetPivot({});
  if (t->anchorMin() != Vec2{} || t->anchorMax() != Vec2{}) t->SetAnchors({}, {});
  if (t->anchoredPosition() != Vec2{}) t->SetAnchoredPosition({});
  if (t->sizeDelta() != size) t->SetSizeDelta(size);
  if (t->localScale() != Vec3(k, k, 1)) t->SetLocalScale({k, k, 1});
  if (t->localRotation() != 0) t->SetLocalRotation(0);
}

void Canvas::Gather(Gathered& out) const {
  out.items.clear();
  out.clips.clear();
  out.signature = kFnvOffset;
  out.stamp = 0;
  Visit(*transform(), {-1, 1.0f, true}, out.items, out.clips, out.signature, out.stamp);
}

void Canvas::Refresh() {
  if (ChangeClock::Now() == seenStamp_) return;
  if (renderMode_ == RenderMode::ScreenSpaceOverlay && isRootCanvas()) DriveScreenRect();
  Gather(scratch_);
  // The hash catches objects or components that left or changed places, which need not raise a
  // stamp among those that remain; the stamp catches changes within them.
  if (scratch_.signature != signature_ || scratch_.stamp > seenStamp_) {
    // Layout runs before the bounds are measured, as it may move rectangles. The gathered lists
    // hold pointers rather than geometry, so such moves do not outdate them.
    LayoutRebuilder::Rebuild(*transform());
    std::swap(items_, scratch_.items);
    std::swap(clips_, scratch_.clips);
    signature_ = scratch_.signature;
    UpdateBounds();
    contentStamp_ = ChangeClock::Tick();
  }
  // Read last, so the changes made by layout and by the tick above do not trigger another rebuild.
  seenStamp_ = ChangeClock::Now();
}

void Canvas::UpdateBounds() {
  Affine2D toCanvas = transform()->WorldToLocal();
  bounds_ = transform()->rect();
  for (const Item& item : items_) {
    Rect r = item.graphic->DrawBounds();
    Affine2D m = toCanvas * item.graphic->transform()->LocalToWorld();
    for (Vec2 p : {Vec2{r.xMin(), r.yMin()}, Vec2{r.xMin(), r.yMax()}, Vec2{r.xMax(), r.yMax()}, Vec2{r.xMax(), r.yMin()}}) {
      Vec2 q = m.Apply(p);
      float x0 = std::min(bounds_.x, q.x), y0 = std::min(bounds_.y, q.y);
      bounds_ = {x0, y0, std::max(bounds_.xMax(), q.x) - x0, std::max(bounds_.yMax(), q.y) - y0};
    }
  }
}

bool Canvas::InsideClips(int clip, Vec2 world) const {
  for (int i = clip; i >= 0; i = clips_[static_cast<size_t>(i)].parent)
    if (!clips_[static_cast<size_t>(i)].mask->Contains(world)) return false;
  return true;
}

bool Canvas::ScreenToWorld(Vec2 screen, Vec2& world) const {
  if (renderMode_ == RenderMode::ScreenSpaceOverlay) {
    float k = scaleFactor();
    world = transform()->TransformPoint(screen / k);
    return true;
  }
  Camera* camera = worldCamera();
  if (!camera) return false;
  world = camera->ScreenToWorldPoint(Vec3(screen)).xy();
  return true;
}

bool Canvas::WorldToScreen(Vec2 world, Vec2& screen) const {
  if (renderMode_ == RenderMode::ScreenSpaceOverlay) {
    screen = transform()->InverseTransformPoint(world) * scaleFactor();
    return true;
  }
  Camera* camera = worldCamera();
  if (!camera) return false;
  screen = camera->WorldToScreenPoint(Vec3(world)).xy();
  return true;
}

void Canvas::DrawItems(RenderContext& context, const Affine2D& worldToTarget) const {
  std::vector<std::unique_ptr<RenderContext>>& clipped = clippedContexts_;
  std::vector<RectInt>& clipBoxes = clipBoxes_;
  clipped.resize(clips_.size());
  clipBoxes.resize(clips_.size());
  // Parents come earlier in the list, so their boxes are already narrowed when a child intersects
  // with them.
  for (size_t i = 0; i < clips_.size(); ++i) {
    const Clip& c = clips_[i];
    RectInt parent = c.parent < 0 ? context.clip() : clipBoxes[static_cast<size_t>(c.parent)];
    clipBoxes[i] = RectInt::Intersect(parent, PixelBox(worldToTarget * c.mask->transform()->LocalToWorld(),
                                                       c.mask->transform()->rect()));
  }
  for (const Item& item : items_) {
    if (item.alpha <= 0) continue;
    Affine2D m = worldToTarget * item.graphic->transform()->LocalToWorld();
    RectInt clip = item.clip < 0 ? context.clip() : clipBoxes[static_cast<size_t>(item.clip)];
    if (RectInt::Intersect(PixelBox(m, item.graphic->DrawBounds()), clip).Empty()) continue;
    RenderContext* target = &context;
    if (item.clip >= 0) {
      auto& c = clipped[static_cast<size_t>(item.clip)];
      // One context per clip, made when the first visible item needs it and shared by later items
      // under that clip.
      if (!c) {
        // The pixels behind the context, to draw them again through a narrower clip.
        cairo_surface_t* surface = cairo_get_target(context.cairo());
        c = std::make_unique<RenderContext>(cairo_image_surface_get_data(surface), context.width(), context.height(),
                                            cairo_image_surface_get_stride(surface), clip);
      }
      target = c.get();
    }
    target->SetMatrix(m);
    item.graphic->Draw(*target, item.alpha);
  }
  for (auto& c : clipped) c.reset();  // they draw into this call's target: end them with it
}

void Canvas::DrawOverlay(cairo_t* cr, int width, int height) {
  Refresh();
  cairo_surface_t* surface = cairo_get_target(cr);
  // Ends pending cairo drawing before the pixels are written directly; marking the surface dirty
  // at the end tells cairo they changed.
  cairo_surface_flush(surface);
  float k = scaleFactor();
  // Applied right to left: world to canvas units, units to pixels, then a flip because image rows
  // run downwards. At height 1080 and scale 1.5, canvas y 100 becomes 150 and then 930.
  Affine2D toTarget = Affine2D{1, 0, 0, -1, 0, static_cast<double>(height)} * Affine2D::Scaling(k, k) *
                      transform()->WorldToLocal();
  // Only the compositor's clip may be drawn: outside it the screen already holds this canvas, and
  // drawing half-transparent pixels again there would darken them frame after frame.
  cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
  std::vector<RectInt>& areas = overlayAreas_;
  areas.clear();
  if (clip->status == CAIRO_STATUS_SUCCESS) {
    for (int i = 0; i < clip->num_rectangles; ++i) {
      const cairo_rectangle_t& r = clip->rectangles[i];
      // Rounds outwards to whole pixels, so x 10.4 with width 5.2 covers 10 to 16, and then limits
      // the area to the target.
      int x0 = std::max(0, static_cast<int>(std::floor(r.x))), y0 = std::max(0, static_cast<int>(std::floor(r.y)));
      int x1 = std::min(width, static_cast<int>(std::ceil(r.x + r.width)));
      int y1 = std::min(height, static_cast<int>(std::ceil(r.y + r.height)));
      if (x1 > x0 && y1 > y0) areas.push_back({x0, y0, x1 - x0, y1 - y0});
    }
  } else {
    areas.push_back({0, 0, width, height});
  }
  cairo_rectangle_list_destroy(clip);
  for (const RectInt& area : areas) {
    RenderContext context(cairo_image_surface_get_data(surface), width, height,
                          cairo_image_surface_get_stride(surface), area);
    DrawItems(context, toTarget);
  }
  cairo_surface_mark_dirty(surface);
}

bool Canvas::LocalBounds(Rect& out) const {
  out = bounds_;
  return !items_.empty() && out.width > 0 && out.height > 0;
}

// Items map from their own space to world, so the canvas's transform, already part of the
// context's matrix, is cancelled first.
void Canvas::Draw(RenderContext& context) const { DrawItems(context, context.matrix() * transform()->WorldToLocal()); }

bool Canvas::ChangedSince(uint64_t stamp) const { return Renderer::ChangedSince(stamp) || contentStamp_ > stamp; }

}  // namespace eng
