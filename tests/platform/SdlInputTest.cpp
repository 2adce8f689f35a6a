/*
 * Feeds hand-built SDL events to an SdlInput and checks what the eng::Input behind it reports,
 * with no window or real device needed. Each fixture helper fills one SDL_Event and passes it to
 * the mapper; Frame() then starts a new frame on both objects and returns the touches an app would
 * see. Results are per frame, so a test sends its events, calls Frame() and then reads, and the
 * number of Frame() calls matters. Mouse drags, wheel pinches and touch screens come out as
 * touches, while keys, text, the pointer and panning are read from the input itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Input.h"
#include "platform/backend/SdlInput.h"

namespace sdl_input_test {
namespace {

using eng::Key;
using eng::TouchPhase;
using eng::Vec2;

constexpr SDL_TouchID kTouchScreen = 1;
constexpr SDL_TouchID kTrackpad = 2;

// The mapper asks this function what kind of device a touch id belongs to, so a test picks the
// kind by the id it sends. Any id other than kTrackpad counts as a direct touch screen.
SDL_TouchDeviceType FakeDevices(SDL_TouchID id) {
  return id == kTrackpad ? SDL_TOUCH_DEVICE_INDIRECT_RELATIVE : SDL_TOUCH_DEVICE_DIRECT;
}

// A 100 x 200 pixel screen in a window of the same size: SDL's (x, y) is engine (x, 199 - y).
class SdlInputTest : public ::testing::Test {
 protected:
  // Pixel size comes first, then window size. Equal sizes give a scale of 1, so expected positions
  // need only the y flip.
  SdlInputTest() { mapper.SetScreen(100, 200, 100, 200); }

  // A which of 0 is an ordinary mouse; SDL_TOUCH_MOUSEID marks mouse events that SDL makes from
  // touches.
  void Button(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    mapper.Handle(e);
  }
  void Motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    mapper.Handle(e);
  }
  // Leaves the scancode at zero, so the key is known by its keycode alone. Ctrl counts as held
  // only if the caller puts it in mod.
  void KeyEvent(SDL_Keycode key, Uint16 mod, bool down = true, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    mapper.Handle(e);
  }
  // Overload resolution picks this one when the second argument is an SDL_Scancode, an exact
  // match. It sends presses only; releases go through the overload above.
  void KeyEvent(SDL_Keycode key, SDL_Scancode scancode, Uint16 mod, Uint8 repeat) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    mapper.Handle(e);
  }
  void Wheel(float notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = static_cast<Sint32>(notches);
    // The integer field drops any fraction, so half a notch would be y 0 with preciseY 0.5.
    e.wheel.preciseY = notches;
    mapper.Handle(e);
  }
  // x and y are fractions of the touch surface from 0 to 1, with y growing downwards, not pixels.
  void Finger(Uint32 type, SDL_TouchID device, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    mapper.Handle(e);
  }
  // One frame's touches, as the app sees them.
  std::vector<eng::Touch> Frame() {
    // The mapper goes first so that a pinch step it makes for this frame reaches the input before
    // the input settles the frame's touches.
    mapper.BeginFrame();
    input.BeginFrame(1.0f / 60);
    return input.touches();
  }
  // Indexes the first two touches unchecked, so the frame must hold two fingers.
  static float Spread(const std::vector<eng::Touch>& t) { return eng::Vec2::Distance(t[0].position, t[1].position); }

  // The mapper is built with this object, and members are built in declaration order, so input has
  // to stay above mapper.
  eng::Input input;
  eng::SdlInput mapper{input, FakeDevices};
};

// SDL's y of 20 becomes 199 - 20 = 179. A released finger is still listed for one frame as Ended,
// and is gone in the frame after.
TEST_F(SdlInputTest, TheLeftButtonIsOneFingerInBottomLeftPixels) {
  Button(SDL_BUTTON_LEFT, true, 10, 20);
  auto t = Frame();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].fingerId, 0);
  EXPECT_EQ(t[0].phase, TouchPhase::Began);
  EXPECT_EQ(t[0].position, Vec2(10, 179));
  Motion(30, 0);
  t = Frame();
  EXPECT_EQ(t[0].phase, TouchPhase::Moved);
  EXPECT_EQ(t[0].position, Vec2(30, 199));
  Button(SDL_BUTTON_LEFT, false, 30, 0);
  EXPECT_EQ(Frame()[0].phase, TouchPhase::Ended);
  EXPECT_TRUE(Frame().empty());
}

// The drag starts at (50, 99) in engine pixels, and the second finger is that point doubled minus
// the first finger. Releasing Ctrl ends the mirrored finger while the real one stays down,
// Stationary because the mouse did not move.
TEST_F(SdlInputTest, CtrlDragAddsASecondFingerMirroredAboutTheDragStart) {
  KeyEvent(SDLK_LCTRL, KMOD_LCTRL);
  Button(SDL_BUTTON_LEFT, true, 50, 100);
  Motion(60, 80);
  auto t = Frame();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].position, Vec2(60, 119));
  EXPECT_EQ(t[1].fingerId, 1);
  EXPECT_EQ(t[1].position, Vec2(40, 79));  // 2 * (50, 99) - (60, 119)
  KeyEvent(SDLK_LCTRL, KMOD_NONE, false);
  t = Frame();
  EXPECT_EQ(t[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(t[1].phase, TouchPhase::Ended);
}

// The centre is the press point (50, 99), not the pointer's place when Ctrl goes down. With the
// pointer at (70, 99) the mirrored finger begins at 2 * 50 - 70 = 30; a centre at the pointer
// would put both fingers on one spot.
TEST_F(SdlInputTest, CtrlPressedDuringADragMirrorsAboutWhereTheDragBegan) {
  Button(SDL_BUTTON_LEFT, true, 50, 100);
  Motion(70, 100);
  Frame();
  KeyEvent(SDLK_RCTRL, KMOD_RCTRL);
  auto t = Frame();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[1].phase, TouchPhase::Began);
  EXPECT_EQ(t[1].position, Vec2(30, 99));
}

// The right button needs no Ctrl. From a start of (50, 99), moving to SDL y 60 gives 139, and the
// mirror is 2 * 99 - 139 = 59.
TEST_F(SdlInputTest, TheRightButtonDragsTwoMirroredFingers) {
  Button(SDL_BUTTON_RIGHT, true, 50, 100);
  Motion(50, 60);
  auto t = Frame();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].position, Vec2(50, 139));
  EXPECT_EQ(t[1].position, Vec2(50, 59));
  Button(SDL_BUTTON_RIGHT, false, 50, 60);
  t = Frame();
  EXPECT_EQ(t[0].phase, TouchPhase::Ended);
  EXPECT_EQ(t[1].phase, TouchPhase::Ended);
}

// The same contact also arrives as a finger event, so accepting its mouse copy would count one
// finger twice.
TEST_F(SdlInputTest, MouseEventsMadeFromTouchesAreIgnored) {
  Button(SDL_BUTTON_LEFT, true, 10, 20, SDL_TOUCH_MOUSEID);
  Motion(30, 40, SDL_TOUCH_MOUSEID);
  EXPECT_TRUE(Frame().empty());
}

// One notch plays out over several frames: both fingers begin at the starting distance, spread for
// kPinchFrames frames until the distance has grown by kWheelZoomStep, end in the next frame and
// are then gone. The 200 is the screen height in pixels, and the midpoint stays on the pointer at
// (50, 99).
TEST_F(SdlInputTest, AWheelNotchIsAShortPinchAboutThePointer) {
  Motion(50, 100);
  Wheel(1);
  auto t = Frame();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].phase, TouchPhase::Began);
  float start = Spread(t);
  EXPECT_NEAR(start, eng::SdlInput::kPinchStartDistance * 200, 1e-3);
  EXPECT_EQ((t[0].position + t[1].position) / 2, Vec2(50, 99));
  for (int i = 0; i < eng::SdlInput::kPinchFrames; ++i) t = Frame();
  EXPECT_EQ(t[0].phase, TouchPhase::Moved);
  EXPECT_NEAR(Spread(t), start * eng::SdlInput::kWheelZoomStep, 1e-3);
  t = Frame();
  EXPECT_EQ(t[0].phase, TouchPhase::Ended);
  EXPECT_EQ(t[1].phase, TouchPhase::Ended);
  EXPECT_TRUE(Frame().empty());
}

// Notches compound instead of adding up: two notches down divide the starting distance by the zoom
// step squared, in the same number of frames as one notch.
TEST_F(SdlInputTest, WheelDownPinchesIn) {
  Wheel(-2);
  float start = Spread(Frame());
  std::vector<eng::Touch> t;
  for (int i = 0; i < eng::SdlInput::kPinchFrames; ++i) t = Frame();
  EXPECT_NEAR(Spread(t), start / std::pow(eng::SdlInput::kWheelZoomStep, 2.0f), 1e-3);
}

// SDL's finger id 77 becomes engine finger 0. Fractions scale by size minus one: x is 0.5 * 99 =
// 49.5 and y is 199 - 0.25 * 199 = 149.25. The trackpad finger is dropped, which leaves one touch.
TEST_F(SdlInputTest, TouchScreensDeliverRealTouchesAndTrackpadsDoNot) {
  Finger(SDL_FINGERDOWN, kTouchScreen, 77, 0.5f, 0.25f);
  Finger(SDL_FINGERDOWN, kTrackpad, 5, 0.5f, 0.5f);
  auto t = Frame();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].fingerId, 0);
  EXPECT_NEAR(t[0].position.x, 49.5f, 1e-3);
  EXPECT_NEAR(t[0].position.y, 149.25f, 1e-3);
  Finger(SDL_FINGERUP, kTouchScreen, 77, 0.5f, 0.25f);
  EXPECT_EQ(Frame()[0].phase, TouchPhase::Ended);
}

// Backspace means Back until text entry is active, and then it deletes and may auto-repeat; Esc
// does not repeat. The cases share one input, so the empty ones also show that a press lasts a
// single frame.
TEST_F(SdlInputTest, KeysMapToTheAppsKeys) {
  struct Case {
    SDL_Keycode key;
    Uint16 mod;
    bool typing;
    Uint8 repeat;
    std::vector<Key> expected;
  } cases[] = {
      {SDLK_ESCAPE, KMOD_NONE, false, 0, {Key::Back}},
      {SDLK_ESCAPE, KMOD_NONE, false, 1, {}},
      {SDLK_BACKSPACE, KMOD_NONE, false, 0, {Key::Back}},
      {SDLK_BACKSPACE, KMOD_NONE, true, 0, {Key::Backspace}},
      {SDLK_BACKSPACE, KMOD_NONE, true, 1, {Key::Backspace}},
      {SDLK_z, KMOD_LCTRL, false, 0, {Key::Undo}},
      {SDLK_z, KMOD_NONE, false, 0, {}},
      {SDLK_RETURN, KMOD_NONE, true, 0, {Key::Enter}},
      {SDLK_DELETE, KMOD_NONE, true, 0, {Key::Delete}},
      {SDLK_LEFT, KMOD_NONE, true, 0, {Key::Left}},
      {SDLK_HOME, KMOD_NONE, true, 0, {Key::Home}},
      {SDLK_TAB, KMOD_NONE, false, 0, {Key::Tab}},
  };
  for (const Case& c : cases) {
    input.SetTextInputActive(c.typing);
    KeyEvent(c.key, c.mod, true, c.repeat);
    Frame();
    std::vector<Key> seen;
    // Key::Escape is listed although no case expects it, so Esc reporting it beside Back would
    // fail. The order of this list is the order of seen.
    for (Key k : {Key::Back, Key::Undo, Key::Enter, Key::Backspace, Key::Delete, Key::Left, Key::Right, Key::Home,
                  Key::End, Key::Tab, Key::Escape})
      if (input.GetKeyDown(k)) seen.push_back(k);
    EXPECT_EQ(seen, c.expected) << SDL_GetKeyName(c.key) << " typing " << c.typing << " repeat " << int(c.repeat);
  }
}

// The text is h and a two-byte UTF-8 letter. Sending the same event twice shows that text arriving
// while entry is off is dropped, not held back: otherwise the second read would hold it twice.
TEST_F(SdlInputTest, TextArrivesOnlyWhileTextEntryIsActive) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, "h\xC3\xA9", sizeof e.text.text);
  mapper.Handle(e);
  Frame();
  EXPECT_EQ(input.inputString(), "");
  input.SetTextInputActive(true);
  mapper.Handle(e);
  Frame();
  EXPECT_EQ(input.inputString(), "h\xC3\xA9");
}

// There are two pixels to a point here, and the scale applies before the flip: (10, 20) becomes
// (20, 40), and 399 - 40 = 359.
TEST_F(SdlInputTest, HighDensityWindowsScalePointsToPixels) {
  mapper.SetScreen(200, 400, 100, 200);
  Button(SDL_BUTTON_LEFT, true, 10, 20);
  EXPECT_EQ(Frame()[0].position, Vec2(20, 359));
}

// No button release follows the cancel, so the mapper has to forget the held button itself;
// otherwise the later motion would bring the finger back.
TEST_F(SdlInputTest, LosingFocusCancelsHeldFingers) {
  Button(SDL_BUTTON_LEFT, true, 10, 20);
  Frame();
  mapper.CancelAll();
  EXPECT_EQ(Frame()[0].phase, TouchPhase::Canceled);
  Motion(40, 40);
  EXPECT_TRUE(Frame().empty());
}

// Zoom and arrow keys accept auto-repeat, while reset, full screen and digits do not. Plus is
// matched by keycode wherever it sits on the keyboard, the digit row by scancode, and keypad
// digits need Num Lock. Comparing the whole keysDown() list also catches an extra key reported
// beside the expected one.
TEST_F(SdlInputTest, ShortcutKeysMapToTheAppsKeys) {
  struct Case {
    SDL_Keycode key;
    SDL_Scancode scancode;
    Uint16 mod;
    Uint8 repeat;
    std::vector<Key> expected;
  } cases[] = {
      {SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL | KMOD_LSHIFT, 0, {Key::Redo}},
      {SDLK_y, SDL_SCANCODE_Y, KMOD_RCTRL, 0, {Key::Redo}},
      {SDLK_y, SDL_SCANCODE_Y, KMOD_NONE, 0, {}},
      {SDLK_PLUS, SDL_SCANCODE_RIGHTBRACKET, KMOD_NONE, 0, {Key::ZoomIn}},
      {SDLK_EQUALS, SDL_SCANCODE_EQUALS, KMOD_LSHIFT, 1, {Key::ZoomIn}},
      {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_NONE, 0, {Key::ZoomIn}},
      {SDLK_MINUS, SDL_SCANCODE_MINUS, KMOD_LCTRL, 0, {Key::ZoomOut}},
      {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, KMOD_NONE, 0, {Key::ZoomOut}},
      {SDLK_0, SDL_SCANCODE_0, KMOD_LCTRL, 0, {Key::ZoomReset}},
      {SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_RCTRL | KMOD_NUM, 0, {Key::ZoomReset}},
      {SDLK_0, SDL_SCANCODE_0, KMOD_LCTRL, 1, {}},
      {SDLK_0, SDL_SCANCODE_0, KMOD_NONE, 0, {}},
      {SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, 1, {Key::Up}},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, 0, {Key::Down}},
      {SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, 0, {Key::Help}},
      {SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE, 0, {Key::FullScreen}},
      {SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE, 1, {}},
      {SDLK_1, SDL_SCANCODE_1, KMOD_NONE, 0, {Key::Digit1}},
      {SDLK_9, SDL_SCANCODE_9, KMOD_NONE, 0, {Key::Digit9}},
      // The digit row by position: a French keyboard's unshifted 3 is a double quote.
      {SDLK_QUOTEDBL, SDL_SCANCODE_3, KMOD_NONE, 0, {Key::Digit3}},
      {SDLK_3, SDL_SCANCODE_3, KMOD_LSHIFT, 0, {Key::Digit3}},
      {SDLK_3, SDL_SCANCODE_3, KMOD_LCTRL, 0, {}},
      {SDLK_3, SDL_SCANCODE_3, KMOD_NONE, 1, {}},
      {SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NUM, 0, {Key::Digit5}},
      {SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NONE, 0, {}},
  };
  for (const Case& c : cases) {
    KeyEvent(c.key, c.scancode, c.mod, c.repeat);
    Frame();
    EXPECT_EQ(input.keysDown(), c.expected) << SDL_GetKeyName(c.key) << " mod " << c.mod << " repeat " << int(c.repeat);
    KeyEvent(c.key, KMOD_NONE, false);  // lets go of Ctrl for the next case
  }
}

// Ctrl and the wheel together make the same pinch as the wheel alone, and Ctrl let go during it
// neither lifts its fingers nor adds the mirrored one.
TEST_F(SdlInputTest, CtrlWheelIsTheWheelsPinchAboutThePointer) {
  Motion(50, 100);
  KeyEvent(SDLK_LCTRL, KMOD_LCTRL);
  Wheel(1);
  auto t = Frame();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ((t[0].position + t[1].position) / 2, Vec2(50, 99));
  float start = Spread(t);
  // Released while the pinch is still running, to show that the pinch does not depend on Ctrl
  // staying down.
  KeyEvent(SDLK_LCTRL, KMOD_NONE, false);
  for (int i = 0; i < eng::SdlInput::kPinchFrames; ++i) t = Frame();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_NEAR(Spread(t), start * eng::SdlInput::kWheelZoomStep, 1e-3);
  t = Frame();
  EXPECT_EQ(t[0].phase, TouchPhase::Ended);
  EXPECT_TRUE(Frame().empty());
}

// Motions within one frame add up: from (10, 179) through (30, 149) to (35, 149) is (25, -30).
// After the release a motion still moves the pointer but pans nothing.
TEST_F(SdlInputTest, TheMiddleButtonPansWithoutTouching) {
  Motion(10, 20);
  EXPECT_EQ(input.pointerPosition(), Vec2(10, 179));
  Button(SDL_BUTTON_MIDDLE, true, 10, 20);
  Motion(30, 50);
  Motion(35, 50);
  EXPECT_TRUE(Frame().empty());
  EXPECT_EQ(input.panDelta(), Vec2(25, -30));
  Button(SDL_BUTTON_MIDDLE, false, 35, 50);
  Motion(60, 60);
  Frame();
  EXPECT_EQ(input.panDelta(), Vec2());
  EXPECT_EQ(input.pointerPosition(), Vec2(60, 139));
}

}  // namespace
}  // namespace sdl_input_test
