// Scene objects: name, tag, scene layer (a named bit for camera culling), active flag, a transform,
// children and components. Destroy() is deferred to the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"

namespace eng {

// Ties a name, tag, layer and active flag to an embedded transform and a list of owned components.
// Lookups within one object scan that list in the order of attachment and skip components whose
// destruction was requested; the wider ones repeat this scan along the transform tree, downwards
// or upwards. The scene pointer is only a back reference, since the scene's own list owns the
// object.
class Component;
class Scene;

class GameObject : public Object {
 public:
  // Creates an object in the engine's active scene (or the given one), optionally under a parent.
  static GameObject* Create(const std::string& name, Transform* parent = nullptr);
  static GameObject* CreateIn(Scene& scene, const std::string& name);
  // Destroys at the end of the frame, with its children and components.
  static void Destroy(GameObject* object);
  // Null and repeated requests are ignored, as for objects.
  static void Destroy(Component* component);
  // Applies to the whole tree from the root down, even when called on a child.
  static void DontDestroyOnLoad(GameObject* object);

  // The first active object with this name in the loaded scenes; null if none.
  static GameObject* Find(const std::string& name);
  static GameObject* FindIncludingInactive(const std::string& name);

  // Does not add the object to the scene's list; CreateIn does both.
  GameObject(Scene* scene, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int layer);
  void SetLayerRecursively(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }
  Scene* scene() const { return scene_; }

  // Awake and OnEnable may already have run when this returns. The component's constructor runs
  // before Attach sets its object, so it cannot use GetComponent.
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  // The dynamic_cast lets a base class or interface match any component derived from it.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // Starts with this object itself and does not look at active flags.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }
  // Unlike GetComponent, this includes components already marked for destruction.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;
  void Attach(std::unique_ptr<Component> component);
  void PropagateActivation(bool nowActive);
  void RequestDestroy();

  // Not owned; DontDestroyOnLoad updates it when ownership moves to another scene.
  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  // Declared before components_, so it is destroyed after them and still exists while their
  // destructors run.
  Transform transform_{this};
  std::vector<std::unique_ptr<Component>> components_;
};

// Depth first: this object, then each child's whole subtree in turn. Without includeInactive, an
// inactive object ends the search of its branch.
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* c = GetComponent<T>()) return c;
  for (Transform* child : transform_.children())
    if (auto* c = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return c;
  return nullptr;
}

// Same order and same pruning as the single lookup, so a parent's components precede those of its
// children.
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (T* c : GetComponents<T>()) out.push_back(c);
  for (Transform* child : transform_.children())
    for (T* c : child->gameObject()->GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
  return out;
}

// Defined here because it needs the complete GameObject; gameObject_ must already be set.
template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace eng
