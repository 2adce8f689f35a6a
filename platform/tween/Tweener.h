// A tween of one value (float, Vec2, Vec3 or Color) read and written through a getter and a setter.
// The start value is read when the tween starts (after its delay); a path function shapes the way
// from start to end (a straight line unless given: jumps and punches bend it).
#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "platform/Math.h"
#include "platform/tween/Tween.h"

namespace eng {

template <class T>
class Tweener : public Tween {
 public:
  static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                    std::is_same_v<T, Color>,
                "tweens animate float, Vec2, Vec3 or Color");
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;
  // The value at eased progress `t` (0 at the start, 1 at the end) of the way from `start` to `end`.
  using Path = std::function<T(const T& start, const T& end, float t)>;

  // A playing tween, on the current engine's runner; it counts from the next frame.
  static std::shared_ptr<Tweener> Create(Getter getter, Setter setter, T end, float duration, Path path = {});

  // Plays the other way: the value jumps to the given end at once and plays back to where it was.
  Tweener& From();

 protected:
  void Startup() override;
  void Render(double time, int loop, bool fireCallbacks) override;
  void Release() override;

 private:
  Tweener() = default;
  T At(const T& start, const T& end, float t) const;

  Getter getter_;
  Setter setter_;
  Path path_;
  T start_{};
  T end_{};
};

namespace tweens {

// Tweens whatever the getter and setter reach; T follows from `end`.
template <class T>
std::shared_ptr<Tweener<T>> To(std::type_identity_t<std::function<T()>> getter,
                               std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
  return Tweener<T>::Create(std::move(getter), std::move(setter), end, duration);
}

}  // namespace tweens

extern template class Tweener<float>;
extern template class Tweener<Vec2>;
extern template class Tweener<Vec3>;
extern template class Tweener<Color>;

}  // namespace eng
