/*
 * Parses SVG text into shared documents and renders them to textures at the pixel size needed.
 * Parse finds documents by their full text, and each document keeps its renderings by width and
 * height. Both caches hold weak pointers, so it is the images that keep documents and pictures
 * alive. Drawing works out the pixel size from the current matrix and asks for a new rendering
 * only when that size changes.
 */
#include "platform/ui/SvgImage.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <map>
#include <utility>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RenderContext.h"
#include "platform/Resources.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "platform/ui/ShapeTextures.h"
#include "platform/ui/SurfaceTexture.h"

namespace eng {

// A parsed document and its renderings by pixel size, shared by every image showing it.
class SvgDocument {
 public:
  // Takes ownership of the handle, which the destructor releases. The view box stands in when the
  // document gives no size in pixels; with neither, the size stays zero and DrawRect fills the
  // whole rectangle.
  explicit SvgDocument(RsvgHandle* handle) : handle_(handle) {
    gdouble w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle_, &w, &h)) {
      gboolean hasViewBox = FALSE;
      RsvgRectangle viewBox{};
      rsvg_handle_get_intrinsic_dimensions(handle_, nullptr, nullptr, nullptr, nullptr, &hasViewBox, &viewBox);
      if (hasViewBox) w = viewBox.width, h = viewBox.height;
    }
    size_ = {static_cast<float>(w), static_cast<float>(h)};
  }
  ~SvgDocument() { g_object_unref(handle_); }
  // A copy would release the same handle a second time.
  SvgDocument(const SvgDocument&) = delete;
  SvgDocument& operator=(const SvgDocument&) = delete;

  Vec2 size() const { return size_; }

  std::shared_ptr<Texture2D> Render(int width, int height) {
    return CachedTexture(renderings_, std::pair{width, height}, [&] {
      cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
      cairo_t* cr = cairo_create(surface);
      RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
      GError* error = nullptr;
      // A failed render is only logged; the texture is still made from whatever reached the
      // surface.
      if (!rsvg_handle_render_document(handle_, cr, &viewport, &error)) {
        Log::Warning(std::string("SvgImage: the icon did not render: ") + (error ? error->message : "unknown error"));
        if (error) g_error_free(error);
      }
      cairo_destroy(cr);
      std::shared_ptr<Texture2D> texture = TextureFromSurface(surface);
      cairo_surface_destroy(surface);
      return texture;
    });
  }

 private:
  RsvgHandle* handle_;
  Vec2 size_;
  std::map<std::pair<int, int>, std::weak_ptr<Texture2D>> renderings_;
};

namespace {

std::shared_ptr<SvgDocument> Parse(std::string_view text) {
  // The transparent comparator lets find take the string_view without building a string. Text that
  // fails to parse is not stored, so it is parsed and logged again on each try.
  static std::map<std::string, std::weak_ptr<SvgDocument>, std::less<>> documents;
  auto found = documents.find(text);
  if (found != documents.end())
    if (auto document = found->second.lock()) return document;
  GError* error = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &error);
  if (!handle) {
    Log::Warning(std::string("SvgImage: not a readable SVG document: ") + (error ? error->message : "unknown error"));
    if (error) g_error_free(error);
    return nullptr;
  }
  // Drawn in white where the document paints with currentColor, so the graphic's colour tints it.
  static constexpr char kWhiteCurrentColor[] = "svg { color: #ffffff; }";
  // The length leaves out the terminating zero. A refused stylesheet is not fatal: the error is
  // freed and the document is used without it.
  if (!rsvg_handle_set_stylesheet(handle, reinterpret_cast<const guint8*>(kWhiteCurrentColor),
                                  sizeof(kWhiteCurrentColor) - 1, &error)) {
    if (error) g_error_free(error);
    error = nullptr;
  }
  auto document = std::make_shared<SvgDocument>(handle);
  documents[std::string(text)] = document;
  return document;
}

}  // namespace

