#include "platform/render/CameraView.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/RenderContext.h"
#include "platform/Renderer.h"
#include "platform/render/Blit.h"
#include "platform/render/Bounds.h"
#include "platform/render/DrawList.h"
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
constexpr int kLayerTargetsMax = 3;  // a layer may hold up to this many screens of pixels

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
  Affine2D toPixels;     // local space to the pixels `bounds` is in
  uint64_t layerId = 0;  // 0: drawn directly onto the target
  RectInt bounds;        // footprint in its layer's pixels, or on the target when drawn directly
  RectInt cover;         // what it hides there, being opaque
};

struct CameraView::Run {
  const Transform* anchor;
  int first;
  int count;
  int ordinal;  // among this frame's runs with the same anchor
  Affine2D anchorToTarget;
  Layer* layer = nullptr;
};

struct CameraView::Layer {
  uint64_t id = 0;
  const Transform* anchor = nullptr;
  std::weak_ptr<const bool> anchorLife;
  int ordinal = 0;
  double resolution = 0;  // layer pixels per anchor unit
  RectInt region;         // in anchor units times resolution, y up
  std::vector<uint32_t> pixels;
  Affine2D anchorToLayer;
  Affine2D layerToTarget;
  Affine2D shownToTarget;  // as last shown on the target
  RectInt targetBounds;
  RectInt shownBounds;
  RectInt cover;        // its pixels that are surely opaque
  RectInt targetCover;  // target pixels it hides
  DirtyRegion dirty;  // layer pixels, rows top-down
  bool fresh = true;
  bool used = false;
  int first = 0;
  int count = 0;

  Picture picture() {
    return {reinterpret_cast<uint8_t*>(pixels.data()), region.width, region.height, region.width * 4};
  }
  bool SameAnchor(const Transform* t) const {
    if (!t || !anchor) return t == anchor;
    return t == anchor && !anchorLife.expired();
  }
};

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
                        DirtyRegion& dirty) {
  worldToTarget_ = Affine2D{1, 0, 0, -1, 0, static_cast<double>(target.height)} * camera.WorldToScreenMatrix();
  if (CameraChanged(camera, target)) {
    dirty.Add(target);
    cameraState_ = std::make_unique<CameraState>(
        CameraState{camera.clearFlags(), camera.backgroundColor(), camera.cullingMask(), worldToTarget_, target});
  }
  std::swap(items_, previous_);
  CollectItems(camera, renderers);
  FindAnchors();
  FormRuns(target);
  DiffItems(since, dirty);
  SettleLayers(dirty, target);
}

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
// draw items: the smallest group that moves together.
void CameraView::FindAnchors() {
  subtreeItems_.clear();
  for (const Item& item : items_)
    for (const Transform* t = item.renderer->transform(); t; t = t->parent()) ++subtreeItems_[t];
  for (Item& item : items_) {
    Affine2D toAnchor;
    item.anchor = nullptr;
    for (const Transform* t = item.renderer->transform(); t; t = t->parent()) {
      if (subtreeItems_[t] >= 2) {
        item.anchor = t;
        break;
      }
      toAnchor = LocalMatrix(*t) * toAnchor;
    }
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
    RectInt layerCover;
    for (int i = run.first; i < run.first + run.count; ++i) {
      Item& item = items_[static_cast<size_t>(i)];
      item.layerId = run.layer ? run.layer->id : 0;
      item.bounds = item.cover = {};
      if (!item.visible) continue;
      Affine2D m = run.layer ? run.layer->anchorToLayer * item.toAnchor : item.toTarget;
      item.toPixels = m;
      item.bounds = Outer(Map(m, item.local), 1);
      item.cover = OpaqueCover(item.renderer->DrawsOpaque(), m, item.local);
      if (Area(item.cover) > Area(layerCover)) layerCover = item.cover;
    }
    if (run.layer) {
      const Affine2D& m = run.layer->layerToTarget;
      // Unless texel centres land on pixel centres, filtering blends the cover's edge with what is beside it.
      bool onPixels = m.IsAxisAligned() && std::fabs(std::fabs(m.a) - 1) < 1e-9 && std::fabs(std::fabs(m.d) - 1) < 1e-9 &&
                      std::fabs(m.tx - std::round(m.tx)) < 1e-6 && std::fabs(m.ty - std::round(m.ty)) < 1e-6;
      run.layer->cover = layerCover;
      run.layer->targetCover = m.IsAxisAligned() && !layerCover.Empty()
                                   ? Inner(Map(m, onPixels ? layerCover : Expand(layerCover, -1)))
                                   : RectInt{};
    }
  }
}

