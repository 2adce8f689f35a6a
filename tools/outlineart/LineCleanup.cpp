/*
 * Adds line to a page's alpha in place, in two independent passes. Both take a mask of the line
 * before they write, so that pixels a pass adds do not sway its later decisions. One grows and
 * shrinks the mask with a disc and inks what that filled; the other finds full squares of line
 * through a table of sums and stamps a square wherever a line pixel is away from them.
 */
#include "LineCleanup.h"

#include <algorithm>
#include <vector>

namespace outlineart {

namespace {

struct Offset {
  int dx, dy;
};

std::vector<Offset> Disc(int radius) {
  std::vector<Offset> disc;
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      if (dx * dx + dy * dy <= radius * radius) disc.push_back({dx, dy});
    }
  }
  return disc;
}

// Whether any (grow) or every (!grow) pixel of the disc around each pixel is set; off the page
// counts as unset.
std::vector<char> Morph(const std::vector<char>& set, int width, int height, const std::vector<Offset>& disc,
                        bool grow) {
  std::vector<char> out(set.size(), 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The answer if no pixel of the disc decides otherwise; the first one that equals grow
      // settles it.
      bool result = !grow;
      for (const Offset& o : disc) {
        int nx = x + o.dx, ny = y + o.dy;
        bool on = nx >= 0 && ny >= 0 && nx < width && ny < height && set[static_cast<size_t>(ny) * width + nx];
        if (on == grow) {
          result = grow;
          break;
        }
      }
      out[static_cast<size_t>(y) * width + x] = result;
    }
  }
  return out;
}

std::vector<char> LineMask(const pagegen::AlphaImage& image) {
  std::vector<char> line(image.alpha.size());
  for (size_t i = 0; i < line.size(); ++i) line[i] = image.alpha[i] > pagegen::kFillableAlpha;
  return line;
}

// Pixels lying in a kLineBlock square of line.
std::vector<char> InBlock(const std::vector<char>& line, int w, int h) {
  // Entry (x, y) counts the line pixels above and left of it. The extra row and column of zeros
  // spare the sums a test at the border.
  std::vector<int> sum(static_cast<size_t>(w + 1) * (h + 1), 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      sum[(y + 1) * (w + 1) + x + 1] =
          line[y * w + x] + sum[y * (w + 1) + x + 1] + sum[(y + 1) * (w + 1) + x] - sum[y * (w + 1) + x];
    }
  }
  const int k = kLineBlock;
  std::vector<char> in(line.size(), 0);
  for (int y = 0; y + k <= h; ++y) {
    for (int x = 0; x + k <= w; ++x) {
      int count =
          sum[(y + k) * (w + 1) + x + k] - sum[y * (w + 1) + x + k] - sum[(y + k) * (w + 1) + x] + sum[y * (w + 1) + x];
      if (count != k * k) continue;
      for (int i = 0; i < k * k; ++i) in[(y + i / k) * w + x + i % k] = 1;
    }
  }
  return in;
}

}  // namespace

int FuseNarrowGaps(pagegen::AlphaImage& image) {
  // Radius 3 closes a straight gap of 6, as both sides grow to meet. A gap of 7 keeps one open
  // column, from which shrinking opens it again.
  std::vector<Offset> disc = Disc(kFusedGap / 2);
  std::vector<char> line = LineMask(image);
  std::vector<char> closed =
      Morph(Morph(line, image.width, image.height, disc, true), image.width, image.height, disc, false);
  int fused = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    // Shrinking also eats the mask near the page's border, so ink is added here but not removed.
    if (closed[i] && !line[i]) image.alpha[i] = 255, ++fused;
  }
  return fused;
}

int ThickenThinLines(pagegen::AlphaImage& image) {
  const int w = image.width, h = image.height;
  std::vector<char> line = LineMask(image);
  std::vector<char> in = InBlock(line, w, h);
  int grown = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!line[y * w + x] || in[y * w + x]) continue;
      bool touches = false;
      for (int i = 0; i < 9 && !touches; ++i) {
        int nx = x + i % 3 - 1, ny = y + i / 3 - 1;
        touches = nx >= 0 && ny >= 0 && nx < w && ny < h && in[ny * w + nx];
      }
      if (touches) continue;
      // The square around the pixel, kept on the page.
      int left = std::min(std::max(x - 1, 0), w - kLineBlock), top = std::min(std::max(y - 1, 0), h - kLineBlock);
      for (int i = 0; i < kLineBlock * kLineBlock; ++i) {
        uint8_t& a = image.alpha[(top + i / kLineBlock) * w + left + i % kLineBlock];
        // Squares of neighbouring pixels overlap; testing the live alpha counts a pixel once and
        // leaves soft line pixels as they are.
        if (a <= pagegen::kFillableAlpha) a = 255, ++grown;
      }
    }
  }
  return grown;
}

}  // namespace outlineart
