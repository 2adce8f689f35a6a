// How a zoom reuses what is drawn. A layer's picture holds the run's whole content whenever that
// fits in a few screens of pixels and stays put in the anchor, so a zoom-out or a pan finds
// everything drawn already and costs one scaled draw a frame. A new resolution (a pinch crossing a
// power of two, or the one a fresh view would pick once the layer stands still) is drawn as a second
// picture, a fixed number of pixels a thread in each frame the layer stands still, while the first
// stays on screen; the new one replaces it when it is whole. Only content too large for the cap is
// cut to what is visible, with as much around it as fits; a move beyond that is drawn at once,
// keeping the pixels the old picture shares with the new one. A run whose items all move within
// their anchor (the line art anchored to the world while the page under it is pinched) would redraw
// its whole picture every frame and pay a copy on top, so it is drawn straight onto the screen
// until it stands still; its picture is then drawn again a part a frame, the items still drawn
// straight, and shown once whole.
// An item in a layer whose tint alone changes (a fill area fading in) would redraw its rectangle of
// the picture, every item there resampled, in each frame of the fade: instead what lies under it,
// the item untinted and what lies over it are drawn once into pictures of that rectangle and mixed
// with the tint each frame; the rectangle is drawn afresh once the tint stands still.
// Steps of a frame: CollectItems, FindAnchors, FormRuns (PlaceLayer, MeasureLevels), DiffItems,
// SettleFades, SettleLayers; then RedrawLayers (MixFades) and Draw.
#include "platform/render/CameraView.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/RenderContext.h"
#include "platform/Renderer.h"
#include "platform/render/Blit.h"
#include "platform/render/BlitKernels.h"
#include "platform/render/Bounds.h"
#include "platform/render/DrawList.h"
#include "platform/render/LayerLevels.h"
#include "platform/render/ThreadPool.h"

namespace eng::render {
namespace {

constexpr double kMinResolution = 1.0 / 8;
constexpr double kMaxResolution = 8;
// A layer keeps its resolution while it is shown between these scales of it, so a pinch about a
// power of two does not redraw it every frame.
constexpr double kKeepBelow = 0.6;
constexpr double kKeepAbove = 1.7;
constexpr int64_t kMinLayerPixels = 4 << 20;
constexpr int kLayerTargetsMax = 4;  // a layer may hold up to this many screens of pixels
// A fade keeps three pictures of its rectangle; a larger one is redrawn each frame instead.
constexpr int64_t kFadePixelsMax = 2 << 20;

std::atomic<int64_t> fadePixelsDrawn{0};

// The same composition as Transform::LocalToWorld, so unchanged values give identical matrices.
Affine2D LocalMatrix(const Transform& t) {
  Vec3 p = t.localPosition();
  Vec3 s = t.localScale();
  return Affine2D::Translation(p.x, p.y) * Affine2D::Rotation(t.localRotation()) * Affine2D::Scaling(s.x, s.y);
}

double PickResolution(double shownScale) {
  return std::clamp(std::exp2(std::round(std::log2(shownScale))), kMinResolution, kMaxResolution);
}

Affine2D AnchorToWorld(const Transform* anchor) { return anchor ? anchor->LocalToWorld() : Affine2D{}; }

// `inner` grown by the same amount on every side to about `cap` pixels, within `bounds`.
RectInt GrowWithin(RectInt inner, RectInt bounds, int64_t cap) {
  double w = inner.width, h = inner.height;
  double m = (std::sqrt((w + h) * (w + h) + 4 * (static_cast<double>(cap) - w * h)) - (w + h)) / 4;
  return RectInt::Intersect(Expand(inner, std::max(0, static_cast<int>(m))), bounds);
}

bool SameBox(const Box& a, const Box& b) { return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1; }

}  // namespace

struct CameraView::CameraState {
  CameraClearFlags clearFlags;
  Color background;
  uint32_t cullingMask;
  Affine2D worldToTarget;
  RectInt target;
};

struct CameraView::Item {
  const Renderer* renderer = nullptr;  // valid during this frame only
  uint64_t id = 0;
  int rank = 0;
  int order = 0;
  bool visible = false;
  bool matched = false;
  Rect local;
  const Transform* anchor = nullptr;  // null: the world
  Affine2D toAnchor;
  Affine2D toTarget;
  uint64_t layerId = 0;  // 0: drawn directly onto the target
  uint64_t buildingLayer = 0;  // drawn directly while this layer's picture is drawn
  RectInt bounds;        // footprint on the target when drawn directly
  RectInt cover;         // what it hides there, being opaque
  Box inAnchor;          // footprint in the anchor's units when in a layer
};

struct CameraView::Run {
  const Transform* anchor;
  int first;
  int count;
  int ordinal;  // among this frame's runs with the same anchor
  Affine2D anchorToTarget;
  Layer* layer = nullptr;

