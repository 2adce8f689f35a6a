// A text's placement, look and words as undo keeps them: taken when editing starts, compared when
// it ends.
#pragma once

#include <string>

#include "platform/Math.h"
#include "platform/Object.h"

namespace eng {
class Component;
}

struct TextUndoStackObject {
  eng::Vec3 position;                 // the container's local position
  eng::Vec3 containerScale{1, 1, 1};  // the tool frame's local scale
  eng::Vec2 containerSize;
  float prevRotationZ = 0;
  eng::Color prevColor = eng::Color::Black();
  std::string font;
  int fontStyle = 0;
  std::string text;
  int isNonLatin = 0;
  eng::Ref<eng::Component> chosenFontMotherBackgroundImage;  // the font mark shown in the bar
  int sortingOrder = 0;

  // The font mark is not part of the change: it follows the font.
  bool SameAs(const TextUndoStackObject& other) const {
    return position.x == other.position.x && position.y == other.position.y && containerScale == other.containerScale &&
           containerSize == other.containerSize && prevRotationZ == other.prevRotationZ &&
           prevColor == other.prevColor && font == other.font && fontStyle == other.fontStyle && text == other.text &&
           isNonLatin == other.isNonLatin && sortingOrder == other.sortingOrder;
  }
};
