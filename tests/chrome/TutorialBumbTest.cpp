// Pulse hints: a control pulses every two seconds until used, and a lower priority keeps still
// while a higher one has pulsed and is not yet used.
#include "chrome/TutorialBumb.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "platform/Transform.h"

namespace {

constexpr double kFrame = 1.0 / 60;

class TutorialBumbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Settings::Open("");
    eng::Settings::DeleteAll();
    tutorialBumb::highestPriorityRunning = 0;
  }
  void TearDown() override { tutorialBumb::highestPriorityRunning = 0; }

  tutorialBumb* Control(const char* name, int priority) {
    auto* pulse = eng::GameObject::CreateIn(scene, name)->AddComponent<tutorialBumb>();
    pulse->priority = priority;
    return pulse;
  }

  // Whether each control's scale moved during the next two seconds (each holds one pulse time).
  std::pair<bool, bool> PulsedDuringNextTwoSeconds(tutorialBumb* a, tutorialBumb* b) {
    bool movedA = false, movedB = false;
    for (int i = 0; i < 120; ++i) {
      engine.Frame(kFrame);
      movedA |= std::abs(a->transform()->localScale().x - 1) > 1e-3f;
      movedB |= std::abs(b->transform()->localScale().x - 1) > 1e-3f;
    }
    return {movedA, movedB};
  }

  eng::Engine engine;
  eng::Scene& scene = engine.CreateScene("Main");
};

TEST_F(TutorialBumbTest, ALowerPriorityStaysStillWhileAHigherOneWaitsToBeUsed) {
  tutorialBumb* low = Control("Eraser", 1);
  tutorialBumb* high = Control("Brush", 2);
  for (int i = 0; i < 60; ++i) engine.Frame(kFrame);

  EXPECT_EQ(PulsedDuringNextTwoSeconds(low, high), std::make_pair(true, true));  // both start from 0
  EXPECT_EQ(PulsedDuringNextTwoSeconds(low, high), std::make_pair(false, true));
  EXPECT_EQ(PulsedDuringNextTwoSeconds(low, high), std::make_pair(false, true));

  high->endTutorial();
  EXPECT_EQ(eng::Settings::GetInt("BrushBumpTutorialEnded"), 1);
  EXPECT_EQ(PulsedDuringNextTwoSeconds(low, high), std::make_pair(true, false));
  EXPECT_EQ(PulsedDuringNextTwoSeconds(low, high), std::make_pair(true, false));
}

TEST_F(TutorialBumbTest, AControlUsedInAnEarlierRunNeverPulses) {
  eng::Settings::SetInt("BrushBumpTutorialEnded", 1);
  tutorialBumb* used = Control("Brush", 2);
  tutorialBumb* other = Control("Eraser", 1);
  for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
  EXPECT_TRUE(used->TutorialEnded());
  EXPECT_EQ(PulsedDuringNextTwoSeconds(used, other), std::make_pair(false, true));
}

}  // namespace
