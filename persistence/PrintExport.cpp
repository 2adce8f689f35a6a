// Index: the page picture resampled (Plane, TapsFor, Resample, Sharpened); the paint beside the
// lines (LinePixels, PaintBesideLine); a file under a free name (WriteUnderFreeName); the script
// command and state key; then the public operations, the reading (main thread) kept apart from the
// picture, its encoding and its file (any thread).
#include "persistence/PrintExport.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <future>
#include <vector>

#include "catalogue/mandalagen/AlphaImage.h"
#include "core/AppOptions.h"
#include "persistence/QuorvelIO.h"
#include "persistence/SaveLoad.h"
#include "platform/FileSystem.h"
#include "platform/ImageCodec.h"
#include "platform/Log.h"
#include "platform/UserDirs.h"
#include "platform/backend/Backend.h"
#include "platform/backend/ScriptCommands.h"
#include "platform/backend/StateReport.h"

namespace print_export {
namespace {

// Large pictures of flat colour: the fastest level is five times faster than 3 and 15 % larger.
constexpr int kPngCompressionLevel = 1;
// Paint under a line's soft edge is taken from the nearest pixel of a region within this reach.
constexpr int kRegionReach = 2;

struct Plane {
  int width = 0, height = 0, channels = 0;
  std::vector<float> values;
  float* Row(int y) { return &values[static_cast<size_t>(y) * width * channels]; }
  const float* Row(int y) const { return &values[static_cast<size_t>(y) * width * channels]; }
};

// Catmull-Rom weights of the four source taps for an output pixel `phase` pixels into its
// source pixel's run of `scale`, and the offset of the first tap.
struct Taps {
  std::array<float, 4> weight;
  int first;
};

Taps TapsFor(int phase, int scale) {
  double u = (phase + 0.5) / scale - 0.5;
  int base = static_cast<int>(std::floor(u));
  double t = u - base;
  double t2 = t * t, t3 = t2 * t;
  return {{static_cast<float>(-0.5 * t3 + t2 - 0.5 * t), static_cast<float>(1.5 * t3 - 2.5 * t2 + 1),
           static_cast<float>(-1.5 * t3 + 2 * t2 + 0.5 * t), static_cast<float>(0.5 * t3 - 0.5 * t2)},
          base - 1};
}

// The picture as premultiplied values 0..1: alpha only, or red, green, blue and alpha.
Plane ReadPicture(const eng::Texture2D& picture, bool ownColours) {
  Plane plane{picture.width(), picture.height(), ownColours ? 4 : 1, {}};
  plane.values.resize(static_cast<size_t>(plane.width) * plane.height * plane.channels);
  for (int y = 0; y < plane.height; ++y) {
    float* row = plane.Row(y);
    for (int x = 0; x < plane.width; ++x) {
      eng::Color32 c = picture.GetPixel32(x, y);
      float a = c.a / 255.0f;
      if (ownColours) {
        float* p = row + x * 4;
        p[0] = c.r / 255.0f * a;
        p[1] = c.g / 255.0f * a;
        p[2] = c.b / 255.0f * a;
        p[3] = a;
      } else {
        row[x] = a;
      }
    }
  }
  return plane;
}

// One separable Catmull-Rom pass along x (`alongX`) or y, source edges clamped.
Plane Resample(const Plane& in, int scale, bool alongX) {
  Plane out{alongX ? in.width * scale : in.width, alongX ? in.height : in.height * scale, in.channels, {}};
  out.values.assign(static_cast<size_t>(out.width) * out.height * out.channels, 0);
  std::vector<Taps> taps;
  for (int phase = 0; phase < scale; ++phase) taps.push_back(TapsFor(phase, scale));
  const int length = alongX ? in.width : in.height;
  const int c = in.channels;
  auto clampIndex = [length](int i) { return std::clamp(i, 0, length - 1); };
  if (alongX) {
    for (int y = 0; y < out.height; ++y) {
      const float* src = in.Row(y);
      float* dst = out.Row(y);
      for (int x = 0; x < out.width; ++x) {
        const Taps& t = taps[x % scale];
        int first = x / scale + t.first;
        for (int k = 0; k < 4; ++k) {
          const float* s = src + clampIndex(first + k) * c;
          for (int ch = 0; ch < c; ++ch) dst[x * c + ch] += t.weight[k] * s[ch];
        }
      }
    }
  } else {
    const int rowValues = in.width * c;
    for (int y = 0; y < out.height; ++y) {
      const Taps& t = taps[y % scale];
      int first = y / scale + t.first;
      float* dst = out.Row(y);
      for (int k = 0; k < 4; ++k) {
        const float* src = in.Row(clampIndex(first + k));
        float w = t.weight[k];
        for (int i = 0; i < rowValues; ++i) dst[i] += w * src[i];
      }
    }
  }
  return out;
}

// Rounds a value from 0 to 255 (std::lround costs a call per channel of millions of pixels).
uint8_t ToByte(float value) { return static_cast<uint8_t>(value + 0.5f); }

// A resampled edge ramps over `scale` pixels; steepening it about half coverage gives the edge of
// a line drawn at the larger size, of the same width.
uint8_t Sharpened(float alpha, int scale) {
  float a = std::clamp((alpha - 0.5f) * static_cast<float>(scale) + 0.5f, 0.0f, 1.0f);
  return ToByte(a * 255);
}

bool FitsTexture(int width, int height, int scale) {
  return width > 0 && height > 0 &&
         static_cast<int64_t>(width) * scale * static_cast<int64_t>(height) * scale <= eng::kMaxTexturePixels;
}

struct Offset {
  int x, y;
};

// Where the canvas puts the page picture: centred, whole pixels.
Offset PictureOffset(const eng::Texture2D& picture, int canvasWidth, int canvasHeight) {
  return {(canvasWidth - picture.width()) / 2, (canvasHeight - picture.height()) / 2};
}

// The canvas pixels the fill treats as line.
std::vector<uint8_t> LinePixels(const LineArt& lineArt, int width, int height) {
  std::vector<uint8_t> line(static_cast<size_t>(width) * height, 0);
  if (!lineArt.picture) return line;
  const eng::Texture2D& picture = *lineArt.picture;
  Offset at = PictureOffset(picture, width, height);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      int cx = at.x + x, cy = at.y + y;
      if (cx >= 0 && cx < width && cy >= 0 && cy < height && picture.GetPixel32(x, y).a > pagegen::kFillableAlpha)
        line[static_cast<size_t>(cy) * width + cx] = 1;
    }
  return line;
}

std::vector<eng::Color32> ReadPaint(const eng::Texture2D& paint) {
  std::vector<eng::Color32> pixels(static_cast<size_t>(paint.width()) * paint.height());
  for (int y = 0; y < paint.height(); ++y)
    for (int x = 0; x < paint.width(); ++x) pixels[static_cast<size_t>(y) * paint.width() + x] = paint.GetPixel32(x, y);
  return pixels;
}

// The paint for output pixel (x, y) whose canvas pixel is line: that of the nearest canvas pixel
// that is not, measured from the output pixel's centre, so each side of a line keeps its colour.
eng::Color32 PaintBesideLine(const std::vector<eng::Color32>& paint, const std::vector<uint8_t>& line, int width,
                             int height, int x, int y, int scale) {
  int qx = x / scale, qy = y / scale;
  double px = (x + 0.5) / scale, py = (y + 0.5) / scale;
  double best = 1e30;
  const eng::Color32* found = &paint[static_cast<size_t>(qy) * width + qx];
  for (int ny = std::max(0, qy - kRegionReach); ny <= std::min(height - 1, qy + kRegionReach); ++ny)
    for (int nx = std::max(0, qx - kRegionReach); nx <= std::min(width - 1, qx + kRegionReach); ++nx) {
      size_t i = static_cast<size_t>(ny) * width + nx;
      if (line[i]) continue;
      double dx = nx + 0.5 - px, dy = ny + 0.5 - py;
      if (double d = dx * dx + dy * dy; d < best) {
        best = d;
        found = &paint[i];
      }
    }
  return *found;
}

uint8_t Over(uint8_t paint, uint8_t lineColour, uint8_t lineAlpha) {
  return static_cast<uint8_t>((paint * (255 - lineAlpha) + lineColour * 255 + 127) / 255);
}

std::string DrawingName(std::string_view name) {
  size_t slash = name.rfind('/');
  return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

std::shared_ptr<eng::Texture2D> LoadLineArtOf(const ColoringPageModel& page) {
  if (page.IsClearColoringPage()) return nullptr;
  if (page.IsCreatedMandala()) {
    std::string name = page.ColoringPageType == ColoringPageTypes::ColoredLoadedMandala
                           ? SaveLoad::RemoveTimestampFromFilename(page.Name)
                           : page.Name;
    if (!SaveLoad::IsSafeName(name)) return nullptr;
    return QuorvelIO::ImportImageToTexture(
        SaveLoad::GetOriginalFolderBasedOnColoringType(ColoringPageTypes::CleanCreatedMandala) + name + ".png",
        QuorvelIO::ImageEncoding::Any, eng::TextureFormat::RGBA32, eng::FilterMode::Point);
  }
  return SaveLoad::GetTextureOfOriginalColoringPage(page.Name, page.IsMysteryDrawing(), page.IsSavedDrawing());
}

Result Failed(std::string reason) {
  Result result;
  result.reason = std::move(reason);
  return result;
}

// Written to a hidden name first and renamed without replacing, so a file is never overwritten
// and never seen half-written.
Result WriteUnderFreeName(const std::string& folder, std::string_view drawingName, int scale,
                          const std::vector<uint8_t>& bytes) {
  namespace fs = eng::fs;
  if (fs::IsSymbolicLink(folder)) return Failed(folder + " is a symbolic link");
  fs::FileError error;
  if (!fs::MakeFolders(folder, error)) return Failed("cannot make " + folder + " (" + error.message + ")");
  std::string temporary = folder + "/.mandala-print-" + std::to_string(::getpid()) + ".part";
  fs::FileError ignored;
  fs::Remove(temporary, ignored);
  if (!fs::WriteFile(temporary, bytes, true, error)) {
    fs::Remove(temporary, ignored);
    return Failed("cannot write " + temporary + " (" + error.message + ")");
  }
  for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
    std::string path = folder + "/" + FileName(drawingName, scale, attempt);
    if (fs::Rename(temporary, path, false, error)) {
      Result result;
      result.ok = true;
      result.path = path;
      return result;
    }
    if (error.code != EEXIST) {
      fs::Remove(temporary, ignored);
      return Failed("cannot name " + path + " (" + error.message + ")");
    }
  }
  fs::Remove(temporary, ignored);
  return Failed("every name for " + FileName(drawingName, scale, 1) + " is taken");
}

std::vector<Result>& ScriptExports() {
  static std::vector<Result> exports;
  return exports;
}

// The size of each file exported by the script, as the file tells it (null when it cannot be read).
std::string ScriptExportsJson() {
  std::string json = "[";
  for (const Result& r : ScriptExports()) {
    int width = 0, height = 0;
    std::vector<uint8_t> bytes;
    eng::fs::FileError error;
    bool read = eng::fs::ReadFile(r.path, bytes, error) && eng::ImageCodec::ReadSize(bytes, width, height) &&
                eng::ImageCodec::Sniff(bytes) == eng::ImageKind::Png;
    if (json.size() > 1) json += ", ";
    json += read ? "\"" + std::to_string(width) + "x" + std::to_string(height) + "\"" : "null";
  }
  return json + "]";
}

// As the gallery names it: a saved drawing's base name (a mystery drawing's without "mystery/"), or
// else the page behind it, which names its newest drawing.
std::shared_ptr<ColoringPageModel> FindSavedDrawing(const std::string& name) {
  const SaveLoad::FileListing listing = SaveLoad::getSavedDrawingFileNames();
  auto baseOf = [](const std::string& listed) {
    std::string base = QuorvelIO::RemovePathFromFilePath(QuorvelIO::RemoveExtensionFromFilePath(listed, true));
    return base.ends_with("_share") ? base.substr(0, base.size() - 6) : base;
  };
  const std::pair<std::string, QuorvelIO::Clock::time_point>* found = nullptr;
  for (const auto& entry : listing) {
    std::string base = baseOf(entry.first);
    if (base == name) {
      found = &entry;
      break;
    }
    if (SaveLoad::RemoveTimestampFromFilename(base) == name && (!found || entry.second > found->second)) found = &entry;
  }
  if (!found) return nullptr;
  return std::make_shared<ColoringPageModel>(baseOf(found->first),
                                             SaveLoad::GetTypeOfSavedColoringPageByFolder(found->first));
}

eng::ScriptOutcome ExportPrintCommand(eng::ScriptHost&, const std::vector<eng::ScriptValue>& args) {
  const std::string& name = args.at(0).text;
  int scale = args.at(1).Int();
  if (!IsScale(scale)) return eng::ScriptOutcome::Fail(eng::kExitBadInput, "export-print wants a SCALE of 2 or 4");
  std::shared_ptr<ColoringPageModel> page = FindSavedDrawing(name);
  if (!page) return eng::ScriptOutcome::Fail(eng::kExitFailure, "no saved drawing named \"" + name + "\"");
  Result result = ExportSavedDrawing(*page, scale, AppOptions::Get().out + "/print");
  if (!result.ok) return eng::ScriptOutcome::Fail(eng::kExitFailure, "export-print: " + result.reason);
  ScriptExports().push_back(result);
  return eng::ScriptOutcome::Ok();
}

}  // namespace

