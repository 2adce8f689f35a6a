// The stamp bar of the select bar: a scrolling row of one button per stamp picture, in the bar's
// order, each a StampSelectionButton. It rests behind the tool bar until the select bar raises it.
// The stamp manager fills it at start from the button template given here.
#pragma once

namespace eng {
class GameObject;
class Transform;
}  // namespace eng
class StampManager;

class StampBar {
 public:
  // The bar under `bottom`, lowered; `manager` gets its content, scroll view and button template.
  static eng::GameObject* Build(eng::Transform* bottom, float y, StampManager& manager);
};