bool SvgImage::SetSvg(std::string_view document) {
  document_ = Parse(document);
  // Draw compares only the pixel size, so without this reset the old document's picture would stay
  // on screen at an unchanged size.
  raster_.reset();
  MarkChanged();
  return document_ != nullptr;
}

bool SvgImage::LoadSvg(const std::string& resourcePath) {
  std::optional<std::string> text = Resources::LoadText(resourcePath);
  if (!text) {
    // A missing resource also clears what was shown before, as an unreadable document does in
    // SetSvg.
    document_.reset();
    raster_.reset();
    MarkChanged();
    return false;
  }
  return SetSvg(*text);
}

std::shared_ptr<Sprite> SvgImage::RenderIconSprite(const std::string& resourcePath, int size, float margin,
                                                   Color color) {
  std::optional<std::string> text = Resources::LoadText(resourcePath);
  std::shared_ptr<SvgDocument> document = text ? Parse(*text) : nullptr;
  if (!document || size <= 0) {
    Log::Warning("SvgImage: no icon picture for " + resourcePath);
    return nullptr;
  }
  // A size of 100 with margin 0.1 gives an inset of 10 and an icon of 80.
  int inset = static_cast<int>(std::lround(size * std::clamp(margin, 0.0f, 0.45f)));
  int inner = size - 2 * inset;
  std::shared_ptr<Texture2D> icon = document->Render(inner, inner);
  auto picture = Texture2D::Create(size, size);
  // Cleared first, so the margin is transparent and the picture is blank when the icon gave no
  // texture.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) picture->SetPixel(x, y, Color::Clear());
  if (icon) {
    // The icon is drawn white where it uses currentColor, so its alpha carries the shape.
    for (int y = 0; y < inner; ++y)
      for (int x = 0; x < inner; ++x) {
        Color c = icon->GetPixel(x, y);
        // A white texel becomes exactly `color`; a texel with a colour of its own is multiplied by
        // it.
        picture->SetPixel(x + inset, y + inset, Color(color.r * c.r, color.g * c.g, color.b * c.b, color.a * c.a));
      }
  }
  picture->Apply();
  return Sprite::Create(picture);
}

void SvgImage::SetPreserveAspect(bool value) {
  if (value == preserveAspect_) return;
  preserveAspect_ = value;
  MarkChanged();
}

Vec2 SvgImage::intrinsicSize() const { return document_ ? document_->size() : Vec2{}; }

Rect SvgImage::DrawRect(const Rect& rect) const {
  Vec2 size = intrinsicSize();
  if (!preserveAspect_ || size.x <= 0 || size.y <= 0) return rect;
  // The smaller ratio fits both sides, and the pivot shares out the spare room. A 24 x 24 icon in
  // a 200 x 100 rectangle becomes 100 x 100, set 50 from the left with a pivot of 0.5.
  float k = std::min(rect.width / size.x, rect.height / size.y);
  float w = size.x * k, h = size.y * k;
  Vec2 pivot = transform()->pivot();
  return {rect.x + (rect.width - w) * pivot.x, rect.y + (rect.height - h) * pivot.y, w, h};
}

void SvgImage::Draw(RenderContext& context, float groupAlpha) {
  Color tint = DrawColor(groupAlpha);
  Rect to = DrawRect(transform()->rect());
  float scale = PixelScale(context.matrix());
  if (!document_ || tint.a <= 0 || to.width <= 0 || to.height <= 0 || scale <= 0) return;
  // Sides are rounded to whole pixels and kept to at least one: 24.3 units at scale 2 give 49.
  Vec2Int size{std::max(1, static_cast<int>(std::lround(to.width * scale))),
               std::max(1, static_cast<int>(std::lround(to.height * scale)))};
  if (!raster_ || size != rasterSize_) {
    // Holding the result keeps the document's weak cache entry alive for other images of this
    // size.
    raster_ = document_->Render(size.x, size.y);
    rasterSize_ = size;
  }
  if (raster_)
    context.DrawTexture(*raster_, {0, 0, static_cast<float>(size.x), static_cast<float>(size.y)}, to, tint);
}

}  // namespace eng
