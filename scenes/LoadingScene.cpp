#include "scenes/LoadingScene.h"

#include <memory>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "scenes/SceneValues.h"

namespace {

// Loads the main scene, then unloads the loading scene when the load has finished.
class SceneLoader : public eng::Component {
 public:
  void Start() override { load_ = eng::SceneManager::LoadSceneAsync(SceneValues::MAIN_SCENE_NAME); }

  void Update() override {
    if (!load_ || !load_->isDone() || unloading_) return;
    unloading_ = true;
    eng::SceneManager::UnloadSceneAsync(SceneValues::LOADING_SCENE_NAME);
  }

 private:
  std::shared_ptr<eng::AsyncOperation> load_;
  bool unloading_ = false;
};

}  // namespace

void LoadingScene::Register() { eng::SceneManager::Register(SceneValues::LOADING_SCENE_NAME, Build); }

void LoadingScene::Build(eng::Scene& scene) {
  eng::GameObject* object = eng::GameObject::CreateIn(scene, "LoadingApp");
  object->AddComponent<SceneLoader>();

  const eng::ScreenFacts& screen = eng::Engine::Current()->screen();
  eng::GameObject* cameraObject = eng::GameObject::CreateIn(scene, "Loading Camera");
  cameraObject->transform()->SetPosition({screen.width / 2.0f, screen.height / 2.0f, -10});
  auto* camera = cameraObject->AddComponent<eng::Camera>();
  camera->SetOrthographicSize(screen.height / 2.0f);
  camera->SetDepth(SceneValues::LOADING_CAMERA_DEPTH);
  camera->SetCullingMask(0);  // only clears: the main scene's camera draws the objects
  camera->SetBackgroundColor(SceneValues::BACKGROUND_TOP);
}