bool IsScale(int scale) { return std::find(std::begin(kScales), std::end(kScales), scale) != std::end(kScales); }

std::shared_ptr<eng::Texture2D> LineArtAtScale(const LineArt& lineArt, int canvasWidth, int canvasHeight, int scale) {
  if (!IsScale(scale) || !FitsTexture(canvasWidth, canvasHeight, scale)) return nullptr;
  auto out = eng::Texture2D::Create(canvasWidth * scale, canvasHeight * scale, eng::TextureFormat::RGBA32);
  if (!out) return nullptr;
  std::fill(out->RawData(), out->RawData() + out->RowBytes() * out->height(), uint8_t{0});
  if (!lineArt.picture || lineArt.picture->width() <= 0 || lineArt.picture->height() <= 0) return out;
  Plane big = Resample(Resample(ReadPicture(*lineArt.picture, lineArt.ownColours), scale, true), scale, false);
  Offset at = PictureOffset(*lineArt.picture, canvasWidth, canvasHeight);
  const int ox = at.x * scale, oy = at.y * scale;
  for (int y = std::max(0, -oy); y < big.height && oy + y < out->height(); ++y) {
    const float* src = big.Row(y);
    uint8_t* dst = out->RawData() + static_cast<size_t>(oy + y) * out->RowBytes();
    for (int x = std::max(0, -ox); x < big.width && ox + x < out->width(); ++x) {
      const float* p = src + x * big.channels;
      float alpha = p[big.channels - 1];
      uint8_t a = Sharpened(alpha, scale);
      uint8_t* d = dst + static_cast<size_t>(ox + x) * 4;
      for (int ch = 0; ch < 3; ++ch) {
        // The straight colour of the resampled pixel, premultiplied again by the sharpened alpha.
        float straight = lineArt.ownColours && alpha > 0 ? std::clamp(p[ch] / alpha, 0.0f, 1.0f) : 0.0f;
        d[ch] = ToByte(straight * a);
      }
      d[3] = a;
    }
  }
  return out;
}

