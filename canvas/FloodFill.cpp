#include "canvas/FloodFill.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr int kSeekRows = 5;
constexpr int kSeekDistance = 4;
// The queue keeps its consumed front until it is this long, then drops it.
constexpr size_t kQueueCompactAt = 1u << 14;

// The first pixel in [from, to) that is blocked, or `to`; eight at a time over free stretches.
int FindBlocked(const uint8_t* blocked, int from, int to) {
  int p = from;
  for (uint64_t word; p + 8 <= to; p += 8) {
    std::memcpy(&word, blocked + p, 8);
    if (word) break;
  }
  while (p < to && !blocked[p]) ++p;
  return p;
}

// The first pixel in [from, to) that is free, or `to`; eight at a time over stretches marked 1.
int FindFree(const uint8_t* blocked, int from, int to) {
  constexpr uint64_t kAllOnes = 0x0101010101010101ull;
  int p = from;
  for (uint64_t word; p + 8 <= to; p += 8) {
    std::memcpy(&word, blocked + p, 8);
    if (word != kAllOnes) break;
  }
  while (p < to && blocked[p]) ++p;
  return p;
}

// Queues the runs of free pixels in the row beside a walked stretch. `first` and `last` are the
// pixels diagonally beside the stretch's two ends, so the flood passes corners. Pixels in
// [knownFrom, knownTo] lie beside the span's own origin, which is flooded: they count as blocked
// unread. A run still open at the end is queued up to `last` - 1 (the span walk extends it); with
// none open, a free `last` is queued alone.
void QueueRunsBeside(const uint8_t* blocked, int first, int last, int knownFrom, int knownTo, floodfillComeFrom from,
                     std::vector<FloodLine>& queue) {
  int p = first;
  bool openAtEnd = false;
  while (p < last) {
    if (p >= knownFrom && p <= knownTo) {
      p = knownTo + 1;
      continue;
    }
    const int stop = p < knownFrom ? std::min(last, knownFrom) : last;
    p = FindFree(blocked, p, stop);
    if (p == stop) continue;
    const int runStart = p;
    p = FindBlocked(blocked, p, stop);
    queue.push_back({runStart, p - 1, from});
    openAtEnd = p == last;
  }
  if (!openAtEnd && !blocked[last]) queue.push_back({last, last, from});
}

}  // namespace

int FloodFill::SeekStartPixel(const FillMap& map, int startPixel) {
  const int w = map.width;
  const int total = w * map.height;
  const uint8_t* blocked = map.boolProcessColor;
  if (startPixel < kSeekRows * w || startPixel > total - kSeekRows * w || !blocked[startPixel]) return startPixel;
  for (int d = 1; d <= kSeekDistance; ++d) {
    for (int candidate : {startPixel + d, startPixel - d, startPixel + d * w, startPixel - d * w})
      if (!blocked[candidate] || map.fillObjectIDForPixel[candidate] > 0) return candidate;
  }
  return startPixel;
}

FillBounds FloodFill::calculateFillArea(const FillMap& map, int pixel, FillBounds bounds,
                                        std::vector<FloodLine>& floodStack) {
  const int w = map.width;
  const int h = map.height;
  uint8_t* blocked = map.boolProcessColor;
  uint8_t* flooded = map.fillCanvasColors;
  floodStack.clear();
  if (blocked[pixel]) return bounds;
  floodStack.push_back({pixel, pixel, floodfillComeFrom::init});
  size_t head = 0;
  while (head < floodStack.size()) {
    const FloodLine line = floodStack[head++];
    if (head >= kQueueCompactAt && head * 2 >= floodStack.size()) {
      floodStack.erase(floodStack.begin(), floodStack.begin() + static_cast<std::ptrdiff_t>(head));
      head = 0;
    }
    const int s = line.startPixel;
    const int e = line.endPixel;
    const int row = s / w;
    const int rowStart = row * w;

    int i = s;
    while (!blocked[i]) --i;
    // The span's own pixels are walked even when flooded meanwhile; beyond it only free pixels.
    // The row's last pixel is blocked, so the search ends within the row.
    const int end = FindBlocked(blocked, std::max(i + 1, e + 1), rowStart + w);
    const int walked = end - i - 1;
    if (walked > 0) {
      std::memset(blocked + i + 1, 1, static_cast<size_t>(walked));
      std::memset(flooded + i + 1, 1, static_cast<size_t>(walked));
      bounds.minX = std::min(bounds.minX, i + 1 - rowStart);
      bounds.maxX = std::max(bounds.maxX, end - 1 - rowStart);
      bounds.minY = std::min(bounds.minY, row);
      bounds.maxY = std::max(bounds.maxY, row);
    }

    if (row + 1 < h) {
      const bool originAbove = line.comeFrom == floodfillComeFrom::up;
      QueueRunsBeside(blocked, i + w, end + w, originAbove ? s + w : INT_MAX, originAbove ? e + w : INT_MIN,
                      floodfillComeFrom::down, floodStack);
    }
    if (row > 0) {
      const bool originBelow = line.comeFrom == floodfillComeFrom::down;
      QueueRunsBeside(blocked, i - w, end - w, originBelow ? s - w : INT_MAX, originBelow ? e - w : INT_MIN,
                      floodfillComeFrom::up, floodStack);
    }
  }
  floodStack.clear();
  return bounds;
}

AreaMaskSize FloodFill::BuildMaskAndRegister(const FillMap& map, const FillBounds& bounds, int resizeFactor,
                                             int16_t areaNumber, std::vector<uint8_t>& mask) {
  const int w = map.width;
  const int total = w * map.height;
  const int f = resizeFactor;
  const int objectWidth = bounds.Width();
  const int objectHeight = bounds.Height();
  const AreaMaskSize size{(objectWidth + f - 1) / f, (objectHeight + f - 1) / f};
  mask.assign(static_cast<size_t>(size.width) * size.height, 0);
  const uint8_t* flooded = map.fillCanvasColors;
  int16_t* ids = map.fillObjectIDForPixel;
  const int lowerGuard = f * w + 1;
  // Capped so that the look-around above a pixel never leaves the array on a wide canvas.
  const int upperGuard = std::min((w - f) * map.height + 1, total - w - 1);
  const bool halfResolution = f == 2;

  for (int y = bounds.minY, sy = 0; y - bounds.minY < objectHeight; y += f, ++sy) {
    uint8_t* maskRow = mask.data() + static_cast<size_t>(sy) * size.width;
    for (int x = bounds.minX, sx = 0; x - bounds.minX < objectWidth; x += f, ++sx) {
      const int p = x + y * w;
      const bool below = p < upperGuard;
      bool part = flooded[p] != 0;
      // At half resolution a sprite pixel stands for the 2 x 2 block above and right of p.
      if (!part && halfResolution && below) part = (flooded[p + 1] | flooded[p + w] | flooded[p + w + 1]) != 0;
      if (!part) continue;
      maskRow[sx] = 1;
      ids[p] = areaNumber;
      if (!halfResolution) continue;
      if (below) ids[p + 1] = ids[p + w + 1] = ids[p + w - 1] = ids[p + w] = areaNumber;
      if (p > lowerGuard) ids[p - 1] = ids[p - w - 1] = ids[p - w + 1] = ids[p - w] = areaNumber;
    }
  }
  return size;
}

void FloodFill::ClearFlooded(const FillMap& map, const FillBounds& bounds) {
  const size_t width = static_cast<size_t>(bounds.Width());
  for (int y = bounds.minY; y <= bounds.maxY; ++y)
    std::memset(map.fillCanvasColors + static_cast<size_t>(y) * map.width + bounds.minX, 0, width);
}