CameraView::Layer* CameraView::PlaceLayer(Run& run, RectInt target) {
  double det = run.anchorToTarget.Determinant();
  if (!(std::fabs(det) > 1e-12)) return nullptr;
  Layer* layer = nullptr;
  for (auto& l : layers_)
    if (!l->used && l->ordinal == run.ordinal && l->SameAnchor(run.anchor)) layer = l.get();
  double shown = std::sqrt(std::fabs(det));
  double k = PickResolution(shown);
  if (layer && shown / layer->resolution >= kKeepBelow && shown / layer->resolution <= kKeepAbove)
    k = layer->resolution;

  Box content;
  for (int i = run.first; i < run.first + run.count; ++i) {
    const Item& item = items_[static_cast<size_t>(i)];
    if (item.visible) content.Add(Map(item.toAnchor, item.local));
  }
  if (content.Empty()) return nullptr;
  RectInt contentPixels = Outer(content.Scaled(k), 1);
  RectInt visible = Outer(Map(run.anchorToTarget.Inverse(), target).Scaled(k), 2);
  RectInt needed = RectInt::Intersect(contentPixels, visible);
  if (needed.Empty()) return nullptr;  // off screen: drawing directly costs nothing

  if (!layer || layer->resolution != k || !Contains(layer->region, needed)) {
    // Room around what is visible now lets the camera pan a while before the layer must move.
    RectInt region = RectInt::Intersect(contentPixels, Expand(visible, std::max(visible.width, visible.height) / 2));
    int64_t cap = std::max<int64_t>(kMinLayerPixels, kLayerTargetsMax * Area(target));
    if (Area(region) > cap) region = needed;
    if (Area(region) > cap) return nullptr;
    if (!layer) {
      layers_.push_back(std::make_unique<Layer>());
      layer = layers_.back().get();
      layer->id = nextLayerId_++;
      layer->anchor = run.anchor;
      if (run.anchor) layer->anchorLife = run.anchor->gameObject()->LifeToken();
      layer->ordinal = run.ordinal;
    }
    layer->resolution = k;
    layer->region = region;
    layer->pixels.resize(static_cast<size_t>(Area(region)));
    layer->fresh = true;
    layer->dirty.Clear();
    layer->dirty.Add({0, 0, region.width, region.height});
  }
  layer->used = true;
  layer->first = run.first;
  layer->count = run.count;
  layer->anchorToLayer = {k, 0, 0, -k, -static_cast<double>(layer->region.x), static_cast<double>(layer->region.yMax())};
  layer->layerToTarget = run.anchorToTarget * layer->anchorToLayer.Inverse();
  layer->targetBounds = RectInt::Intersect(
      Outer(Map(layer->layerToTarget, RectInt{0, 0, layer->region.width, layer->region.height}), 1), target);
  return layer;
}

CameraView::Layer* CameraView::FindLayer(uint64_t id) const {
  for (auto& l : layers_)
    if (l->id == id) return l.get();
  return nullptr;
}

void CameraView::DirtyWhereDrawn(uint64_t layerId, RectInt bounds, DirtyRegion& dirty) {
  if (layerId == 0) dirty.Add(bounds);
  else if (Layer* layer = FindLayer(layerId)) layer->dirty.Add(bounds);
  // A layer that is gone already dirties all it showed when it is dropped.
}

