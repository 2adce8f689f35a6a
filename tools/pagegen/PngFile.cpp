/*
 * Encodes pixel buffers as PNG files in memory with libspng and writes byte buffers to disk. Line
 * art is stored as 4-bit indices into sixteen alpha levels, and one lookup table serves both the
 * rounding of an image and its packing, so an image that was rounded first is stored without
 * further loss. Encoding failures come back as an empty vector, which callers have to test before
 * writing.
 */
#include "PngFile.h"

#include <spng.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace pagegen {

namespace {

// Eight levels up to the fillable limit and eight above it.
constexpr std::array<uint8_t, 16> kLevels = {0, 21, 43, 64, 86, 107, 129, 150, 151, 166, 181, 196, 211, 226, 241, 255};

// Maps each alpha to the index of its nearest level, built once on the first call. Alpha 100 lies
// 14 from 86 and 7 from 107, so it gets index 5. On a tie the lower level stays, as the comparison
// is strict: 32 is 11 from both 21 and 43 and gets index 1.
const std::array<uint8_t, 256>& LevelIndex() {
  static const std::array<uint8_t, 256> index = [] {
    std::array<uint8_t, 256> table{};
    for (int alpha = 0; alpha < 256; ++alpha) {
      // Searching just the half on the alpha's own side of the limit keeps rounding from making a
      // fillable pixel unfillable or the reverse.
      int first = alpha <= kFillableAlpha ? 0 : 8;
      int best = first;
      for (int i = first; i < first + 8; ++i) {
        if (std::abs(kLevels[i] - alpha) < std::abs(kLevels[best] - alpha)) best = i;
      }
      table[alpha] = static_cast<uint8_t>(best);
    }
    return table;
  }();
  return index;
}

// Each step runs only while `error` is zero, so the first failure is the one reported. The palette
// and transparency may be null, and the pixels must already be packed as `ihdr` describes.
std::vector<uint8_t> Encode(spng_ihdr ihdr, const spng_plte* plte, const spng_trns* trns, const std::vector<uint8_t>& pixels) {
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  std::vector<uint8_t> bytes;
  if (!ctx) return bytes;
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, 9);
  int error = spng_set_ihdr(ctx, &ihdr);
  if (!error && plte) error = spng_set_plte(ctx, const_cast<spng_plte*>(plte));
  if (!error && trns) error = spng_set_trns(ctx, const_cast<spng_trns*>(trns));
  if (!error) error = spng_encode_image(ctx, pixels.data(), pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  size_t size = 0;
  void* buffer = error ? nullptr : spng_get_png_buffer(ctx, &size, &error);
  if (buffer) {
    bytes.assign(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + size);
    // libspng hands over ownership of the finished buffer, which comes from malloc, so it is
    // copied and then freed here.
    std::free(buffer);
  } else {
    std::fprintf(stderr, "pagegen: PNG encoding failed: %s\n", spng_strerror(error));
  }
  spng_ctx_free(ctx);
  return bytes;
}

}  // namespace

void QuantiseToLineArtLevels(AlphaImage& image) {
  for (uint8_t& alpha : image.alpha) alpha = kLevels[LevelIndex()[alpha]];
}

std::vector<uint8_t> EncodeLineArtPng(const AlphaImage& image) {
  spng_ihdr ihdr{static_cast<uint32_t>(image.width), static_cast<uint32_t>(image.height), 4, SPNG_COLOR_TYPE_INDEXED, 0, 0, 0};
  // The palette entries stay zero, so all sixteen are black and differ just in the alpha given to
  // them below.
  spng_plte plte{};
  plte.n_entries = kLevels.size();
  spng_trns trns{};
  trns.n_type3_entries = kLevels.size();
  for (size_t i = 0; i < kLevels.size(); ++i) trns.type3_alpha[i] = kLevels[i];
  // Two pixels a byte, the left one in the high half.
  size_t rowBytes = (static_cast<size_t>(image.width) + 1) / 2;
  // The bytes must start at zero because pixels are OR-ed in. With an odd width the last low half
  // stays zero: 5 pixels take 3 bytes.
  std::vector<uint8_t> packed(rowBytes * image.height);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      uint8_t index = LevelIndex()[image.alpha[static_cast<size_t>(y) * image.width + x]];
      // Indices 3 and 15 side by side become the byte 0x3F.
      packed[y * rowBytes + x / 2] |= x % 2 == 0 ? index << 4 : index;
    }
  }
  return Encode(ihdr, &plte, &trns, packed);
}

std::vector<uint8_t> EncodeGreyPng(const std::vector<uint8_t>& grey, int width, int height) {
  spng_ihdr ihdr{static_cast<uint32_t>(width), static_cast<uint32_t>(height), 8, SPNG_COLOR_TYPE_GRAYSCALE, 0, 0, 0};
  return Encode(ihdr, nullptr, nullptr, grey);
}

// The folder must exist, as a stream does not create it. A failed open leaves the stream failed
// and makes write do nothing, so the test below covers both.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::fprintf(stderr, "pagegen: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

}  // namespace pagegen
