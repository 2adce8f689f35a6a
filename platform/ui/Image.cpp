#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/RenderContext.h"

namespace eng {

namespace {

// Slice edges along one axis: start, start + lo, end - hi, end; borders shrink to fit a small rect.
void Edges(float start, float size, float lo, float hi, float out[4]) {
  if (lo + hi > size && lo + hi > 0) {
    float k = size / (lo + hi);
    lo *= k;
    hi *= k;
  }
  out[0] = start;
  out[1] = start + lo;
  out[2] = start + size - hi;
  out[3] = start + size;
}

// A texture cut into nine patches drawn onto `local`, corner patches keeping their local size.
void DrawNine(RenderContext& context, const Texture2D& texture, const Rect& texels, const SliceBorder& texelBorder,
              const Rect& local, const SliceBorder& localBorder, const Color& tint, bool fillCenter) {
  float tx[4], ty[4], lx[4], ly[4];
  Edges(texels.x, texels.width, texelBorder.left, texelBorder.right, tx);
  Edges(texels.y, texels.height, texelBorder.bottom, texelBorder.top, ty);
  Edges(local.x, local.width, localBorder.left, localBorder.right, lx);
  Edges(local.y, local.height, localBorder.bottom, localBorder.top, ly);
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (!fillCenter && i == 1 && j == 1) continue;
      Rect to{lx[i], ly[j], lx[i + 1] - lx[i], ly[j + 1] - ly[j]};
      if (to.width <= 0 || to.height <= 0) continue;
      context.DrawTexture(texture, {tx[i], ty[j], tx[i + 1] - tx[i], ty[j + 1] - ty[j]}, to, tint);
    }
  }
}

SliceBorder Uniform(float v) { return {v, v, v, v}; }

// Where `v` falls among slice edges `from`, carried over to the same place among `to`.
float MapThroughSlices(float v, const float from[4], const float to[4]) {
  for (int i = 0; i < 3; ++i)
    if (v < from[i + 1] || i == 2) return Lerp(to[i], to[i + 1], InverseLerp(from[i], from[i + 1], v));
  return to[3];
}

}  // namespace

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  MarkChanged();
}

void Image::SetType(ImageType type) {
  if (type == type_) return;
  type_ = type;
  MarkChanged();
}

void Image::SetBorder(const SliceBorder& border) {
  if (border == border_) return;
  border_ = border;
  MarkChanged();
}

void Image::SetFillCenter(bool value) {
  if (value == fillCenter_) return;
  fillCenter_ = value;
  MarkChanged();
}

void Image::SetPixelsPerUnitMultiplier(float value) {
  value = std::max(value, 0.01f);
  if (value == pixelsPerUnitMultiplier_) return;
  pixelsPerUnitMultiplier_ = value;
  MarkChanged();
}

void Image::SetPreserveAspect(bool value) {
  if (value == preserveAspect_) return;
  preserveAspect_ = value;
  MarkChanged();
}

void Image::SetAlphaHitTestMinimumThreshold(float threshold) { alphaThreshold_ = Clamp01(threshold); }

void Image::SetNativeSize() {
  if (!sprite_) return;
  transform()->SetAnchorMax(transform()->anchorMin());
  transform()->SetSizeDelta(sprite_->size());
}

void Image::SetCornerColors(const Color& bottomLeft, const Color& topLeft, const Color& topRight,
                            const Color& bottomRight) {
  gradient_ = CornerGradientTexture(bottomLeft, topLeft, topRight, bottomRight);
  gradientTexels_ = {0.5f, 0.5f, 1, 1};
  MarkChanged();
}

void Image::SetGradient(std::vector<GradientStop> stops, bool vertical) {
  gradient_ = BarGradientTexture(stops, vertical);
  float along = kGradientTexels - 1;
  gradientTexels_ = vertical ? Rect{0.5f, 0.5f, 1, along} : Rect{0.5f, 0.5f, along, 1};
  MarkChanged();
}

