// What makes a page fillable in the app, checked on a decoded page: black line art on transparent,
// regions the app's corner-crossing flood sees as the edge-only flood does, none too small to
// colour, and lines thick enough to hit. Each check returns a gtest assertion result naming the
// first places that fail.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/mandalagen/AlphaImage.h"
#include "platform/Texture.h"

namespace pagechecks {

constexpr int kPageSize = 1024;
constexpr int kLineAlpha = 151;  // the app reads alpha 151..255 as line art
constexpr int kMinRegionSide = 12;
constexpr int kMinRegionPixels = 100;
constexpr int kMandalaLineBlock = 3;
constexpr int kOutlineLineBlock = 4;
constexpr int kReportedPlaces = 5;

// A page's alpha, top row first; `black` says whether every pixel's colour was black.
struct LinePage {
  int width = 0, height = 0;
  std::vector<uint8_t> alpha;
  bool black = true;
  bool Line(int x, int y) const { return alpha[static_cast<size_t>(y) * width + x] >= kLineAlpha; }
  bool Line(size_t i) const { return alpha[i] >= kLineAlpha; }
};

inline LinePage FromTexture(const eng::Texture2D& texture) {
  LinePage page{texture.width(), texture.height(), {}, true};
  std::vector<eng::Color32> pixels = texture.GetPixels32();
  page.alpha.reserve(pixels.size());
  // Textures keep rows from the bottom.
  for (int y = page.height - 1; y >= 0; --y) {
    for (int x = 0; x < page.width; ++x) {
      const eng::Color32& c = pixels[static_cast<size_t>(y) * page.width + x];
      page.black &= c.r == 0 && c.g == 0 && c.b == 0;
      page.alpha.push_back(c.a);
    }
  }
  return page;
}

inline LinePage FromAlpha(const pagegen::AlphaImage& image) { return {image.width, image.height, image.alpha, true}; }

struct RegionBox {
  int minX = 0, minY = 0, maxX = 0, maxY = 0, pixels = 0;
  int Width() const { return maxX - minX + 1; }
  int Height() const { return maxY - minY + 1; }
};

// One label per pixel: the index of its fillable region, or -1 for line art.
struct RegionLabels {
  int width = 0, height = 0;
  std::vector<int> of;
  std::vector<RegionBox> regions;
  int At(int x, int y) const { return of[static_cast<size_t>(y) * width + x]; }
  // The region around the art, reached from the page's corner; -1 when the corner is line.
  int Outer() const { return of.empty() ? -1 : of[0]; }
};

// Fillable regions flooded through edges only, or through corners too as the app's fill does.
inline RegionLabels LabelRegions(const LinePage& page, bool throughCorners = false) {
  RegionLabels labels{page.width, page.height, std::vector<int>(page.alpha.size(), -1), {}};
  std::vector<int> stack;
  for (int start = 0; start < static_cast<int>(page.alpha.size()); ++start) {
    if (labels.of[start] >= 0 || page.Line(start)) continue;
    int id = static_cast<int>(labels.regions.size());
    RegionBox box{page.width, page.height, -1, -1, 0};
    labels.of[start] = id;
    stack.push_back(start);
    while (!stack.empty()) {
      int at = stack.back();
      stack.pop_back();
      int x = at % page.width, y = at / page.width;
      box.minX = std::min(box.minX, x), box.maxX = std::max(box.maxX, x);
      box.minY = std::min(box.minY, y), box.maxY = std::max(box.maxY, y);
      ++box.pixels;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if (dx == 0 && dy == 0) continue;
          if (dx != 0 && dy != 0 && !throughCorners) continue;
          int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= page.width || ny >= page.height) continue;
          int next = ny * page.width + nx;
          if (labels.of[next] >= 0 || page.Line(next)) continue;
          labels.of[next] = id;
          stack.push_back(next);
        }
      }
    }
    labels.regions.push_back(box);
  }
  return labels;
}

inline std::string Place(int x, int y) { return " (" + std::to_string(x) + "," + std::to_string(y) + ")"; }

