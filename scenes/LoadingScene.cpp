/*
 * Shows a loading screen with changing messages while the main scene loads behind it, then unloads
 * its own scene. Build makes the overlay canvas, the LoadingApp and a camera that only clears;
 * LoadingApp::Start then runs two independent routines, one for the load and one for the messages.
 * They share no progress value, so the messages say nothing about how far the load has come.
 */
#include "scenes/LoadingScene.h"

#include <algorithm>

#include "chrome/LanguageManager.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/CanvasUi.h"
#include "scenes/SceneValues.h"
#include "scenes/Style.h"

namespace {

// Over the main scene's screens, which build behind it.
constexpr int kLoadingSortingOrder = SceneValues::CANVAS_UI_SORTING_ORDER + 100;
constexpr float kMessageHeight = 120;
constexpr const char* kWaitingMessages[] = {"Loading.Message.Pages", "Loading.Message.Colours",
                                            "Loading.Message.Pencils"};

eng::Text* BuildLoadingScreen(eng::Scene& scene) {
  eng::GameObject* root = eng::GameObject::CreateIn(scene, "LoadingUI");
  root->SetLayer(eng::Layers::NameToLayer(SceneValues::UI_LAYER));
  auto* canvas = root->AddComponent<eng::Canvas>();
  canvas->SetReferenceHeight(style::REFERENCE_HEIGHT);
  canvas->SetSortingOrder(kLoadingSortingOrder);
  eng::GameObject* screen = canvas_ui::Fill("LoadingScreen", root->transform());
  // Taps go on to what lies under it: the main scene's splash takes them there.
  canvas_ui::Panel(screen, style::BACKGROUND)->SetRaycastTarget(false);
  eng::GameObject* message = canvas_ui::Place("LoadingMessage", screen->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {},
                                              {style::REFERENCE_HEIGHT, kMessageHeight});
  return canvas_ui::Label("Text", message->transform(), "", style::FONT_BODY,
                          style::TYPE_BODY * style::REFERENCE_HEIGHT, false, style::TEXT_SECONDARY);
}

}  // namespace

void LoadingApp::Start() {
  _usedTextMsgs.clear();
  if (!sceneToLoad.empty()) StartRoutine(LoadScene());
  StartRoutine(ShowWaitingMessages());
}

// Leaves only when the load is done and the frame count has reached MIN_FRAMES, so a quick load
// doesn't cut the screen short. If no load could be started, it ends at once and the loading
// screen stays up.
eng::Routine LoadingApp::LoadScene() {
  std::shared_ptr<eng::AsyncOperation> load = eng::SceneManager::LoadSceneAsync(sceneToLoad);
  if (!load) co_return;
  while (!load->isDone() || eng::Time::frameCount() < MIN_FRAMES) co_await eng::NextFrame{};
  eng::SceneManager::UnloadSceneAsync(gameObject()->scene()->name());
}

eng::Routine LoadingApp::ShowWaitingMessages() {
  if (!_loadingText) co_return;
  // The loop tests this reference after each wait, so the messages end once the object is gone or
  // inactive.
  eng::Ref<eng::GameObject> self = gameObject();
  while (self && self->activeInHierarchy()) {
    // Once every message has shown, the last one stays.
    if (std::optional<std::string> term = GetNextRandomWaitingText(_waitingProgressTextMsgs))
      _loadingText->SetText(LanguageManager::GetTranslatedText(*term));
    co_await eng::WaitRealSeconds{_waitForSecondsNextText};
  }
}

std::optional<std::string> LoadingApp::GetNextRandomWaitingText(const std::vector<std::string>& textMsgs) {
  if (textMsgs.empty()) return std::nullopt;
  // Every message may be drawn, the last one too.
  std::uniform_int_distribution<size_t> pick(0, textMsgs.size() - 1);
  // Draws at random and skips used messages, with a cap so that the loop ends when none is left.
  // With three messages there are six draws; if one is still unused, all six miss it with chance
  // (2/3)^6, about 9%. The caller then keeps the old text and tries again after its next wait.
  for (size_t attempt = 0; attempt < 2 * textMsgs.size(); ++attempt) {
    const std::string& msg = textMsgs[pick(random_)];
    if (std::find(_usedTextMsgs.begin(), _usedTextMsgs.end(), msg) != _usedTextMsgs.end()) continue;
    _usedTextMsgs.push_back(msg);
    return msg;
  }
  return std::nullopt;
}

void LoadingScene::Register() { eng::SceneManager::Register(SceneValues::LOADING_SCENE_NAME, Build); }

void LoadingScene::Build(eng::Scene& scene) {
  eng::Text* text = BuildLoadingScreen(scene);
  auto* app = eng::GameObject::CreateIn(scene, "LoadingApp")->AddComponent<LoadingApp>();
  // Start and its routines read these three fields, so they must be set before Start runs: an
  // empty scene name skips the load, and a null label ends the messages.
  app->_waitingProgressTextMsgs.assign(std::begin(kWaitingMessages), std::end(kWaitingMessages));
  app->_loadingText = text;
  app->sceneToLoad = SceneValues::MAIN_SCENE_NAME;

  const eng::ScreenFacts& screen = eng::Engine::Current()->screen();
  eng::GameObject* cameraObject = eng::GameObject::CreateIn(scene, "Loading Camera");
  cameraObject->transform()->SetPosition({screen.width / 2.0f, screen.height / 2.0f, -10});
  auto* camera = cameraObject->AddComponent<eng::Camera>();
  // Half the screen's height, matching the centred position: a screen 800 high gives y 400 and
  // size 400.
  camera->SetOrthographicSize(screen.height / 2.0f);
  camera->SetDepth(SceneValues::LOADING_CAMERA_DEPTH);
  camera->SetCullingMask(0);  // only clears: the loading screen is an overlay canvas
  camera->SetBackgroundColor(SceneValues::BACKGROUND_TOP);
}
