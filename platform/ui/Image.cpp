/*
 * Draws a rectangle filled by a gradient, a sprite, a rounded shape or a plain colour, in that
 * order of precedence, with an optional shadow behind it. Draw first tries a baked picture when a
 * shadowed shape has neither gradient nor sprite texture, and otherwise draws the shadow and then
 * the body. Baked shapes, resampled sprites and masks are kept between frames and replaced when
 * the pixel size or content they were made for changes. Hit testing repeats the drawing's
 * geometry, so a change to how a sprite is placed must be made in both.
 */
#include "platform/ui/Image.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/RenderContext.h"
#include "platform/ui/SurfaceTexture.h"

namespace eng {

namespace {

SliceBorder Uniform(float v) { return {v, v, v, v}; }

// Baked shapes are kept while an image shows them; equal shapes share one.
constexpr int64_t kMaxBakedPixels = 4'000'000;

template <class Make>
std::shared_ptr<Texture2D> BakedShape(const Image::BakeKey& key, Make make) {
  // The map holds weak pointers, so the images' `baked_` members keep the textures alive. Being a
  // static in a template, it exists once per `Make` type: a second call site with its own lambda
  // would not share it.
  static std::map<Image::BakeKey, std::weak_ptr<Texture2D>> cache;
  return CachedTexture(cache, key, make);
}

// Where `v` falls among slice edges `from`, carried over to the same place among `to`.
float MapThroughSlices(float v, const float from[4], const float to[4]) {
  // Finds the slice holding `v` and keeps its relative place there. With edges 0, 10, 90, 100
  // carried to 0, 8, 24, 32, a value of 50 is halfway through the middle slice and becomes 16. The
  // last slice also takes values at or past the end.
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
  // The lower limit keeps the value above zero, since the slice borders are divided by it.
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

// No MarkChanged here, because the threshold affects hit tests and not the picture.
void Image::SetAlphaHitTestMinimumThreshold(float threshold) { alphaThreshold_ = Clamp01(threshold); }

void Image::SetNativeSize() {
  if (!sprite_) return;
  // With both anchors at one point, sizeDelta is the whole size and no longer an addition to the
  // parent's extent.
  transform()->SetAnchorMax(transform()->anchorMin());
  transform()->SetSizeDelta(sprite_->size());
}

void Image::SetCornerColors(const Color& bottomLeft, const Color& topLeft, const Color& topRight,
                            const Color& bottomRight) {
  gradient_ = CornerGradientTexture(bottomLeft, topLeft, topRight, bottomRight);
  // The source box runs from 0.5 to 1.5, between texel centres, so the rectangle's edges start and
  // end on the pure corner colours.
  gradientTexels_ = {0.5f, 0.5f, 1, 1};
  MarkChanged();
}

void Image::SetGradient(std::vector<GradientStop> stops, bool vertical) {
  gradient_ = BarGradientTexture(stops, vertical);
  // The span between the centres of the first and last texel is one less than their count: 4
  // texels would be read from 0.5 to 3.5.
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
  // Lets new pixels in the sprite's texture count as a change to the image, although no setter
  // here ran.
  if (sprite_ && sprite_->texture()) stamp = std::max(stamp, sprite_->texture()->version());
  return stamp;
}

// Limits the radius to half the shorter side so opposite corners cannot overlap: 30 on a 100 x 40
// rectangle becomes 20.
float Image::CornerRadiusIn(const Rect& rect) const {
  return std::min({cornerRadius_, rect.width / 2, rect.height / 2});
}

Rect Image::DrawBounds() const {
  Rect r = transform()->rect();
  if (shadow_.color.a <= 0) return r;
  // The shadow box is the rectangle moved by the offset and grown by the blur on each side. For x
  // from 0 to 100, offset 5 and blur 10 it spans -5 to 115, and the union with the rectangle is
  // returned.
  Rect s{r.x + shadow_.offset.x - shadow_.blur, r.y + shadow_.offset.y - shadow_.blur, r.width + 2 * shadow_.blur,
         r.height + 2 * shadow_.blur};
  float x0 = std::min(r.x, s.x), y0 = std::min(r.y, s.y);
  return {x0, y0, std::max(r.xMax(), s.xMax()) - x0, std::max(r.yMax(), s.yMax()) - y0};
}

Rect Image::SpriteRect(const Rect& rect) const {
  if (!preserveAspect_ || !sprite_ || type_ == ImageType::Sliced) return rect;
  Vec2 size = sprite_->size();
  if (size.x <= 0 || size.y <= 0) return rect;
  // The smaller ratio fits the sprite inside: 50 x 50 in 200 x 100 gives k = 2 and a 100 x 100
  // result. The pivot divides the leftover space, so 0.5 centres it with 50 on either side.
  float k = std::min(rect.width / size.x, rect.height / size.y);
  float w = size.x * k, h = size.y * k;
  Vec2 pivot = transform()->pivot();
  return {rect.x + (rect.width - w) * pivot.x, rect.y + (rect.height - h) * pivot.y, w, h};
}

// Needs a sprite. The borders are divided by the same unit as in DrawSprite, so hit tests see the
// slices where they are drawn.
Image::Slices Image::LocalSlices(const Rect& rect) const {
  float unit = sprite_->pixelsPerUnit() * pixelsPerUnitMultiplier_;
  Slices s;
  SliceEdges(rect.x, rect.width, border_.left / unit, border_.right / unit, s.x);
  SliceEdges(rect.y, rect.height, border_.bottom / unit, border_.top / unit, s.y);
  return s;
}

void Image::Draw(RenderContext& context, float groupAlpha) {
  Rect rect = transform()->rect();
  if (rect.width <= 0 || rect.height <= 0) return;
  float scale = PixelScale(context.matrix());
  if (scale <= 0) return;
  Color tint = DrawColor(groupAlpha);
  bool shaped = !gradient_ && !(sprite_ && sprite_->texture());
  if (shadow_.color.a > 0 && shaped && DrawBaked(context, rect, scale, groupAlpha)) return;
  // The shadow goes first so that the body covers it. It takes the group alpha and alpha
  // multiplier but not the image's colour or state tint, so it is drawn even when the body's own
  // colour is fully transparent.
  if (shadow_.color.a > 0) DrawShadow(context, rect, scale, groupAlpha * alphaMultiplier(), tint.a >= 1);
  DrawBody(context, rect, scale, tint);
}

void Image::DrawBody(RenderContext& context, const Rect& rect, float scale, const Color& tint) {
  if (tint.a <= 0) return;
  if (gradient_) context.DrawTexture(*gradient_, gradientTexels_, rect, tint);
  else if (sprite_ && sprite_->texture()) DrawSprite(context, rect, tint);
  else if (CornerRadiusIn(rect) > 0) DrawRounded(context, rect, scale, tint);
  else FillRect(context, rect, tint);
}

// A shape with a shadow shown at the same pixel size twice in a row is baked, shadow and all, into
// one picture shared by equal shapes, then copied unscaled: blurred edges cost more to draw than to copy.
bool Image::DrawBaked(RenderContext& context, const Rect& rect, float scale, float groupAlpha) {
  const Affine2D& m = context.matrix();
  Rect bounds = DrawBounds();
  Vec2Int size{static_cast<int>(std::lround(bounds.width * scale)), static_cast<int>(std::lround(bounds.height * scale))};
  // The first frame at a new size is drawn directly, so a shape whose size is animating is not
  // baked anew every frame.
  bool stable = size == lastShapeSize_;
  lastShapeSize_ = size;
  // The baked picture is upright, so only an unrotated matrix with x to the right and local y
  // upwards can use it. The product is widened to 64 bits before multiplying so that large sizes
  // cannot overflow the comparison.
  if (!stable || !m.IsAxisAligned() || m.a <= 0 || m.d >= 0 || size.x <= 0 || size.y <= 0 ||
      static_cast<int64_t>(size.x) * size.y > kMaxBakedPixels)
    return false;
  // Group alpha is left out of the key and the baked pixels and applied when copying, so fading a
  // canvas group reuses the same picture.
  Color body = DrawColor(1);
  Color shade = shadow_.color;
  shade.a *= alphaMultiplier();
  auto px = [scale](float v) { return static_cast<int>(std::lround(v * scale)); };
  BakeKey key{px(rect.width), px(rect.height), px(CornerRadiusIn(rect)), px(shadow_.blur), px(shadow_.offset.x),
              px(shadow_.offset.y), Color32::From(body), Color32::From(shade)};
  if (!baked_.texture || !(baked_.key == key)) {
    baked_.key = key;
    baked_.texture = BakedShape(key, [&] {
      cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.x, size.y);
      {
        RenderContext target(cairo_image_surface_get_data(surface), size.x, size.y,
                             cairo_image_surface_get_stride(surface), {0, 0, size.x, size.y});
        // Maps the bounds' top-left corner to pixel (0, 0) with y pointing down. With bounds.x =
        // -5 and scale 2, local x = -5 becomes -10 + 10 = 0.
        target.SetMatrix({scale, 0, 0, -scale, -bounds.x * scale, bounds.yMax() * scale});
        DrawShadow(target, rect, scale, alphaMultiplier(), body.a >= 1);
        DrawBody(target, rect, scale, body);
      }
      // Cairo must be told that the pixels were written directly, not through its own calls. The
      // inner block ends first, so the context is gone before the surface is read.
      cairo_surface_mark_dirty(surface);
      std::shared_ptr<Texture2D> texture = TextureFromSurface(surface);
      cairo_surface_destroy(surface);
      return texture;
    });
  }
  // Without a texture, returning false makes Draw paint the shadow and body directly.
  if (!baked_.texture) return false;
  context.DrawTexture(*baked_.texture, {0, 0, static_cast<float>(size.x), static_cast<float>(size.y)}, bounds,
                      {1, 1, 1, groupAlpha});
  return true;
}

void Image::DrawSprite(RenderContext& context, const Rect& rect, const Color& tint) {
  if (type_ == ImageType::Simple) return DrawSimpleSprite(context, SpriteRect(rect), tint);
  float unit = sprite_->pixelsPerUnit() * pixelsPerUnitMultiplier_;
  SliceBorder local{border_.left / unit, border_.bottom / unit, border_.right / unit, border_.top / unit};
  SliceFill fill{PatchFill::Stretch, fillCenter_ ? PatchFill::Stretch : PatchFill::None};
  DrawSliced(context, *sprite_->texture(), sprite_->rect(), border_, rect, local, tint, fill);
}

// A sprite shown smaller or larger than its texels is filtered each frame; shown at the same pixel
// size twice in a row, it is resampled once and then copied unscaled.
void Image::DrawSimpleSprite(RenderContext& context, const Rect& to, const Color& tint) {
  const Texture2D& texture = *sprite_->texture();
  Rect texels = sprite_->rect();
  float scale = PixelScale(context.matrix());
  Vec2Int size{static_cast<int>(std::lround(to.width * scale)), static_cast<int>(std::lround(to.height * scale))};
  bool same = size == lastSpriteSize_;
  lastSpriteSize_ = size;
  // A sprite already within half a pixel of its texel size gains nothing from resampling.
  bool native = std::fabs(size.x - texels.width) < 0.5f && std::fabs(size.y - texels.height) < 0.5f;
  if (native || !same || !context.matrix().IsAxisAligned() || size.x <= 0 || size.y <= 0) {
    context.DrawTexture(texture, texels, to, tint);
    return;
  }
  Resampled& r = resampled_;
  // The version is compared as well as the address, because the same texture object can receive
  // new pixels. The texel box matters too, since sprites may show different parts of one texture.
  if (!r.texture || r.source != &texture || r.version != texture.version() || r.texels != texels || r.size != size) {
    r = {ResampledTexture(texture, texels, size.x, size.y), &texture, texture.version(), texels, size};
  }
  if (!r.texture) return context.DrawTexture(texture, texels, to, tint);
  context.DrawTexture(*r.texture, {0, 0, static_cast<float>(size.x), static_cast<float>(size.y)}, to, tint);
}

void Image::DrawRounded(RenderContext& context, const Rect& rect, float scale, const Color& tint) {
  float radius = CornerRadiusIn(rect);
  int texels = std::max(1, static_cast<int>(std::lround(radius * scale)));
  // The mask's width follows from the corner radius in texels, so comparing widths is enough to
  // tell whether the kept mask still fits.
  if (!mask_ || mask_->width() != 2 * texels + kShapeMiddle) mask_ = RoundedRectMask(texels);
  float size = static_cast<float>(mask_->width());
  DrawSliced(context, *mask_, {0, 0, size, size}, Uniform(static_cast<float>(texels)), rect, Uniform(radius), tint,
             {PatchFill::Solid, PatchFill::Solid});
}

void Image::DrawShadow(RenderContext& context, const Rect& rect, float scale, float alpha, bool bodyOpaque) {
  bool rounded = !gradient_ && !(sprite_ && sprite_->texture());
  float radius = rounded ? CornerRadiusIn(rect) : 0;
  int radiusTexels = static_cast<int>(std::lround(radius * scale));
  // At least one texel of blur is used, so a blur of 0 still gets a soft edge one pixel wide.
  int blurTexels = std::max(1, static_cast<int>(std::lround(shadow_.blur * scale)));
  shadowMask_ = ShadowMask(radiusTexels, blurTexels);
  // Converts the rounded texel counts back to local units so that mask texels match target pixels:
  // a blur of 3.3 at scale 2 rounds to 7 texels and is drawn as 3.5 units.
  float blur = blurTexels / scale, slice = ShadowSlice(radiusTexels, blurTexels) / scale;
  Rect to{rect.x + shadow_.offset.x - blur, rect.y + shadow_.offset.y - blur, rect.width + 2 * blur,
          rect.height + 2 * blur};
  Color tint = shadow_.color;
  tint.a *= alpha;
  // Only a shape can hide its shadow, since a sprite or gradient may have transparent pixels even
  // when its tint is opaque.
  bool hidden = rounded && bodyOpaque;
  float size = static_cast<float>(shadowMask_->width());
  float sliceTexels = static_cast<float>(ShadowSlice(radiusTexels, blurTexels));
  // Where the body is opaque it hides the shadow: its rectangle less the rounded corners.
  Rect covered[2] = {{rect.x + radius, rect.y, rect.width - 2 * radius, rect.height},
                     {rect.x, rect.y + radius, rect.width, rect.height - 2 * radius}};
  DrawSliced(context, *shadowMask_, {0, 0, size, size}, Uniform(sliceTexels), to, Uniform(slice), tint,
             {PatchFill::Tile, PatchFill::Solid}, hidden ? std::span<const Rect>(covered) : std::span<const Rect>());
}

bool Image::SpriteAlphaHit(Vec2 local, const Rect& rect) const {
  const Texture2D& texture = *sprite_->texture();
  Rect texels = sprite_->rect();
  float u, v;
  if (type_ == ImageType::Sliced) {
    // Sliced sprites stretch each slice differently, so the point is carried from the local slice
    // edges to the matching texel edges, not scaled across the whole rectangle.
    Slices s = LocalSlices(rect);
    float tx[4], ty[4];
    SliceEdges(texels.x, texels.width, border_.left, border_.right, tx);
    SliceEdges(texels.y, texels.height, border_.bottom, border_.top, ty);
    u = MapThroughSlices(local.x, s.x, tx);
    v = MapThroughSlices(local.y, s.y, ty);
  } else {
    Rect d = SpriteRect(rect);
    // With the aspect preserved, the sprite may cover just part of the rectangle; the empty
    // margins are no hit.
    if (!d.Contains(local)) return false;
    u = texels.x + (local.x - d.x) / d.width * texels.width;
    v = texels.y + (local.y - d.y) / d.height * texels.height;
  }
  // A point on the far edge can map to one texel past the end, so the index is clamped to the
  // texture.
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
  // The centre is the nearest point of the rectangle inset by the radius. In a 100 x 100 rectangle
  // at the origin with radius 20, point (5, 5) is about 21.2 from (20, 20) and misses, while (50,
  // 3) is 17 from (50, 20) and hits.
  return Vec2::Distance(local, {cx, cy}) <= radius;
}

// Without a sprite the preferred size is 0. The pixels-per-unit multiplier has no part in it, as
// it scales only the slice borders.
float Image::preferredWidth() const { return sprite_ ? sprite_->size().x : 0; }

float Image::preferredHeight() const { return sprite_ ? sprite_->size().y : 0; }

}  // namespace eng
