/*
 * Feeds simulated fingers into the engine and records the touch events the manager raises, as
 * words in the order they arrive. Input is acted on as frames run, so a test sets the fingers,
 * runs some frames and then compares the whole list, which also catches extra or misplaced events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas/InputKeyManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace {

class InputKeyManagerTest : public ::testing::Test {
 protected:
  InputKeyManagerTest() {
    InputKeyManager::ResetForTests();
    keys = eng::GameObject::CreateIn(scene, "InputKeyManager")->AddComponent<InputKeyManager>();
    keys->OnTouchDown.Add([this] { events.push_back("down"); });
    keys->OnTouchUp.Add([this] { events.push_back("up"); });
    keys->OnTouchHoldToSelect.Add([this] { events.push_back("hold"); });
  }
  ~InputKeyManagerTest() override { InputKeyManager::ResetForTests(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
  }

  eng::Engine engine;
  eng::Scene& scene = engine.CreateScene("Test");
  InputKeyManager* keys = nullptr;
  std::vector<std::string> events;
};

TEST_F(InputKeyManagerTest, HoldingOneFingerSelectsOnceAfterFourTenthsOfASecond) {
  // 24 frames last 0.4 seconds, but the first one only registers the touch, which leaves 23 / 60 =
  // 0.38 on the hold. The 30 frames after that go well past the limit, and still just one hold may
  // appear.
  engine.input().FingerDown(0, {100, 100});
  Frames(24);  // 0.38 seconds held
  EXPECT_EQ(events, (std::vector<std::string>{"down"}));
  Frames(30);
  engine.input().FingerUp(0);
  Frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"down", "hold", "up"}));
}

TEST_F(InputKeyManagerTest, ASecondFingerIsNoSingleTouch) {
  engine.input().FingerDown(0, {100, 100});
  Frames(2);
  engine.input().FingerDown(1, {200, 100});
  Frames(40);
  // The second finger ends the single touch with an up event although the first still rests, and
  // 40 more frames bring no hold.
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
}

TEST_F(InputKeyManagerTest, NamedButtonsBecomeButtonEvents) {
  std::vector<InputKeyManager::Buttons> pressed;
  keys->OnButtonPressed.Add([&](InputKeyManager::Buttons b) { pressed.push_back(b); });
  keys->UserPressedButton(InputKeyManager::Buttons::Gradient);
  EXPECT_EQ(pressed, (std::vector<InputKeyManager::Buttons>{InputKeyManager::Buttons::Gradient}));
}

}  // namespace
