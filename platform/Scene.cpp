/*
 * Keeps the table of scene builders by name and passes scene requests on to the current engine.
 * Loading and unloading check the name first and return null if it fails; otherwise the engine
 * queues the work and hands back the operation to watch.
 */
#include "platform/Scene.h"

#include <map>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace eng {
namespace {
// Created on the first call, so builders can be registered even while other static objects are
// still being initialised.
std::map<std::string, SceneBuilder>& Builders() {
  static std::map<std::string, SceneBuilder> builders;
  return builders;
}
}  // namespace

std::vector<GameObject*> Scene::GetRootObjects() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->IsDestroyRequested() && !o->transform()->parent()) out.push_back(o.get());
  return out;
}

// Registering a name again replaces its builder.
void SceneManager::Register(const std::string& name, SceneBuilder builder) { Builders()[name] = std::move(builder); }

bool SceneManager::IsRegistered(const std::string& name) { return Builders().count(name) > 0; }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto it = Builders().find(name);
  if (it == Builders().end()) {
    Log::Error("Scene '" + name + "' is not known and cannot be loaded.");
    return nullptr;
  }
  return Engine::Current()->QueueSceneLoad(name, it->second);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  if (!Engine::Current()->FindScene(name)) {
    Log::Warning("Scene '" + name + "' is not loaded.");
    return nullptr;
  }
  return Engine::Current()->QueueSceneUnload(name);
}

Scene* SceneManager::GetSceneByName(const std::string& name) { return Engine::Current()->FindScene(name); }

Scene* SceneManager::GetActiveScene() { return Engine::Current()->activeScene(); }

bool SceneManager::SetActiveScene(Scene* scene) {
  // A scene that is null or still waiting to load leaves the active scene unchanged.
  if (!scene || !scene->isLoaded()) return false;
  Engine::Current()->SetActiveScene(scene);
  return true;
}

int SceneManager::sceneCount() {
  int n = 0;
  // The condition adds 1 or 0, so scenes not yet loaded and "DontDestroyOnLoad" are left out.
  for (auto& s : Engine::Current()->scenes()) n += s->isLoaded() && s->name() != "DontDestroyOnLoad";
  return n;
}

}  // namespace eng
