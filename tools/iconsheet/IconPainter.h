// The app icons of the promoted apps, drawn with Cairo: a rounded square in the app's colours with
// white line art from the mandala generator, and for the jigsaw app a puzzle piece over it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace iconsheet {

constexpr int kIconSize = 256;

enum class Emblem { Mandala, PuzzlePiece };

struct IconSpec {
  std::string packageName;  // the sprite's name in the sheet
  std::string page;         // the generator's page whose line art the icon shows
  uint32_t top, bottom;     // the background's gradient, 0xRRGGBB
  uint32_t accent;          // the centre disc or the puzzle piece
  Emblem emblem;
};

// The icons the sheet holds, in sheet order.
const std::vector<IconSpec>& Icons();

// The sheet as straight-alpha RGBA, top row first: the icons side by side, kIconSize square each.
std::vector<uint8_t> PaintSheet(const std::vector<IconSpec>& icons);

}  // namespace iconsheet
