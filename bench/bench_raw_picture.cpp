// Writing and reading back a saved drawing of 1100 x 1732 RGB pixels: as a compressed RAW file
// (zstd level 1), as PNG at the fast level, as JPEG at quality 100, and the same RAW container
// with zlib level 1 for comparison. Times per picture in milliseconds; sizes and ratios follow.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "persistence/BufferCompression.h"
#include "persistence/QuorvelIO.h"
#include "persistence/RawContainer.h"
#include "persistence/RawFileWriter.h"
#include "platform/Application.h"
#include "platform/FileSystem.h"

namespace {

// Times the same synthetic picture going through several encodings, with its compression also
// measured apart from any file. TypicalDrawing paints the picture once, Drawing() keeps it for the
// whole run, and DataFolder() points the application's data path at a folder of this process,
// against which the bare file names given to QuorvelIO resolve. The read and decompress benchmarks
// make their own input before their timed loop, so they run alone or in another order. main must
// touch the picture and the folder before the benchmarks start, and deletes the folder after them.
constexpr int kWidth = 1100, kHeight = 1732;

// A coloured mandala page: rings cut into petals, most filled with flat colours, two with radial
// gradients, some left white, all outlined in black.
std::shared_ptr<eng::Texture2D> TypicalDrawing() {
  static const eng::Color32 palette[] = {{231, 76, 60, 255},  {241, 196, 15, 255},  {46, 204, 113, 255},
                                         {52, 152, 219, 255}, {155, 89, 182, 255},  {230, 126, 34, 255},
                                         {26, 188, 156, 255}, {236, 112, 160, 255}, {255, 255, 255, 255}};
  auto texture = eng::Texture2D::Create(kWidth, kHeight, eng::TextureFormat::RGB24);
  // p moves on three bytes per pixel and is not realigned between rows, so the loop relies on
  // RGB24 rows lying back to back without padding.
  uint8_t* p = texture->RawData();
  const double cx = kWidth / 2.0, cy = kHeight / 2.0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x, p += 3) {
      double dx = x - cx, dy = y - cy, r = std::hypot(dx, dy);
      // atan2 gives -pi to pi; adding pi makes the angle run from 0 to 2 pi, which keeps sector,
      // and with it the palette index, from going negative.
      double angle = std::atan2(dy, dx) + std::numbers::pi;
      int ring = static_cast<int>(r / 60);
      // The petal count cycles through 8, 12 and 16 from ring to ring: r = 200 lies in ring 3,
      // which has 8 petals, and r = 250 in ring 4, which has 12.
      int petals = 8 + 4 * (ring % 3);
      double sector = angle / (2 * std::numbers::pi) * petals;
      // Both edges are distances in pixels, from the ring's inner border and along the arc from
      // the petal's start, so outlines stay about 3 pixels wide at any radius. At r = 200 with 8
      // petals, a petal's arc is about 157 pixels long.
      double ringEdge = std::fmod(r, 60.0),
             sectorEdge = (sector - std::floor(sector)) * r * 2 * std::numbers::pi / petals;
      eng::Color32 c;
      // Beyond 520 pixels from the centre white wins over the outlines, so the page around the
      // mandala stays blank.
      if (r > 520 || ringEdge < 3 || sectorEdge < 3) {
        c = r > 520 ? eng::Color32{255, 255, 255, 255} : eng::Color32{0, 0, 0, 255};
      } else if (ring == 3 || ring == 6) {
        // t stays below 1, so red falls from 255 towards 135 and green rises from 180 towards 240,
        // both within a byte. Halfway, at t = 0.5, the colour is 195, 210, 220.
        double t = ringEdge / 60.0;
        c = {static_cast<uint8_t>(255 - 120 * t), static_cast<uint8_t>(180 + 60 * t), 220, 255};
      } else {
        // Ring 4, petal 5 gives 25 % 9 = 7, the pink entry; index 8 is white, a petal left
        // uncoloured.
        c = palette[(ring * 5 + static_cast<int>(sector)) % std::size(palette)];
      }
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  }
  return texture;
}

const eng::Texture2D& Drawing() {
  static std::shared_ptr<eng::Texture2D> drawing = TypicalDrawing();
  return *drawing;
}