  // The layer whose picture is on the target: a layer still being built leaves its items drawn directly.
  Layer* shownLayer() const;
};

struct CameraView::Layer {
  uint64_t id = 0;
  const Transform* anchor = nullptr;
  std::weak_ptr<const bool> anchorLife;
  int ordinal = 0;
  Level shown;  // the picture on the target
  Level next;   // drawn a part a frame until it replaces `shown`
  Affine2D anchorToTarget;
  Box content;        // the run's items in the anchor's units
  bool moved = true;  // on the target since the frame before
  Affine2D layerToTarget;  // from `shown`
  Affine2D shownToTarget;  // as last shown on the target
  RectInt targetBounds;
  RectInt shownBounds;
  RectInt targetCover;  // target pixels it hides
  bool fresh = true;    // all it shows is new on the target
  bool building = false;  // no picture yet: `next` is drawn a part a frame, the items directly
  bool used = false;
  int first = 0;
  int count = 0;

  bool SameAnchor(const Transform* t) const {
    if (!t || !anchor) return t == anchor;
    return t == anchor && !anchorLife.expired();
  }
};

CameraView::Layer* CameraView::Run::shownLayer() const { return layer && !layer->building ? layer : nullptr; }

CameraView::CameraView(const Camera& camera) : cameraId_(camera.creationIndex()) {}

CameraView::~CameraView() = default;

bool CameraView::Shows(const Camera& camera) const { return camera.creationIndex() == cameraId_; }

bool CameraView::clears() const {
  return cameraState_ && cameraState_->clearFlags == CameraClearFlags::SolidColor;
}

bool CameraView::CameraChanged(const Camera& camera, RectInt target) const {
  const CameraState* s = cameraState_.get();
  return !s || s->clearFlags != camera.clearFlags() || !(s->background == camera.backgroundColor()) ||
         s->cullingMask != camera.cullingMask() || !(s->worldToTarget == worldToTarget_) || !(s->target == target);
}

void CameraView::Update(const Camera& camera, const std::vector<Renderer*>& renderers, RectInt target, uint64_t since,
                        DirtyRegion& dirty, int threads) {
  pendingBudget_ = kPendingPixelsPerThread * std::max(threads, 1);
  worldToTarget_ = Affine2D{1, 0, 0, -1, 0, static_cast<double>(target.height)} * camera.WorldToScreenMatrix();
  if (CameraChanged(camera, target)) {
    dirty.Add(target);
    cameraState_ = std::make_unique<CameraState>(
        CameraState{camera.clearFlags(), camera.backgroundColor(), camera.cullingMask(), worldToTarget_, target});
  }
  std::swap(items_, previous_);
  CollectItems(camera, renderers);
  IndexPrevious();
  FindAnchors();
  FormRuns(target);
  DiffItems(since, dirty);
  SettleFades(dirty);
  SettleLayers(dirty, target);
}

int64_t CameraView::FadePixelsDrawn() { return fadePixelsDrawn.load(std::memory_order_relaxed); }

void CameraView::CollectItems(const Camera& camera, const std::vector<Renderer*>& renderers) {
  CollectDrawList(renderers, camera.cullingMask(), drawList_);
  items_.clear();
  offMainThread_ = true;
  for (const Renderer* r : drawList_) {
    Item item;
    item.renderer = r;
    item.id = r->creationIndex();
    item.rank = r->sortingLayerRank();
    item.order = r->sortingOrder();
    item.visible = r->LocalBounds(item.local);
    if (item.visible) r->PrepareDraw();
    offMainThread_ = offMainThread_ && r->DrawsOffMainThread();
    items_.push_back(item);
  }
}

// An item's anchor is the nearest of its own transform and its ancestors that holds at least two
// draw items: the smallest group that moves together. Two kinds of group take the next anchor up,
// since they would split the run around them into layers drawn one over another every frame: a
// small group whose items are not consecutive in the draw order (a fill area's two pictures while
// the new one is drawn above the others), and a group drawn between items of that anchor (the fill
// areas between the page and its line art).
void CameraView::FindAnchors() {
  constexpr int kSmallGroup = 8;
  subtreeItems_.clear();
  for (const Item& item : items_)
    for (const Transform* t = item.renderer->transform(); t; t = t->parent()) ++subtreeItems_[t];
  auto anchorFrom = [&](const Transform* t) -> const Transform* {
    for (; t; t = t->parent())
      if (subtreeItems_[t] >= 2) return t;
    return nullptr;
  };
  for (Item& item : items_) item.anchor = anchorFrom(item.renderer->transform());
  for (bool again = true; again;) {
    again = false;
    anchorSpans_.clear();
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
      AnchorSpan& span = anchorSpans_[items_[static_cast<size_t>(i)].anchor];
      if (span.count++ == 0) span.first = i;
      span.last = i;
    }
    for (Item& item : items_) {
      if (!item.anchor) continue;
      const AnchorSpan& span = anchorSpans_[item.anchor];
      const Transform* above = anchorFrom(item.anchor->parent());
      bool scattered = span.count < kSmallGroup && span.last - span.first + 1 != span.count;
      bool between = span.first > 0 && span.last + 1 < static_cast<int>(items_.size()) &&
                     items_[static_cast<size_t>(span.first - 1)].anchor == above &&
                     items_[static_cast<size_t>(span.last + 1)].anchor == above;
      if (!scattered && !between) continue;
      item.anchor = above;
      again = true;
    }
  }
  for (Item& item : items_) {
    Affine2D toAnchor;
    for (const Transform* t = item.renderer->transform(); t && t != item.anchor; t = t->parent())
      toAnchor = LocalMatrix(*t) * toAnchor;
    item.toAnchor = toAnchor;
    item.toTarget = worldToTarget_ * AnchorToWorld(item.anchor) * toAnchor;
  }
}

