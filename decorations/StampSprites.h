// The stamp pictures from the app's resources: the bar's, from "Stampsheet/Theme" then
// "Stampsheet/Common" in bar order, and the lookup of a saved stamp's picture by name among every
// sheet under "Stampsheet". Names are matched against loaded sprites only, never used as paths.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {
class Sprite;
}

class StampSprites {
 public:
  // Every bar picture in bar order (Stamporder), loaded anew.
  static std::vector<std::shared_ptr<eng::Sprite>> LoadBarSprites();
  // The first sprite of that name under "Stampsheet", loaded once and kept; null when none.
  std::shared_ptr<eng::Sprite> GetSprite(const std::string& spriteName);

 private:
  std::vector<std::shared_ptr<eng::Sprite>> all_;
  bool loaded_ = false;
};