// The data folder the file layer works in, removed at the end.
const std::string& DataFolder() {
  static std::string folder = [] {
    // The process id keeps two runs at the same time out of each other's files.
    std::string f = (std::filesystem::temp_directory_path() / ("mandala-bench-" + std::to_string(getpid()))).string();
    eng::Application::SetDataPath(f);
    return eng::Application::persistentDataPath();
  }();
  return folder;
}

std::shared_ptr<eng::Texture2D> Import(const std::string& path, QuorvelIO::ImageEncoding encoding) {
  return QuorvelIO::ImportImageToTexture(path, encoding, eng::TextureFormat::RGB24, eng::FilterMode::Point);
}

// A size that cannot be had counts as 0 bytes.
size_t FileSize(const std::string& path) { return eng::fs::SizeOf(DataFolder() + "/" + path).value_or(0); }

void SetFileCounters(benchmark::State& state, size_t fileBytes) {
  state.counters["file_KiB"] = static_cast<double>(fileBytes) / 1024;
  // Raw pixels over stored bytes: the picture holds 1100 * 1732 * 3 = 5,715,600 bytes, so a file
  // of 571,560 bytes has a ratio of 10.
  state.counters["ratio"] = static_cast<double>(Drawing().RawSize()) / static_cast<double>(fileBytes);
}

// What a RAW save costs: the private copy taken on the main thread, then compression, the
// container and the atomic file write that the writer thread does.
void WriteRawZstd() {
  // A failed write ends the program, so no time is reported for a save that did not happen.
  if (!RawFileWriter::WriteNow(DataFolder() + "/drawing.raw", CopyRawTexture(Drawing(), true))) std::abort();
}

// The same container with its pixels deflated by zlib at level 1 instead of zstd.
void WriteRawZlib() {
  QuorvelIO::RawTexture raw = CopyRawTexture(Drawing(), true);
  // compressBound is zlib's worst case for this input. compress2 takes size as the room available
  // and leaves the packed length in it, to which the buffer is then cut.
  uLongf size = compressBound(raw.TextureRaw.size());
  std::vector<uint8_t> packed(size);
  compress2(packed.data(), &size, raw.TextureRaw.data(), raw.TextureRaw.size(), 1);
  packed.resize(size);
  raw.TextureRaw = std::move(packed);
  std::string path = DataFolder() + "/drawing_zlib.raw";
  if (!eng::fs::WriteAtomically(path, EncodeRawContainer(raw), "_tmp").ok()) std::abort();
}

// Needs the file of WriteRawZlib in place. The container's pixels are still deflated after
// decoding and are inflated straight into the new texture's memory.
std::shared_ptr<eng::Texture2D> ReadRawZlib() {
  std::string reason;
  auto raw = DecodeRawContainer(*QuorvelIO::ReadBytes("drawing_zlib.raw"), reason);
  auto texture = eng::Texture2D::Create(raw->Width, raw->Height, eng::TextureFormat::RGB24);
  uLongf size = texture->RawSize();
  uncompress(texture->RawData(), &size, raw->TextureRaw.data(), raw->TextureRaw.size());
  return texture;
}

void BM_RawZstd_Write(benchmark::State& state) {
  for (auto _ : state) WriteRawZstd();
  SetFileCounters(state, FileSize("drawing.raw"));
}

void BM_RawZstd_EncodeOnly(benchmark::State& state) {
  // The copy and the encoding without the file; set against BM_RawZstd_Write, it shows what
  // writing to disk adds.
  for (auto _ : state) benchmark::DoNotOptimize(EncodeRawFile(CopyRawTexture(Drawing(), true)));
}

void BM_RawZstd_Read(benchmark::State& state) {
  WriteRawZstd();
  for (auto _ : state) benchmark::DoNotOptimize(Import("drawing.raw", QuorvelIO::ImageEncoding::RAW));
}

void BM_RawZlib1_Write(benchmark::State& state) {
  for (auto _ : state) WriteRawZlib();
  SetFileCounters(state, FileSize("drawing_zlib.raw"));
}