void CameraView::FormRuns(RectInt target) {
  runs_.clear();
  for (auto& layer : layers_) layer->used = false;
  for (int i = 0; i < static_cast<int>(items_.size());) {
    const Transform* anchor = items_[static_cast<size_t>(i)].anchor;
    int j = i + 1;
    while (j < static_cast<int>(items_.size()) && items_[static_cast<size_t>(j)].anchor == anchor) ++j;
    int ordinal = 0;
    for (const Run& r : runs_) ordinal += r.anchor == anchor;
    runs_.push_back({anchor, i, j - i, ordinal, worldToTarget_ * AnchorToWorld(anchor), nullptr});
    i = j;
  }
  for (Run& run : runs_) {
    if (run.count >= 2) run.layer = PlaceLayer(run, target);
    for (int i = run.first; i < run.first + run.count; ++i) {
      Item& item = items_[static_cast<size_t>(i)];
      Layer* shown = run.shownLayer();
      item.layerId = shown ? shown->id : 0;
      item.buildingLayer = run.layer && run.layer->building ? run.layer->id : 0;
      item.bounds = item.cover = {};
      item.inAnchor = {};
      if (!item.visible) continue;
      if (run.layer) item.inAnchor = Map(item.toAnchor, item.local);
      if (!shown) {
        item.bounds = Outer(Map(item.toTarget, item.local), 1);
        item.cover = OpaqueCover(item.renderer->DrawsOpaque(), item.toTarget, item.local);
      }
    }
    if (run.layer) MeasureLevels(run);
  }
}

