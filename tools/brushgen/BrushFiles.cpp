/*
 * Paints a brush's line and cap textures and writes them as white PNG files whose alpha carries
 * the shape. WriteBrush checks the name, then sends each picture through Write, which encodes it
 * and hands the bytes to WriteFile. Failures travel back as false or as an empty byte vector, not
 * as exceptions thrown here.
 */
#include "BrushFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "Brushes.h"
#include "catalogue/mandalagen/PngFile.h"

namespace brushgen {

namespace {

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  if (error) {
    std::fprintf(stderr, "brushgen: cannot create the folder of %s: %s\n", path.c_str(), error.message().c_str());
    return false;
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  // If the file could not be opened, the stream has already failed and this write does nothing, so
  // the one check below covers both cases.
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) std::fprintf(stderr, "brushgen: cannot write %s\n", path.c_str());
  return static_cast<bool>(file);
}

bool Write(const std::string& path, const pagegen::AlphaImage& image) {
  std::vector<uint8_t> bytes = EncodeWhitePng(image);
  // An empty result means the picture could not be encoded, so no file is touched.
  if (bytes.empty()) return false;
  std::printf("%-52s %3dx%-3d %6zu bytes\n", path.c_str(), image.width, image.height, bytes.size());
  return WriteFile(path, bytes);
}

}  // namespace

std::string LinePath(const std::string& out, std::string_view brush) {
  return out + "/resources/LineTextures/" + std::string(brush) + ".png";
}

std::string CapPath(const std::string& out, std::string_view brush) {
  return out + "/resources/LinecapTextures/" + std::string(brush) + ".png";
}

std::vector<uint8_t> EncodeWhitePng(const pagegen::AlphaImage& image) {
  std::vector<uint8_t> bytes;
  if (image.width <= 0 || image.height <= 0 || image.alpha.size() != static_cast<size_t>(image.width) * image.height) {
    std::fprintf(stderr, "brushgen: %zu alpha values are no %dx%d picture\n", image.alpha.size(), image.width, image.height);
    return bytes;
  }
  // White everywhere, even where clear, so that filtering never pulls a dark fringe in.
  std::vector<uint8_t> rgba(image.alpha.size() * 4, 255);
  // Only the fourth byte of each pixel changes: pixel 2 has its alpha at byte 11.
  for (size_t i = 0; i < image.alpha.size(); ++i) rgba[4 * i + 3] = image.alpha[i];

  return pagegen::EncodeRgbaPng(rgba, image.width, image.height);
}

bool WriteBrush(const std::string& out, std::string_view brush) {
  if (!IsBrush(brush)) {
    std::fprintf(stderr, "brushgen: no brush is named %.*s\n", static_cast<int>(brush.size()), brush.data());
    return false;
  }
  bool ok = Write(LinePath(out, brush), PaintLine(brush));
  // Write stands before && ok so that the cap is still written when the line failed; the result is
  // true only if both succeeded.
  return Write(CapPath(out, brush), PaintCap(brush)) && ok;
}

}  // namespace brushgen
