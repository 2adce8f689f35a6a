/*
 * Follows a close request through the engine: listeners hear it, may hold it with a token, and the
 * quit comes when the last hold is released with leave to proceed. A probe component counts
 * updates and quits, and the fixture counts how often listeners are asked. Between frames the quit
 * is immediate; inside a frame it waits for that frame to end. One release that does not proceed
 * cancels the close, and the next request then quits without asking.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"

namespace {

using eng::Engine;

constexpr double kFrame = 1.0 / 60.0;

// Counts what the app hears of a close: the request, the quit, and the frames that ran meanwhile.
struct CloseProbe : eng::Component {
  int quits = 0;
  int updates = 0;
  int lateUpdates = 0;
  bool closeInUpdate = false;
  void Update() override {
    ++updates;
    // The flag is cleared before the request, so later updates do not ask again.
    if (closeInUpdate) {
      closeInUpdate = false;
      eng::Engine::Current()->RequestClose();
    }
  }
  void LateUpdate() override { ++lateUpdates; }
  void OnApplicationQuit() override { ++quits; }
};

class EngineCloseTest : public ::testing::Test {
 protected:
  EngineCloseTest() {
    probe = eng::GameObject::CreateIn(engine.CreateScene("Test"), "Probe")->AddComponent<CloseProbe>();
    // Registered before any listener a test adds, and it takes no hold, so it counts requests
    // without affecting their outcome.
    engine.closeRequested.Add([this] { ++requests; });
  }

  // A listener that holds every close it hears, as a save does while its files are written.
  void HoldEachClose() {
    engine.closeRequested.Add([this] { tokens.push_back(engine.HoldClose()); });
  }

  Engine engine;
  CloseProbe* probe = nullptr;
  int requests = 0;
  std::vector<int> tokens;
};

TEST_F(EngineCloseTest, WithNothingHoldingItACloseBetweenFramesQuitsAtOnce) {
  engine.Frame(kFrame);
  engine.RequestClose();
  EXPECT_EQ(requests, 1);
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_EQ(probe->quits, 1);
  engine.RequestClose();
  EXPECT_EQ(requests, 1) << "after the quit nothing is asked again";
  EXPECT_EQ(probe->quits, 1);
}

TEST_F(EngineCloseTest, ACloseAskedForDuringAFrameQuitsWhenTheFrameEnds) {
  probe->closeInUpdate = true;
  engine.Frame(kFrame);
  EXPECT_EQ(requests, 1);
  // The request came from Update, and LateUpdate still ran, so the quit did not cut the frame
  // short.
  EXPECT_EQ(probe->lateUpdates, 1) << "the rest of the frame ran";
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_EQ(probe->quits, 1);
}

TEST_F(EngineCloseTest, AHeldCloseRunsFramesUntilReleasedThenQuits) {
  HoldEachClose();
  engine.RequestClose();
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_TRUE(engine.closeHeld());
  for (int i = 0; i < 3; ++i) engine.Frame(kFrame);
  engine.RequestClose();
  EXPECT_EQ(requests, 1) << "a request while a close is held adds nothing";
  EXPECT_EQ(tokens.size(), 1u);
  EXPECT_FALSE(engine.quitRequested());
  EXPECT_EQ(probe->updates, 3);
  engine.ReleaseClose(tokens[0], true);
  EXPECT_FALSE(engine.closeHeld());
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_EQ(probe->quits, 1);
}

// A routine that ends its work a few frames after the request releases inside a frame.
struct SavingListener : eng::Component {
  int framesOfWork = 2;
  bool proceed = true;
  void Awake() override {
    // The routine runs up to its first wait inside this call, so HoldClose is reached while the
    // request is still being announced. A hold taken a frame later would miss a close made between
    // frames.
    eng::Engine::Current()->closeRequested.Add([this] { StartRoutine(FinishThenRelease()); }, this);
  }
  eng::Routine FinishThenRelease() {
    int token = eng::Engine::Current()->HoldClose();
    // With 2 frames of work, the first wait begins during the request, the first frame resumes
    // into the second wait, and the second frame ends the loop and releases.
    for (int i = 0; i < framesOfWork; ++i) co_await eng::NextFrame{};
    eng::Engine::Current()->ReleaseClose(token, proceed);
  }
};

TEST_F(EngineCloseTest, AReleaseFromARoutineQuitsAtTheEndOfThatFrame) {
  probe->gameObject()->AddComponent<SavingListener>();
  engine.RequestClose();
  engine.Frame(kFrame);
  EXPECT_FALSE(engine.quitRequested());
  engine.Frame(kFrame);
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_EQ(probe->lateUpdates, 2);
  EXPECT_EQ(probe->quits, 1);
}

TEST_F(EngineCloseTest, ACancelledCloseKeepsTheAppAndTheNextCloseQuitsWithoutAsking) {
  auto* saver = probe->gameObject()->AddComponent<SavingListener>();
  saver->proceed = false;
  engine.RequestClose();
  // Two frames finish the routine and cancel the close; the other two show that updates carry on.
  for (int i = 0; i < 4; ++i) engine.Frame(kFrame);
  EXPECT_FALSE(engine.quitRequested());
  EXPECT_FALSE(engine.closeHeld());
  EXPECT_EQ(probe->updates, 4) << "the app goes on after the cancelled close";
  engine.RequestClose();
  EXPECT_EQ(requests, 1) << "the second close is not asked again";
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_EQ(probe->quits, 1);
}

TEST_F(EngineCloseTest, AnyHoldReleasedWithoutProceedingCancelsTheClose) {
  // The close goes through when both releases proceed. In the second row the refusal comes first
  // and a later agreement does not undo it.
  struct Case {
    bool first, second;
    bool quits;
  } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
  for (const Case& c : cases) {
    // A cancelled close changes how the next request behaves, so each row needs a fresh engine.
    Engine own;
    std::vector<int> held;
    for (int i = 0; i < 2; ++i) own.closeRequested.Add([&] { held.push_back(own.HoldClose()); });
    own.RequestClose();
    ASSERT_EQ(held.size(), 2u);
    own.ReleaseClose(held[0], c.first);
    EXPECT_FALSE(own.quitRequested()) << "one hold is still taken";
    own.ReleaseClose(held[1], c.second);
    EXPECT_EQ(own.quitRequested(), c.quits) << c.first << " " << c.second;
  }
}

TEST_F(EngineCloseTest, AListenerDoneAtOnceDoesNotLetTheCloseThroughBeforeALaterOneHolds) {
  // This hold is taken and given back before the next listener is called, so for a moment none is
  // left. The engine must not decide until all listeners have been asked.
  engine.closeRequested.Add([this] { engine.ReleaseClose(engine.HoldClose(), true); });
  HoldEachClose();
  engine.RequestClose();
  EXPECT_FALSE(engine.quitRequested());
  ASSERT_EQ(tokens.size(), 1u);
  engine.ReleaseClose(tokens[0], true);
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(EngineCloseTest, ReleasingATokenTwiceOrOneNeverTakenChangesNothing) {
  HoldEachClose();
  int other = engine.HoldClose();
  engine.RequestClose();
  ASSERT_EQ(tokens.size(), 1u);
  engine.ReleaseClose(tokens[0], true);
  // A bare count of holds would drop from 2 to 1 and then to 0 here and let the close through,
  // although `other` is still held. A release therefore has to match a token that is still out.
  engine.ReleaseClose(tokens[0], true);
  engine.ReleaseClose(12345, true);
  EXPECT_TRUE(engine.closeHeld()) << "a hold taken before the request holds it too";
  EXPECT_FALSE(engine.quitRequested());
  engine.ReleaseClose(other, true);
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(EngineCloseTest, QuitStaysImmediateWhileACloseIsHeld) {
  HoldEachClose();
  engine.RequestClose();
  engine.Quit();
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_EQ(probe->quits, 1);
  // The token outlives the quit, and releasing it must not send OnApplicationQuit a second time.
  engine.ReleaseClose(tokens[0], true);
  EXPECT_EQ(probe->quits, 1);
}

}  // namespace