void CameraView::MeasureLevels(Run& run) {
  Layer& layer = *run.layer;
  for (Level* level : {&layer.shown, &layer.next}) {
    level->bounds.assign(static_cast<size_t>(run.count), RectInt{});
    level->covers.assign(static_cast<size_t>(run.count), RectInt{});
    level->cover = {};
    if (!level->exists()) continue;
    Affine2D anchorToLevel = level->anchorToLevel();
    for (int i = 0; i < run.count; ++i) {
      const Item& item = items_[static_cast<size_t>(run.first + i)];
      if (!item.visible) continue;
      Affine2D m = anchorToLevel * item.toAnchor;
      level->bounds[static_cast<size_t>(i)] = Outer(Map(m, item.local), 1);
      RectInt cover = OpaqueCover(item.renderer->DrawsOpaque(), m, item.local);
      level->covers[static_cast<size_t>(i)] = cover;
      if (Area(cover) > Area(level->cover)) level->cover = cover;
    }
  }
  const Affine2D& m = layer.layerToTarget;
  // Unless texel centres land on pixel centres, filtering blends the cover's edge with what is beside it.
  bool onPixels = m.IsAxisAligned() && std::fabs(std::fabs(m.a) - 1) < 1e-9 && std::fabs(std::fabs(m.d) - 1) < 1e-9 &&
                  std::fabs(m.tx - std::round(m.tx)) < 1e-6 && std::fabs(m.ty - std::round(m.ty)) < 1e-6;
  const RectInt& cover = layer.shown.cover;
  layer.targetCover =
      m.IsAxisAligned() && !cover.Empty() ? Inner(Map(m, onPixels ? cover : Expand(cover, -1))) : RectInt{};
}

CameraView::Layer* CameraView::PlaceLayer(Run& run, RectInt target) {
  double det = run.anchorToTarget.Determinant();
  if (!(std::fabs(det) > 1e-12)) return nullptr;
  Layer* layer = nullptr;
  for (auto& l : layers_)
    if (!l->used && l->ordinal == run.ordinal && l->SameAnchor(run.anchor)) layer = l.get();

  Box content;
  for (int i = run.first; i < run.first + run.count; ++i) {
    const Item& item = items_[static_cast<size_t>(i)];
    if (item.visible) content.Add(Map(item.toAnchor, item.local));
  }
  if (content.Empty()) return nullptr;
  // Items that all moved within the anchor would redraw the whole picture in every frame of the
  // move, and pay a copy on top: until they stand still they are drawn straight onto the target.
  if (layer && Drifts(run)) {
    layer->shown.Drop(true);
    layer->next.Drop(true);
    layer->building = false;
    layer->used = true;
    layer->moved = true;
    layer->fresh = true;
    layer->content = content;
    layer->targetBounds = {};
    return nullptr;
  }
  Box visible = Map(run.anchorToTarget.Inverse(), target);
  auto neededAt = [&](double k) {
    return RectInt::Intersect(Outer(ToGrid(content, k), 1), Outer(ToGrid(visible, k), 2));
  };

  double shown = std::sqrt(std::fabs(det));
  bool moved = !layer || !(layer->anchorToTarget == run.anchorToTarget);
  double k = PickResolution(shown);
  // Moving, a layer keeps its resolution within bounds, so a pinch about a power of two does not
  // redraw it every frame; standing still, it takes the one a fresh view would.
  if (layer && moved && shown / layer->shown.resolution >= kKeepBelow && shown / layer->shown.resolution <= kKeepAbove)
    k = layer->shown.resolution;
  RectInt needed = neededAt(k);
  if (needed.Empty()) return nullptr;  // off screen: drawing directly costs nothing
  int64_t cap = std::max<int64_t>(kMinLayerPixels, kLayerTargetsMax * Area(target));
  if (Area(needed) > cap) return nullptr;
  // The whole content when it fits, so a zoom-out or a pan finds it drawn; content that changes as
  // it moves is redrawn whole anyway, so it keeps to what is visible and some room around it.
  RectInt contentPixels = Outer(ToGrid(content, k), 1);
  RectInt around = RectInt::Intersect(contentPixels, Expand(needed, std::max(needed.width, needed.height) / 2));
  bool steady = !layer || SameBox(layer->content, content);
  RectInt region = steady && Area(contentPixels) <= cap ? contentPixels
                   : Area(around) <= cap                ? around
                                                        : GrowWithin(needed, contentPixels, cap);

  if (!layer) {
    layers_.push_back(std::make_unique<Layer>());
    layer = layers_.back().get();
    layer->id = nextLayerId_++;
    layer->anchor = run.anchor;
    if (run.anchor) layer->anchorLife = run.anchor->gameObject()->LifeToken();
    layer->ordinal = run.ordinal;
    layer->shown.Make(k, region, nullptr);
    layer->shown.Finish();
  } else if (!layer->shown.exists()) {
    // Back from a drift the picture is drawn a part a frame, as a new resolution is, while the items
    // are still drawn directly.
    if (!layer->next.Serves(k, needed) || !SameBox(layer->content, content)) layer->next.Make(k, region, nullptr);
    layer->building = layer->next.pending.Pixels() > pendingBudget_;
    if (!layer->building) {
      layer->next.Finish();
      std::swap(layer->shown, layer->next);
      layer->next.Drop(true);
      layer->fresh = true;
    }
  } else if (layer->shown.Serves(k, needed)) {
    layer->next.Drop();
  } else {
    if (!layer->next.Serves(k, needed)) {
      // Pixels are worth keeping only while the items stay where they were drawn.
      bool kept = SameBox(layer->content, content);
      if (layer->next.resolution == k && kept) {
        Level made;
        made.Make(k, region, &layer->next);
        layer->next = std::move(made);
      } else {
        layer->next.Make(k, region, kept ? &layer->shown : nullptr);
      }
    }
    // The old picture stays while it holds all that is visible; the new one's last part, or all of
    // it when the old cannot stand in, is drawn in this frame.
    bool oldServes = layer->shown.Serves(layer->shown.resolution, neededAt(layer->shown.resolution));
    if (!oldServes || layer->next.pending.Pixels() <= pendingBudget_) {
      layer->next.Finish();
      std::swap(layer->shown, layer->next);
      layer->next.Drop(true);
      layer->fresh = true;
    }
  }
  layer->used = true;
  layer->moved = moved;
  layer->content = content;
  layer->anchorToTarget = run.anchorToTarget;
  layer->first = run.first;
  layer->count = run.count;
  if (layer->building) {
    layer->layerToTarget = {};
    layer->targetBounds = {};
    return layer;
  }
  layer->layerToTarget = run.anchorToTarget * layer->shown.anchorToLevel().Inverse();
  layer->targetBounds =
      RectInt::Intersect(Outer(Map(layer->layerToTarget, layer->shown.rect()), 1), target);
  return layer;
}

