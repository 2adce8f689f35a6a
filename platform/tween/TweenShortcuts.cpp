/*
 * Turns engine properties into getter and setter pairs for Tweener and binds the tweens to what
 * they animate. Transform shortcuts pass through OnTransform(), which targets the transform's game
 * object; sprite shortcuts target the renderer. The lambdas hold raw pointers and rely on that
 * binding, since a tween stops calling them once its target is destroyed. Jumps and punches add a
 * path function and replace the default easing with a linear one.
 */
#include "platform/tween/TweenShortcuts.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/Transform.h"

namespace eng::tweens {

namespace {

constexpr float kPi = 3.14159265358979323846f;

template <class T>
std::shared_ptr<Tweener<T>> Bound(std::shared_ptr<Tweener<T>> tween, const Object* target) {
  tween->SetTarget(target);
  return tween;
}

// Adapts functions taking a Transform to the getter and setter that Tweener expects. Callers must
// name T, because the compiler cannot deduce it from a lambda passed as a std::function.
template <class T>
std::shared_ptr<Tweener<T>> OnTransform(Transform& transform, std::function<T(Transform&)> get,
                                        std::function<void(Transform&, T)> set, T end, float duration,
                                        typename Tweener<T>::Path path = {}) {
  Transform* t = &transform;
  return Bound(Tweener<T>::Create([t, get] { return get(*t); }, [t, set](T v) { set(*t, v); }, end, duration,
                                  std::move(path)),
               t->gameObject());
}

// Decays from 1 to 0 while swinging `vibrato` times; the swings to the far side are scaled.
float Oscillation(float t, int vibrato, float elasticity) {
  // With a vibrato of 10 the first peak is at t = 0.025, where the sine is 1 and the result 0.975.
  float wave = std::sin(2 * kPi * static_cast<float>(vibrato) * t);
  // The first far swing peaks at t = 0.075: with elasticity 0.5 the sine of -1 becomes -0.5, and
  // the decay makes it -0.4625.
  if (wave < 0) wave *= elasticity;
  // The factor reaches exactly 0 at t = 1, so a punch ends on its start value without rounding
  // error from the sine.
  return wave * (1 - t);
}

}  // namespace

Vec3Tween Move(Transform& transform, Vec3 end, float duration) {
  return OnTransform<Vec3>(
      transform, [](Transform& t) { return t.position(); }, [](Transform& t, Vec3 v) { t.SetPosition(v); }, end,
      duration);
}

FloatTween MoveX(Transform& transform, float end, float duration) {
  return OnTransform<float>(
      transform, [](Transform& t) { return t.position().x; },
      [](Transform& t, float x) {
        // Read again on each step, so changes that other code makes to y and z during the tween
        // are kept.
        Vec3 p = t.position();
        t.SetPosition({x, p.y, p.z});
      },
      end, duration);
}

FloatTween MoveY(Transform& transform, float end, float duration) {
  return OnTransform<float>(
      transform, [](Transform& t) { return t.position().y; },
      [](Transform& t, float y) {
        // Taking x and z from the current position lets this run beside MoveX on the same
        // transform.
        Vec3 p = t.position();
        t.SetPosition({p.x, y, p.z});
      },
      end, duration);
}

Vec3Tween LocalMove(Transform& transform, Vec3 end, float duration) {
  return OnTransform<Vec3>(
      transform, [](Transform& t) { return t.localPosition(); },
      [](Transform& t, Vec3 v) { t.SetLocalPosition(v); }, end, duration);
}

FloatTween LocalMoveX(Transform& transform, float end, float duration) {
  return OnTransform<float>(
      transform, [](Transform& t) { return t.localPosition().x; },
      [](Transform& t, float x) {
        // The current local y and z are written back unchanged; values captured at creation would
        // undo other movement.
        Vec3 p = t.localPosition();
        t.SetLocalPosition({x, p.y, p.z});
      },
      end, duration);
}

FloatTween LocalMoveY(Transform& transform, float end, float duration) {
  return OnTransform<float>(
      transform, [](Transform& t) { return t.localPosition().y; },
      [](Transform& t, float y) {
        Vec3 p = t.localPosition();
        t.SetLocalPosition({p.x, y, p.z});
      },
      end, duration);
}

Vec2Tween AnchorMove(Transform& transform, Vec2 end, float duration) {
  return OnTransform<Vec2>(
      transform, [](Transform& t) { return t.anchoredPosition(); },
      [](Transform& t, Vec2 v) { t.SetAnchoredPosition(v); }, end, duration);
}

// The setter reads y afresh, so this and AnchorMoveY can run together with different durations or
// easings.
FloatTween AnchorMoveX(Transform& transform, float end, float duration) {
  return OnTransform<float>(
      transform, [](Transform& t) { return t.anchoredPosition().x; },
      [](Transform& t, float x) { t.SetAnchoredPosition({x, t.anchoredPosition().y}); }, end, duration);
}

FloatTween AnchorMoveY(Transform& transform, float end, float duration) {
  return OnTransform<float>(
      transform, [](Transform& t) { return t.anchoredPosition().y; },
      [](Transform& t, float y) { t.SetAnchoredPosition({t.anchoredPosition().x, y}); }, end, duration);
}

Vec3Tween Scale(Transform& transform, Vec3 end, float duration) {
  return OnTransform<Vec3>(
      transform, [](Transform& t) { return t.localScale(); }, [](Transform& t, Vec3 v) { t.SetLocalScale(v); },
      end, duration);
}

Vec3Tween Scale(Transform& transform, float end, float duration) {
  // The end z is the scale at the time of this call, while the start is read after the delay. With
  // z at 1 and `end` 2 the goal is {2, 2, 1}, and a z changed in between is drawn back to 1.
  return Scale(transform, Vec3{end, end, transform.localScale().z}, duration);
}

// Degrees are mixed as plain numbers, with no search for the shorter way round: a start read as
// 350 and an end of 10 turn back through 180.
FloatTween Rotate(Transform& transform, float endDegrees, float duration) {
  return OnTransform<float>(
      transform, [](Transform& t) { return t.rotation(); }, [](Transform& t, float r) { t.SetRotation(r); },
      endDegrees, duration);
}

FloatTween LocalRotate(Transform& transform, float endDegrees, float duration) {
  return OnTransform<float>(
      transform, [](Transform& t) { return t.localRotation(); },
      [](Transform& t, float r) { t.SetLocalRotation(r); }, endDegrees, duration);
}

Vec3Tween Jump(Transform& transform, Vec3 end, float power, int jumps, float duration) {
  // A count of 0 would keep `within` at 0 and flatten the jump into a straight move.
  int count = std::max(1, jumps);
  auto path = [power, count](const Vec3& start, const Vec3& to, float t) {
    // With two jumps, t = 0.25 gives 0.5 hops, the top of the first, where 4 * 0.5 * 0.5 = 1 lifts
    // by exactly `power`. At t = 0.5 `within` is back to 0 and the value touches the straight way.
    float hops = t * static_cast<float>(count);
    float within = hops - std::floor(hops);
    Vec3 straight = start + (to - start) * t;
    return Vec3{straight.x, straight.y + power * 4 * within * (1 - within), straight.z};
  };
  auto tween = OnTransform<Vec3>(
      transform, [](Transform& t) { return t.position(); }, [](Transform& t, Vec3 v) { t.SetPosition(v); }, end,
      duration, path);
  // Set here but not fixed: the caller can still choose another ease until the tween first
  // advances.
  tween->SetEase(Ease::Linear);
  return tween;
}

// The tweener's end value serves as an offset here, not as a destination. The path returns the
// start at t = 1, so the scale finishes where it was when the delay had passed.
Vec3Tween PunchScale(Transform& transform, Vec3 punch, float duration, int vibrato, float elasticity) {
  // Zero oscillations would hold the sine at 0 and show no punch.
  int swings = std::max(1, vibrato);
  // A negative elasticity would flip the far swings to the near side, and one above 1 would make
  // them larger than the near ones.
  float far = std::clamp(elasticity, 0.0f, 1.0f);
  auto path = [swings, far](const Vec3& start, const Vec3& offset, float t) {
    return start + offset * Oscillation(t, swings, far);
  };
  auto tween = OnTransform<Vec3>(
      transform, [](Transform& t) { return t.localScale(); }, [](Transform& t, Vec3 v) { t.SetLocalScale(v); },
      punch, duration, path);
  tween->SetEase(Ease::Linear);
  return tween;
}

// Same path as PunchScale, with the offset in degrees added to the local rotation: a punch of 20
// with 10 oscillations first peaks 19.5 degrees from the start.
FloatTween PunchRotation(Transform& transform, float punchDegrees, float duration, int vibrato, float elasticity) {
  int swings = std::max(1, vibrato);
  float far = std::clamp(elasticity, 0.0f, 1.0f);
  auto path = [swings, far](const float& start, const float& offset, float t) {
    return start + offset * Oscillation(t, swings, far);
  };
  auto tween = OnTransform<float>(
      transform, [](Transform& t) { return t.localRotation(); },
      [](Transform& t, float r) { t.SetLocalRotation(r); }, punchDegrees, duration, path);
  tween->SetEase(Ease::Linear);
  return tween;
}

ColorTween Tint(SpriteRenderer& renderer, Color end, float duration) {
  SpriteRenderer* r = &renderer;
  // Bound to the renderer instead of its game object, so destroying the component alone also stops
  // the tween.
  return Bound(Tint([r] { return r->color(); }, [r](Color c) { r->SetColor(c); }, end, duration), r);
}

FloatTween Fade(SpriteRenderer& renderer, float endAlpha, float duration) {
  SpriteRenderer* r = &renderer;
  return Bound(Fade([r] { return r->color(); }, [r](Color c) { r->SetColor(c); }, endAlpha, duration), r);
}

// Nothing here tells which object the functions reach, so no target is bound and the caller has to
// set one if that object can go away first.
ColorTween Tint(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
  return Tweener<Color>::Create(std::move(getter), std::move(setter), end, duration);
}

FloatTween Fade(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha, float duration) {
  auto alpha = [getter] { return getter().a; };
  // Reads the whole colour on each step and replaces only its alpha, so red, green and blue may
  // change during the fade.
  auto setAlpha = [getter, setter](float a) {
    Color c = getter();
    c.a = a;
    setter(c);
  };
  return Tweener<float>::Create(alpha, setAlpha, endAlpha, duration);
}

}  // namespace eng::tweens
