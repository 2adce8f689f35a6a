// Clips what its object's children draw, and where they can be hit, to its rectangle (an
// axis-aligned box in the target; a rotated mask clips to its bounding box). Scroll views put one
// on their viewport. Built on UIBehaviour.
#pragma once

#include "platform/ui/UIBehaviour.h"

namespace eng {

class RectMask2D : public UIBehaviour {
 public:
  // Whether a world point lies inside the mask's rectangle.
  bool Contains(Vec2 world) const;
};

}  // namespace eng
