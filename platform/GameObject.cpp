/*
 * Puts new objects into the scene that owns them, passes destruction on to the engine, and runs
 * the Awake, OnEnable and OnDisable callbacks of components. Attach and PropagateActivation share
 * two flags per component: awoken_ keeps Awake to a single run, and enabledCalled_ pairs each
 * OnDisable with an earlier OnEnable. Both flags are set before their callback runs, so a callback
 * that re-enters this code does not trigger itself again.
 */
#include "platform/GameObject.h"

#include "platform/ChangeClock.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace eng {

// A parent's scene takes precedence over the active one, so a child starts in the same scene as
// its parent.
GameObject* GameObject::Create(const std::string& name, Transform* parent) {
  Engine* engine = Engine::Current();
  Scene* scene = parent ? parent->gameObject()->scene() : engine->activeScene();
  if (!scene) scene = &engine->CreateScene("Untitled");
  GameObject* object = CreateIn(*scene, name);
  if (parent) object->transform()->SetParent(parent, false);
  return object;
}

// The scene owns the object; the returned pointer stays valid when objects_ grows, because the
// vector moves only the unique_ptrs.
GameObject* GameObject::CreateIn(Scene& scene, const std::string& name) {
  scene.objects_.push_back(std::make_unique<GameObject>(&scene, name));
  return scene.objects_.back().get();
}

void GameObject::Destroy(GameObject* object) {
  if (object && !object->IsDestroyRequested()) Engine::Current()->RequestDestroy(object);
}

void GameObject::Destroy(Component* component) {
  if (component && !component->IsDestroyRequested()) Engine::Current()->RequestDestroy(component);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  Transform* root = object->transform();
  while (root->parent()) root = root->parent();
  GameObject* top = root->gameObject();
  Scene& target = Engine::Current()->dontDestroyScene();
  if (top->scene_ == &target) return;
  // Move the whole tree's ownership to the scene that survives loads.
  std::vector<GameObject*> tree{top};
  // Indexed because push_back may reallocate the vector being walked; parents come before their
  // children.
  for (size_t i = 0; i < tree.size(); ++i)
    for (Transform* c : tree[i]->transform()->children()) tree.push_back(c->gameObject());
  for (GameObject* g : tree) {
    auto& from = g->scene_->objects_;
    // The pointer is moved out before its empty slot is erased, so the object is not destroyed.
    // The erase invalidates the iterator, hence the break.
    for (auto it = from.begin(); it != from.end(); ++it) {
      if (it->get() == g) {
        target.objects_.push_back(std::move(*it));
        from.erase(it);
        break;
      }
    }
    g->scene_ = &target;
  }
}

GameObject* GameObject::Find(const std::string& name) {
  for (auto& scene : Engine::Current()->scenes()) {
    if (!scene->isLoaded()) continue;
    for (auto& o : scene->objects())
      if (!o->IsDestroyRequested() && o->name() == name && o->activeInHierarchy()) return o.get();
  }
  return nullptr;
}

GameObject* GameObject::FindIncludingInactive(const std::string& name) {
  for (auto& scene : Engine::Current()->scenes()) {
    if (!scene->isLoaded()) continue;
    for (auto& o : scene->objects())
      if (!o->IsDestroyRequested() && o->name() == name) return o.get();
  }
  return nullptr;
}

GameObject::GameObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)) {
  ChangeClock::Tick();
}

GameObject::~GameObject() { ChangeClock::Tick(); }

void GameObject::SetLayer(int layer) {
  layer_ = layer;
  ChangeClock::Tick();
}

void GameObject::SetLayerRecursively(int layer) {
  SetLayer(layer);
  for (Transform* c : transform_.children()) c->gameObject()->SetLayerRecursively(layer);
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject()->activeSelf_) return false;
  return true;
}

// Callbacks run only if the effective state changes: switching a child on under an inactive parent
// just stores the flag.
void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  bool before = activeInHierarchy();
  activeSelf_ = active;
  ChangeClock::Tick();
  bool after = activeInHierarchy();
  if (before != after) PropagateActivation(after);
}

// Handles this object's components first, then its children. The index loop tolerates callbacks
// that add components and so reallocate components_.
void GameObject::PropagateActivation(bool nowActive) {
  Engine* engine = Engine::Current();
  for (size_t i = 0; i < components_.size(); ++i) {
    // A component may switch its own object off while being enabled; the rest then stays asleep.
    if (nowActive && !activeInHierarchy()) return;
    Component* c = components_[i].get();
    if (c->IsDestroyRequested()) continue;
    if (nowActive) {
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
      if (c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
      }
    } else if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      engine->StopRoutinesOf(c);
      c->OnDisable();
    }
  }
  // The check in the loop runs before each component, so this one catches a switch-off made by the
  // last.
  if (nowActive && !activeInHierarchy()) return;
  for (Transform* child : transform_.children()) {
    GameObject* g = child->gameObject();
    // A child whose own flag is off was asleep before and stays so, with everything below it.
    if (g->activeSelf_ && !g->IsDestroyRequested()) g->PropagateActivation(nowActive);
  }
}

// The back pointer, ownership and registration come before Awake, so Awake can already look up
// sibling components. On an inactive object the callbacks wait for PropagateActivation.
void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  ChangeClock::Tick();
  Engine::Current()->RegisterComponent(c);
  if (activeInHierarchy()) {
    c->awoken_ = true;
    c->Awake();
    // Checked afresh because Awake may have disabled or destroyed the component, or already caused
    // its OnEnable.
    if (c->enabled_ && !c->IsDestroyRequested() && !c->enabledCalled_) {
      c->enabledCalled_ = true;
      c->OnEnable();
    }
  }
}

void GameObject::RequestDestroy() { destroyRequested_ = true; }

}  // namespace eng
