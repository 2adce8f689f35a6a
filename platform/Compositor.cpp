/*
 * Redraws only the changed rectangles of the screen and skips a frame when nothing has changed.
 * Render puts the screen cameras in depth order, lets their views add changes to one dirty region,
 * composes the views inside it, and lays the overlays on top. Cameras with a target texture bypass
 * the views and are drawn whole. The state sits in Impl, where renderedStamp, the change clock's
 * value at the last drawn frame, decides what counts as new. Renderers and cameras are plain
 * pointers and must be removed before they are destroyed.
 */
#include "platform/Compositor.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>

#include "platform/Camera.h"
#include "platform/ChangeClock.h"
#include "platform/Engine.h"
#include "platform/RenderContext.h"
#include "platform/RenderTexture.h"
#include "platform/Renderer.h"
#include "platform/render/Blit.h"
#include "platform/render/CameraView.h"
#include "platform/render/DirtyRegion.h"
#include "platform/render/DrawList.h"
#include "platform/render/Pixels.h"
#include "platform/render/ThreadPool.h"

namespace eng {
namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

// Points into the surface's own pixels, so it must be taken again once EnsurePictures has replaced
// the surface.
render::Picture PictureOf(cairo_surface_t* s) {
  return {cairo_image_surface_get_data(s), cairo_image_surface_get_width(s), cairo_image_surface_get_height(s),
          cairo_image_surface_get_stride(s)};
}

bool SizeIs(cairo_surface_t* s, int w, int h) {
  return s && cairo_image_surface_get_width(s) == w && cairo_image_surface_get_height(s) == h;
}

}  // namespace

struct Compositor::Impl {
  Engine& engine;
  std::vector<Renderer*> renderers;
  std::vector<Camera*> cameras;
  std::vector<Camera*> byDepth;
  std::vector<Camera*> screenCameras;
  std::vector<std::unique_ptr<render::CameraView>> views;  // one per screen camera, by depth
  std::vector<const Renderer*> drawList;
  struct OverlayEntry {
    int id;
    Overlay overlay;
  };
  std::vector<OverlayEntry> overlays;
  int nextOverlayId = 1;
  // Set when an overlay is added or removed, since a removed one can no longer report a change
  // itself; Render clears it.
  bool overlaysEdited = false;
  // The cameras' picture; while overlays exist it is kept apart from the screen they are drawn on.
  cairo_surface_t* scene = nullptr;
  cairo_surface_t* screen = nullptr;
  render::DirtyRegion dirty;
  render::ThreadPool pool{render::MachineThreadCount()};
  // Starts below the change clock's first value, 1, so the first frame is never taken for
  // unchanged.
  uint64_t renderedStamp = 0;
  bool screenChanged = false;

  explicit Impl(Engine& e) : engine(e) {}
  ~Impl() {
    if (scene) cairo_surface_destroy(scene);
    if (screen) cairo_surface_destroy(screen);
  }

  // Without overlays there is no separate scene: the cameras draw straight into the screen and the
  // copy is saved.
  cairo_surface_t* sceneSurface() const { return scene ? scene : screen; }

  // True when the pictures had to be made again (first use, a new screen size, overlays coming or going).
  bool EnsurePictures() {
    // An empty screen still gets a picture of 1 by 1, so the drawing code needs no case for a
    // missing one.
    int w = std::max(engine.screen().width, 1), h = std::max(engine.screen().height, 1);
    bool remade = false;
    if (!SizeIs(screen, w, h)) {
      if (screen) cairo_surface_destroy(screen);
      screen = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
      remade = true;
    }
    bool wantScene = !overlays.empty();
    if (wantScene && !SizeIs(scene, w, h)) {
      if (scene) cairo_surface_destroy(scene);
      scene = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
      remade = true;
    } else if (!wantScene && scene) {
      cairo_surface_destroy(scene);
      scene = nullptr;
      remade = true;
    }
    return remade;
  }

  bool OverlaysChangedSince(uint64_t stamp) const {
    // An overlay without a changedSince function counts as changed in every frame, so no frame is
    // skipped while it exists.
    for (const OverlayEntry& o : overlays)
      if (!o.overlay.changedSince || o.overlay.changedSince(stamp)) return true;
    return false;
  }