// 1024 x 1024, every pixel black whatever its alpha, mostly clear with real line art on it.
inline testing::AssertionResult BlackOnTransparent(const LinePage& page) {
  if (page.width != kPageSize || page.height != kPageSize) {
    return testing::AssertionFailure() << "size " << page.width << " x " << page.height;
  }
  if (!page.black) return testing::AssertionFailure() << "a pixel is not black";
  size_t clear = std::count(page.alpha.begin(), page.alpha.end(), uint8_t{0});
  size_t line = std::count_if(page.alpha.begin(), page.alpha.end(), [](uint8_t a) { return a >= kLineAlpha; });
  if (clear * 2 < page.alpha.size()) return testing::AssertionFailure() << "only " << clear << " clear pixels";
  if (line * 50 < page.alpha.size()) return testing::AssertionFailure() << "only " << line << " line pixels";
  return testing::AssertionSuccess();
}

// No diagonal step lets the corner-crossing flood pass from one edge-connected region into another.
inline testing::AssertionResult RegionsAlikeThroughCorners(const LinePage& page) {
  RegionLabels labels = LabelRegions(page);
  int leaks = 0;
  testing::AssertionResult result = testing::AssertionFailure();
  for (int y = 0; y + 1 < page.height; ++y) {
    for (int x = 0; x + 1 < page.width; ++x) {
      int a = labels.At(x, y), b = labels.At(x + 1, y + 1), c = labels.At(x + 1, y), d = labels.At(x, y + 1);
      bool leak = (a >= 0 && b >= 0 && a != b) || (c >= 0 && d >= 0 && c != d);
      if (leak && leaks++ < kReportedPlaces) result << Place(x, y);
    }
  }
  if (leaks == 0) return testing::AssertionSuccess();
  return result << " and " << leaks << " diagonal leaks in all";
}

inline testing::AssertionResult NoRegionTooSmall(const LinePage& page) {
  RegionLabels labels = LabelRegions(page);
  int small = 0;
  testing::AssertionResult result = testing::AssertionFailure();
  for (const RegionBox& r : labels.regions) {
    bool tooSmall = r.Width() < kMinRegionSide || r.Height() < kMinRegionSide || r.pixels < kMinRegionPixels;
    if (tooSmall && small++ < kReportedPlaces)
      result << Place(r.minX, r.minY) << " " << r.Width() << "x" << r.Height() << " " << r.pixels << "px";
  }
  if (small == 0) return testing::AssertionSuccess();
  return result << " and " << small << " small regions in all";
}

// Every line pixel lies in a block x block square of line or, on an anti-aliased edge, touches one.
inline testing::AssertionResult LinesAtLeast(const LinePage& page, int block) {
  int w = page.width, h = page.height;
  // Line pixels in each block x block square whose top-left corner is (x, y), by a summed table.
  std::vector<int> sum(static_cast<size_t>(w + 1) * (h + 1), 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      sum[(y + 1) * (w + 1) + x + 1] =
          page.Line(x, y) + sum[y * (w + 1) + x + 1] + sum[(y + 1) * (w + 1) + x] - sum[y * (w + 1) + x];
    }
  }
  std::vector<char> inBlock(page.alpha.size(), 0);
  for (int y = 0; y + block <= h; ++y) {
    for (int x = 0; x + block <= w; ++x) {
      int count = sum[(y + block) * (w + 1) + x + block] - sum[y * (w + 1) + x + block] -
                  sum[(y + block) * (w + 1) + x] + sum[y * (w + 1) + x];
      if (count != block * block) continue;
      for (int i = 0; i < block * block; ++i) inBlock[(y + i / block) * w + x + i % block] = 1;
    }
  }
  int thin = 0;
  testing::AssertionResult result = testing::AssertionFailure();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!page.Line(x, y) || inBlock[y * w + x]) continue;
      bool touches = false;
      for (int dy = -1; dy <= 1 && !touches; ++dy) {
        for (int dx = -1; dx <= 1 && !touches; ++dx) {
          int nx = x + dx, ny = y + dy;
          touches = nx >= 0 && ny >= 0 && nx < w && ny < h && inBlock[ny * w + nx];
        }
      }
      if (!touches && thin++ < kReportedPlaces) result << Place(x, y);
    }
  }
  if (thin == 0) return testing::AssertionSuccess();
  return result << " and " << thin << " line pixels thinner than " << block << " in all";
}

}  // namespace pagechecks
