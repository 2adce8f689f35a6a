/*
 * Runs one pass over the frame's pressed keys, from the widest taker to the narrowest: full
 * screen, then the sheet, which swallows the keys while shown, then the help key, and last the
 * canvas if nothing covers or holds it. Canvas keys become zoom steps, one summed pan, or a pencil
 * choice handed to the colour bar. The pass is registered under this component's address in
 * OnEnable and removed by the same address in OnDisable, so the two must stay paired.
 */
#include "session/KeyboardShortcuts.h"

#include <vector>

#include "canvas/ZoomContainer.h"
#include "canvas/ZoomShortcuts.h"
#include "chrome/PopupManager.h"
#include "chrome/PopupScreen.h"
#include "colour/ComplexColorbar.h"
#include "colour/PushDown.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "session/Coloring.h"
#include "session/SplashLoader.h"
#include "session/WindowManager.h"

using eng::Key;
using eng::Vec2;

void KeyboardShortcuts::OnEnable() {
  // Before every Update, so a key the sheet takes never reaches the screen manager's back key.
  eng::Engine::Current()->beforeUpdate.Add([this] { ReadInput(); }, this);
}

void KeyboardShortcuts::OnDisable() { eng::Engine::Current()->beforeUpdate.Remove(this); }

void KeyboardShortcuts::ReadInput() {
  eng::Input& input = eng::Engine::Current()->input();
  if (input.textInputActive()) return;
  // Comes before the sheet, which would otherwise consume this key while it is shown.
  if (input.GetKeyDown(Key::FullScreen)) input.SetFullScreen(!input.fullScreen());
  if (HandleSheet(input)) return;
  if (input.GetKeyDown(Key::Help)) {
    ToggleSheet();
    return;
  }
  if (CanvasTakesShortcuts(input)) HandleCanvas(input);
}

bool KeyboardShortcuts::HandleSheet(eng::Input& input) {
  PopupScreen* sheet = shortcutsSheet.get();
  if (!sheet || !sheet->Shown()) return false;
  if (input.GetKeyDown(Key::Help) || input.GetKeyDown(Key::Back) || input.GetKeyDown(Key::Escape)) ToggleSheet();
  // A copy, so the loop does not walk a list that ConsumeKey may be changing. The key that has
  // just closed the sheet is consumed too, or the back key would close the sheet and leave the
  // screen in one press.
  const std::vector<Key> keys = input.keysDown();
  for (Key key : keys) input.ConsumeKey(key);
  return true;
}

void KeyboardShortcuts::ToggleSheet() {
  PopupScreen* sheet = shortcutsSheet.get();
  if (!sheet) return;
  if (sheet->Shown()) {
    sheet->Hide();
    return;
  }
  // Over a popup or the splash the sheet would stand in the way of what the user is asked.
  SplashLoader* splash = SplashLoader::Current();
  if (PopupManager::Instance()->IsPopupOpen() || (splash && !splash->isSplashLoaderHidden)) return;
  eng::Log::Info("KeyboardShortcuts: shortcuts sheet");
  sheet->Show();
}

bool KeyboardShortcuts::CanvasTakesShortcuts(const eng::Input& input) const {
  if (input.AnyFingerDown()) return false;
  WindowManager* windows = WindowManager::Instance();
  // The mandala creator has its own screen type, so it gets no canvas shortcuts although it shows
  // the same canvas.
  if (!windows || windows->ActiveScreen() != ScreenType::canvas) return false;
  if (windows->BlockAllUserInputPanel && windows->BlockAllUserInputPanel->activeInHierarchy()) return false;
  if (PopupManager::Instance()->IsPopupOpen()) return false;
  Coloring* coloring = Coloring::Instance();
  return coloring && !coloring->BusyLoadingColoringPage();
}

void KeyboardShortcuts::HandleCanvas(const eng::Input& input) {
  ZoomContainer* zoom = ZoomContainer::Instance();
  if (!zoom) return;
  // The same step serves both axes: at a screen height of 1080 an arrow pans by 108.
  const float step = PAN_STEP * static_cast<float>(eng::Engine::Current()->screen().height);
  // Starts from the mouse's pan, so mouse and arrows end in a single PanBy, and opposite arrows in
  // one frame cancel out.
  Vec2 pan = input.panDelta();
  for (Key key : input.keysDown()) {
    switch (key) {
      case Key::ZoomIn: zoom_shortcuts::ZoomAbout(*zoom, zoom_shortcuts::ZOOM_STEP, ZoomCentre(input)); break;
      case Key::ZoomOut: zoom_shortcuts::ZoomAbout(*zoom, 1 / zoom_shortcuts::ZOOM_STEP, ZoomCentre(input)); break;
      case Key::ZoomReset: zoom->ResetZoom(); break;
      // An arrow looks that way: the drawing moves the other.
      case Key::Left: pan.x += step; break;
      case Key::Right: pan.x -= step; break;
      case Key::Up: pan.y -= step; break;
      case Key::Down: pan.y += step; break;
      default:
        // A result of 0 picks nothing, which also keeps PickPencil's number - 1 from wrapping
        // round to a huge index.
        if (int digit = eng::DigitOf(key)) PickPencil(digit);
        break;
    }
  }
  if (pan != Vec2{}) zoom_shortcuts::PanBy(*zoom, pan);
}

// The pointer when it is over the drawing's area, else that area's middle.
Vec2 KeyboardShortcuts::ZoomCentre(const eng::Input& input) const {
  const eng::ScreenFacts& screen = eng::Engine::Current()->screen();
  eng::Rect area{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
  // Coloring::Instance() needs no null test here, since CanvasTakesShortcuts refuses the frame
  // without one.
  if (CurrentDrawingModel* drawing = Coloring::Instance()->CurrentDrawing()) {
    const auto& corners = drawing->DrawingScreenSpaceCornersZoomedOut;
    // Corner 2 must lie beyond corner 0 on both axes; otherwise, as when all corners are still
    // equal, the whole screen stands in.
    if (corners[2].x > corners[0].x && corners[2].y > corners[0].y)
      area = {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
  }
  if (input.hasPointer() && area.Contains(input.pointerPosition())) return input.pointerPosition();
  return area.center();
}

// As a tap on the pencil would: a default pencil's own button, a custom pencil raised and chosen.
void KeyboardShortcuts::PickPencil(int number) {
  ComplexColorbar* bar = ComplexColorbar::Instance();
  if (!bar) return;
  std::vector<eng::GameObject*> pencils = bar->ActivePencils();
  // Numbers count from 1: with six pencils, 6 picks index 5 and 7 does nothing.
  if (number > static_cast<int>(pencils.size())) return;
  eng::GameObject* pencil = pencils[static_cast<size_t>(number - 1)];
  if (!pencil->activeInHierarchy()) return;
  if (eng::Button* button = pencil->GetComponent<eng::Button>()) {
    if (button->interactable()) button->onClick.Raise();
    return;
  }
  if (auto* push = pencil->GetComponent<PushDown>()) push->doPush();
  bar->SelectNewColorFromHistory(pencil);
}