std::shared_ptr<eng::Texture2D> Compose(const eng::Texture2D& paint, const LineArt& lineArt, int scale) {
  const int width = paint.width(), height = paint.height();
  std::shared_ptr<eng::Texture2D> lines = LineArtAtScale(lineArt, width, height, scale);
  if (!lines) return nullptr;
  auto out = eng::Texture2D::Create(width * scale, height * scale, eng::TextureFormat::RGB24);
  if (!out) return nullptr;
  std::vector<eng::Color32> colours = ReadPaint(paint);
  std::vector<uint8_t> line = LinePixels(lineArt, width, height);
  for (int y = 0; y < out->height(); ++y) {
    const uint8_t* l = lines->RawData() + static_cast<size_t>(y) * lines->RowBytes();
    uint8_t* d = out->RawData() + static_cast<size_t>(y) * out->RowBytes();
    const size_t canvasRow = static_cast<size_t>(y / scale) * width;
    for (int x = 0; x < out->width(); ++x, l += 4, d += 3) {
      uint8_t a = l[3];
      if (a == 255) {
        d[0] = l[0], d[1] = l[1], d[2] = l[2];
        continue;
      }
      size_t q = canvasRow + x / scale;
      eng::Color32 c = line[q] ? PaintBesideLine(colours, line, width, height, x, y, scale) : colours[q];
      d[0] = Over(c.r, l[0], a), d[1] = Over(c.g, l[1], a), d[2] = Over(c.b, l[2], a);
    }
  }
  return out;
}

