// PNG and JPEG coding of a coloured mandala page of 1100 x 1732 RGB pixels: PNG at the fast level (1),
// JPEG at quality 100 (saved drawings) and 75 (sharing). Prints ms per picture, raw_MB
// per second (MB/s of raw pixels) and the file size.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/ImageCodec.h"
#include "platform/Texture.h"

namespace {

constexpr int kWidth = 1100;
constexpr int kHeight = 1732;
// Raw size of the page at three bytes a pixel: 1100 * 1732 * 3 = 5,715,600 bytes, the 5.7 MB named
// in the label. Starting from a double keeps the whole product in floating point.
constexpr double kRawBytes = double{kWidth} * kHeight * 3;

// Line art over flat and gradient fills with a few textured brush strokes, like a finished page.
void DrawPage(cairo_t* cr) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  const double cx = kWidth / 2.0, cy = kHeight / 2.0;
  // Rings go from the largest to the smallest, so inner petals paint over outer ones. Ring 6 has
  // 30 petals at radius 480, ring 1 has 10 at radius 80.
  for (int ring = 6; ring >= 1; --ring) {
    int petals = 6 + ring * 4;
    double radius = ring * 80.0;
    for (int i = 0; i < petals; ++i) {
      double angle = 2 * M_PI * i / petals + ring * 0.3;
      cairo_save(cr);
      cairo_translate(cr, cx + std::cos(angle) * radius * 0.6, cy + std::sin(angle) * radius * 0.6);
      cairo_rotate(cr, angle);
      cairo_scale(cr, radius * 0.45, radius * 0.16);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      // The ellipse is a unit circle traced under a scaled matrix. Restoring before the stroke
      // keeps the path but drops the scale, so the outline has an even width and the gradient
      // below is in page coordinates.
      cairo_restore(cr);
      cairo_pattern_t* fill = cairo_pattern_create_linear(cx, cy - radius, cx, cy + radius);
      cairo_pattern_add_color_stop_rgb(fill, 0, 0.9 - ring * 0.1, 0.3 + i % 3 * 0.2, 0.5 + ring * 0.07);
      cairo_pattern_add_color_stop_rgb(fill, 1, 0.2 + i % 4 * 0.15, 0.8 - ring * 0.08, 0.4);
      cairo_set_source(cr, fill);
      cairo_fill_preserve(cr);
      // Drops only this function's reference; the context holds its own while the pattern is its
      // source.
      cairo_pattern_destroy(fill);
      cairo_set_source_rgb(cr, 0.05, 0.05, 0.05);
      cairo_set_line_width(cr, 2 + ring % 3);
      cairo_stroke(cr);
    }
    cairo_arc(cr, cx, cy, radius * 0.35, 0, 2 * M_PI);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  // A fixed seed and wrapping unsigned arithmetic give the same strokes on every run, so file
  // sizes can be compared between runs.
  uint32_t seed = 12345;
  for (int stroke = 0; stroke < 40; ++stroke) {
    seed = seed * 1664525 + 1013904223;
    double x = seed % kWidth, y = (seed >> 11) % kHeight;
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + 120, y - 60, x + 180, y + 90, x + 300, y + 20);
    cairo_set_source_rgba(cr, (seed >> 3) % 255 / 255.0, (seed >> 9) % 255 / 255.0, (seed >> 17) % 255 / 255.0, 0.7);
    cairo_set_line_width(cr, 18);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
}

// Brush grain: a little noise over the strokes' pixels, as textured brushes leave it.
uint8_t Grain(uint8_t value, uint32_t& seed) {
  seed = seed * 1664525 + 1013904223;
  // The top three bits give 0 to 7, so the shift is -4 to 3. The clamp stops wrap-around: 254 + 3
  // becomes 255, not 1.
  int v = value + static_cast<int>(seed >> 29) - 4;
  return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

std::shared_ptr<eng::Texture2D> MakePage() {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  DrawPage(cr);
  cairo_destroy(cr);
  // Pending drawing must reach the image memory before its pixels are read directly.
  cairo_surface_flush(surface);
  auto page = eng::Texture2D::Create(kWidth, kHeight, eng::TextureFormat::RGB24);
  const uint8_t* pixels = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  uint32_t seed = 99;
  for (int row = 0; row < kHeight; ++row) {
    const auto* src = reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(row) * stride);
    // Rows are written in reverse order: cairo's top row 0 lands in texture row 1731. Each cairo
    // pixel is a 32-bit word with red in bits 16 to 23, packed here to three bytes.
    uint8_t* dst = page->RawData() + static_cast<size_t>(kHeight - 1 - row) * page->RowBytes();
    for (int x = 0; x < kWidth; ++x, dst += 3) {
      uint8_t r = src[x] >> 16, g = src[x] >> 8, b = src[x];
      // Pure white and near-black pixels stay exact, leaving flat paper and lines; everything else
      // gets noise, drawn separately for each channel. The outline colour 0.05 is about 13 of 255,
      // under the limit of 20.
      bool paper = r == 255 && g == 255 && b == 255, line = r < 20 && g < 20 && b < 20;
      dst[0] = paper || line ? r : Grain(r, seed);
      dst[1] = paper || line ? g : Grain(g, seed);
      dst[2] = paper || line ? b : Grain(b, seed);
    }
  }
  // Must come after the loop, since the source rows point into the surface's own memory.
  cairo_surface_destroy(surface);
  return page;
}

const eng::Texture2D& Page() {
  // Built on the first call and then shared, so every benchmark codes the same pixels.
  static const std::shared_ptr<eng::Texture2D> page = MakePage();
  return *page;
}

void Report(benchmark::State& state, size_t fileBytes) {
  // The library multiplies this by the iterations and divides by the time: 5.7156 MB in 10 ms a
  // picture shows as about 572 per second.
  state.counters["raw_MB"] = benchmark::Counter(kRawBytes / 1e6, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["file_MB"] = static_cast<double>(fileBytes) / 1e6;
  state.SetLabel("1100x1732 RGB24, 5.7 MB raw");
}

void BM_EncodePngFast(benchmark::State& state) {
  size_t size = 0;
  for (auto _ : state) {
    std::vector<uint8_t> png = Page().EncodeToPNG(1);
    size = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  Report(state, size);
}

void BM_DecodePng(benchmark::State& state) {
  // Encoded once ahead of the loop, so only decoding is timed.
  const std::vector<uint8_t> png = Page().EncodeToPNG(1);
  for (auto _ : state) benchmark::DoNotOptimize(eng::ImageCodec::DecodePng(png).get());
  Report(state, png.size());
}

void BM_EncodeJpeg(benchmark::State& state) {
  size_t size = 0;
  for (auto _ : state) {
    std::vector<uint8_t> jpeg = Page().EncodeToJPG(static_cast<int>(state.range(0)));
    size = jpeg.size();
    benchmark::DoNotOptimize(jpeg.data());
  }
  Report(state, size);
}

void BM_DecodeJpeg(benchmark::State& state) {
  const std::vector<uint8_t> jpeg = Page().EncodeToJPG(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(eng::ImageCodec::DecodeJpeg(jpeg).get());
  Report(state, jpeg.size());
}

BENCHMARK(BM_EncodePngFast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeJpeg)->ArgName("quality")->Arg(100)->Arg(75)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpeg)->ArgName("quality")->Arg(100)->Arg(75)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
