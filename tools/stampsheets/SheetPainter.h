// Draws stamp sheets: each stamp's colour SVG rendered by librsvg into a square cell of a sheet,
// with a transparent gutter so that filtering never pulls in a neighbour, and the table of named
// rectangles the engine reads beside the sheet. The SVG is read from memory with no base location,
// and one that refers to any other file is refused, so nothing outside the picture is ever read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "StampList.h"

namespace stampsheets {

constexpr int kCell = 256;  // sprite side in pixels
constexpr int kGutter = 2;  // transparent pixels around each sprite
constexpr int kColumns = 8;

struct Sheet {
  std::string path;  // as in the stamp list, "Theme/General stamps"
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // straight alpha, top row first
  std::string table;          // one row per sprite: name, x, y, width, height from the top-left corner
};

// One stamp as kCell x kCell straight-alpha RGBA, its view box fitted and centred. False, with the
// reason in `error`, when the picture is not a standalone SVG or cannot be drawn.
bool RenderStamp(std::string_view svg, const std::string& name, std::vector<uint8_t>& rgba, std::string& error);

// The sheets in the order the list first names them, each with its stamps in list order.
bool BuildSheets(const std::vector<StampEntry>& entries, const std::string& artFolder, std::vector<Sheet>& sheets,
                 std::string& error);

std::vector<uint8_t> EncodeSheet(const Sheet& sheet);

}  // namespace stampsheets
