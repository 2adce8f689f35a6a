#include "OutlineMerge.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>

#include "DistanceField.h"
#include "OutlinePainter.h"

namespace outlineart {

namespace {

// An outline reaching towards a line stops once its stroke nearly meets the line; what is left
// between them is narrow enough to fuse.
constexpr double kTouching = kStrokePixels / 2 + 1;
// How much nearer the line than its end an edge pixel may be and still count as past the end.
constexpr double kEndSlack = 1.5;
// How far from a line's end a kept outline may lie and still be joined to it.
constexpr double kEndJoin = kOutlineClearance + kStrokePixels / 2;
// Outline pixels kept around a kept edge pixel: the stroke's half width and its soft rim.
constexpr double kOutlineRim = kStrokePixels / 2 + 2;

std::vector<char> Mask(const pagegen::AlphaImage& image) {
  std::vector<char> mask(image.alpha.size());
  for (size_t i = 0; i < mask.size(); ++i) mask[i] = image.alpha[i] > pagegen::kFillableAlpha;
  return mask;
}

bool Marked(const std::vector<char>& marks, uint32_t id) { return id > 0 && id <= marks.size() && marks[id - 1]; }

}  // namespace

int DropOutlinesBesideLines(const pagegen::AlphaImage& lines, const pagegen::AlphaImage& lineEnds,
                            const std::vector<uint32_t>& shapeIds, const std::vector<char>& keptShapes,
                            pagegen::AlphaImage& outlines) {
  const int w = lines.width, h = lines.height;
  std::vector<double> toLine = SquaredDistances(Mask(lines), w, h);
  std::vector<double> toEnd = SquaredDistances(Mask(lineEnds), w, h);
  // Nearest to a line's end dot as to the line itself: past the end, or beside its last few pixels.
  auto pastAnEnd = [&](size_t i) { return std::sqrt(toEnd[i]) <= std::sqrt(toLine[i]) + kEndSlack; };
  // Edge pixels: next to a pixel of another shape. Those clear of every line, past a line's end or
  // of a shape kept whole keep their outline; from them it follows the edge on, step by step,
  // towards the line it ends at.
  std::vector<char> edge(shapeIds.size(), 0), kept(shapeIds.size(), 0), wholeEdge(shapeIds.size(), 0);
  std::vector<int> steps(shapeIds.size(), 0);
  std::deque<size_t> front;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      size_t i = static_cast<size_t>(y) * w + x;
      bool whole = Marked(keptShapes, shapeIds[i]);
      for (int n = 0; n < 4; ++n) {
        int nx = x + (n == 0) - (n == 1), ny = y + (n == 2) - (n == 3);
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        uint32_t other = shapeIds[static_cast<size_t>(ny) * w + nx];
        if (other == shapeIds[i]) continue;
        edge[i] = 1;
        whole |= Marked(keptShapes, other);
      }
      if (!edge[i]) continue;
      wholeEdge[i] = whole;
      if (whole || toLine[i] > kOutlineClearance * kOutlineClearance || pastAnEnd(i)) kept[i] = 1, front.push_back(i);
    }
  }
  while (!front.empty()) {
    size_t at = front.front();
    front.pop_front();
    if (steps[at] == kOutlineReach) continue;
    int x = static_cast<int>(at % w), y = static_cast<int>(at / w);
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        size_t next = static_cast<size_t>(ny) * w + nx;
        if (!edge[next] || kept[next] || toLine[next] <= kTouching * kTouching) continue;
        kept[next] = 1, steps[next] = steps[at] + 1;
        front.push_back(next);
      }
    }
  }
  std::vector<int> nearestKept;
  std::vector<double> toKept = SquaredDistances(kept, w, h, &nearestKept);
  int dropped = 0;
  for (size_t i = 0; i < outlines.alpha.size(); ++i) {
    if (outlines.alpha[i] == 0 || toKept[i] <= kOutlineRim * kOutlineRim) continue;
    outlines.alpha[i] = 0, ++dropped;
  }
  // A line that stops beside a kept outline is joined to it, so that the outline carries it on:
  // each pixel of the line's end dot is drawn straight to its nearest kept edge pixel. A shape kept
  // whole needs no join, which would only close a sliver between its outline and the line.
  std::vector<char> end = Mask(lineEnds);
  for (size_t i = 0; i < end.size(); ++i) {
    if (!end[i] || nearestKept[i] < 0 || wholeEdge[nearestKept[i]] || toKept[i] > kEndJoin * kEndJoin) continue;
    int x0 = static_cast<int>(i % w), y0 = static_cast<int>(i / w);
    int x1 = nearestKept[i] % w, y1 = nearestKept[i] / w;
    int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int t = 0; t <= n; ++t) {
      int x = x0 + (n ? (x1 - x0) * t / n : 0), y = y0 + (n ? (y1 - y0) * t / n : 0);
      outlines.alpha[static_cast<size_t>(y) * w + x] = 255;
    }
  }
  return dropped;
}

}  // namespace outlineart
