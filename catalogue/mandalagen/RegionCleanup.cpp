/*
 * Prepares line art for region filling by turning fillable pixels into line where a region is too
 * small or two regions meet only at a corner. Each round labels the connected regions, closes
 * diagonal gaps, labels again if that changed the image, then closes small regions. Rounds repeat
 * until one changes nothing, at most eight times. The labels are a snapshot, so they must be
 * rebuilt after alpha values change.
 */
#include "RegionCleanup.h"

#include <algorithm>

namespace pagegen {

namespace {

struct Region {
  int minX, minY, maxX, maxY;
  int pixels;
  bool Small() const {
    // The box bounds are inclusive, hence the + 1: columns 10 to 15 are 6 wide. Missing any one of
    // the three limits makes a region small.
    return maxX - minX + 1 < kMinRegionSide || maxY - minY + 1 < kMinRegionSide || pixels < kMinRegionPixels;
  }
};

struct Labels {
  std::vector<int> of;  // region index per pixel; -1 for line art
  std::vector<Region> regions;
};

// Flood fills from each unlabelled fillable pixel, going only to the four side neighbours, so
// regions that touch just at a corner get different indices.
Labels Label(const AlphaImage& image) {
  Labels labels{std::vector<int>(image.alpha.size(), -1), {}};
  std::vector<int> stack;
  for (int start = 0; start < static_cast<int>(image.alpha.size()); ++start) {
    if (labels.of[start] >= 0 || image.alpha[start] > kFillableAlpha) continue;
    int id = static_cast<int>(labels.regions.size());
    Region region{image.width, image.height, -1, -1, 0};
    labels.of[start] = id;
    stack.push_back(start);
    while (!stack.empty()) {
      int at = stack.back();
      stack.pop_back();
      int x = at % image.width, y = at / image.width;
      region.minX = std::min(region.minX, x), region.maxX = std::max(region.maxX, x);
      region.minY = std::min(region.minY, y), region.maxY = std::max(region.maxY, y);
      ++region.pixels;
      auto visit = [&](int nx, int ny) {
        if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height) return;
        int next = ny * image.width + nx;
        if (labels.of[next] >= 0 || image.alpha[next] > kFillableAlpha) return;
        // Labelled when pushed, not when popped, so a pixel enters the stack only once.
        labels.of[next] = id;
        stack.push_back(next);
      };
      visit(x - 1, y), visit(x + 1, y), visit(x, y - 1), visit(x, y + 1);
    }
    labels.regions.push_back(region);
  }
  return labels;
}

int CloseSmall(AlphaImage& image, const Labels& labels, RegionSummary& summary) {
  int closed = 0;
  for (const Region& region : labels.regions) {
    if (!region.Small()) continue;
    ++closed;
    summary.closedPixels += region.pixels;
    summary.largestClosed = std::max(summary.largestClosed, region.pixels);
  }
  for (size_t i = 0; i < image.alpha.size(); ++i) {
    if (labels.of[i] >= 0 && labels.regions[labels.of[i]].Small()) image.alpha[i] = 255;
  }
  summary.closed += closed;
  return closed;
}

// Two fillable pixels touching only at a corner, between two line pixels, in different regions.
int CloseDiagonalGaps(AlphaImage& image, const Labels& labels) {
  int closed = 0;
  int w = image.width;
  for (int y = 0; y + 1 < image.height; ++y) {
    for (int x = 0; x + 1 < w; ++x) {
      int p00 = y * w + x, p10 = p00 + 1, p01 = p00 + w, p11 = p01 + 1;
      // The alpha is tested as well as the label because an earlier square in this pass may have
      // closed one of the two pixels, which its label does not show.
      auto gap = [&](int a, int b, int c, int d) {
        return labels.of[a] >= 0 && labels.of[b] >= 0 && labels.of[c] < 0 && labels.of[d] < 0 &&
               labels.of[a] != labels.of[b] && image.alpha[a] <= kFillableAlpha && image.alpha[b] <= kFillableAlpha;
      };
      if (gap(p00, p11, p10, p01)) image.alpha[p11] = 255, ++closed;
      if (gap(p10, p01, p00, p11)) image.alpha[p01] = 255, ++closed;
    }
  }
  return closed;
}

}  // namespace

RegionSummary CloseSmallRegions(AlphaImage& image) {
  RegionSummary summary;
  // Closing a gap can split off a small piece, and closing a small region can open no new gap, so
  // this settles within a few rounds.
  for (int round = 0; round < 8; ++round) {
    Labels labels = Label(image);
    int gaps = CloseDiagonalGaps(image, labels);
    summary.gapsClosed += gaps;
    if (gaps > 0) labels = Label(image);
    int closed = CloseSmall(image, labels, summary);
    // Nothing changed in this round, so the labels still match the image and the final figures can
    // be read from them.
    if (gaps == 0 && closed == 0) {
      summary.regions = static_cast<int>(labels.regions.size());
      summary.smallestSide = image.width;
      for (const Region& r : labels.regions) summary.smallestSide = std::min({summary.smallestSide, r.maxX - r.minX + 1, r.maxY - r.minY + 1});
      break;
    }
  }
  return summary;
}

}  // namespace pagegen
