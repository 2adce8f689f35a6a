// The compositor: each frame it renders the cameras (by depth) into the screen picture, then the
// overlays registered by the UI layer. It keeps what a change does not invalidate.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/Texture.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace eng {

class Engine;
class Camera;
class RenderTexture;
class Renderer;

class Compositor {
 public:
  explicit Compositor(Engine& engine);
  ~Compositor();

  // Renders the frame into the screen picture; cheap when nothing changed.
  void Render();
  // Renders one camera into its target texture now.
  void RenderCamera(Camera& camera);

  // The screen picture: ARGB32 premultiplied, rows top-down, the screen's size.
  cairo_surface_t* screenSurface() const;
  // A pixel of the screen, origin bottom-left.
  Color32 ScreenPixel(int x, int y) const;
  std::shared_ptr<Texture2D> ReadScreen() const;
  // True when the last Render() changed the screen picture.
  bool screenChanged() const;
  // True while a camera's layer still has work left over several frames (a picture rebuilt in
  // parts), so the next frame is due even though nothing moves.
  bool busy() const;

  // How the screen differs from the cameras and overlays drawn afresh now, with nothing kept from
  // earlier frames: the largest difference of a channel, and a pixel (origin bottom-left) that has it.
  struct FreshDifference {
    int largest = 0;
    int x = -1;
    int y = -1;
  };
  FreshDifference CompareWithFreshRender();

  // Drawn over the cameras in order of `order`; `changedSince(stamp)` tells whether it must redraw.
  struct Overlay {
    int order = 0;
    std::function<void(cairo_t*, int width, int height)> draw;
    std::function<bool(uint64_t stamp)> changedSince;
  };
  int AddOverlay(Overlay overlay);
  void RemoveOverlay(int id);

  // Threads the compositor may use for large frames (1 = on the calling thread only); by default the
  // cores less one, from 1 to 8, or MANDALA_THREADS.
  void SetThreadCount(int threads);
  int threadCount() const;

  // Called by renderers and cameras as they are enabled and disabled.
  void AddRenderer(Renderer* renderer);
  void RemoveRenderer(Renderer* renderer);
  void AddCamera(Camera* camera);
  void RemoveCamera(Camera* camera);
  // Enabled cameras in the order they were created.
  const std::vector<Camera*>& cameras() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
