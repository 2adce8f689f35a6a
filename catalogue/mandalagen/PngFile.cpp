/*
 * Turns pixel buffers into PNG bytes in memory and writes bytes to disk. The public encoders
 * differ in how they prepare the header, palette and samples; they share Encode, which runs
 * libspng and returns an empty vector on failure. Line art is reduced to sixteen alpha levels
 * through one lookup table, used both for rounding an image and for choosing palette indices, so
 * the two agree. Colour pictures get a palette counted from their own pixels.
 */
#include "PngFile.h"

#include <spng.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unordered_map>
#include <utility>

namespace pagegen {

namespace {

constexpr size_t kPaletteSize = 256;  // the most a PNG palette holds
// Eight levels up to the fillable limit and eight above it.
constexpr std::array<uint8_t, 16> kLevels = {0, 21, 43, 64, 86, 107, 129, 150, 151, 166, 181, 196, 211, 226, 241, 255};

// Maps each alpha to a position in kLevels, worked out once. Only the half on the alpha's own side
// of the limit is searched, and the strict comparison keeps the lower level on a tie: 32 is 11
// away from both 21 and 43 and gets index 1, level 21.
const std::array<uint8_t, 256>& LevelIndex() {
  static const std::array<uint8_t, 256> index = [] {
    std::array<uint8_t, 256> table{};
    for (int alpha = 0; alpha < 256; ++alpha) {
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

// Each step runs only while error is still zero, so the message names the first failure. The
// pixels must already have the layout the header describes, because SPNG_FMT_PNG asks for no
// conversion.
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
    // libspng hands over ownership of this buffer, so it is freed here once copied.
    std::free(buffer);
  } else {
    std::fprintf(stderr, "pagegen: PNG encoding failed: %s\n", spng_strerror(error));
  }
  spng_ctx_free(ctx);
  return bytes;
}

uint32_t ColourAt(const std::vector<uint8_t>& rgb, size_t pixel) {
  return uint32_t{rgb[3 * pixel]} << 16 | uint32_t{rgb[3 * pixel + 1]} << 8 | rgb[3 * pixel + 2];
}

// Sums the squared differences of the three channels: 0x102030 and 0x112233 differ by 1, 2 and 3,
// giving 14.
int SquaredDistance(uint32_t a, uint32_t b) {
  int sum = 0;
  for (int shift : {16, 8, 0}) {
    int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    sum += d * d;
  }
  return sum;
}

// Most common first; equal counts in colour order, so that the palette does not follow the hashing.
std::vector<uint32_t> CommonColours(const std::vector<uint8_t>& rgb, size_t limit) {
  std::unordered_map<uint32_t, size_t> counts;
  for (size_t i = 0; i < rgb.size() / 3; ++i) ++counts[ColourAt(rgb, i)];
  std::vector<std::pair<uint32_t, size_t>> byCount(counts.begin(), counts.end());
  std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  std::vector<uint32_t> colours;
  for (size_t i = 0; i < byCount.size() && i < limit; ++i) colours.push_back(byCount[i].first);
  return colours;
}

// The first of the nearest, so that equal distances always choose the same entry.
uint8_t Nearest(const std::vector<uint32_t>& palette, uint32_t colour) {
  size_t best = 0;
  for (size_t i = 1; i < palette.size(); ++i) {
    if (SquaredDistance(palette[i], colour) < SquaredDistance(palette[best], colour)) best = i;
  }
  return static_cast<uint8_t>(best);
}

}  // namespace

void QuantiseToLineArtLevels(AlphaImage& image) {
  for (uint8_t& alpha : image.alpha) alpha = kLevels[LevelIndex()[alpha]];
}

std::vector<uint8_t> EncodeLineArtPng(const AlphaImage& image) {
  spng_ihdr ihdr{static_cast<uint32_t>(image.width), static_cast<uint32_t>(image.height), 4, SPNG_COLOR_TYPE_INDEXED, 0, 0, 0};
  spng_plte plte{};
  // The entries stay zero, which is black; only the alpha in the tRNS chunk tells them apart.
  plte.n_entries = kLevels.size();
  spng_trns trns{};
  trns.n_type3_entries = kLevels.size();
  for (size_t i = 0; i < kLevels.size(); ++i) trns.type3_alpha[i] = kLevels[i];
  // Two pixels a byte, the left one in the high half.
  size_t rowBytes = (static_cast<size_t>(image.width) + 1) / 2;
  // Starts at zero because the half bytes are ORed in. A width of 5 takes 3 bytes a row, and the
  // low half of the third stays zero.
  std::vector<uint8_t> packed(rowBytes * image.height);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      uint8_t index = LevelIndex()[image.alpha[static_cast<size_t>(y) * image.width + x]];
      packed[y * rowBytes + x / 2] |= x % 2 == 0 ? index << 4 : index;
    }
  }
  return Encode(ihdr, &plte, &trns, packed);
}

std::vector<uint8_t> EncodeGreyPng(const std::vector<uint8_t>& grey, int width, int height) {
  spng_ihdr ihdr{static_cast<uint32_t>(width), static_cast<uint32_t>(height), 8, SPNG_COLOR_TYPE_GRAYSCALE, 0, 0, 0};
  return Encode(ihdr, nullptr, nullptr, grey);
}

std::vector<uint8_t> EncodeRgbaPng(const std::vector<uint8_t>& rgba, int width, int height) {
  spng_ihdr ihdr{static_cast<uint32_t>(width), static_cast<uint32_t>(height), 8, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 0, 0, 0};
  return Encode(ihdr, nullptr, nullptr, rgba);
}

std::vector<uint8_t> EncodePalettePng(const std::vector<uint8_t>& rgb, int width, int height) {
  // Multiplying from size_t keeps the byte count from overflowing int. Refusing empty pictures
  // also guarantees at least one palette entry, which Nearest relies on without checking.
  if (width <= 0 || height <= 0 || rgb.size() != size_t{3} * width * height) {
    std::fprintf(stderr, "pagegen: %zu bytes are no %dx%d colour picture\n", rgb.size(), width, height);
    return {};
  }
  std::vector<uint32_t> palette = CommonColours(rgb, kPaletteSize);
  std::unordered_map<uint32_t, uint8_t> indexOf;
  std::vector<uint8_t> indices(rgb.size() / 3);
  for (size_t i = 0; i < indices.size(); ++i) {
    // Remembers the index of each distinct colour, so the palette is searched once per colour
    // rather than once per pixel. A colour in the palette finds itself at distance 0.
    auto [entry, added] = indexOf.try_emplace(ColourAt(rgb, i), 0);
    if (added) entry->second = Nearest(palette, entry->first);
    indices[i] = entry->second;
  }
  spng_ihdr ihdr{static_cast<uint32_t>(width), static_cast<uint32_t>(height), 8, SPNG_COLOR_TYPE_INDEXED, 0, 0, 0};
  spng_plte plte{};
  plte.n_entries = static_cast<uint32_t>(palette.size());
  for (size_t i = 0; i < palette.size(); ++i) {
    plte.entries[i] = {static_cast<uint8_t>(palette[i] >> 16), static_cast<uint8_t>(palette[i] >> 8),
                       static_cast<uint8_t>(palette[i]), 255};
  }
  return Encode(ihdr, &plte, nullptr, indices);
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream in a failed state, so this test reports it too.
  if (!out) std::fprintf(stderr, "pagegen: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

}  // namespace pagegen
