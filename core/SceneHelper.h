// Geometry helpers for layout rectangles: corners in world and screen space, sizes, positions and
// sizes as fractions of a parent (how stamps and texts are kept independent of the screen size),
// and the edge offsets of a rectangle. Corners come bottom-left, top-left, top-right, bottom-right.
#pragma once

#include <array>

#include "platform/Math.h"
#include "platform/Transform.h"

class SceneHelper {
 public:
  using Corners = std::array<eng::Vec3, 4>;

  static Corners GetWorldCorners(const eng::Transform* element);
  // The world corners projected to screen pixels by the main camera.
  static Corners GetScreenSpaceCorners(const eng::Transform* element);

  static eng::Vec2 GetTransformSize(const eng::Transform* element, bool worldSpace);
  static float GetTransformWidth(const eng::Transform* element, bool worldSpace);
  static float GetTransformHeight(const eng::Transform* element, bool worldSpace);

  // Bounds included.
  static bool IsPositionWithinBoundariesParentTransform(const eng::Transform* parent, eng::Vec3 position);

  // The child's world position as fractions of the parent's world rectangle, origin bottom-left.
  static eng::Vec2 GetRelativePositionOfTransformInATransform(const eng::Transform* parent,
                                                              const eng::Transform* child);
  static eng::Vec3 GetChildPositionBasedOnRelativePositionWithinAParentTransform(const eng::Transform* parent,
                                                                                 eng::Vec2 relative);
  // The child's size delta scaled by `zoomFactor`, as fractions of the parent's world size.
  static eng::Vec2 GetRelativeSizeOfTransformInATransform(const eng::Transform* parent, const eng::Transform* child,
                                                          eng::Vec2 zoomFactor);
  static eng::Vec2 GetChildSizeBasedOnRelativeSizeWithinAParentTransform(const eng::Transform* parent,
                                                                         eng::Vec2 relativeSize);

  // Edge offsets: left and bottom move the lower-left offset, right and top the upper-right one
  // (inwards for positive values).
  static void SetLeft(eng::Transform* rt, float left);
  static void SetRight(eng::Transform* rt, float right);
  static void SetTop(eng::Transform* rt, float top);
  static void SetBottom(eng::Transform* rt, float bottom);
};
