// The line art of a catalogue page, read from the packed resources: "ColoringPages/1024/" + name,
// then "DeprecatedColoringPages/1024/" + name. Pictures that cannot be used as a page are refused
// with one log line: missing, undecodable, larger than the texture limit, or smaller than
// MIN_PAGE_SIDE on a side (a canvas that small leaves no room for the fill's guard rows).
#pragma once

#include <memory>
#include <string_view>

namespace eng {
class Texture2D;
}

class ColoringPageLineArt {
 public:
  static constexpr int MIN_PAGE_SIDE = 10;

  // `doMystery` with `doLoadSavedDrawing` means the name still carries the "mystery/" folder.
  static std::shared_ptr<eng::Texture2D> GetTextureOfOriginalColoringPage(std::string_view filenameColoringPage,
                                                                          bool doMystery, bool doLoadSavedDrawing);
};
