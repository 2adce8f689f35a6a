// The creator's line-pixel map: one flag per canvas pixel covered by a finished stroke, filled by
// rasterising a stroke's points once per symmetry segment, and searched along a direction so that
// a stroke's ends snap onto earlier strokes. Each stroke group remembers only the pixels it newly
// set, so taking a group back never clears a pixel an older group covers. Points come in rotation
// space (screen pixels at the current zoom, origin at the symmetry centre).
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "platform/Math.h"

class LinePixelMap {
 public:
  void Allocate(eng::Vec2Int size);
  eng::Vec2Int Size() const { return size; }
  bool IsLine(int x, int y) const;
  void ClearAll();

  // Opens group `group`, dropping any pixel list stored under that number.
  void OpenGroup(int group);
  // Marks the segments between points[start] and points[end - 1], each turned by i * 360 / n
  // degrees for i = 0 .. n - 1, into the list of `group`.
  void Mark(std::span<const eng::Vec2> points, int start, int end, int segments, float zoom, int group);
  // Clears the pixels `group` set and forgets the group.
  void Unmark(int group);
  const std::vector<eng::Vec2Int>* GroupPixels(int group) const;
  void ForgetGroups() { groups.clear(); }

  // The first line pixel within reach - 1 pixels of `source`, forward along `direction` before
  // backward at each distance, nearest first; `source` itself when none is found or the direction
  // has no length.
  eng::Vec2 Nearest(eng::Vec2 source, eng::Vec2 direction, int reach, float zoom) const;

  eng::Vec2 RotationToCanvasSpace(eng::Vec2 p) const { return p + Half(); }
  eng::Vec2 CanvasToRotationSpace(eng::Vec2 p) const { return p - Half(); }

 private:
  eng::Vec2 Half() const { return {size.x / 2.0f, size.y / 2.0f}; }
  bool IsLineAt(eng::Vec2 q) const;

  eng::Vec2Int size{0, 0};
  std::vector<uint8_t> pixels;  // row-major, row 0 at the bottom
  std::map<int, std::vector<eng::Vec2Int>> groups;
};
