/*
 * Computes a tween's value for a moment in a loop and writes it through the setter. Startup() has
 * to read the start value before Render() uses it; Render() then turns time into progress, eases
 * it, and follows the path or a straight mix. The template bodies live here, so only the types
 * instantiated at the end can be used.
 */
#include "platform/tween/Tweener.h"

#include <algorithm>

#include "platform/Log.h"

namespace eng {

namespace {

// Unclamped, so overshooting curves (Back, Elastic) overshoot the value too.
float Mix(float a, float b, float t) { return a + (b - a) * t; }
Vec2 Mix(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
Vec3 Mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
Color Mix(const Color& a, const Color& b, float t) {
  return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

// `value` moved on by `loops` times the change from `from` to `to` (incremental loops).
float Shift(float value, float from, float to, int loops) { return value + (to - from) * static_cast<float>(loops); }
Vec2 Shift(Vec2 value, Vec2 from, Vec2 to, int loops) { return value + (to - from) * static_cast<float>(loops); }
Vec3 Shift(Vec3 value, Vec3 from, Vec3 to, int loops) { return value + (to - from) * static_cast<float>(loops); }
Color Shift(const Color& value, const Color& from, const Color& to, int loops) {
  auto n = static_cast<float>(loops);
  return {value.r + (to.r - from.r) * n, value.g + (to.g - from.g) * n, value.b + (to.b - from.b) * n,
          value.a + (to.a - from.a) * n};
}

}  // namespace

template <class T>
std::shared_ptr<Tweener<T>> Tweener<T>::Create(Getter getter, Setter setter, T end, float duration, Path path) {
  // Plain new, because std::make_shared cannot reach the private constructor.
  std::shared_ptr<Tweener> tween(new Tweener());
  tween->getter_ = std::move(getter);
  tween->setter_ = std::move(setter);
  tween->path_ = std::move(path);
  tween->end_ = end;
  tween->duration_ = std::max(0.0f, duration);
  Register(tween);
  return tween;
}

template <class T>
Tweener<T>& Tweener<T>::From() {
  if (!Editable("From") || !IsActive()) return *this;
  // Read before the setter overwrites it. With the value at 2 and an end of 5, the setter shows 5
  // at once and the end becomes 2; Startup() later reads the 5 as the start.
  T current = getter_();
  setter_(end_);
  end_ = current;
  return *this;
}

template <class T>
void Tweener<T>::Startup() {
  start_ = getter_();
}

template <class T>
T Tweener<T>::At(const T& start, const T& end, float t) const {
  return path_ ? path_(start, end, t) : Mix(start, end, t);
}

template <class T>
void Tweener<T>::Render(double time, int loop, bool) {
  // A zero duration counts as finished, which also avoids dividing by zero.
  float t = duration_ > 0 ? static_cast<float>(time / duration_) : 1.0f;
  // Mirrored before easing, so odd loops retrace the same curve: 0.25 becomes 0.75.
  if (loopType_ == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
  T value = At(start_, end_, Evaluate(ease_, t, easeParameter_));
  // The change per loop comes from the path's value at 1, so a punch, which returns to its start,
  // does not drift. From 0 to 10, a value of 5 in loop 2 becomes 25.
  if (loopType_ == LoopType::Incremental && loop > 0) value = Shift(value, start_, At(start_, end_, 1), loop);
  setter_(value);
}

template <class T>
void Tweener<T>::Release() {
  Tween::Release();
  getter_ = nullptr;
  setter_ = nullptr;
  path_ = nullptr;
}

template class Tweener<float>;
template class Tweener<Vec2>;
template class Tweener<Vec3>;
template class Tweener<Color>;

}  // namespace eng
