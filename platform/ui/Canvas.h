// Canvases: the root of a UI tree. A screen-space canvas covers the screen and is drawn above the
// cameras (a compositor overlay); a world-space canvas sits under any scene object, follows its
// transform and is drawn by the cameras as a renderer, sorted among sprites by sorting layer and
// order. Children are drawn in hierarchy order (depth first); canvas groups fade and block them,
// rect masks clip them. Layout runs before drawing, only when something below changed.
// Built on Renderer, RenderContext and the UI graphics.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Object.h"
#include "platform/RenderContext.h"
#include "platform/Renderer.h"

typedef struct _cairo cairo_t;

namespace eng {

class Camera;
class CanvasRegistry;
class Graphic;
class RectMask2D;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Renderer {
 public:
  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode);
  // Screen space: with a reference height, a unit is screen height / referenceHeight pixels, so
  // the UI scales with the window height; 0 makes a unit one pixel.
  float referenceHeight() const { return referenceHeight_; }
  void SetReferenceHeight(float height);
  float scaleFactor() const;
  // World space: the camera that shows the canvas, for raycasts; by default the nearest camera
  // drawing to the screen whose culling mask has the canvas's layer.
  Camera* worldCamera() const;
  void SetWorldCamera(Camera* camera);
  // A canvas below another canvas is drawn as part of the outer one.
  bool isRootCanvas() const;
  // The outermost canvas among `rect`'s object and its ancestors; null if none.
  static Canvas* RootOf(const Transform& rect);

  // Lays out and gathers what is drawn when anything below changed since the last time; cheap
  // otherwise. Runs every frame before rendering, and before raycasts.
  void Refresh();
  // Moves whenever what the canvas draws changes.
  uint64_t contentStamp() const { return contentStamp_; }

  // What is drawn, back to front, as the raycaster reads it.
  struct Item {
    Graphic* graphic;
    int clip;  // index into clips(), -1 for none
    float alpha;
    bool blocksRaycasts;
  };
  struct Clip {
    const RectMask2D* mask;
    int parent;
  };
  const std::vector<Item>& items() const { return items_; }
  // Whether a world point is inside clip `clip` and all clips around it.
  bool InsideClips(int clip, Vec2 world) const;
  // Screen pixels (origin bottom-left) to world units; false when a world-space canvas has no camera.
  bool ScreenToWorld(Vec2 screen, Vec2& world) const;
  bool WorldToScreen(Vec2 world, Vec2& screen) const;

  // Screen space: draws into the compositor's picture.
  void DrawOverlay(cairo_t* cr, int width, int height);

  bool LocalBounds(Rect& out) const override;
  void Draw(RenderContext& context) const override;
  bool ChangedSince(uint64_t stamp) const override;

  bool WantsUpdate() const override { return false; }
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Registration order, for canvases of equal sorting order (later is on top).
  uint64_t registrationIndex() const { return registrationIndex_; }

 private:
  friend class CanvasRegistry;
  struct Gathered {
    std::vector<Item> items;
    std::vector<Clip> clips;
    uint64_t signature = 0;  // which objects and components are drawn, hashed
    uint64_t stamp = 0;      // their latest change
  };
  void Register();
  void Unregister();
  void DriveScreenRect();
  void Gather(Gathered& out) const;
  void UpdateBounds();
  void DrawItems(RenderContext& context, const Affine2D& worldToTarget) const;

  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  float referenceHeight_ = 0;
  Ref<Camera> worldCamera_;
  CanvasRegistry* registry_ = nullptr;
  bool drawnByCameras_ = false;
  uint64_t registrationIndex_ = 0;

  std::vector<Item> items_;
  std::vector<Clip> clips_;
  Gathered scratch_;
  uint64_t signature_ = 0;
  uint64_t seenStamp_ = 0;  // the change clock when the canvas was last refreshed
  uint64_t contentStamp_ = 1;
  Rect bounds_;
  // Buffers of the drawing steps, kept from frame to frame; canvases draw on the main thread only.
  std::vector<RectInt> overlayAreas_;
  mutable std::vector<RectInt> clipBoxes_;
  mutable std::vector<std::unique_ptr<RenderContext>> clippedContexts_;
};

}  // namespace eng
