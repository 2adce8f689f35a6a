/*
 * Takes a world point into the mask's local space and tests its rectangle there.
 */
#include "platform/ui/RectMask2D.h"

#include "platform/GameObject.h"

namespace eng {

bool RectMask2D::Contains(Vec2 world) const { return transform()->rect().Contains(transform()->InverseTransformPoint(world)); }

}  // namespace eng
