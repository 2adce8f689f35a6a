/*
 * Fills a rectangle with a plain tint, or with four corner colours blended across it and rounded
 * corners. The gradient is baked into a texture at the size it covers on the target and kept until
 * the pixel size, colours or pixel radius change. Tint and group alpha are applied when the
 * texture is drawn, so a fade reuses it.
 */
#include "platform/ui/GradationGraphic.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/RenderContext.h"
#include "platform/ui/UiDraw.h"

namespace eng {

namespace {

struct ColorF {
  float r, g, b, a;
};

ColorF Lerp(const ColorF& x, const ColorF& y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

ColorF F(Color32 c) { return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), static_cast<float>(c.a)}; }

// Adding 0.5 makes the cast round to nearest: 127.6 becomes 128, and 255 stays 255.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

// How much of the pixel centred at (x, y) lies inside the rounded rectangle, by its distance to
// the corner circle; 1 away from the corners.
float Coverage(float x, float y, int width, int height, float radius) {
  if (radius <= 0) return 1;
  // The nearest point of the rectangle inset by the radius; in a corner it is the circle's centre.
  // With radius 10, a distance of 9.5 gives 1, 10 gives 0.5 and 10.5 gives 0.
  float cx = std::clamp(x, radius, width - radius), cy = std::clamp(y, radius, height - radius);
  float dx = x - cx, dy = y - cy;
  if (dx == 0 && dy == 0) return 1;
  return std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
}

}  // namespace

void GradationGraphic::SetCornerColors(const Corners& corners) {
  if (corners_ && *corners_ == corners) return;
  corners_ = corners;
  MarkChanged();
}

void GradationGraphic::ClearCornerColors() {
  if (!corners_) return;
  corners_.reset();
  MarkChanged();
}

void GradationGraphic::SetCornerRadius(float radius) {
  radius = std::max(radius, 0.0f);
  if (radius == cornerRadius_) return;
  cornerRadius_ = radius;
  MarkChanged();
}

Color32 GradationGraphic::Blend(const Corners& c, float u, float v) {
  u = std::clamp(u, 0.0f, 1.0f);
  v = std::clamp(v, 0.0f, 1.0f);
  // Corners run bottom-left, top-left, top-right, bottom-right; v blends up both sides, then u
  // blends across.
  ColorF m = Lerp(Lerp(F(c[0]), F(c[1]), v), Lerp(F(c[3]), F(c[2]), v), u);
  return {Byte(m.r), Byte(m.g), Byte(m.b), Byte(m.a)};
}

std::shared_ptr<Texture2D> GradationGraphic::Bake(const Corners& c, int width, int height, float radius) {
  std::shared_ptr<Texture2D> texture = Texture2D::Create(width, height, TextureFormat::RGBA32);
  if (!texture) return nullptr;
  // Half the shorter side is the limit, or the clamps in Coverage would get a lower bound above
  // the upper one.
  radius = std::min({radius, width / 2.0f, height / 2.0f});
  ColorF bl = F(c[0]), tl = F(c[1]), tr = F(c[2]), br = F(c[3]);
  uint8_t* row = texture->RawData();
  for (int y = 0; y < height; ++y, row += texture->RowBytes()) {
    // Samples at pixel centres, so a height of 4 gives 0.125, 0.375, 0.625 and 0.875.
    float v = (y + 0.5f) / height;
    ColorF left = Lerp(bl, tl, v), right = Lerp(br, tr, v);
    uint8_t* p = row;
    for (int x = 0; x < width; ++x, p += 4) {
      ColorF m = Lerp(left, right, (x + 0.5f) / width);
      p[0] = Byte(m.r);
      p[1] = Byte(m.g);
      p[2] = Byte(m.b);
      p[3] = Byte(m.a * Coverage(x + 0.5f, y + 0.5f, width, height, radius));
    }
  }
  texture->Apply();
  return texture;
}

void GradationGraphic::Draw(RenderContext& context, float groupAlpha) {
  Rect rect = transform()->rect();
  Color tint = DrawColor(groupAlpha);
  if (rect.width <= 0 || rect.height <= 0 || tint.a <= 0) return;
  if (!corners_) {
    FillRect(context, rect, tint);
    return;
  }
  float scale = PixelScale(context.matrix());
  int width = std::max(1, static_cast<int>(std::lround(rect.width * scale)));
  int height = std::max(1, static_cast<int>(std::lround(rect.height * scale)));
  int radius = static_cast<int>(std::lround(cornerRadius_ * scale));
  Baked& b = baked_;
  if (!b.texture || b.texture->width() != width || b.texture->height() != height || b.corners != *corners_ ||
      b.radius != radius) {
    b = {Bake(*corners_, width, height, static_cast<float>(radius)), *corners_, radius};
  }
  // A failed bake leaves no texture, so the next draw tries again.
  if (!b.texture) return;
  context.DrawTexture(*b.texture, {0, 0, static_cast<float>(width), static_cast<float>(height)}, rect, tint);
}

}  // namespace eng