bool CameraView::Drifts(const Run& run) {
  int moving = 0;
  for (int i = run.first; i < run.first + run.count; ++i) {
    const Item& item = items_[static_cast<size_t>(i)];
    if (!item.visible) continue;
    const Item* before = Previous(item.id);
    if (!before || !before->visible || before->toAnchor == item.toAnchor) return false;
    ++moving;
  }
  return moving > 0;
}

CameraView::Layer* CameraView::FindLayer(uint64_t id) const {
  for (auto& l : layers_)
    if (l->id == id) return l.get();
  return nullptr;
}

void CameraView::DirtyWhereDrawn(const Item& item, DirtyRegion& dirty) {
  DirtyWhereDrawn(item.layerId, item.bounds, item.inAnchor, dirty);
  if (item.buildingLayer) DirtyWhereDrawn(item.buildingLayer, {}, item.inAnchor, dirty);
}

void CameraView::DirtyWhereDrawn(uint64_t layerId, RectInt bounds, const Box& inAnchor, DirtyRegion& dirty) {
  if (layerId == 0) {
    dirty.Add(bounds);
  } else if (Layer* layer = FindLayer(layerId)) {
    layer->shown.dirty.Add(layer->shown.PixelsOf(inAnchor));
    if (layer->next.exists()) layer->next.dirty.Add(layer->next.PixelsOf(inAnchor));
  }
  // A layer that is gone already dirties all it showed when it is dropped.
}

void CameraView::IndexPrevious() {
  previousById_.clear();
  for (int i = 0; i < static_cast<int>(previous_.size()); ++i) {
    previous_[static_cast<size_t>(i)].matched = false;
    previousById_.emplace_back(previous_[static_cast<size_t>(i)].id, i);
  }
  std::sort(previousById_.begin(), previousById_.end());
}

CameraView::Item* CameraView::Previous(uint64_t id) {
  auto at = std::lower_bound(previousById_.begin(), previousById_.end(), std::make_pair(id, 0));
  return at != previousById_.end() && at->first == id ? &previous_[static_cast<size_t>(at->second)] : nullptr;
}

