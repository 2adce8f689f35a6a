// Scenes: a scene is built by a C++ function that creates its objects. Scenes load additively and
// asynchronously (the builder runs on a later frame) and unload at the end of a frame.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Event.h"

namespace eng {

class GameObject;

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  bool isLoaded() const { return loaded_; }
  // Root objects in creation order (destroyed ones excluded).
  std::vector<GameObject*> GetRootObjects() const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

 private:
  friend class Engine;
  friend class GameObject;
  friend class SceneManager;
  std::string name_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<GameObject>> objects_;
};

// Progress of an asynchronous load or unload; `done` is raised once when it completes.
class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  float progress() const { return done_ ? 1.0f : progress_; }
  Event<> completed;

 private:
  friend class SceneManager;
  friend class Engine;
  bool done_ = false;
  float progress_ = 0;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
 public:
  // Scenes known by name; the app registers its builders at start.
  static void Register(const std::string& name, SceneBuilder builder);
  static bool IsRegistered(const std::string& name);

  // Loads a scene next to the loaded ones. Null (and a log line) for an unknown name.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
  static Scene* GetSceneByName(const std::string& name);
  static Scene* GetActiveScene();
  static bool SetActiveScene(Scene* scene);
  static int sceneCount();
};

}  // namespace eng
