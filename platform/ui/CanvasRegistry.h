// The enabled root canvases of one engine. Each frame, after LateUpdate and the tweens and before
// rendering (Engine::lateFrame), it refreshes them (layout, draw lists); it draws the screen-space
// ones through one compositor overlay, by sorting order; and it lists them all topmost first for
// the raycaster. The engine owns it through that event. Built on the compositor and Canvas.
#pragma once

#include <cstdint>
#include <vector>

typedef struct _cairo cairo_t;

namespace eng {

class Canvas;
class Engine;

class CanvasRegistry {
 public:
  explicit CanvasRegistry(Engine& engine);
  CanvasRegistry(const CanvasRegistry&) = delete;
  CanvasRegistry& operator=(const CanvasRegistry&) = delete;

  // The current engine's registry, made on first use; null without an engine.
  static CanvasRegistry* Current();

  void Add(Canvas* canvas);
  void Remove(Canvas* canvas);
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  // Screen-space canvases first (higher sorting order, then later registration, on top), then
  // world-space ones by camera depth, sorting layer, order in layer and creation.
  void TopmostFirst(std::vector<Canvas*>& out) const;
  void RefreshAll();

 private:
  void UpdateOverlay();
  void DrawOverlay(cairo_t* cr, int width, int height);
  bool OverlayChangedSince(uint64_t stamp) const;

  Engine& engine_;
  std::vector<Canvas*> canvases_;
  std::vector<Canvas*> sorted_;  // kept between frames so drawing allocates nothing
  int overlayId_ = 0;
  uint64_t membershipStamp_ = 1;
  uint64_t nextRegistration_ = 1;
};

}  // namespace eng
