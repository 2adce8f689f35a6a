// Renderers: components that draw their object. Sorted first by sorting layer rank, then by
// order in layer, then by creation. Subclasses describe their bounds and draw through a RenderContext.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace eng {

class Compositor;
class RenderContext;

class Renderer : public Component {
 public:
  Renderer();

  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(const std::string& name);
  int sortingLayerRank() const { return sortingRank_; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);
  uint64_t creationIndex() const { return creationIndex_; }

  // Bounds in the object's local space; false when there is nothing to draw.
  virtual bool LocalBounds(Rect& out) const = 0;
  // Draws with `context.matrix()` mapping local space to target pixels.
  virtual void Draw(RenderContext& context) const = 0;
  // Whether what Draw would draw changed since `stamp` (its own state or the textures it reads).
  virtual bool ChangedSince(uint64_t stamp) const { return changed_ > stamp; }
  // Where in local space the picture changed since `stamp`, covering what was drawn there before
  // as well as what is drawn now; asked only when ChangedSince(stamp). False when that is not
  // known: then all of the old and the new bounds are drawn again.
  virtual bool ChangedRect(uint64_t /*stamp*/, Rect& /*localOut*/) const { return false; }
  // Called on the main thread before Draw: make current what Draw reads (texture surfaces).
  virtual void PrepareDraw() const {}
  // Whether Draw covers all of LocalBounds with opaque pixels, so what lies under it need not be drawn.
  virtual bool DrawsOpaque() const { return false; }
  // Whether Draw may run on a compositor thread (it must then touch only the context and prepared data).
  virtual bool DrawsOffMainThread() const { return false; }
  // Whether every change since `stamp` was to the colour Draw multiplies its picture by, so that
  // DrawUntinted's picture multiplied by tint() stands in for Draw (a fade resamples nothing).
  virtual bool OnlyTintChangedSince(uint64_t /*stamp*/) const { return false; }
  virtual Color tint() const { return Color::White(); }
  virtual void DrawUntinted(RenderContext& context) const { Draw(context); }

  bool WantsUpdate() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void MarkChanged();
  // A change of the tint alone: what Draw covers and the picture it multiplies stay as they were.
  void MarkTintChanged();
  uint64_t changed_ = 1;
  uint64_t shapeChanged_ = 1;  // the last change that was not the tint's alone

 private:
  std::string sortingLayerName_ = "Default";
  int sortingRank_ = 0;
  int sortingOrder_ = 0;
  uint64_t creationIndex_;
  Compositor* registeredWith_ = nullptr;
};

}  // namespace eng
