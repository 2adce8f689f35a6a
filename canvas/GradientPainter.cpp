/*
 * Turns a stored base picture into a painted one, either flat or shaded through a grey mask. Both
 * public setters capture their textures on the first successful call, then hand over to one shared
 * colouring step. That step picks the flat path or chooses a mask, works out the crop around the
 * tap and an adjusted intensity, and passes them on to the pixel loop. Input is read from
 * baseTexture and output goes to fillTexture, so repainting starts from the same source again.
 */
#include "canvas/GradientPainter.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

#include "canvas/ZoomContainer.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "platform/Texture.h"
#include "platform/Transform.h"
#include "platform/filters/ImageFilters.h"
#include "platform/render/GradientKernels.h"
#include "platform/render/Pixels.h"
#include "platform/ui/Image.h"

using eng::Color;
using eng::Color32;
using eng::Texture2D;
using eng::Vec2;

namespace {

// Default stream formatting drops trailing zeros, so 1.5 is logged as "1.5" and not "1.500000".
std::string Number(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// The default branch covers radial and none, so there is a path for any value; MaskPicture falls
// back to the radial slot in the same way.
const char* MaskResource(GradientType type) {
  switch (type) {
    case GradientType::ripple: return "GradientMasks/ripple";
    case GradientType::diagonal: return "GradientMasks/diagonal";
    default: return "GradientMasks/radial";
  }
}

// The packed masks, decoded once for every painter.
std::shared_ptr<Texture2D> PackedMask(GradientType type) {
  // Only successful loads are stored, so a mask that failed to load is tried again at the next
  // request.
  static std::map<GradientType, std::shared_ptr<Texture2D>> loaded;
  auto found = loaded.find(type);
  if (found != loaded.end()) return found->second;
  std::shared_ptr<Texture2D> mask = eng::Resources::LoadTexture(MaskResource(type));
  if (mask) loaded[type] = mask;
  return mask;
}

// Resampling buffers kept between paints, one set per painting thread.
struct PaintBuffers {
  eng::render::gradient::MaskResampler resampler;
  std::vector<uint8_t> maskCopy;
  std::vector<uint8_t> baseCopy;
};

// Pointers taken from these buffers last only until the next paint on the same thread resizes
// them.
PaintBuffers& Buffers() {
  thread_local PaintBuffers buffers;
  return buffers;
}

// A picture's RGBA32 pixels: its own memory, or a converted copy kept in `copy`.
const uint8_t* RgbaOf(const Texture2D& texture, std::vector<uint8_t>& copy) {
  // The converted copy must outlive the returned pointer, and two pictures in use together need
  // separate `copy` vectors.
  if (texture.format() == eng::TextureFormat::RGBA32) return texture.RawData();
  const std::vector<Color32> pixels = texture.GetPixels32();
  copy.resize(pixels.size() * 4);
  std::memcpy(copy.data(), pixels.data(), copy.size());
  return copy.data();
}

}  // namespace

void GradientPainter::setSpriteRenderSquareGradient(Vec2 centerPosition, Color baseColor,
                                                    std::shared_ptr<Texture2D> baseTextureIn) {
  // The textures are taken once; on later calls `baseTextureIn` is ignored and the first base
  // stays in use.
  if (!isInitializationDone) {
    auto* renderer = GetComponent<eng::SpriteRenderer>();
    if (!renderer || !renderer->sprite() || !renderer->sprite()->texture()) return;
    fillTexture = renderer->sprite()->texture();
    baseTexture = std::move(baseTextureIn);
    isInitializationDone = true;
  }
  applyColoringAndGradient(centerPosition, baseColor, false);
}

void GradientPainter::setImageGradientWithFullPicture(Color baseColor) {
  if (!isInitializationDone) {
    auto* image = GetComponent<eng::Image>();
    if (!image || !image->sprite() || !image->sprite()->texture()) return;
    fillTexture = image->sprite()->texture();
    baseTexture = Texture2D::Create(fillTexture->width(), fillTexture->height());
    if (!baseTexture) return;
    // Painting overwrites the image's own texture, so its original pixels are kept in baseTexture
    // first. Without that, each new colour would be laid over the previous paint. The done flag is
    // set last, so a call that fails earlier is tried again next time.
    eng::ImageFilters::Render(*fillTexture, *baseTexture, std::initializer_list<eng::ImageFilter>{});
    baseTexture->filterMode = eng::FilterMode::Point;
    isInitializationDone = true;
  }
  applyColoringAndGradient({0, 0}, baseColor, true);
}

void GradientPainter::applyColoringAndGradient(Vec2 touchPosition, Color baseColor, bool maskTransparantPixels) {
  if (!fillTexture || !baseTexture) return;
  fillColor = baseColor;
  const eng::ColorOverlay overlay{baseColor, maskTransparantPixels ? baseTexture.get() : nullptr};
  if (gradientType == GradientType::none) {
    eng::ImageFilters::Render(*baseTexture, *fillTexture, overlay);
    return;
  }
  const Texture2D* maskPicture = MaskPicture();
  if (!maskPicture) {
    eng::Log::Warning(std::string("gradient: no mask picture ") + MaskResource(gradientType) + "; painting flat.");
    eng::ImageFilters::Render(*baseTexture, *fillTexture, overlay);
    return;
  }
  // `crop` points at `cut`, which is declared out here so that it is still alive when PaintShaded
  // reads it. A null `crop` means the whole mask.
  const eng::Rect* crop = nullptr;
  eng::Rect cut;
  if (touchPosition != Vec2(0, 0)) {
    eng::Vec3 zoom = ZoomContainer::Instance()->CurrentZoomFactor();
    eng::Vec3 position = transform()->position();
    // Dividing by the zoom turns the distance from the object's centre into canvas pixels: a tap
    // 40 to the right at zoom 2 gives a focus of 20.
    focusPositionWithinFillArea = {(touchPosition.x - position.x) / zoom.x, (touchPosition.y - position.y) / zoom.y};
    cut = GradientMaskCrop(focusPositionWithinFillArea, FillAreaSizeInCanvasPixels());
    crop = &cut;
  }
  eng::ColorReplace replace;
  replace.keyColor = baseColor;
  replace.threshold = 1;
  replace.boost = 1;
  replace.targetColor = gradientColor;
  replace.intensity = CorrectedIntensity(baseColor, intensity);
  replace.invertMask = useInverse;
  PaintShaded(*maskPicture, crop, baseColor, replace);
}

void GradientPainter::PaintShaded(const Texture2D& maskPicture, const eng::Rect* crop, Color baseColor,
                                  const eng::ColorReplace& replace) {
  PaintBuffers& buffers = Buffers();
  const int width = baseTexture->width(), height = baseTexture->height();
  const uint8_t* base = RgbaOf(*baseTexture, buffers.baseCopy);
  eng::render::gradient::MaskPixels mask{RgbaOf(maskPicture, buffers.maskCopy),
                                         maskPicture.width(),
                                         maskPicture.height(),
                                         maskPicture.filterMode,
                                         maskPicture.wrapMode,
                                         maskPicture.version()};
  const uint8_t* levels = buffers.resampler.Resample(mask, rotation, crop, width, height);
  // The pixel loop writes width x height RGBA pixels straight into fillTexture's memory, so size
  // and format must match the base before RawData is taken.
  if (fillTexture->format() != eng::TextureFormat::RGBA32 || fillTexture->width() != width ||
      fillTexture->height() != height) {
    if (!fillTexture->Reinitialize(width, height, eng::TextureFormat::RGBA32)) return;
  }
  // The colour overlay's mask, when it has one, is the base picture itself: either way the base's alpha.
  const Color32 colour = Color32::From(baseColor);
  // Alpha is the fill colour's alpha scaled by the base pixel's: with a colour alpha of 128, a
  // base alpha of 255 gives 128 and 0 stays 0. Tables for all 256 values replace per-pixel
  // arithmetic with lookups.
  uint8_t alphaOf[256];
  for (unsigned v = 0; v < 256; ++v) alphaOf[v] = static_cast<uint8_t>(eng::render::MulDiv255(colour.a, v));
  uint32_t shades[256];
  eng::render::gradient::ShadeTable(colour, replace, shades);
  eng::render::gradient::PaintShades(levels, base, shades, alphaOf, static_cast<size_t>(width) * height,
                                     fillTexture->RawData());
  fillTexture->Apply();
}

// The largest distance from focus to an edge, m, is half the side of the square. For a 100 x 60
// area with focus (20, 0), the distances are 70, 30, 30 and 30, so m is 70 and the cut is about
// (0, 0.286, 0.714, 0.429). The focus, 70% across the area, then falls on the mask's middle, 0.5.
// The early return avoids dividing by zero for an empty area.
eng::Rect GradientPainter::GradientMaskCrop(Vec2 focus, Vec2 fillAreaSize) {
  const float w = fillAreaSize.x, h = fillAreaSize.y;
  const float left = focus.x + w / 2, right = w / 2 - focus.x;
  const float bottom = focus.y + h / 2, top = h / 2 - focus.y;
  const float m = std::max({left, right, bottom, top});
  if (m <= 0) return {0, 0, 1, 1};
  return {(m - left) / (2 * m), (m - bottom) / (2 * m), w / (2 * m), h / (2 * m)};
}

// Two factors multiply, and the product is capped at 2. Pure blue has saturation + value = 2 and
// grey 0.114, so bright is about 1.17 and light stays 1. White has no saturation, so bright stays
// 1 and light is 1.7. Pure yellow would reach about 3.5 and is cut to 2. Black skips the
// saturation division.
float GradientPainter::CorrectedIntensity(Color baseColor, float intensity) {
  const float maxChannel = std::max({baseColor.r, baseColor.g, baseColor.b});
  const float minChannel = std::min({baseColor.r, baseColor.g, baseColor.b});
  const float value = maxChannel;
  const float saturation = maxChannel > 0 ? (maxChannel - minChannel) / maxChannel : 0;
  const float grey = 0.299f * baseColor.r + 0.587f * baseColor.g + 0.114f * baseColor.b;
  float bright = 1;
  if (saturation + value > 1.5f) {
    bright = (saturation + value - 1.5f) * 3 * grey + 1;
    eng::Log::Info("gradient: correction for bright " + Number(bright));
  }
  float light = 1;
  if (grey > 0.6f) {
    light = grey * 1.7f;
    eng::Log::Info("gradient: correctionForLight for light " + Number(light));
  }
  return intensity * std::min(bright * light, 2.0f);
}

const Texture2D* GradientPainter::MaskPicture() {
  std::shared_ptr<Texture2D>* slot = &radialGradientTexture;
  if (gradientType == GradientType::ripple) slot = &rippleGradientTexture;
  if (gradientType == GradientType::diagonal) slot = &diagonalGradientTexture;
  // A texture already set in the slot wins over the packed mask. The result is null when loading
  // fails, which the caller answers with a flat paint.
  if (!*slot) *slot = PackedMask(gradientType);
  baseGradientMaskTexture = *slot;
  return baseGradientMaskTexture.get();
}

Vec2 GradientPainter::FillAreaSizeInCanvasPixels() const {
  eng::Vec3 zoom = ZoomContainer::Instance()->CurrentZoomFactor();
  eng::Vec3 scale = transform()->lossyScale();
  // The object's world scale includes the zoom, so it is divided out: 50 texture pixels at scale 4
  // and zoom 2 cover 100 canvas pixels.
  return {static_cast<float>(fillTexture->width()) * scale.x / zoom.x,
          static_cast<float>(fillTexture->height()) * scale.y / zoom.y};
}
