#include "scenes/SplashScreen.h"

#include "chrome/LanguageManager.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/SvgImage.h"
#include "scenes/CanvasUi.h"
#include "scenes/SceneValues.h"
#include "scenes/Style.h"
#include "session/SplashLoader.h"

using namespace canvas_ui;

namespace {

constexpr float kMarkSize = 360;
constexpr float kNameHeight = 120;
constexpr float kNameGap = style::SPACE_XL;
// The splash waits for remote settings only when a remote source is configured and none are
// cached; no source is configured, so it does not wait.
constexpr float kSecondsWaitForSettings = 0;

}  // namespace

SplashLoader* SplashScreen::Build(eng::Transform* uiRoot) {
  eng::GameObject* panel = Fill("SplashScreen", uiRoot);
  // A raycast target over the whole screen, so taps meant for the index end here.
  Panel(panel, style::BACKGROUND);

  eng::GameObject* mark = Place("SplashMark", panel->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                {0, (kNameHeight + kNameGap) / 2}, {kMarkSize, kMarkSize});
  Panel(mark, style::ACCENT_SOFT, kMarkSize / 2)->SetRaycastTarget(false);
  Icon(mark->transform(), style::ICON_CREATOR, kMarkSize * 0.55f, style::ACCENT);

  eng::GameObject* name = Place("SplashName", panel->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                {0, -(kMarkSize + kNameGap) / 2}, {style::REFERENCE_HEIGHT, kNameHeight});
  Label("Text", name->transform(), LanguageManager::GetTranslatedText("Index_coloring_header"), style::FONT_DISPLAY,
        style::TYPE_DISPLAY * style::REFERENCE_HEIGHT, true, style::TEXT_PRIMARY);

  auto* splash = panel->AddComponent<SplashLoader>();
  splash->SecondsWaitForSettingsOnFirstSession = kSecondsWaitForSettings;
  splash->splashPanel = panel;
  splash->splashPicture = mark;
  splash->coveringScene = SceneValues::LOADING_SCENE_NAME;
  return splash;
}
