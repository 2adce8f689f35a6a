// A stamp's placement as undo keeps it: taken when editing starts, compared when it ends.
#pragma once

#include "platform/Math.h"

struct StampUndoStackObject {
  eng::Vec3 position;                 // the container's local position, z = 0
  eng::Vec3 containerScale{1, 1, 1};  // the container's local scale
  eng::Vec2 containerSize;
  eng::Vec3 flipXY{1, 1, 1};  // the picture's mirroring, each of x and y 1 or -1
  float prevRotationZ = 0;    // degrees
  int sortOrder = 0;          // index among the stamps and texts

  bool operator==(const StampUndoStackObject&) const = default;
};
