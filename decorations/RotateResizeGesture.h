// The corner handle's gesture shared by stamps and texts: a finger on a handle turns the object
// about its centre by the finger's change of angle and scales it by the change of its distance
// from the centre. Coming within 30 % of the half diagonal stops the gesture until the finger has
// left the tool frame again, so a finger crossing the centre never flips the object.
#pragma once

#include <optional>

#include "platform/Math.h"

struct RotateResizeGesture {
  eng::Vec2 clickDifference;  // pointer minus centre at the previous step
  bool AllowedToUseToolSet = true;

  // A handle pressed with the pointer at `pointer`.
  void Begin(eng::Vec2 pointer, eng::Vec2 centre) {
    clickDifference = pointer - centre;
    AllowedToUseToolSet = true;
  }

  struct Step {
    float turnDegrees = 0;          // to add to the rotation about the view axis
    std::optional<eng::Vec2> size;  // the new size, when it changes
  };
  // One frame of a held handle. `halfDiagonal` is the distance from the centre to a corner, sizes
  // and widths in the object's own units; `pointerOutsideFrame` says whether the pointer is off the
  // tool frame on screen.
  Step Update(eng::Vec2 pointer, eng::Vec2 centre, float halfDiagonal, eng::Vec2 size, float minWidth, float maxWidth,
              bool pointerOutsideFrame);
};
