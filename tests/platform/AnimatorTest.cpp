/*
 * Plays tween clips through an animator's state machine and checks the state it is in, where the
 * panel stands and which clips reported their end. The fixture builds an engine, a scene and a
 * panel, then steps fixed frames; clips move the panel, and the listener on clipFinished collects
 * names in a list that the tests compare. Parameter changes act at once, without a frame, while
 * movement needs frames to pass.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/Animator.h"

namespace {

using eng::Animator;
using eng::Ease;
using eng::GameObject;
namespace tweens = eng::tweens;

// Half a second is 30 of these frames, so 15 frames reach the middle of a slide.
constexpr double kFrame = 1.0 / 60.0;

// A panel that slides to x = 100 when shown and back to 0 when hidden, half a second each.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    animator->AddState("Hidden");
    animator->AddState("Show", SlideTo(100));
    animator->AddState("Hide", SlideTo(0));
    animator->clipFinished.Add([this](const std::string& state) { finished.push_back(state); });
  }
  // The tween is built when the clip is called, not when the state is added. Linear easing keeps
  // position proportional to frames, which the expected values rely on.
  static Animator::Clip SlideTo(float x) {
    return [x](GameObject& g) -> std::shared_ptr<eng::Tween> {
      auto t = tweens::LocalMoveX(*g.transform(), x, 0.5f);
      t->SetEase(Ease::Linear);
      return t;
    };
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  float X() const { return panel->transform()->localPosition().x; }

  // Members initialise in this order, and each of the next three needs the one before it, so they
  // must not be rearranged.
  eng::Engine engine;
  eng::Scene& scene = engine.CreateScene("Test");
  GameObject* panel = GameObject::CreateIn(scene, "panel");
  Animator* animator = panel->AddComponent<Animator>();
  std::vector<std::string> finished;
};

TEST_F(AnimatorTest, EntersTheFirstStateWhenItStarts) {
  EXPECT_EQ(animator->currentState(), "");
  Frames(1);
  EXPECT_EQ(animator->currentState(), "Hidden");
}

TEST_F(AnimatorTest, ATriggerTakesItsTransitionOnceAndPlaysTheClip) {
  animator->AddTriggerTransition(std::string(Animator::kAnyState), "Show", "open");
  animator->AddTriggerTransition("Show", "Hide", "open");
  animator->SetTrigger("open");
  EXPECT_EQ(animator->currentState(), "Show");  // consumed, so it did not go on to Hide
  Frames(15);
  EXPECT_NEAR(X(), 50, 1e-3);
  EXPECT_TRUE(animator->IsClipPlaying());
  Frames(15);
  EXPECT_NEAR(X(), 100, 1e-3);
  EXPECT_FALSE(animator->IsClipPlaying());
  EXPECT_EQ(finished, (std::vector<std::string>{"Show"}));
}

TEST_F(AnimatorTest, ABoolLeadsBothWaysAndCutsTheRunningClipShort) {
  animator->AddTransition("Hidden", "Show", "visible", true);
  animator->AddTransition("Show", "Hide", "visible", false);
  animator->SetBool("visible", true);
  EXPECT_TRUE(animator->GetBool("visible"));
  EXPECT_EQ(animator->currentState(), "Show");
  Frames(15);
  animator->SetBool("visible", false);
  EXPECT_EQ(animator->currentState(), "Hide");
  Frames(15);
  EXPECT_NEAR(X(), 25, 1e-3);  // the slide back started from where the cut left it
  Frames(15);
  EXPECT_NEAR(X(), 0, 1e-3);
  // Show was cut after 15 of its 30 frames, so it never reports an end.
  EXPECT_EQ(finished, (std::vector<std::string>{"Hide"}));
}

TEST_F(AnimatorTest, AResetTriggerIsNotTaken) {
  animator->AddTriggerTransition("Show", "Hide", "close");
  animator->Play("Show");
  animator->ResetTrigger("close");
  animator->SetTrigger("other");
  EXPECT_EQ(animator->currentState(), "Show");
}

TEST_F(AnimatorTest, PlayEntersAStateDirectlyAndRefusesUnknownOnes) {
  EXPECT_TRUE(animator->Play("Show"));
  EXPECT_FALSE(animator->Play("Nowhere"));
  EXPECT_EQ(animator->currentState(), "Show");
  Frames(30);
  EXPECT_NEAR(X(), 100, 1e-3);
}

TEST_F(AnimatorTest, ReenablingStartsOverFromTheFirstState) {
  animator->Play("Show");
  Frames(10);
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_EQ(animator->currentState(), "Hidden");
  // Show had 20 frames left; 30 would have finished it had it survived the switch-off.
  Frames(30);
  EXPECT_TRUE(finished.empty());
}

TEST_F(AnimatorTest, DestroyingTheObjectMidClipEndsQuietly) {
  animator->Play("Show");
  Frames(10);
  GameObject::Destroy(panel);
  Frames(60);
  EXPECT_TRUE(finished.empty());
}

TEST_F(AnimatorTest, TransitionsThatFormALoopStopWithAWarning) {
  std::vector<std::string> warnings;
  int listener = eng::Log::AddListener([&](eng::LogLevel level, std::string_view line) {
    if (level == eng::LogLevel::Warning) warnings.emplace_back(line);
  });
  // With flip true each state leads straight to the other, so SetBool returns only if the animator
  // breaks the chain off itself.
  animator->AddTransition("Show", "Hide", "flip", true);
  animator->AddTransition("Hide", "Show", "flip", true);
  animator->Play("Show");
  animator->SetBool("flip", true);
  // Removed before the assertion, which may return early, because the listener refers to the local
  // list.
  eng::Log::RemoveListener(listener);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("loop"), std::string::npos);
}

}  // namespace