void BM_RawZlib1_Read(benchmark::State& state) {
  WriteRawZlib();
  for (auto _ : state) benchmark::DoNotOptimize(ReadRawZlib());
}

// The compression step alone, into and out of buffers made beforehand.
void BM_Zstd1_CompressOnly(benchmark::State& state) {
  std::span<const uint8_t> pixels(Drawing().RawData(), Drawing().RawSize());
  std::vector<uint8_t> packed;
  for (auto _ : state) packed = CompressBuffer(pixels);
  // No file is involved here: the counters describe the packed pixels alone, without the container
  // around them.
  SetFileCounters(state, packed.size());
}

void BM_Zstd1_DecompressOnly(benchmark::State& state) {
  std::vector<uint8_t> packed = CompressBuffer(std::span<const uint8_t>(Drawing().RawData(), Drawing().RawSize()));
  std::vector<uint8_t> pixels(Drawing().RawSize());
  std::string reason;
  for (auto _ : state) benchmark::DoNotOptimize(DecompressBuffer(packed, std::span<uint8_t>(pixels), reason));
}

void BM_Zlib1_CompressOnly(benchmark::State& state) {
  std::vector<uint8_t> packed(compressBound(Drawing().RawSize()));
  uLongf size = 0;
  for (auto _ : state) {
    // compress2 has overwritten size with the packed length, so the full capacity is restored for
    // each pass.
    size = packed.size();
    compress2(packed.data(), &size, Drawing().RawData(), Drawing().RawSize(), 1);
  }
  SetFileCounters(state, size);
}

void BM_Zlib1_DecompressOnly(benchmark::State& state) {
  std::vector<uint8_t> packed(compressBound(Drawing().RawSize()));
  uLongf size = packed.size();
  compress2(packed.data(), &size, Drawing().RawData(), Drawing().RawSize(), 1);
  std::vector<uint8_t> pixels(Drawing().RawSize());
  for (auto _ : state) {
    uLongf out = pixels.size();
    benchmark::DoNotOptimize(uncompress(pixels.data(), &out, packed.data(), size));
  }
}

void BM_PngFast_Write(benchmark::State& state) {
  for (auto _ : state)
    QuorvelIO::ExportTextureToImageFormat(Drawing(), "drawing.png", QuorvelIO::ImageEncoding::PNG, 0);
  SetFileCounters(state, FileSize("drawing.png"));
}

void BM_PngFast_Read(benchmark::State& state) {
  QuorvelIO::ExportTextureToImageFormat(Drawing(), "drawing.png", QuorvelIO::ImageEncoding::PNG, 0);
  for (auto _ : state) benchmark::DoNotOptimize(Import("drawing.png", QuorvelIO::ImageEncoding::PNG));
}

void BM_Jpeg100_Write(benchmark::State& state) {
  for (auto _ : state)
    QuorvelIO::ExportTextureToImageFormat(Drawing(), "drawing.jpg", QuorvelIO::ImageEncoding::JPG, 100);
  SetFileCounters(state, FileSize("drawing.jpg"));
}

void BM_Jpeg100_Read(benchmark::State& state) {
  QuorvelIO::ExportTextureToImageFormat(Drawing(), "drawing.jpg", QuorvelIO::ImageEncoding::JPG, 100);
  for (auto _ : state) benchmark::DoNotOptimize(Import("drawing.jpg", QuorvelIO::ImageEncoding::JPG));
}

}  // namespace

BENCHMARK(BM_RawZstd_Write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawZstd_EncodeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawZstd_Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawZlib1_Write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawZlib1_Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zstd1_CompressOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zlib1_CompressOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zstd1_DecompressOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zlib1_DecompressOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngFast_Write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngFast_Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Jpeg100_Write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Jpeg100_Read)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // Evaluating these arguments paints the picture and sets the data path, keeping that work out of
  // the first timing and giving the PNG and JPEG exports their folder even when run alone.
  std::printf(
      "picture: %d x %d RGB, %zu bytes of pixels, in %s; RAW writes include the atomic file write with "
      "its flush to disk, PNG and JPEG writes a plain file write\n",
      kWidth, kHeight, Drawing().RawSize(), DataFolder().c_str());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(DataFolder());
  return 0;
}