void CameraView::DiffItems(uint64_t since, DirtyRegion& dirty) {
  tinted_.clear();
  for (const Item& item : items_) {
    Item* before = Previous(item.id);
    // A layer built while its items were drawn directly holds them already once it is shown.
    bool sameLayer =
        before && (before->layerId == item.layerId || (item.layerId && before->buildingLayer == item.layerId));
    bool placed = sameLayer && before->rank == item.rank &&
                  before->order == item.order && before->visible == item.visible &&
                  (item.layerId ? before->toAnchor == item.toAnchor : before->toTarget == item.toTarget);
    if (before) before->matched = true;
    if (placed && !item.renderer->ChangedSince(since)) continue;
    if (placed && item.visible && item.layerId && !item.buildingLayer &&
        item.renderer->OnlyTintChangedSince(since)) {
      tinted_.push_back(static_cast<int>(&item - items_.data()));
      continue;
    }
    // Kept in place, a renderer that knows where it changed redraws only there (a growing stroke's tail).
    Rect changed;
    if (placed && item.visible && item.renderer->ChangedRect(since, changed)) {
      if (changed.width > 0 && changed.height > 0) {
        DirtyWhereDrawn(item.layerId, Outer(Map(item.toTarget, changed), 1), Map(item.toAnchor, changed), dirty);
        if (item.buildingLayer) DirtyWhereDrawn(item.buildingLayer, {}, Map(item.toAnchor, changed), dirty);
      }
      continue;
    }
    DirtyWhereDrawn(item, dirty);
    if (before) DirtyWhereDrawn(*before, dirty);
  }
  for (const Item& gone : previous_)
    if (!gone.matched) DirtyWhereDrawn(gone, dirty);
}

// A layer's tinted items become fades when their rectangles meet no other change of the picture;
// the others, and fades whose tint stood still, are redrawn as any change is.
void CameraView::SettleFades(DirtyRegion& dirty) {
  std::vector<Fade> wanted;
  for (auto& l : layers_) {
    Layer& layer = *l;
    Level& level = layer.shown;
    bool mixes = layer.used && !layer.building && !layer.next.exists() && level.exists();
    wanted.clear();
    for (int i : tinted_) {
      const Item& item = items_[static_cast<size_t>(i)];
      if (item.layerId != layer.id) continue;
      RectInt rect = mixes ? RectInt::Intersect(level.bounds[static_cast<size_t>(i - layer.first)], level.rect())
                           : RectInt{};
      if (!mixes || rect.Empty() || Area(rect) > kFadePixelsMax) {
        DirtyWhereDrawn(item, dirty);
        continue;
      }
      Fade f;
      f.id = item.id;
      f.index = i;
      f.rect = rect;
      Color tint = item.renderer->tint();
      f.tint = tint == Color::White() ? 0xFFFFFFFFu : PremultipliedArgb(tint);
      wanted.push_back(std::move(f));
    }
    auto meetsDirty = [&](RectInt r) {
      for (const RectInt& d : level.dirty.rects())
        if (!RectInt::Intersect(d, r).Empty()) return true;
      return false;
    };
    for (bool again = true; again;) {
      again = false;
      for (size_t k = 0; k < level.fades.size();) {
        const Fade& old = level.fades[k];
        bool goesOn = std::any_of(wanted.begin(), wanted.end(),
                                  [&](const Fade& w) { return w.id == old.id && w.rect == old.rect; });
        if (goesOn) {
          ++k;
          continue;
        }
        level.dirty.Add(old.rect);
        level.fades.erase(level.fades.begin() + static_cast<ptrdiff_t>(k));
        again = true;
      }
      for (size_t k = 0; k < wanted.size();) {
        bool meets = meetsDirty(wanted[k].rect);
        for (size_t j = 0; j < wanted.size() && !meets; ++j)
          meets = j != k && !RectInt::Intersect(wanted[j].rect, wanted[k].rect).Empty();
        if (!meets) {
          ++k;
          continue;
        }
        level.dirty.Add(wanted[k].rect);
        wanted.erase(wanted.begin() + static_cast<ptrdiff_t>(k));
        again = true;
      }
    }
    for (Fade& w : wanted) {
      auto old = std::find_if(level.fades.begin(), level.fades.end(), [&](const Fade& f) { return f.id == w.id; });
      if (old != level.fades.end()) {
        old->index = w.index;
        old->tint = w.tint;
      } else {
        level.fades.push_back(std::move(w));
      }
    }
  }
}

