// What an input field draws over its text while it is being edited: the selection's boxes, the
// underline of the IME composition and the blinking caret, in the text's local space. The input
// field places it over its text component and hands it the shapes. Built on Graphic.
#pragma once

#include <vector>

#include "platform/ui/Graphic.h"

namespace eng {

class InputCaret : public Graphic {
 public:
  struct Shapes {
    std::vector<Rect> selection;
    std::vector<Rect> underline;
    Rect caret;
    bool caretVisible = false;
    Color caretColor;
    Color selectionColor;
    Color underlineColor;
    bool operator==(const Shapes&) const = default;
  };

  const Shapes& shapes() const { return shapes_; }
  void SetShapes(const Shapes& shapes);

  void Awake() override;
  Rect DrawBounds() const override;
  void Draw(RenderContext& context, float groupAlpha) override;

 private:
  Shapes shapes_;
};

}  // namespace eng
