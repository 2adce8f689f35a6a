/*
 * Feeds finger, key, text, pan, pointer and window events into eng::Input and checks what can be
 * read back. Finger, key, text and pan events gather between frames, and BeginFrame turns them
 * into the state for one frame, so a check on those follows a BeginFrame call, or an Engine::Frame
 * call where the engine owns the Input. Pointer position and the full-screen switch change at once
 * and need no frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/Engine.h"
#include "platform/Input.h"

namespace {

using eng::Input;
using eng::TouchPhase;
using eng::Vec2;

TEST(InputTest, AFingerGoesThroughBeganMovedStationaryEnded) {
  Input in;
  in.FingerDown(0, {10, 10});
  in.BeginFrame(0.016f);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  in.FingerMove(0, {15, 12});
  in.BeginFrame(0.016f);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  // The delta is the step since the previous frame: (15, 12) less (10, 10) gives (5, 2).
  EXPECT_EQ(in.GetTouch(0).deltaPosition, eng::Vec2(5, 2));
  // With no new event the held finger stays in the list and turns Stationary.
  in.BeginFrame(0.016f);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  in.FingerUp(0);
  in.BeginFrame(0.016f);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  // Ended lasts a single frame; the next BeginFrame takes the touch out of the list.
  in.BeginFrame(0.016f);
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(InputTest, ATapBetweenTwoFramesIsNotLost) {
  Input in;
  in.FingerDown(3, {40, 50});
  in.FingerUp(3);
  in.BeginFrame(0.016f);
  ASSERT_EQ(in.touchCount(), 1);
  // GetTouch takes a place in the list, not a finger id: finger 3 is the sole touch and so is read
  // at 0.
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  // The lift was held back, because a touch shows one phase per frame and Began had to be seen
  // first.
  in.BeginFrame(0.016f);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(in.GetTouch(0).position, eng::Vec2(40, 50));
}

TEST(InputTest, TwoTapsOfOneFingerBetweenTwoFramesAreBothDelivered) {
  Input in;
  in.FingerDown(0, {1, 1});
  in.FingerUp(0);
  in.FingerDown(0, {7, 7});
  in.FingerUp(0);
  std::vector<std::pair<TouchPhase, Vec2>> seen;
  // Two taps make four phases, one per frame. The fifth frame would add a further entry if a touch
  // lingered or were repeated.
  for (int frame = 0; frame < 5; ++frame) {
    in.BeginFrame(0.016f);
    for (const eng::Touch& t : in.touches()) seen.emplace_back(t.phase, t.position);
  }
  std::vector<std::pair<TouchPhase, Vec2>> expected = {{TouchPhase::Began, {1, 1}},
                                                       {TouchPhase::Ended, {1, 1}},
                                                       {TouchPhase::Began, {7, 7}},
                                                       {TouchPhase::Ended, {7, 7}}};
  EXPECT_EQ(seen, expected);
}

// On a 100 by 200 screen the allowed band is x from -100 to 200 and y from -200 to 400. A place
// outside is pulled to the nearest limit, each axis by itself, and one exactly on a limit, such as
// (-100, 400), is kept.
TEST(InputTest, FingersStayWithinOneScreenBeyondEachEdge) {
  struct Case {
    Vec2 to;
    Vec2 seen;
  } cases[] = {
      {{1e20f, 1e20f}, {200, 400}}, {{-1e20f, 50}, {-100, 50}}, {{30, -1e30f}, {30, -200}},
      {{-100, 400}, {-100, 400}},   {{150, -20}, {150, -20}},   {{50, 100}, {50, 100}},
  };
  for (const Case& c : cases) {
    Input in;
    in.SetScreenSize(100, 200);
    in.FingerDown(0, {10, 10});
    in.BeginFrame(0.016f);
    in.FingerMove(0, c.to);
    in.BeginFrame(0.016f);
    EXPECT_EQ(in.GetTouch(0).position, c.seen) << c.to.x << ", " << c.to.y;
    // A second finger goes down straight at the same place, since the limits must hold for a first
    // contact as well as for a move.
    in.FingerDown(1, c.to);
    in.BeginFrame(0.016f);
    EXPECT_EQ(in.GetTouch(1).position, c.seen) << c.to.x << ", " << c.to.y;
  }
}

TEST(InputTest, PositionsThatAreNotFiniteAreDropped) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  for (Vec2 bad : {Vec2{nan, 10}, Vec2{10, nan}, Vec2{inf, 10}, Vec2{10, -inf}}) {
    Input in;
    in.SetScreenSize(100, 200);
    in.FingerDown(0, {10, 10});
    in.FingerDown(1, bad);
    in.BeginFrame(0.016f);
    ASSERT_EQ(in.touchCount(), 1) << "a finger put down at no real place does not exist";
    // One bad coordinate discards the whole move, so the finger counts as Stationary at (10, 10)
    // and does not take over the other, finite coordinate.
    in.FingerMove(0, bad);
    in.BeginFrame(0.016f);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(in.GetTouch(0).position, Vec2(10, 10));
    // Finger 1 was refused when it went down, so its lift has nothing to end and must not disturb
    // finger 0.
    in.FingerUp(1);
    in.FingerUp(0);
    in.BeginFrame(0.016f);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  }
}

TEST(InputTest, TheEngineKeepsTheBandAroundItsScreen) {
  eng::Engine engine(eng::ScreenFacts{100, 200, 160, {0, 0, 100, 200}});
  engine.input().FingerDown(0, {1e20f, -1e20f});
  engine.Frame(1.0 / 60);
  EXPECT_EQ(engine.input().GetTouch(0).position, Vec2(200, -200));
  // A new screen size has to reach the input too: the limits for the same far-off point grow from
  // (200, -200) to (600, -400).
  engine.SetScreen(eng::ScreenFacts{300, 400, 160, {0, 0, 300, 400}});
  engine.input().FingerMove(0, {1e20f, -1e20f});
  engine.Frame(1.0 / 60);
  EXPECT_EQ(engine.input().GetTouch(0).position, Vec2(600, -400));
}

TEST(InputTest, TwoFingersKeepTheirIdsAndACancelIsReported) {
  Input in;
  in.FingerDown(0, {1, 1});
  in.FingerDown(1, {9, 9});
  in.BeginFrame(0.016f);
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.GetTouch(1).fingerId, 1);
  in.FingerCancel(1);
  in.BeginFrame(0.016f);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  // A cancelled finger is still listed for the frame that reports it, so the app can tell a cancel
  // from a lift.
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Canceled);
}

TEST(InputTest, KeysAndTypedTextLastOneFrame) {
  Input in;
  in.KeyPress(eng::Key::Back);
  in.TextTyped("hé");
  in.BeginFrame(0.016f);
  EXPECT_TRUE(in.GetKeyDown(eng::Key::Back));
  EXPECT_FALSE(in.GetKeyDown(eng::Key::Undo));
  EXPECT_EQ(in.inputString(), "hé");
  in.BeginFrame(0.016f);
  EXPECT_FALSE(in.GetKeyDown(eng::Key::Back));
  EXPECT_EQ(in.inputString(), "");
}

// While a text is typed its editing keys still arrive; the app's shortcuts do not, so a typed "3"
// or Ctrl+Z never reaches the canvas.
TEST(InputTest, ShortcutKeysAreDroppedWhileATextIsTyped) {
  using eng::Key;
  const std::vector<Key> editing = {Key::Back,  Key::Enter, Key::Backspace, Key::Delete, Key::Left,
                                    Key::Right, Key::Home,  Key::End,       Key::Tab,    Key::Escape};
  const std::vector<Key> shortcuts = {Key::Undo,      Key::Redo, Key::ZoomIn,     Key::ZoomOut, Key::ZoomReset,
                                      Key::Up,        Key::Down, Key::FullScreen, Key::Help,    Key::Digit1,
                                      Key::Digit9};
  Input in;
  in.SetTextInputActive(true);
  // The comparison below is between whole vectors, so it also fixes that keysDown keeps the order
  // of the presses.
  for (Key key : editing) in.KeyPress(key);
  for (Key key : shortcuts) in.KeyPress(key);
  in.BeginFrame(0.016f);
  EXPECT_EQ(in.keysDown(), editing);

  in.SetTextInputActive(false);
  // The same keys now pass, each once: the presses dropped while the text was active do not come
  // back.
  for (Key key : shortcuts) in.KeyPress(key);
  in.BeginFrame(0.016f);
  EXPECT_EQ(in.keysDown(), shortcuts);
}

TEST(InputTest, DigitKeysNameTheirDigit) {
  EXPECT_EQ(eng::DigitOf(eng::Key::Digit1), 1);
  EXPECT_EQ(eng::DigitOf(eng::Key::Digit9), 9);
  // Zero stands for a key that is no digit, so a caller can test the result directly.
  EXPECT_EQ(eng::DigitOf(eng::Key::Help), 0);
  EXPECT_EQ(eng::DigitOf(eng::Key::Escape), 0);
}

TEST(InputTest, AConsumedKeyIsGoneForTheRestOfTheFrame) {
  Input in;
  in.KeyPress(eng::Key::Back);
  in.KeyPress(eng::Key::Help);
  in.BeginFrame(0.016f);
  // Keys enter the frame's list in BeginFrame, so consuming comes after it; it takes out the named
  // key and leaves Help for others.
  in.ConsumeKey(eng::Key::Back);
  EXPECT_FALSE(in.GetKeyDown(eng::Key::Back));
  EXPECT_TRUE(in.GetKeyDown(eng::Key::Help));
}

TEST(InputTest, MiddleButtonPansAddUpWithinAFrameAndLastOne) {
  Input in;
  in.PanBy({3, -4});
  in.PanBy({1, 1});
  // A pan that is not finite is dropped whole; added in, it would spoil the sum (3, -4) + (1, 1) =
  // (4, -3).
  in.PanBy({std::numeric_limits<float>::infinity(), 0});
  in.BeginFrame(0.016f);
  EXPECT_EQ(in.panDelta(), Vec2(4, -3));
  in.BeginFrame(0.016f);
  EXPECT_EQ(in.panDelta(), Vec2());
}

TEST(InputTest, ThePointerHoversUntilItLeaves) {
  Input in;
  EXPECT_FALSE(in.hasPointer());
  in.PointerMove({10, 20});
  EXPECT_TRUE(in.hasPointer());
  EXPECT_EQ(in.pointerPosition(), Vec2(10, 20));
  // A move with a NaN is ignored: the pointer neither jumps nor counts as gone.
  in.PointerMove({std::nanf(""), 5});
  EXPECT_EQ(in.pointerPosition(), Vec2(10, 20));
  in.PointerLeave();
  EXPECT_FALSE(in.hasPointer());
}

TEST(InputTest, TheFullScreenSwitchTellsItsFollowersOfEachChange) {
  Input in;
  std::vector<bool> told;
  in.fullScreenChanged.Add([&](bool on) { told.push_back(on); });
  in.SetFullScreen(true);
  // Setting the value it already has is no change, so followers hear of two changes from three
  // calls.
  in.SetFullScreen(true);
  in.SetFullScreen(false);
  EXPECT_FALSE(in.fullScreen());
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

}  // namespace
