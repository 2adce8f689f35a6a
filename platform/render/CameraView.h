// What one screen camera drew in its last frame, kept so the next frame redraws only what changed:
// the draw list with each item's placement, and flattened layers. A layer holds a run of consecutive
// draw items under one shared ancestor (the anchor), drawn in the anchor's space at a power-of-two
// resolution near the one it is shown at; when only the anchor or the camera moves or zooms, the
// layer is reused and shown with one scaled draw, and when one item changes only its rectangle of
// the layer is redrawn. A layer that needs a new resolution keeps showing the old one while the new
// picture is drawn a part a frame. An item whose tint alone changes (a fade) is mixed into its layer
// each frame from pictures of its rectangle drawn once (LayerLevels.h).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/render/Bounds.h"
#include "platform/render/DirtyRegion.h"
#include "platform/render/Pixels.h"

namespace eng {
class Camera;
class Renderer;
class Transform;
}  // namespace eng

namespace eng::render {

class ThreadPool;
struct LayerLevel;
struct LayerFade;

class CameraView {
 public:
  explicit CameraView(const Camera& camera);
  ~CameraView();
  CameraView(const CameraView&) = delete;
  CameraView& operator=(const CameraView&) = delete;

  bool Shows(const Camera& camera) const;

  // Brings the view up to date with the scene; adds the target pixels (rows top-down) whose picture
  // changed since `since` to `dirty`. `threads` will redraw the layers.
  void Update(const Camera& camera, const std::vector<Renderer*>& renderers, RectInt target, uint64_t since,
              DirtyRegion& dirty, int threads);
  // Redraws the stale parts of the layers.
  void RedrawLayers(ThreadPool& pool);
  // Draws the camera's clear and its content into `target` within `clip`.
  void Draw(const Picture& target, RectInt clip) const;
  // Whether Draw starts by filling its clip with the background.
  bool clears() const;
  // Whether Draw and RedrawLayers may run on the compositor's threads.
  bool drawsOffMainThread() const { return offMainThread_; }
  // Whether a layer's next picture is still being drawn or a fade's rectangle is still to be drawn
  // afresh, so later frames have work even when the scene stands still.
  bool busy() const;
  // Layer pixels each thread draws a frame for pictures that are not shown yet.
  static constexpr int64_t kPendingPixelsPerThread = 160 * 1024;
  // Pixels drawn so far, in every view, into the pictures a fade mixes: a fade that resamples its
  // pictures once adds to it in its first frame only.
  static int64_t FadePixelsDrawn();

 private:
  struct Item;
  struct Run;
  using Level = LayerLevel;
  using Fade = LayerFade;
  struct Layer;

  void CollectItems(const Camera& camera, const std::vector<Renderer*>& renderers);
  void FindAnchors();
  void FormRuns(RectInt target);
  Layer* PlaceLayer(Run& run, RectInt target);
  void IndexPrevious();
  Item* Previous(uint64_t id);
  bool Drifts(const Run& run);
  void DiffItems(uint64_t since, DirtyRegion& dirty);
  void MeasureLevels(Run& run);
  void DirtyWhereDrawn(const Item& item, DirtyRegion& dirty);
  void DirtyWhereDrawn(uint64_t layerId, RectInt bounds, const Box& inAnchor, DirtyRegion& dirty);
  void RedrawLevel(Layer& layer, Level& level, ThreadPool& pool, bool withPending);
  void SettleFades(DirtyRegion& dirty);
  void MixFades(Layer& layer, Level& level, ThreadPool& pool);
  void SettleLayers(DirtyRegion& dirty, RectInt target);
  Layer* FindLayer(uint64_t id) const;
  bool CameraChanged(const Camera& camera, RectInt target) const;

  uint64_t cameraId_;
  struct CameraState;
  std::unique_ptr<CameraState> cameraState_;
  Affine2D worldToTarget_;
  bool offMainThread_ = true;
  int64_t pendingBudget_ = kPendingPixelsPerThread;

  std::vector<Item> items_;
  std::vector<Item> previous_;
  std::vector<std::pair<uint64_t, int>> previousById_;
  std::vector<const Renderer*> drawList_;
  std::vector<Run> runs_;
  std::vector<std::unique_ptr<Layer>> layers_;
  std::vector<int> tinted_;  // items in a layer whose tint alone changed this frame
  std::unordered_map<const Transform*, int> subtreeItems_;
  struct AnchorSpan {
    int first = 0;
    int last = 0;
    int count = 0;
  };
  std::unordered_map<const Transform*, AnchorSpan> anchorSpans_;
  uint64_t nextLayerId_ = 1;
};

}  // namespace eng::render
