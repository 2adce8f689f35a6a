// The select bar: which of the colour bar, the stamp bar and the font bar stands up, through the
// bools "ColorBarUp", "StampBarUp" and "TextBarUp" of its animation controller.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Object.h"

namespace eng {
class Animator;
}

class ShowSelectBar : public eng::Component {
 public:
  static constexpr const char* COLOR_BAR_UP = "ColorBarUp";
  static constexpr const char* STAMP_BAR_UP = "StampBarUp";
  static constexpr const char* TEXT_BAR_UP = "TextBarUp";

  // Scene data: the controller; without one it is looked for on this object.
  eng::Ref<eng::Animator> animator;

  void Start() override;
  bool WantsUpdate() const override { return false; }

  // "colorbar", "stampbar" or "fontbar" raises that bar alone; "alldown" lowers the colour and stamp
  // bars and leaves the font bar. Every word but "colorbar" reports the select bar as hidden; other
  // words change nothing.
  void DoShowBar(const std::string& bar);
  // The word that would give the bars as they stand: "colorbar", "stampbar", "fontbar" or "alldown".
  const char* BarUp() const;

 private:
  eng::Animator* Controller();
};
