#include "scenes/MainScene.h"

#include "canvas/SavingCameraControl.h"
#include "catalogue/LocalNotificationManager.h"
#include "catalogue/RemoteSettings.h"
#include "chrome/PopupScreen.h"
#include "core/SetDragTreshold.h"
#include "persistence/AppSettings.h"
#include "persistence/DayTool.h"
#include "persistence/PindlesPath.h"
#include "persistence/SaveLoad.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "scenes/CanvasScreen.h"
#include "scenes/CanvasScriptCommands.h"
#include "scenes/CreatorScreen.h"
#include "scenes/CreatorScriptCommands.h"
#include "scenes/LanguageScriptState.h"
#include "scenes/PopupPanelsScript.h"
#include "scenes/SceneValues.h"
#include "scenes/ShortcutsSheet.h"
#include "session/KeyboardShortcuts.h"
#include "session/SetPerformance.h"

namespace {

// The main camera sees the whole screen, one world unit a pixel, origin bottom-left; it follows
// the screen when it changes size.
class MainCameraFit : public eng::Component {
 public:
  void Start() override {
    eng::Engine::Current()->screenChanged.Add([this] { Fit(eng::Engine::Current()->screen()); }, this);
    Fit(eng::Engine::Current()->screen());
  }
  void OnDestroy() override { eng::Engine::Current()->screenChanged.Remove(this); }
  bool WantsUpdate() const override { return false; }

 private:
  void Fit(const eng::ScreenFacts& screen) {
    transform()->SetPosition({screen.width / 2.0f, screen.height / 2.0f, -10});
    GetComponent<eng::Camera>()->SetOrthographicSize(screen.height / 2.0f);
  }
};

}  // namespace

void MainScene::Register() {
  eng::SceneManager::Register(SceneValues::MAIN_SCENE_NAME, Build);
  CanvasScriptCommands::Register();
  CreatorScriptCommands::Register();
  LanguageScriptState::Register();
  PopupPanels::RegisterScriptCommands();
  shortcuts_sheet::RegisterStateKeys();
}

void MainScene::Build(eng::Scene& scene) {
  eng::GameObject* cameraObject = eng::GameObject::CreateIn(scene, "Main Camera");
  cameraObject->SetTag(SceneValues::MAIN_CAMERA_TAG);
  auto* camera = cameraObject->AddComponent<eng::Camera>();
  camera->SetBackgroundColor(SceneValues::PAPER);
  cameraObject->AddComponent<MainCameraFit>();

  // The day counter first: the start steps of AppSettings read it.
  eng::GameObject* settingsObject = eng::GameObject::CreateIn(scene, "AppSettings");
  settingsObject->AddComponent<DayTool>();
  settingsObject->AddComponent<AppSettings>();
  eng::GameObject::CreateIn(scene, "RemoteSettings")->AddComponent<RemoteSettings>();
  eng::GameObject::CreateIn(scene, "LocalNotificationManager")->AddComponent<LocalNotificationManager>();
  eng::GameObject::CreateIn(scene, "SetPerformance")->AddComponent<SetPerformance>();
  eng::GameObject::CreateIn(scene, "PindlesPath")->AddComponent<PindlesPath>();
  // Drags start at the same physical distance on every screen density.
  eng::GameObject::CreateIn(scene, "EventSystem")->AddComponent<SetDragTreshold>();
  CanvasScreen::Build(scene);
  CreatorScreen::Build(scene);
  // Last under the UI root, so the sheet lies over every screen.
  auto* shortcuts = eng::GameObject::CreateIn(scene, "KeyboardShortcuts")->AddComponent<KeyboardShortcuts>();
  if (eng::GameObject* uiRoot = eng::GameObject::Find("CanvasUI"))
    shortcuts->shortcutsSheet = shortcuts_sheet::Build(uiRoot->transform());
  // After the canvas screen, whose managers saving listens to.
  auto* saving = eng::GameObject::CreateIn(scene, "SaveLoad")->AddComponent<SaveLoad>();
  saving->mainCamera = camera;
  for (SavingCameraControl* capture : eng::Engine::Current()->FindComponents<SavingCameraControl>(true))
    saving->savingCamera = capture->GetComponent<eng::Camera>();
}
