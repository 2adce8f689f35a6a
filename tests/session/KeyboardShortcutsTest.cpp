/*
 * Drives the keyboard shortcuts through the engine's input and checks what they do to the zoomed
 * drawing, the pencils, the shortcuts sheet and full screen. Each key goes in through Press, which
 * runs one frame so that the shortcuts can act on it. Movement is judged from outside, by
 * comparing the drawing's corner and scale before and after, and pencil taps by the indices their
 * buttons record. Other tests make sure that the keys do nothing while a text is typed, a popup or
 * the sheet is open, or the index is showing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "chrome/PopupScreen.h"
#include "colour/ComplexColorbar.h"
#include "platform/ui/Button.h"
#include "session/KeyboardShortcuts.h"
#include "tests/canvas/CanvasSceneFixture.h"

namespace {

using eng::GameObject;
using eng::Key;
using eng::Vec2;

// The ring page open on the phone-sized canvas, with the shortcuts, their sheet and a colour bar
// of four pencils, the second of them hidden.
class KeyboardShortcutsTest : public canvas_test::CanvasScene {
 protected:
  // The page has to be open before the zoom container is used, and the sheet is assigned before
  // the first frame of the shortcuts, so they never run a frame without it.
  KeyboardShortcutsTest() {
    BuildColourBar();  // before the page opens, which would otherwise make an empty bar
    StartDispatcher();
    WriteRingPage("ring");
    Open("ring");
    zoom = ZoomContainer::Instance();
    sheet = eng::GameObject::Create("Sheet", ui->transform())->AddComponent<PopupScreen>();
    sheet->Hide();
    shortcuts = GameObject::CreateIn(scene, "KeyboardShortcuts")->AddComponent<KeyboardShortcuts>();
    shortcuts->shortcutsSheet = sheet;
    Frames(1);
  }

  void BuildColourBar() {
    GameObject* bar = GameObject::CreateIn(scene, "ColourBar");
    GameObject* container = GameObject::Create("Pencils", bar->transform());
    for (int i = 0; i < 4; ++i) {
      GameObject* pencil = GameObject::Create(ComplexColorbar::DEFAULT_PENCIL_NAME, container->transform());
      // Each button notes its position in the container, hidden ones included, and i is captured
      // by value so that every button keeps its own number.
      pencil->AddComponent<eng::Button>()->onClick.Add([this, i] { pencilsTapped.push_back(i); });
      pencil->SetActive(i != 1);
    }
    bar->AddComponent<ComplexColorbar>()->coloringPencilsContainer = container;
  }

  eng::Input& input() { return engine.input(); }
  // A key press is only queued input until a frame runs. Without the frame the checks that follow
  // would still see the old state.
  void Press(Key key) {
    input().KeyPress(key);
    Frames(1);
  }
  // One corner and the scale describe the whole view: a page point p appears on the screen at
  // Corner() + p * Scale().
  Vec2 Corner() const { return zoom->transform()->GetWorldCorners()[0].xy(); }
  float Scale() const { return zoom->CurrentZoomFactor().x; }
  // Corners 0 and 2 lie opposite each other, so their average is the middle of the area the
  // drawing fills when zoomed out.
  Vec2 AreaCentre() const {
    const auto& c = Coloring::Instance()->CurrentDrawing()->DrawingScreenSpaceCornersZoomedOut;
    return (c[0].xy() + c[2].xy()) * 0.5f;
  }

  ZoomContainer* zoom = nullptr;
  PopupScreen* sheet = nullptr;
  KeyboardShortcuts* shortcuts = nullptr;
  std::vector<int> pencilsTapped;
};

TEST_F(KeyboardShortcutsTest, PlusAndMinusZoomAboutThePointerWithinTheLimits) {
  const float min = ZoomContainer::MinZoomFactor;
  const Vec2 whole = Corner();
  const Vec2 pointer{300, 900};
  input().PointerMove(pointer);
  // The page point under the pointer, found by undoing scale and corner. Say the corner is (100,
  // 500) at scale 0.8: the point is (250, 500). One step of 1.25 makes the scale 1.0, and the
  // corner must move to (50, 400) for that point to stay at (300, 900).
  const Vec2 pagePoint = (pointer - Corner()) / Scale();
  Press(Key::ZoomIn);
  EXPECT_NEAR(Scale(), min * 1.25f, 1e-3);
  const Vec2 underPointer = Corner() + pagePoint * Scale();
  EXPECT_NEAR(underPointer.x, pointer.x, 0.05);
  EXPECT_NEAR(underPointer.y, pointer.y, 0.05);

  // Twenty steps would multiply the scale by about 87, so the limit has to stop them. The second
  // check allows no overshoot, however small.
  for (int i = 0; i < 20; ++i) Press(Key::ZoomIn);
  EXPECT_NEAR(Scale(), ZoomContainer::MaxZoomFactor, 1e-2);
  EXPECT_LE(Scale(), ZoomContainer::MaxZoomFactor);
  for (int i = 0; i < 20; ++i) Press(Key::ZoomOut);
  // Exact equality is meant here and for the corner: the way back must end on the limit itself,
  // with no rounding left over from forty steps.
  EXPECT_EQ(Scale(), min);
  EXPECT_EQ(Corner(), whole);
}

// Without a pointer over the drawing (headless, or over the bars) the zoom keeps the drawing's middle.
TEST_F(KeyboardShortcutsTest, WithoutAPointerOverTheDrawingTheZoomKeepsItsMiddle) {
  input().PointerMove({540, 100});
  const Vec2 centre = AreaCentre();
  const Vec2 pagePoint = (centre - Corner()) / Scale();
  Press(Key::ZoomIn);
  const Vec2 kept = Corner() + pagePoint * Scale();
  EXPECT_NEAR(kept.x, centre.x, 0.05);
  EXPECT_NEAR(kept.y, centre.y, 0.05);
}

TEST_F(KeyboardShortcutsTest, CtrlZeroShowsTheWholePageAgain) {
  const Vec2 whole = Corner();
  const float min = Scale();
  Press(Key::ZoomIn);
  // The arrow shifts the drawing as well, so the reset has to restore the position and not only
  // the scale.
  Press(Key::Right);
  Press(Key::ZoomReset);
  EXPECT_EQ(Scale(), min);
  EXPECT_EQ(Corner(), whole);
}

// Two zoom steps leave room for a whole arrow step in every direction.
TEST_F(KeyboardShortcutsTest, ArrowsAndTheMiddleButtonMoveTheDrawing) {
  // An arrow step is a share of the screen's height, and the same length is used sideways.
  const float step = KeyboardShortcuts::PAN_STEP * kHeight;
  struct Case {
    const char* name;
    std::function<void(eng::Input&)> press;
    // How far the drawing itself moves, which is opposite to the arrow: Left looks further left,
    // so the drawing goes right by a step. The middle button drags the drawing along, so its
    // movement has the same sign as the input.
    Vec2 moved;
  } cases[] = {
      {"left", [](eng::Input& in) { in.KeyPress(Key::Left); }, {step, 0}},
      {"right", [](eng::Input& in) { in.KeyPress(Key::Right); }, {-step, 0}},
      {"up", [](eng::Input& in) { in.KeyPress(Key::Up); }, {0, -step}},
      {"down", [](eng::Input& in) { in.KeyPress(Key::Down); }, {0, step}},
      {"middle button", [](eng::Input& in) { in.PanBy({40, -30}); }, {40, -30}},
  };
  for (const Case& c : cases) {
    // Each case starts from the same view. Otherwise the steps would add up, and one case could
    // run into the edge of the page because of the case before it.
    Press(Key::ZoomReset);
    Press(Key::ZoomIn);
    Press(Key::ZoomIn);
    const Vec2 before = Corner();
    c.press(input());
    Frames(1);
    const Vec2 moved = Corner() - before;
    EXPECT_NEAR(moved.x, c.moved.x, 0.05) << c.name;
    EXPECT_NEAR(moved.y, c.moved.y, 0.05) << c.name;
  }
}

TEST_F(KeyboardShortcutsTest, DigitsTapThePencilsShownFromTheLeft) {
  Press(Key::Digit1);
  Press(Key::Digit2);
  Press(Key::Digit3);
  Press(Key::Digit4);  // there are only three on the strip
  // Digits count only the pencils shown. With pencil 1 hidden, the digits 1, 2 and 3 reach the
  // pencils 0, 2 and 3, and the fourth digit reaches none.
  EXPECT_EQ(pencilsTapped, (std::vector<int>{0, 2, 3}));
}

// Each key once while a text is typed: the page, the pencils, the sheet and the window stay.
TEST_F(KeyboardShortcutsTest, NothingFiresWhileATextIsTyped) {
  // Zoomed in first, so that zooming out, the reset and the arrows would all have a visible effect
  // if they got through.
  Press(Key::ZoomIn);
  const Vec2 corner = Corner();
  const float scale = Scale();
  input().SetTextInputActive(true);
  for (Key key : {Key::ZoomIn, Key::ZoomOut, Key::ZoomReset, Key::Left, Key::Right, Key::Up, Key::Down, Key::Digit1,
                  Key::Help, Key::FullScreen, Key::Undo, Key::Redo}) {
    input().KeyPress(key);
    Frames(1);
    // An undo would not show in the corner or the scale, so the input itself is asked whether it
    // reports the key.
    EXPECT_FALSE(input().GetKeyDown(Key::Undo));
    EXPECT_EQ(Corner(), corner) << static_cast<int>(key);
    EXPECT_EQ(Scale(), scale) << static_cast<int>(key);
  }
  input().PanBy({40, 40});
  Frames(1);
  EXPECT_EQ(Corner(), corner);
  EXPECT_TRUE(pencilsTapped.empty());
  EXPECT_FALSE(sheet->Shown());
  EXPECT_FALSE(input().fullScreen());
}

TEST_F(KeyboardShortcutsTest, UnderAPopupOrOffTheCanvasTheKeysLeaveThePageAlone) {
  const float scale = Scale();
  PopupManager::Instance()->OpenPopup(PopupType::ClearDrawing);
  Frames(1);
  Press(Key::ZoomIn);
  Press(Key::Digit1);
  Press(Key::Help);
  EXPECT_EQ(Scale(), scale);
  EXPECT_TRUE(pencilsTapped.empty());
  EXPECT_FALSE(sheet->Shown());
  // The popup goes away before the second half, so that there the index screen alone must hold the
  // keys back.
  PopupManager::Instance()->CloseAllPopups();
  BackToIndex();
  Press(Key::ZoomIn);
  Press(Key::Digit1);
  EXPECT_EQ(Scale(), scale);
  EXPECT_TRUE(pencilsTapped.empty());
}

// The sheet takes every key while it shows, so the back key that closes it does not also leave
// the canvas, and a zoom key does nothing underneath.
TEST_F(KeyboardShortcutsTest, TheSheetOpensOnF1AndClosesOnF1OrTheBackKey) {
  const float scale = Scale();
  // Help both opens and closes the sheet. The zoom and digit keys pressed in between must have no
  // effect, now or after the sheet has gone, which the checks after the loop confirm.
  for (Key closing : {Key::Help, Key::Back, Key::Escape}) {
    Press(Key::Help);
    ASSERT_TRUE(sheet->Shown());
    Press(Key::ZoomIn);
    Press(Key::Digit1);
    Press(closing);
    EXPECT_FALSE(sheet->Shown()) << static_cast<int>(closing);
    EXPECT_EQ(WindowManager::Instance()->ActiveScreen(), WindowManager::ScreenType::canvas);
  }
  EXPECT_EQ(Scale(), scale);
  EXPECT_TRUE(pencilsTapped.empty());
}

TEST_F(KeyboardShortcutsTest, F11SwitchesFullScreenOnAndOff) {
  std::vector<bool> told;
  input().fullScreenChanged.Add([&](bool on) { told.push_back(on); }, this);
  Press(Key::FullScreen);
  EXPECT_TRUE(input().fullScreen());
  Press(Key::FullScreen);
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
  // The listener holds a reference to the local vector, while the input belongs to the fixture and
  // outlives this test body, so it has to be removed here.
  input().fullScreenChanged.Remove(this);
}

}  // namespace