  void SortCameras() {
    byDepth.clear();
    for (Camera* c : cameras)
      if (c->isActiveAndEnabled()) byDepth.push_back(c);
    // Cameras of equal depth keep their creation order; a total order sorts without a buffer.
    std::sort(byDepth.begin(), byDepth.end(), [](Camera* a, Camera* b) {
      if (a->depth() != b->depth()) return a->depth() < b->depth();
      return a->creationIndex() < b->creationIndex();
    });
    screenCameras.clear();
    for (Camera* c : byDepth)
      if (!c->targetTexture()) screenCameras.push_back(c);
  }

  // Keeps one view per screen camera in depth order; true when the cameras changed.
  bool SyncViews() {
    bool same = views.size() == screenCameras.size();
    for (size_t i = 0; same && i < views.size(); ++i) same = views[i]->Shows(*screenCameras[i]);
    if (same) return false;
    std::vector<std::unique_ptr<render::CameraView>> kept;
    for (Camera* c : screenCameras) {
      // Views already moved into `kept` leave null pointers behind, hence the test of `v`. Going
      // from cameras A, B to B, C moves B's view, makes one for C and drops A's with the old list.
      auto it = std::find_if(views.begin(), views.end(), [&](auto& v) { return v && v->Shows(*c); });
      kept.push_back(it != views.end() ? std::move(*it) : std::make_unique<render::CameraView>(*c));
    }
    views = std::move(kept);
    return true;
  }

  void ComposeScene() { Compose(views, sceneSurface(), dirty.rects()); }

  void Compose(const std::vector<std::unique_ptr<render::CameraView>>& from, cairo_surface_t* surface,
               const std::vector<RectInt>& rects) {
    render::Picture picture = PictureOf(surface);
    // Cairo requires a flush before its pixels are touched directly and a mark_dirty afterwards.
    cairo_surface_flush(surface);
    bool parallel = true;
    // A single view that must draw on the main thread keeps the whole composition there, as a band
    // runs through the views one after another.
    for (auto& v : from) parallel = parallel && v->drawsOffMainThread();
    for (const RectInt& rect : rects) {
      render::ForEachBand(pool, rect, parallel, [&](RectInt band) {
        // When the lowest camera does not clear, the band would keep the last frame's pixels;
        // black goes underneath instead.
        if (from.empty() || !from.front()->clears()) render::FillRect(picture, band, kOpaqueBlack);
        for (auto& v : from) v->Draw(picture, band);
      });
    }
    cairo_surface_mark_dirty(surface);
  }

  // The screen is the scene with the overlays on top: copies the changed part of the scene (all of
  // it when `everything`) and redraws the overlays clipped to it.
  void DrawOverlays(bool everything) {
    if (overlays.empty()) return;
    render::Picture from = PictureOf(scene), to = PictureOf(screen);
    const RectInt all[1] = {{0, 0, to.width, to.height}};
    // A changed overlay may have left pixels outside the dirty region, so `everything` replaces
    // the list with one rectangle for the whole picture.
    std::span<const RectInt> rects = everything ? std::span<const RectInt>(all) : std::span<const RectInt>(dirty.rects());
    cairo_surface_flush(screen);
    for (const RectInt& rect : rects)
      render::ForEachBand(pool, rect, true, [&](RectInt band) {
        // Copied row by row because a band may be narrower than the picture and rows may be padded
        // to the stride.
        for (int y = band.y; y < band.yMax(); ++y)
          std::memcpy(to.Row(y) + band.x, from.Row(y) + band.x, band.width * sizeof(uint32_t));
      });
    cairo_surface_mark_dirty(screen);
    DrawOverlaysOnto(screen, rects);
  }