void CameraView::SettleLayers(DirtyRegion& dirty, RectInt target) {
  for (size_t i = 0; i < layers_.size();) {
    Layer& layer = *layers_[i];
    if (!layer.used) {
      dirty.Add(layer.shownBounds);
      layers_.erase(layers_.begin() + static_cast<ptrdiff_t>(i));
      continue;
    }
    layer.shown.dirty.ClipTo(layer.shown.rect());
    layer.next.dirty.ClipTo(layer.next.rect());
    if (layer.fresh || !(layer.layerToTarget == layer.shownToTarget)) {
      dirty.Add(layer.shownBounds);
      dirty.Add(layer.targetBounds);
    } else {
      for (const RectInt& r : layer.shown.dirty.rects())
        dirty.Add(RectInt::Intersect(Outer(Map(layer.layerToTarget, r), 2), target));
      for (const Fade& f : layer.shown.fades)
        dirty.Add(RectInt::Intersect(Outer(Map(layer.layerToTarget, f.rect), 2), target));
    }
    layer.shownToTarget = layer.layerToTarget;
    layer.shownBounds = layer.targetBounds;
    layer.fresh = false;
    ++i;
  }
}

bool CameraView::busy() const {
  // A fade's rectangle is drawn afresh in the first frame its tint stands still.
  for (const auto& l : layers_)
    if (l->moved || l->next.exists() || !l->shown.fades.empty()) return true;
  return false;
}

void CameraView::RedrawLayers(ThreadPool& pool) {
  for (auto& l : layers_) {
    RedrawLevel(*l, l->shown, pool, false);
    MixFades(*l, l->shown, pool);
    // A moving layer spends the frame on showing what it has; the new picture is drawn once it stops.
    if (l->next.exists()) RedrawLevel(*l, l->next, pool, !l->moved);
  }
}

void CameraView::RedrawLevel(Layer& layer, Level& level, ThreadPool& pool, bool withPending) {
  for (int64_t budget = pendingBudget_; withPending && budget > 0 && !level.pending.Empty();) {
    RectInt part = level.pending.Take(budget);
    budget -= Area(part);
    level.dirty.Add(part);
  }
  Picture picture = level.picture();
  Affine2D anchorToLevel = level.anchorToLevel();
  auto covers = [&](int i) -> const RectInt& { return level.covers[static_cast<size_t>(i - layer.first)]; };
  for (const RectInt& rect : level.dirty.rects()) {
    ForEachBand(pool, rect, offMainThread_, [&](RectInt band) {
      int first = layer.first;
      for (int i = layer.first + layer.count - 1; i >= layer.first && first == layer.first; --i)
        if (Contains(covers(i), band)) first = i;
      if (!Contains(covers(first), band)) FillOutside(picture, band, level.cover, 0);
      RenderContext context(picture.data, picture.width, picture.height, picture.stride, band);
      for (int i = first; i < layer.first + layer.count; ++i) {
        const Item& item = items_[static_cast<size_t>(i)];
        if (!item.visible || RectInt::Intersect(level.bounds[static_cast<size_t>(i - layer.first)], band).Empty())
          continue;
        context.SetMatrix(anchorToLevel * item.toAnchor);
        item.renderer->Draw(context);
      }
    });
  }
  level.dirty.Clear();
}

