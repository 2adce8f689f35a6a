// The text as the scene makes it: a container holding the words (centred, sized to fill it), the
// touch area fitted to the words on the scene layer "TextArea" for the hit test, and the tool frame
// on "UI", so a touch on it never reaches the dispatcher: a thin outline, turn-and-resize handles
// at the lower right and upper left, and the button bar (colour, font, bold, italic, underline,
// keyboard, delete) above the text, with a border detector at each of its corners.
#pragma once

namespace eng {
class Transform;
}
class TextObject;

class TextTemplate {
 public:
  static TextObject* Build(eng::Transform* parent);
};