void Image::ClearGradient() {
  if (!gradient_) return;
  gradient_.reset();
  MarkChanged();
}

void Image::SetCornerRadius(float radius) {
  radius = std::max(radius, 0.0f);
  if (radius == cornerRadius_) return;
  cornerRadius_ = radius;
  MarkChanged();
}

void Image::SetShadow(const ImageShadow& shadow) {
  if (shadow == shadow_) return;
  shadow_ = shadow;
  MarkChanged();
}

uint64_t Image::changedStamp() const {
  uint64_t stamp = Graphic::changedStamp();
  if (sprite_ && sprite_->texture()) stamp = std::max(stamp, sprite_->texture()->version());
  return stamp;
}

float Image::CornerRadiusIn(const Rect& rect) const {
  return std::min({cornerRadius_, rect.width / 2, rect.height / 2});
}

Rect Image::DrawBounds() const {
  Rect r = transform()->rect();
  if (shadow_.color.a <= 0) return r;
  Rect s{r.x + shadow_.offset.x - shadow_.blur, r.y + shadow_.offset.y - shadow_.blur, r.width + 2 * shadow_.blur,
         r.height + 2 * shadow_.blur};
  float x0 = std::min(r.x, s.x), y0 = std::min(r.y, s.y);
  return {x0, y0, std::max(r.xMax(), s.xMax()) - x0, std::max(r.yMax(), s.yMax()) - y0};
}

Rect Image::SpriteRect(const Rect& rect) const {
  if (!preserveAspect_ || !sprite_ || type_ == ImageType::Sliced) return rect;
  Vec2 size = sprite_->size();
  if (size.x <= 0 || size.y <= 0) return rect;
  float k = std::min(rect.width / size.x, rect.height / size.y);
  float w = size.x * k, h = size.y * k;
  Vec2 pivot = transform()->pivot();
  return {rect.x + (rect.width - w) * pivot.x, rect.y + (rect.height - h) * pivot.y, w, h};
}

Image::Slices Image::LocalSlices(const Rect& rect) const {
  float unit = sprite_->pixelsPerUnit() * pixelsPerUnitMultiplier_;
  Slices s;
  Edges(rect.x, rect.width, border_.left / unit, border_.right / unit, s.x);
  Edges(rect.y, rect.height, border_.bottom / unit, border_.top / unit, s.y);
  return s;
}

void Image::Draw(RenderContext& context, float groupAlpha) {
  Rect rect = transform()->rect();
  if (rect.width <= 0 || rect.height <= 0) return;
  float scale = PixelScale(context.matrix());
  if (scale <= 0) return;
  Color tint = DrawColor(groupAlpha);
  if (shadow_.color.a > 0) DrawShadow(context, rect, scale, groupAlpha * alphaMultiplier(), tint.a >= 1);
  if (tint.a <= 0) return;
  if (gradient_) context.DrawTexture(*gradient_, gradientTexels_, rect, tint);
  else if (sprite_ && sprite_->texture()) DrawSprite(context, rect, tint);
  else if (CornerRadiusIn(rect) > 0) DrawRounded(context, rect, scale, tint);
  else context.DrawTexture(*WhiteTexture(), {0, 0, 1, 1}, rect, tint);
}

void Image::DrawSprite(RenderContext& context, const Rect& rect, const Color& tint) const {
  const Texture2D& texture = *sprite_->texture();
  if (type_ == ImageType::Simple) {
    context.DrawTexture(texture, sprite_->rect(), SpriteRect(rect), tint);
    return;
  }
  float unit = sprite_->pixelsPerUnit() * pixelsPerUnitMultiplier_;
  SliceBorder local{border_.left / unit, border_.bottom / unit, border_.right / unit, border_.top / unit};
  DrawNine(context, texture, sprite_->rect(), border_, rect, local, tint, fillCenter_);
}

