// The font bar of the select bar: a scrolling row with one button per Latin font in bar order,
// each showing its font's name in that font (filled by the text manager at start from the button
// template given here), and the non-Latin content: one button for the font of the other scripts.
// A font button's background, hidden until then, marks the edited text's font. The bar rests
// behind the tool bar until the select bar raises it.
#pragma once

namespace eng {
class GameObject;
class Transform;
}  // namespace eng
class TextManager;

class FontBar {
 public:
  static constexpr const char* NON_LATIN_SAMPLE = "\u6587\u5B57 \u062D\u0631\u0641";
  static constexpr const char* NON_LATIN_BUTTON = "NonLatinFont";

  // The bar under `bottom`, lowered; `manager` gets its contents, scroll view and button template.
  static eng::GameObject* Build(eng::Transform* bottom, float y, TextManager& manager);
};
