// Exporting a 1100 x 1732 drawing for printing at 2x and 4x: a catalogue page's line art (1024 x 1024,
// centred as the canvas places it) over a paint layer of six colour bands. Timed are the picture
// (the line art drawn again at the print size over the scaled paint) and, apart, its PNG encoding,
// as the export writes it; the figure printed is their sum per export.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "persistence/PrintExport.h"
#include "platform/ImageCodec.h"
#include "platform/Resources.h"
#include "platform/Texture.h"

namespace {

constexpr int kWidth = 1100, kHeight = 1732;
constexpr const char* kPage = "ColoringPages/1024/mandala_complex_01.png";
constexpr int kPngCompressionLevel = 1;  // the export's

struct Drawing {
  std::shared_ptr<eng::Texture2D> paint, lineArt;
};

const Drawing& BenchDrawing() {
  static Drawing drawing = [] {
    eng::Resources::SetRoot(MANDALA_RESOURCES);
    Drawing d;
    d.lineArt = eng::Texture2D::FromImage(*eng::Resources::LoadBytes(kPage), kPage);
    d.paint = eng::Texture2D::Create(kWidth, kHeight, eng::TextureFormat::RGB24);
    const eng::Color32 bands[] = {{242, 107, 91, 255}, {47, 156, 149, 255}, {165, 139, 224, 255},
                                  {247, 206, 70, 255},  {91, 181, 232, 255}, {255, 255, 255, 255}};
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) d.paint->SetPixel32(x, y, bands[(x / 97 + y / 131) % 6]);
    return d;
  }();
  return drawing;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_PrintExport(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const Drawing& drawing = BenchDrawing();
  if (!drawing.lineArt) {
    state.SkipWithError("the page picture cannot be read");
    return;
  }
  double composeMs = 0, encodeMs = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    std::shared_ptr<eng::Texture2D> print = print_export::Compose(*drawing.paint, {drawing.lineArt.get(), false}, scale);
    composeMs += MillisecondsSince(start);
    start = std::chrono::steady_clock::now();
    std::vector<uint8_t> png = eng::ImageCodec::EncodePng(*print, kPngCompressionLevel);
    encodeMs += MillisecondsSince(start);
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  double n = static_cast<double>(state.iterations());
  state.counters["picture_ms"] = composeMs / n;
  state.counters["png_ms"] = encodeMs / n;
  state.counters["png_MB"] = static_cast<double>(bytes) / 1e6;
  std::printf("print export of a %dx%d drawing at %dx (%dx%d): picture %.0f ms + PNG %.0f ms = %.0f ms, %.1f MB\n",
              kWidth, kHeight, scale, kWidth * scale, kHeight * scale, composeMs / n, encodeMs / n,
              (composeMs + encodeMs) / n, static_cast<double>(bytes) / 1e6);
}

}  // namespace

BENCHMARK(BM_PrintExport)->Arg(2)->Arg(4)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