void Image::DrawRounded(RenderContext& context, const Rect& rect, float scale, const Color& tint) const {
  float radius = CornerRadiusIn(rect);
  int texels = std::max(1, static_cast<int>(std::lround(radius * scale)));
  auto mask = RoundedRectMask(texels);
  float size = static_cast<float>(mask->width());
  DrawNine(context, *mask, {0, 0, size, size}, Uniform(static_cast<float>(texels)), rect, Uniform(radius), tint, true);
}

void Image::DrawShadow(RenderContext& context, const Rect& rect, float scale, float alpha, bool bodyOpaque) const {
  bool rounded = !gradient_ && !(sprite_ && sprite_->texture());
  float radius = rounded ? CornerRadiusIn(rect) : 0;
  int radiusTexels = static_cast<int>(std::lround(radius * scale));
  int blurTexels = std::max(1, static_cast<int>(std::lround(shadow_.blur * scale)));
  auto mask = ShadowMask(radiusTexels, blurTexels);
  float blur = blurTexels / scale, slice = ShadowSlice(radiusTexels, blurTexels) / scale;
  Rect to{rect.x + shadow_.offset.x - blur, rect.y + shadow_.offset.y - blur, rect.width + 2 * blur,
          rect.height + 2 * blur};
  Color tint = shadow_.color;
  tint.a *= alpha;
  // An opaque body hides the shadow's middle when the shadow is shifted by less than its blur.
  bool hidden = rounded && bodyOpaque && std::fabs(shadow_.offset.x) <= blur &&
                std::fabs(shadow_.offset.y) <= blur;
  float size = static_cast<float>(mask->width());
  float sliceTexels = static_cast<float>(ShadowSlice(radiusTexels, blurTexels));
  DrawNine(context, *mask, {0, 0, size, size}, Uniform(sliceTexels), to, Uniform(slice), tint, !hidden);
}

bool Image::SpriteAlphaHit(Vec2 local, const Rect& rect) const {
  const Texture2D& texture = *sprite_->texture();
  Rect texels = sprite_->rect();
  float u, v;
  if (type_ == ImageType::Sliced) {
    Slices s = LocalSlices(rect);
    float tx[4], ty[4];
    Edges(texels.x, texels.width, border_.left, border_.right, tx);
    Edges(texels.y, texels.height, border_.bottom, border_.top, ty);
    u = MapThroughSlices(local.x, s.x, tx);
    v = MapThroughSlices(local.y, s.y, ty);
  } else {
    Rect d = SpriteRect(rect);
    if (!d.Contains(local)) return false;
    u = texels.x + (local.x - d.x) / d.width * texels.width;
    v = texels.y + (local.y - d.y) / d.height * texels.height;
  }
  int x = std::clamp(static_cast<int>(std::floor(u)), 0, texture.width() - 1);
  int y = std::clamp(static_cast<int>(std::floor(v)), 0, texture.height() - 1);
  return texture.GetPixel32(x, y).a / 255.0f >= alphaThreshold_;
}

bool Image::IsRaycastLocationValid(Vec2 local) const {
  if (alphaThreshold_ <= 0) return true;
  Rect rect = transform()->rect();
  if (sprite_ && sprite_->texture()) return SpriteAlphaHit(local, rect);
  float radius = CornerRadiusIn(rect);
  if (gradient_ || radius <= 0) return true;
  // Outside the quarter circles of the rounded corners is no hit.
  float cx = std::clamp(local.x, rect.x + radius, rect.xMax() - radius);
  float cy = std::clamp(local.y, rect.y + radius, rect.yMax() - radius);
  return Vec2::Distance(local, {cx, cy}) <= radius;
}

float Image::preferredWidth() const { return sprite_ ? sprite_->size().x : 0; }

float Image::preferredHeight() const { return sprite_ ? sprite_->size().y : 0; }

}  // namespace eng
