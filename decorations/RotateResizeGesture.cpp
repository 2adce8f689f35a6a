/*
 * Turns one frame's pointer move around a centre into a turn and perhaps a new size. Each step is
 * measured from the one before, so clickDifference moves on even when a size is refused.
 */
#include "decorations/RotateResizeGesture.h"

#include <cmath>

namespace {

constexpr float kDeadZoneOfHalfDiagonal = 0.3f;
constexpr float kRadiansToDegrees = 57.295776f;

float Length(eng::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Cross and dot product give the angle with its sign: from (1, 0) to (0, 1) is +90 degrees.
float SignedAngle(eng::Vec2 from, eng::Vec2 to) {
  return std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y) * kRadiansToDegrees;
}

}  // namespace

RotateResizeGesture::Step RotateResizeGesture::Update(eng::Vec2 pointer, eng::Vec2 centre, float halfDiagonal,
                                                      eng::Vec2 size, float minWidth, float maxWidth,
                                                      bool pointerOutsideFrame) {
  Step step;
  eng::Vec2 resizeDifference = pointer - centre;
  // Written as a negation so that a NaN half diagonal stops here too, before the division below.
  if (!(halfDiagonal > 0) || Length(resizeDifference) < kDeadZoneOfHalfDiagonal * halfDiagonal) {
    AllowedToUseToolSet = false;
    return step;
  }
  if (AllowedToUseToolSet) {
    step.turnDegrees = SignedAngle(clickDifference, resizeDifference);
    if (resizeDifference != clickDifference) {
      // With a half diagonal of 100, a finger going from 100 to 110 away from the centre scales by
      // 1.1.
      eng::Vec2 grown = size * ((halfDiagonal + Length(resizeDifference) - Length(clickDifference)) / halfDiagonal);
      // An object already below the minimum may still grow; only shrinking it further is refused.
      bool refused = grown.x > maxWidth || (grown.x < minWidth && grown.x < size.x);
      clickDifference = resizeDifference;
      if (refused) return step;
      step.size = grown;
    }
  }
  if (pointerOutsideFrame) AllowedToUseToolSet = true;
  clickDifference = resizeDifference;
  return step;
}