  void DrawOverlaysOnto(cairo_surface_t* surface, std::span<const RectInt> clip) {
    cairo_t* cr = cairo_create(surface);
    // The rectangles join into one clip, so an overlay that crosses several of them is still drawn
    // once.
    for (const RectInt& r : clip) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_clip(cr);
    for (const OverlayEntry& o : overlays) {
      if (!o.overlay.draw) continue;
      // Keeps one overlay's transform, clip or colour from carrying over to the next.
      cairo_save(cr);
      o.overlay.draw(cr, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
      cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
  }

  // Cameras with a target texture redraw it whole: they may keep what they drew before (clear Nothing).
  void DrawIntoTarget(Camera& camera) {
    cairo_surface_t* surface = camera.targetTexture()->surface();
    cairo_surface_flush(surface);
    render::Picture p = PictureOf(surface);
    if (camera.clearFlags() == CameraClearFlags::SolidColor)
      render::FillRect(p, p.bounds(), render::PremultipliedArgb(camera.backgroundColor()));
    render::CollectDrawList(renderers, camera.cullingMask(), drawList);
    // Camera points count y upwards from the bottom while picture rows count down from the top.
    // With a height of 100, y = 0 maps to 100 and y = 100 to 0.
    Affine2D toTarget = Affine2D{1, 0, 0, -1, 0, static_cast<double>(p.height)} * camera.WorldToScreenMatrix();
    RenderContext context(p.data, p.width, p.height, p.stride, p.bounds());
    for (const Renderer* r : drawList) {
      r->PrepareDraw();
      context.SetMatrix(toTarget * r->transform()->LocalToWorld());
      r->Draw(context);
    }
    cairo_surface_mark_dirty(surface);
  }
};

// The pictures are made at once, so the screen can be read before the first Render.
Compositor::Compositor(Engine& engine) : impl_(std::make_unique<Impl>(engine)) { impl_->EnsurePictures(); }

Compositor::~Compositor() = default;

void Compositor::Render() {
  Impl& m = *impl_;
  bool remade = m.EnsurePictures();
  // Read before any drawing and stored at the end: a change stamped while this frame is drawn is
  // then newer than renderedStamp and is picked up by the next one.
  uint64_t now = ChangeClock::Now();
  bool overlaysChanged = m.overlaysEdited || m.OverlaysChangedSince(m.renderedStamp);
  // A busy view still has work to do although the clock stands still, so it keeps frames from
  // being skipped.
  bool busy = std::any_of(m.views.begin(), m.views.end(), [](auto& v) { return v->busy(); });
  if (!remade && now == m.renderedStamp && !overlaysChanged && !busy) {
    m.screenChanged = false;
    return;
  }
  m.SortCameras();
  render::Picture screen = PictureOf(m.screen);
  RectInt screenRect{0, 0, screen.width, screen.height};
  m.dirty.Clear();
  // SyncViews must stand first: if `remade` came first, the short circuit would skip it, and the
  // loop below pairs views and screenCameras by index.
  if (m.SyncViews() || remade) m.dirty.Add(screenRect);
  for (size_t i = 0; i < m.views.size(); ++i)
    m.views[i]->Update(*m.screenCameras[i], m.renderers, screenRect, m.renderedStamp, m.dirty, m.pool.threads());
  // Comes after the updates of all views and before the scene is composed from them.
  for (auto& v : m.views) v->RedrawLayers(m.pool);
  // Composing and copying write straight into memory, so no rectangle may reach past the picture's
  // edge.
  m.dirty.ClipTo(screenRect);
  m.ComposeScene();
  if (remade || overlaysChanged || !m.dirty.Empty()) m.DrawOverlays(remade || overlaysChanged);
  for (Camera* c : m.byDepth)
    if (c->targetTexture()) m.DrawIntoTarget(*c);
  // Concerns the screen alone; drawing into target textures does not set it.
  m.screenChanged = remade || overlaysChanged || !m.dirty.Empty();
  m.overlaysEdited = false;
  m.renderedStamp = now;
}

// Draws at once, outside the frame, and leaves renderedStamp as it is, so the next Render still
// sees pending changes.
void Compositor::RenderCamera(Camera& camera) {
  if (camera.targetTexture()) impl_->DrawIntoTarget(camera);
}

cairo_surface_t* Compositor::screenSurface() const { return impl_->screen; }

Color32 Compositor::ScreenPixel(int x, int y) const {
  render::Picture p = PictureOf(impl_->screen);
  // The origin is the bottom-left pixel: at a height of 100, y = 0 reads row 99. A point outside
  // gives a default colour.
  if (x < 0 || y < 0 || x >= p.width || y >= p.height) return {};
  return render::Unpremultiply(p.Row(p.height - 1 - y)[x]);
}

std::shared_ptr<Texture2D> Compositor::ReadScreen() const {
  render::Picture p = PictureOf(impl_->screen);
  auto texture = Texture2D::Create(p.width, p.height, TextureFormat::RGBA32);
  if (!texture) return nullptr;
  uint8_t* out = texture->RawData();
  for (int y = 0; y < p.height; ++y) {
    const uint32_t* row = p.Row(p.height - 1 - y);  // textures keep rows from the bottom
    for (int x = 0; x < p.width; ++x) {
      Color32 c = render::Unpremultiply(row[x]);
      // The cast makes the offset a size_t before it is multiplied, so a large picture cannot
      // overflow an int.
      std::memcpy(out + (static_cast<size_t>(y) * p.width + x) * 4, &c, 4);
    }
  }
  texture->Apply();
  return texture;
}

bool Compositor::screenChanged() const { return impl_->screenChanged; }

bool Compositor::busy() const {
  return std::any_of(impl_->views.begin(), impl_->views.end(), [](auto& v) { return v->busy(); });
}

// Draws the whole screen again through new views into a temporary picture and reports the largest
// channel difference from the current screen, which is left untouched. It shows whether redrawing
// by changed parts has drifted from a full redraw.
Compositor::FreshDifference Compositor::CompareWithFreshRender() {
  Impl& m = *impl_;
  render::Picture screen = PictureOf(m.screen);
  RectInt screenRect{0, 0, screen.width, screen.height};
  cairo_surface_t* fresh = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, screen.width, screen.height);
  m.SortCameras();
  std::vector<std::unique_ptr<render::CameraView>> views;
  render::DirtyRegion ignored;
  for (Camera* c : m.screenCameras) {
    views.push_back(std::make_unique<render::CameraView>(*c));
    // Stamp 0 is older than any change, and the dirty region is discarded because the whole screen
    // is composed anyway.
    views.back()->Update(*c, m.renderers, screenRect, 0, ignored, m.pool.threads());
    views.back()->RedrawLayers(m.pool);
  }
  m.Compose(views, fresh, {screenRect});
  const RectInt all[1] = {screenRect};
  m.DrawOverlaysOnto(fresh, all);
  FreshDifference d;
  render::Picture drawn = PictureOf(fresh);
  for (int y = 0; y < screen.height; ++y)
    for (int x = 0; x < screen.width; ++x) {
      uint32_t a = screen.Row(y)[x], b = drawn.Row(y)[x];
      // Compares the four 8-bit channels in turn: 0xFF102030 against 0xFF102230 differs by 2 at
      // shift 8. Of equal differences the first one found, from the top row down, is kept.
      for (int shift = 0; shift < 32; shift += 8) {
        int diff = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        if (diff > d.largest) d = {diff, x, screen.height - 1 - y};
      }
    }
  cairo_surface_destroy(fresh);
  return d;
}

int Compositor::AddOverlay(Overlay overlay) {
  int id = impl_->nextOverlayId++;
  // Kept in drawing order: after every overlay of a lower or the same order.
  auto& list = impl_->overlays;
  // With orders 0, 0 and 5 in the list, a new overlay of order 0 goes in at index 2, above its
  // equals and below the 5.
  auto at = std::upper_bound(list.begin(), list.end(), overlay.order,
                             [](int order, const Impl::OverlayEntry& o) { return order < o.overlay.order; });
  list.insert(at, {id, std::move(overlay)});
  impl_->overlaysEdited = true;
  return id;
}

void Compositor::RemoveOverlay(int id) {
  std::erase_if(impl_->overlays, [id](const Impl::OverlayEntry& o) { return o.id == id; });
  // Set even when no overlay has this id, which costs one full overlay redraw and is otherwise
  // harmless.
  impl_->overlaysEdited = true;
}

void Compositor::SetThreadCount(int threads) { impl_->pool.SetThreads(threads); }

int Compositor::threadCount() const { return impl_->pool.threads(); }

void Compositor::AddRenderer(Renderer* renderer) { impl_->renderers.push_back(renderer); }

void Compositor::RemoveRenderer(Renderer* renderer) { std::erase(impl_->renderers, renderer); }

void Compositor::AddCamera(Camera* camera) {
  auto& list = impl_->cameras;
  // Sorted by creation, not by time of enabling, so a camera that is switched off and on returns
  // to its old place and Camera::main keeps its choice.
  auto at = std::upper_bound(list.begin(), list.end(), camera,
                             [](Camera* a, Camera* b) { return a->creationIndex() < b->creationIndex(); });
  list.insert(at, camera);
}

void Compositor::RemoveCamera(Camera* camera) { std::erase(impl_->cameras, camera); }

const std::vector<Camera*>& Compositor::cameras() const { return impl_->cameras; }

}  // namespace eng