void CameraView::MixFades(Layer& layer, Level& level, ThreadPool& pool) {
  Picture picture = level.picture();
  Affine2D anchorToLevel = level.anchorToLevel();
  auto covers = [&](int i) -> const RectInt& { return level.covers[static_cast<size_t>(i - layer.first)]; };
  for (Fade& f : level.fades) {
    Affine2D levelToFade = Affine2D::Translation(-f.rect.x, -f.rect.y) * anchorToLevel;
    // Items [from, to) into `into`, over transparency, for the band's pixels.
    auto drawItems = [&](Picture into, RectInt band, int from, int to, bool untinted) {
      RectInt local = Shifted(band, -f.rect.x, -f.rect.y);
      FillRect(into, local, 0);
      RenderContext context(into.data, into.width, into.height, into.stride, local);
      for (int i = from; i < to; ++i) {
        const Item& item = items_[static_cast<size_t>(i)];
        if (!item.visible || RectInt::Intersect(level.bounds[static_cast<size_t>(i - layer.first)], band).Empty())
          continue;
        context.SetMatrix(levelToFade * item.toAnchor);
        if (untinted) item.renderer->DrawUntinted(context);
        else item.renderer->Draw(context);
      }
    };
    if (!f.made) {
      size_t n = static_cast<size_t>(Area(f.rect));
      f.below.resize(n);
      f.item.resize(n);
      f.above.resize(n);
      ForEachBand(pool, f.rect, offMainThread_, [&](RectInt band) {
        int first = layer.first;
        for (int i = f.index - 1; i >= layer.first; --i)
          if (Contains(covers(i), band)) {
            first = i;
            break;
          }
        drawItems(f.Of(f.below), band, first, f.index, false);
        drawItems(f.Of(f.item), band, f.index, f.index + 1, true);
        drawItems(f.Of(f.above), band, f.index + 1, layer.first + layer.count, false);
      });
      f.made = true;
      fadePixelsDrawn.fetch_add(3 * Area(f.rect), std::memory_order_relaxed);
    }
    ForEachBand(pool, f.rect, offMainThread_, [&](RectInt band) {
      for (int y = band.y; y < band.yMax(); ++y) {
        size_t at = static_cast<size_t>(y - f.rect.y) * static_cast<size_t>(f.rect.width);
        uint32_t* row = picture.Row(y) + f.rect.x;
        std::copy_n(f.below.data() + at, f.rect.width, row);
        if (f.tint == 0xFFFFFFFFu) kernels::Over(row, f.item.data() + at, f.rect.width);
        else kernels::TintOver(row, f.item.data() + at, f.rect.width, f.tint);
        kernels::Over(row, f.above.data() + at, f.rect.width);
      }
    });
  }
}

void CameraView::Draw(const Picture& target, RectInt clip) const {
  // Start from the last run or item that hides the whole clip; nothing before it can show.
  // Any opaque part spares the clear beneath it.
  size_t firstRun = 0;
  int firstItem = -1;
  RectInt largest;
  for (size_t r = runs_.size(); r-- > 0 && firstItem < 0;) {
    const Run& run = runs_[r];
    if (Layer* layer = run.shownLayer()) {
      if (Contains(layer->targetCover, clip)) firstRun = r, firstItem = run.first;
      if (Area(layer->targetCover) > Area(largest)) largest = layer->targetCover;
      continue;
    }
    for (int i = run.first + run.count - 1; i >= run.first && firstItem < 0; --i) {
      const RectInt& cover = items_[static_cast<size_t>(i)].cover;
      if (Contains(cover, clip)) firstRun = r, firstItem = i;
      if (Area(cover) > Area(largest)) largest = cover;
    }
  }
  if (firstItem < 0 && clears()) {
    Color c = cameraState_->background;
    c.a = 1;  // the screen is opaque: what shows is the colour
    FillOutside(target, clip, largest, PremultipliedArgb(c));
  }
  RenderContext context(target.data, target.width, target.height, target.stride, clip);
  for (size_t r = firstRun; r < runs_.size(); ++r) {
    const Run& run = runs_[r];
    if (run.shownLayer()) {
      Layer& layer = *run.layer;
      if (RectInt::Intersect(layer.targetBounds, clip).Empty()) continue;
      Picture p = layer.shown.picture();
      context.DrawPicture(p.data, p.width, p.height, p.stride, layer.layerToTarget, FilterMode::Bilinear);
      continue;
    }
    for (int i = std::max(run.first, firstItem); i < run.first + run.count; ++i) {
      const Item& item = items_[static_cast<size_t>(i)];
      if (!item.visible || RectInt::Intersect(item.bounds, clip).Empty()) continue;
      context.SetMatrix(item.toTarget);
      item.renderer->Draw(context);
    }
  }
}

}  // namespace eng::render
