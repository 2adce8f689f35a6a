// Tween shortcuts on engine types: moves (world, local, per axis), anchored moves of layout
// rectangles, scale, rotation, jumps, punches and tint fades, each bound to the object it animates
// so it stops when that object is destroyed. Built on Tweener.h, Transform.h and SpriteRenderer.h.
#pragma once

#include <functional>
#include <memory>

#include "platform/Math.h"
#include "platform/tween/Tweener.h"

namespace eng {

class SpriteRenderer;
class Transform;

namespace tweens {

using FloatTween = std::shared_ptr<Tweener<float>>;
using Vec2Tween = std::shared_ptr<Tweener<Vec2>>;
using Vec3Tween = std::shared_ptr<Tweener<Vec3>>;
using ColorTween = std::shared_ptr<Tweener<Color>>;

// World position; the axis forms leave the other axes to whatever else moves them.
Vec3Tween Move(Transform& transform, Vec3 end, float duration);
FloatTween MoveX(Transform& transform, float end, float duration);
FloatTween MoveY(Transform& transform, float end, float duration);
Vec3Tween LocalMove(Transform& transform, Vec3 end, float duration);
FloatTween LocalMoveX(Transform& transform, float end, float duration);
FloatTween LocalMoveY(Transform& transform, float end, float duration);
// The anchored position of a layout rectangle.
Vec2Tween AnchorMove(Transform& transform, Vec2 end, float duration);
FloatTween AnchorMoveX(Transform& transform, float end, float duration);
FloatTween AnchorMoveY(Transform& transform, float end, float duration);

Vec3Tween Scale(Transform& transform, Vec3 end, float duration);
Vec3Tween Scale(Transform& transform, float end, float duration);  // uniform in x and y
FloatTween Rotate(Transform& transform, float endDegrees, float duration);  // world rotation
FloatTween LocalRotate(Transform& transform, float endDegrees, float duration);

// Hops to `end` (world position) in `jumps` parabolic jumps, each rising `power` above the straight
// way. Linear by default, so each hop is a parabola in time.
Vec3Tween Jump(Transform& transform, Vec3 end, float power, int jumps, float duration);

// A vibrating offset that decays back to the start: out along `punch` first, `vibrato`
// oscillations in all; `elasticity` (0 to 1) scales the swings to the opposite side.
// Linear by default, since the decay already shapes it.
Vec3Tween PunchScale(Transform& transform, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
FloatTween PunchRotation(Transform& transform, float punchDegrees, float duration, int vibrato = 10,
                         float elasticity = 1);

// Tint fades of a sprite renderer's colour; Fade changes the alpha only.
ColorTween Tint(SpriteRenderer& renderer, Color end, float duration);
FloatTween Fade(SpriteRenderer& renderer, float endAlpha, float duration);
// The same through any colour getter and setter (UI images, text); bind a target with SetTarget.
ColorTween Tint(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
FloatTween Fade(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha, float duration);

}  // namespace tweens
}  // namespace eng
