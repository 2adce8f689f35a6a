/*
 * Measures layout rectangles from their four corners and converts a child's position and size to
 * fractions of its parent and back. Sizes are differences between corners, in world units or,
 * through the main camera, in screen pixels. The fraction methods measure the parent in world
 * space in both directions, so a stored fraction can be applied to a parent of another size.
 */
#include "core/SceneHelper.h"

#include "platform/Camera.h"
#include "platform/Log.h"

using eng::Transform;
using eng::Vec2;
using eng::Vec3;

namespace {

SceneHelper::Corners CornersFor(const Transform* element, bool worldSpace) {
  return worldSpace ? SceneHelper::GetWorldCorners(element) : SceneHelper::GetScreenSpaceCorners(element);
}

// A fraction of an empty extent has no meaning; 0 keeps NaN out of the records saved from it.
float Fraction(float part, float whole) { return whole != 0 ? part / whole : 0.0f; }

}  // namespace

SceneHelper::Corners SceneHelper::GetWorldCorners(const Transform* element) { return element->GetWorldCorners(); }

SceneHelper::Corners SceneHelper::GetScreenSpaceCorners(const Transform* element) {
  Corners corners = element->GetWorldCorners();
  eng::Camera* camera = eng::Camera::main();
  if (!camera) {
    eng::Log::Warning("SceneHelper: no main camera; screen corners are the world corners.");
    return corners;
  }
  for (Vec3& corner : corners) corner = camera->WorldToScreenPoint(corner);
  return corners;
}

// The width is read along the top edge and the height up the left edge. These axis differences
// equal the sides only while the rectangle is not rotated.
Vec2 SceneHelper::GetTransformSize(const Transform* element, bool worldSpace) {
  Corners c = CornersFor(element, worldSpace);
  return {c[2].x - c[1].x, c[1].y - c[0].y};
}

float SceneHelper::GetTransformWidth(const Transform* element, bool worldSpace) {
  Corners c = CornersFor(element, worldSpace);
  return c[2].x - c[1].x;
}

float SceneHelper::GetTransformHeight(const Transform* element, bool worldSpace) {
  Corners c = CornersFor(element, worldSpace);
  return c[1].y - c[0].y;
}

bool SceneHelper::IsPositionWithinBoundariesParentTransform(const Transform* parent, Vec3 position) {
  Corners c = GetWorldCorners(parent);
  return position.x >= c[0].x && position.x <= c[3].x && position.y >= c[0].y && position.y <= c[1].y;
}

// A child at x 150 in a parent spanning 100 to 300 gives 50 / 200 = 0.25. Nothing is clamped, so a
// child outside the parent gives values below 0 or above 1.
Vec2 SceneHelper::GetRelativePositionOfTransformInATransform(const Transform* parent, const Transform* child) {
  Corners c = GetWorldCorners(parent);
  Vec2 size = GetTransformSize(parent, true);
  Vec3 p = child->position();
  return {Fraction(p.x - c[0].x, size.x), Fraction(p.y - c[0].y, size.y)};
}

// Reverses the fraction: 0.25 in a parent spanning 100 to 300 gives 0.25 * 200 + 100 = 150. The z
// is 0 whatever the parent's depth.
Vec3 SceneHelper::GetChildPositionBasedOnRelativePositionWithinAParentTransform(const Transform* parent,
                                                                                Vec2 relative) {
  Corners c = GetWorldCorners(parent);
  Vec2 size = GetTransformSize(parent, true);
  return {relative.x * size.x + c[0].x, relative.y * size.y + c[0].y, 0};
}

// A size delta of 50 at zoom 2 in a parent 400 wide gives 100 / 400 = 0.25. The reverse method
// returns the zoomed 100, not the delta of 50.
Vec2 SceneHelper::GetRelativeSizeOfTransformInATransform(const Transform* parent, const Transform* child,
                                                         Vec2 zoomFactor) {
  Vec2 size = GetTransformSize(parent, true);
  Vec2 scaled = Vec2::Scale(child->sizeDelta(), zoomFactor);
  return {Fraction(scaled.x, size.x), Fraction(scaled.y, size.y)};
}

Vec2 SceneHelper::GetChildSizeBasedOnRelativeSizeWithinAParentTransform(const Transform* parent, Vec2 relativeSize) {
  return Vec2::Scale(relativeSize, GetTransformSize(parent, true));
}

void SceneHelper::SetLeft(Transform* rt, float left) { rt->SetOffsetMin({left, rt->offsetMin().y}); }

// Negated because the upper-right offset grows outwards: an inset of 20 is stored as -20.
void SceneHelper::SetRight(Transform* rt, float right) { rt->SetOffsetMax({-right, rt->offsetMax().y}); }

void SceneHelper::SetTop(Transform* rt, float top) { rt->SetOffsetMax({rt->offsetMax().x, -top}); }

void SceneHelper::SetBottom(Transform* rt, float bottom) { rt->SetOffsetMin({rt->offsetMin().x, bottom}); }