std::string FileName(std::string_view drawingName, int scale, int attempt) {
  std::string name = DrawingName(drawingName) + "-print-" + std::to_string(scale) + "x";
  if (attempt > 1) name += "-" + std::to_string(attempt);
  return name + ".png";
}

namespace {

// What an export reads from the data folder and the resources, on the main thread.
struct Sources {
  std::string name;
  int scale = 0;
  bool ownColours = false;
  std::shared_ptr<eng::Texture2D> paint, lineArt;
  std::string reason;  // set when they cannot be read
};

Sources ReadSources(const ColoringPageModel& page, int scale) {
  Sources sources{page.Name, scale, page.IsMysteryDrawing(), nullptr, nullptr, {}};
  if (!IsScale(scale)) {
    sources.reason = "a print is 2 or 4 times the canvas, not " + std::to_string(scale);
    return sources;
  }
  SaveLoad* saving = SaveLoad::Instance();
  sources.paint = saving ? saving->LoadSavedColoringPage(page) : nullptr;
  if (!sources.paint) {
    sources.reason = "the drawing " + page.Name + " has no readable paint layer";
    return sources;
  }
  sources.lineArt = LoadLineArtOf(page);
  if (!sources.lineArt && !page.IsClearColoringPage()) sources.reason = "the page of " + page.Name + " cannot be read";
  return sources;
}

// The picture, its encoding and its file: touches no scene, so it may run on any thread.
Result Finish(const Sources& sources, const std::string& folder) {
  Result result;
  if (!sources.reason.empty()) {
    result = Failed(sources.reason);
  } else if (std::shared_ptr<eng::Texture2D> print =
                 Compose(*sources.paint, {sources.lineArt.get(), sources.ownColours}, sources.scale)) {
    std::vector<uint8_t> png = eng::ImageCodec::EncodePng(*print, kPngCompressionLevel);
    result = png.empty() ? Failed("the print of " + sources.name + " cannot be encoded")
                         : WriteUnderFreeName(folder, sources.name, sources.scale, png);
    result.width = print->width();
    result.height = print->height();
  } else {
    result = Failed("the drawing " + sources.name + " is too large to print at " + std::to_string(sources.scale) + "x");
  }
  if (result.ok)
    eng::Log::Info("PrintExport: " + sources.name + " at " + std::to_string(sources.scale) + "x is " + result.path);
  else
    eng::Log::Warning("PrintExport: " + sources.name + " was not exported: " + result.reason);
  return result;
}

std::string PicturesSubfolder() {
  std::string pictures = eng::user_dirs::PicturesFolder();
  return pictures.empty() ? "" : pictures + "/" + std::string(kSubfolder);
}

}  // namespace

Result ExportSavedDrawing(const ColoringPageModel& page, int scale, const std::string& folder) {
  return Finish(ReadSources(page, scale), folder);
}

Result ExportToPictures(const ColoringPageModel& page, int scale) {
  Sources sources = ReadSources(page, scale);
  std::string folder = PicturesSubfolder();
  if (folder.empty() && sources.reason.empty()) sources.reason = "there is no Pictures folder";
  return Finish(sources, folder);
}

std::shared_future<Result> ExportToPicturesInBackground(const ColoringPageModel& page, int scale) {
  Sources sources = ReadSources(page, scale);
  std::string folder = PicturesSubfolder();
  if (folder.empty() && sources.reason.empty()) sources.reason = "there is no Pictures folder";
  return std::async(std::launch::async, [sources = std::move(sources), folder] { return Finish(sources, folder); })
      .share();
}

void RegisterScriptCommands() {
  using K = eng::ScriptArgKind;
  eng::ScriptCommands::Register("export-print", {{{K::Word, "NAME"}, {K::Count, "SCALE"}}}, ExportPrintCommand);
  eng::StateReport::Register("printExports", ScriptExportsJson);
}

}  // namespace print_export
