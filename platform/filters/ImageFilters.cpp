/*
 * Runs a chain of image filters by passing a view of the current pixels from step to step. Every
 * step's output size is worked out and checked first, so a refused chain returns before the
 * destination is touched. Early steps write to two scratch buffers; the trailing run of in-place
 * steps works directly in the destination. If the last step cannot run in place, its result is
 * copied over at the end.
 */
#include "platform/filters/ImageFilters.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/filters/FilterKernels.h"

namespace eng {

namespace fk = filter_kernels;

namespace {

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Filters that read each output pixel's own input pixel (or a copy they make first).
bool WorksInPlace(const ImageFilter& filter) {
  return std::holds_alternative<ColorOverlay>(filter) || std::holds_alternative<ColorReplace>(filter) ||
         std::holds_alternative<GaussianBlur>(filter) || std::holds_alternative<Sharpen>(filter);
}

// Widened before multiplying: 70000 x 70000 is 4.9 billion, past a 32-bit int.
bool SizeAllowed(Vec2Int size) {
  return size.x > 0 && size.y > 0 && static_cast<int64_t>(size.x) * size.y <= kMaxTexturePixels;
}

size_t ByteSize(Vec2Int size) { return static_cast<size_t>(size.x) * size.y * 4; }

void RunStep(const ImageFilter& filter, const fk::PixelView& in, uint8_t* out, Vec2Int outSize) {
  // There is no catch-all, so a new filter type fails to compile until it gets a case here. Only
  // Crop and Resize take `outSize`; the others keep the input's size.
  std::visit(Overloaded{
                 [&](const ColorOverlay& f) { fk::ApplyColorOverlay(in, out, f); },
                 [&](const ColorReplace& f) { fk::ApplyColorReplace(in, out, f); },
                 [&](const Crop& f) { fk::ApplyCrop(in, out, outSize.x, outSize.y, f); },
                 [&](const Rotate& f) { fk::ApplyRotate(in, out, f); },
                 [&](const GaussianBlur& f) { fk::ApplyGaussianBlur(in, out, f.sigma); },
                 [&](const Sharpen& f) { fk::ApplySharpen(in, out, f); },
                 [&](const Resize&) { fk::ApplyResize(in, out, outSize.x, outSize.y); },
             },
             filter);
}

// Makes the destination RGBA32 of `size`, keeping what it holds when it already is.
void PrepareDestination(Texture2D& destination, Vec2Int size) {
  // When the destination is also the source, the first direct step still reads these pixels, so a
  // matching texture must not be reinitialized.
  if (destination.format() != TextureFormat::RGBA32 || destination.width() != size.x || destination.height() != size.y)
    destination.Reinitialize(size.x, size.y, TextureFormat::RGBA32);
}

}  // namespace

namespace filter_kernels {

// The view owns nothing: it points into the texture, or into `scratch` for other formats, and that
// storage must outlive it.
PixelView ViewOf(const Texture2D& texture, std::vector<uint8_t>& scratch) {
  PixelView view{texture.RawData(), texture.width(), texture.height(), texture.filterMode, texture.wrapMode};
  if (texture.format() == TextureFormat::RGBA32) return view;
  std::vector<Color32> pixels = texture.GetPixels32();
  scratch.resize(pixels.size() * 4);
  std::memcpy(scratch.data(), pixels.data(), scratch.size());
  view.data = scratch.data();
  return view;
}

}  // namespace filter_kernels

Vec2Int ImageFilters::OutputSize(const ImageFilter& filter, Vec2Int size) {
  // Half a pixel rounds up: 0.5 of 101 gives 51. A sliver such as 0.001 of 100 rounds to 0 and is
  // raised to 1.
  if (const auto* crop = std::get_if<Crop>(&filter))
    return {std::max(1, static_cast<int>(std::lround(crop->area.width * static_cast<float>(size.x)))),
            std::max(1, static_cast<int>(std::lround(crop->area.height * static_cast<float>(size.y))))};
  if (const auto* resize = std::get_if<Resize>(&filter)) return {resize->width, resize->height};
  return size;
}

bool ImageFilters::Render(const Texture2D& source, Texture2D& destination, std::span<const ImageFilter> chain) {
  std::vector<Vec2Int> sizes;
  sizes.reserve(chain.size());
  Vec2Int size{source.width(), source.height()};
  for (const ImageFilter& filter : chain) {
    size = OutputSize(filter, size);
    if (!SizeAllowed(size)) {
      Log::Warning("ImageFilters: refused an output of " + std::to_string(size.x) + " x " + std::to_string(size.y) +
                   " pixels.");
      return false;
    }
    sizes.push_back(size);
  }

  std::vector<uint8_t> converted;
  fk::PixelView view = fk::ViewOf(source, converted);
  // From step `direct` on every step writes the destination, in place after the first.
  size_t direct = chain.size();
  while (direct > 0 && WorksInPlace(chain[direct - 1])) --direct;

  // For Crop, GaussianBlur, Rotate, Sharpen, `direct` is 3: Crop fills the first buffer, the blur
  // reuses it, Rotate reads it into the second, and Sharpen writes the destination.
  std::vector<uint8_t> buffers[2];
  for (size_t k = 0; k < chain.size(); ++k) {
    uint8_t* out = nullptr;
    if (k >= direct) {
      // Reinitializing cannot destroy the input here: after an earlier step it lies in a buffer.
      // Later steps keep this size, so once is enough.
      if (k == direct) PrepareDestination(destination, sizes[k]);
      out = destination.RawData();
    } else {
      bool inFirst = view.data == buffers[0].data() && !buffers[0].empty();
      bool inSecond = view.data == buffers[1].data() && !buffers[1].empty();
      std::vector<uint8_t>& target =
          WorksInPlace(chain[k]) && (inFirst || inSecond) ? buffers[inFirst ? 0 : 1] : buffers[inFirst ? 1 : 0];
      target.resize(ByteSize(sizes[k]));
      out = target.data();
    }
    RunStep(chain[k], view, out, sizes[k]);
    // Filter and wrap mode stay the source's, so later steps sample by them too.
    view.data = out;
    view.width = sizes[k].x;
    view.height = sizes[k].y;
  }
  // The pointers match for an empty chain rendering an RGBA32 texture onto itself, which needs no
  // copy.
  if (direct == chain.size() && view.data != destination.RawData()) {
    // The last step was not in place (or there was none): its result lies in a buffer or the source.
    PrepareDestination(destination, {view.width, view.height});
    std::memcpy(destination.RawData(), view.data, ByteSize({view.width, view.height}));
  }
  destination.Apply();
  return true;
}

}  // namespace eng