void CameraView::DiffItems(uint64_t since, DirtyRegion& dirty) {
  previousById_.clear();
  for (int i = 0; i < static_cast<int>(previous_.size()); ++i) {
    previous_[static_cast<size_t>(i)].matched = false;
    previousById_.emplace_back(previous_[static_cast<size_t>(i)].id, i);
  }
  std::sort(previousById_.begin(), previousById_.end());
  for (const Item& item : items_) {
    auto at = std::lower_bound(previousById_.begin(), previousById_.end(), std::make_pair(item.id, 0));
    Item* before = at != previousById_.end() && at->first == item.id ? &previous_[static_cast<size_t>(at->second)] : nullptr;
    bool placed = before && before->layerId == item.layerId && before->rank == item.rank &&
                  before->order == item.order && before->visible == item.visible &&
                  (item.layerId ? before->toAnchor == item.toAnchor : before->toTarget == item.toTarget);
    if (before) before->matched = true;
    if (placed && !item.renderer->ChangedSince(since)) continue;
    // Kept in place, a renderer that knows where it changed redraws only there (a growing stroke's tail).
    Rect changed;
    if (placed && item.visible && item.renderer->ChangedRect(since, changed)) {
      if (changed.width > 0 && changed.height > 0)
        DirtyWhereDrawn(item.layerId, Outer(Map(item.toPixels, changed), 1), dirty);
      continue;
    }
    DirtyWhereDrawn(item.layerId, item.bounds, dirty);
    if (before) DirtyWhereDrawn(before->layerId, before->bounds, dirty);
  }
  for (const Item& gone : previous_)
    if (!gone.matched) DirtyWhereDrawn(gone.layerId, gone.bounds, dirty);
}

void CameraView::SettleLayers(DirtyRegion& dirty, RectInt target) {
  for (size_t i = 0; i < layers_.size();) {
    Layer& layer = *layers_[i];
    if (!layer.used) {
      dirty.Add(layer.shownBounds);
      layers_.erase(layers_.begin() + static_cast<ptrdiff_t>(i));
      continue;
    }
    layer.dirty.ClipTo({0, 0, layer.region.width, layer.region.height});
    if (layer.fresh || !(layer.layerToTarget == layer.shownToTarget)) {
      dirty.Add(layer.shownBounds);
      dirty.Add(layer.targetBounds);
    } else {
      for (const RectInt& r : layer.dirty.rects())
        dirty.Add(RectInt::Intersect(Outer(Map(layer.layerToTarget, r), 2), target));
    }
    layer.shownToTarget = layer.layerToTarget;
    layer.shownBounds = layer.targetBounds;
    layer.fresh = false;
    ++i;
  }
}

void CameraView::RedrawLayers(ThreadPool& pool) {
  for (auto& l : layers_) {
    Layer& layer = *l;
    Picture picture = layer.picture();
    for (const RectInt& rect : layer.dirty.rects()) {
      ForEachBand(pool, rect, offMainThread_, [&](RectInt band) {
        int first = layer.first;
        for (int i = layer.first + layer.count - 1; i >= layer.first && first == layer.first; --i)
          if (Contains(items_[static_cast<size_t>(i)].cover, band)) first = i;
        if (!Contains(items_[static_cast<size_t>(first)].cover, band)) FillOutside(picture, band, layer.cover, 0);
        RenderContext context(picture.data, picture.width, picture.height, picture.stride, band);
        for (int i = first; i < layer.first + layer.count; ++i) {
          const Item& item = items_[static_cast<size_t>(i)];
          if (!item.visible || RectInt::Intersect(item.bounds, band).Empty()) continue;
          context.SetMatrix(layer.anchorToLayer * item.toAnchor);
          item.renderer->Draw(context);
        }
      });
    }
    layer.dirty.Clear();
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
    if (run.layer) {
      if (Contains(run.layer->targetCover, clip)) firstRun = r, firstItem = run.first;
      if (Area(run.layer->targetCover) > Area(largest)) largest = run.layer->targetCover;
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
    if (run.layer) {
      Layer& layer = *run.layer;
      if (RectInt::Intersect(layer.targetBounds, clip).Empty()) continue;
      Picture p = layer.picture();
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
