// Line maps for the fill tests: text art from tests/fixtures/fill (see its README), the border rule
// of the fill tool, and a plain breadth-first flood to check the scanline flood against.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "canvas/FloodFill.h"

namespace fill_test {

struct TestMap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> lineMap;           // 1 where the art has a line
  std::vector<uint8_t> expected;          // 1 where the art marks a pixel the tap reaches
  int tap = -1;                           // index of 'T' or 'X', -1 when the art has none
  std::vector<uint8_t> boolProcessColor;  // line map plus blocked row ends
  std::vector<uint8_t> fillCanvasColors;
  std::vector<int16_t> fillObjectIDForPixel;

  int Index(int x, int y) const { return x + y * width; }
  FillMap View() {
    return {width, height, boolProcessColor.data(), fillCanvasColors.data(), fillObjectIDForPixel.data()};
  }

  // The fill tool's work map: the line map with the first and last pixel of every row blocked.
  void ResetWorkMap() {
    boolProcessColor = lineMap;
    for (int y = 0; y < height; ++y) {
      boolProcessColor[Index(0, y)] = 1;
      boolProcessColor[Index(width - 1, y)] = 1;
    }
    fillCanvasColors.assign(lineMap.size(), 0);
    fillObjectIDForPixel.assign(lineMap.size(), 0);
  }

  static TestMap Blank(int width, int height) {
    TestMap map;
    map.width = width;
    map.height = height;
    map.lineMap.assign(static_cast<size_t>(width) * height, 0);
    map.expected = map.lineMap;
    map.ResetWorkMap();
    return map;
  }

  static TestMap FromArt(const std::vector<std::string>& rowsTopFirst) {
    TestMap map;
    map.height = static_cast<int>(rowsTopFirst.size());
    map.width = static_cast<int>(rowsTopFirst.front().size());
    map.lineMap.assign(static_cast<size_t>(map.width) * map.height, 0);
    map.expected = map.lineMap;
    for (int row = 0; row < map.height; ++row) {
      const std::string& text = rowsTopFirst[static_cast<size_t>(row)];
      EXPECT_EQ(static_cast<int>(text.size()), map.width) << "ragged art row " << row;
      int y = map.height - 1 - row;
      for (int x = 0; x < map.width && x < static_cast<int>(text.size()); ++x) {
        char c = text[static_cast<size_t>(x)];
        int i = map.Index(x, y);
        map.lineMap[static_cast<size_t>(i)] = c == '#' || c == 'X';
        map.expected[static_cast<size_t>(i)] = c == 'o' || c == 'T';
        if (c == 'T' || c == 'X') map.tap = i;
      }
    }
    map.ResetWorkMap();
    return map;
  }

  static TestMap FromFixture(const std::string& name) {
    std::ifstream in(std::string(MANDALA_TEST_FIXTURES) + "/fill/" + name);
    EXPECT_TRUE(in.good()) << "missing fixture " << name;
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) rows.push_back(line);
    return FromArt(rows);
  }
};

// A frame of line art around a free rectangle, `margin` pixels from the canvas edge.
inline TestMap FramedRegion(int innerWidth, int innerHeight, int margin = 4) {
  TestMap map = TestMap::Blank(innerWidth + 2 * margin, innerHeight + 2 * margin);
  for (int y = 0; y < map.height; ++y)
    for (int x = 0; x < map.width; ++x) {
      bool inside = x >= margin && x < margin + innerWidth && y >= margin && y < margin + innerHeight;
      map.lineMap[static_cast<size_t>(map.Index(x, y))] = !inside;
    }
  map.ResetWorkMap();
  return map;
}

// Every free pixel 8-connected to `start` through free pixels of `blocked`.
inline std::vector<uint8_t> ReferenceFlood(const std::vector<uint8_t>& blocked, int width, int height, int start) {
  std::vector<uint8_t> reached(blocked.size(), 0);
  if (blocked[static_cast<size_t>(start)]) return reached;
  std::deque<int> open{start};
  reached[static_cast<size_t>(start)] = 1;
  while (!open.empty()) {
    int p = open.front();
    open.pop_front();
    int x = p % width, y = p / width;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
        size_t q = static_cast<size_t>(nx + ny * width);
        if (blocked[q] || reached[q]) continue;
        reached[q] = 1;
        open.push_back(static_cast<int>(q));
      }
  }
  return reached;
}

// The art drawn back with 'o' for flooded pixels, for readable failure messages.
inline std::string Draw(const TestMap& map, const std::vector<uint8_t>& flooded) {
  std::string out;
  for (int y = map.height - 1; y >= 0; --y) {
    for (int x = 0; x < map.width; ++x) {
      size_t i = static_cast<size_t>(map.Index(x, y));
      out += flooded[i] ? 'o' : map.lineMap[i] ? '#' : '.';
    }
    out += '\n';
  }
  return out;
}

}  // namespace fill_test
