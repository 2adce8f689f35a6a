// Identity and liveness shared by scene objects and components. A Ref<T> is a weak handle:
// it reads as empty once its object has been destroyed (at the end of the frame it was destroyed in).
#pragma once

#include <memory>
#include <string>

namespace eng {

class Object {
 public:
  Object() = default;
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::weak_ptr<const bool> LifeToken() const { return life_; }
  // True from Destroy() on, although the object is kept until the end of the frame.
  bool IsDestroyRequested() const { return destroyRequested_; }

 protected:
  bool destroyRequested_ = false;

 private:
  std::shared_ptr<const bool> life_ = std::make_shared<const bool>(true);
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* object) : ptr_(object) {  // NOLINT: a raw pointer converts like the engine references it mirrors
    if (object) life_ = static_cast<const Object*>(object)->LifeToken();
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}  // NOLINT

  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  void reset() { *this = Ref(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const bool> life_;
};

}  // namespace eng
