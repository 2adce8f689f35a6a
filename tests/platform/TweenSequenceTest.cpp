/*
 * Exercises sequences, which place tweens, intervals and callbacks on one timeline and play them
 * as a single tween. The tests build a timeline, step the engine by sixtieths of a second or
 * complete the sequence at once, then compare the animated floats and the recorded callback names
 * with what the timeline should hold at that moment. Timing counts from the first frame after the
 * sequence is built, so a frame count divided by 60 is the time in seconds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweener.h"

namespace {

using eng::Ease;
using eng::LoopType;
using eng::Sequence;
namespace tweens = eng::tweens;

constexpr double kFrame = 1.0 / 60.0;

class TweenSequenceTest : public ::testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  // A linear tween of `v` to `end` over `seconds`.
  std::shared_ptr<eng::Tweener<float>> Linear(float& v, float end, float seconds) {
    // The tween keeps a reference to `v`, so `v` has to outlive every frame that plays it; the
    // tests pass fixture members for this reason.
    auto t = tweens::To<float>([&v] { return v; }, [&v](float n) { v = n; }, end, seconds);
    t->SetEase(Ease::Linear);
    return t;
  }
  eng::Tween::Callback Note(const std::string& what) {
    // The name is copied into the callback, since it runs long after the argument is gone.
    return [this, what] { calls.push_back(what); };
  }

  eng::Engine engine;
  float x = 0, y = 0, z = 0;
  std::vector<std::string> calls;
};

TEST_F(TweenSequenceTest, AppendJoinAndInsertPlaceTweensOnOneTimeline) {
  auto s = Sequence::Create();
  // Join starts with the tween appended before it, and Insert uses an absolute time. So x moves
  // from 0 to 1 s and again from 1 to 2 s, y from 0 to 0.5 s, and z from 0.25 to 0.5 s.
  s->Append(Linear(x, 100, 1)).Join(Linear(y, 10, 0.5f)).Append(Linear(x, 200, 1)).Insert(0.25f, Linear(z, 1, 0.25f));
  EXPECT_FLOAT_EQ(s->duration(), 2);
  Frames(15);
  EXPECT_NEAR(x, 25, 1e-3);
  EXPECT_NEAR(y, 5, 1e-3);
  // After 15 frames the time is 0.25 s, exactly where z begins, so it has not moved yet.
  EXPECT_NEAR(z, 0, 1e-3);
  Frames(15);
  EXPECT_NEAR(y, 10, 1e-3);
  EXPECT_NEAR(z, 1, 1e-3);
  Frames(60);
  EXPECT_NEAR(x, 150, 1e-3);  // the second move read its start (100) when it began
  Frames(30);
  EXPECT_NEAR(x, 200, 1e-3);
  EXPECT_TRUE(s->IsComplete());
}

TEST_F(TweenSequenceTest, PrependMovesEverythingLater) {
  auto s = Sequence::Create();
  // Each prepend shifts what is already there: y first pushes x to 0.5 s, then the interval pushes
  // y to 0.5 s and x to 1 s.
  s->Append(Linear(x, 100, 1)).Prepend(Linear(y, 10, 0.5f)).PrependInterval(0.5f);
  EXPECT_FLOAT_EQ(s->duration(), 2);
  Frames(30);
  EXPECT_NEAR(y, 0, 1e-3);
  Frames(30);
  EXPECT_NEAR(y, 10, 1e-3);
  EXPECT_NEAR(x, 0, 1e-3);
  Frames(30);
  EXPECT_NEAR(x, 50, 1e-3);
}

TEST_F(TweenSequenceTest, CallbacksFireOnceAndInOrder) {
  auto s = Sequence::Create();
  auto move = Linear(x, 100, 1);
  move->OnStart(Note("move start")).OnComplete(Note("move end"));
  s->AppendCallback(Note("first"))
      .Append(move)
      .InsertCallback(0.5f, Note("half"))
      .AppendInterval(0.25f)
      .AppendCallback(Note("last"));
  s->OnStart(Note("start")).OnComplete(Note("complete"));
  Frames(120);
  // "half" was added after the move but lies inside it at 0.5 s, so time decides the order, not
  // the order of the calls.
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "first", "move start", "half", "move end", "last", "complete"}));
}

TEST_F(TweenSequenceTest, CompletingAtOnceStillFiresEverythingInTimeOrder) {
  auto s = Sequence::Create();
  auto move = Linear(x, 100, 1);
  move->OnComplete(Note("move end"));
  s->Append(move).InsertCallback(0.5f, Note("half")).AppendCallback(Note("last"));
  s->OnComplete(Note("complete"));
  // No frame has run, so this one call has to walk the whole timeline and not just set the end
  // values.
  s->Complete();
  EXPECT_EQ(x, 100);
  EXPECT_EQ(calls, (std::vector<std::string>{"half", "move end", "last", "complete"}));
}

TEST_F(TweenSequenceTest, EachLoopFiresTheCallbacksAgain) {
  auto s = Sequence::Create();
  s->AppendCallback(Note("begin")).Append(Linear(x, 100, 0.5f)).AppendCallback(Note("end"));
  s->SetLoops(2).OnComplete(Note("complete"));
  // 45 frames are 0.75 s: one loop of 0.5 s and half of the second.
  Frames(45);
  EXPECT_NEAR(x, 50, 1e-3);  // the second loop replays from the start
  Frames(60);
  EXPECT_EQ(calls, (std::vector<std::string>{"begin", "end", "begin", "end", "complete"}));
}

TEST_F(TweenSequenceTest, ARestartingLoopRewindsTweensThatHaveNotBegunAgainYet) {
  auto s = Sequence::Create();
  s->AppendInterval(0.5f).Append(Linear(x, 100, 0.5f)).SetLoops(2);
  Frames(45);
  EXPECT_NEAR(x, 50, 1e-3);
  // At 1.25 s the second loop is still in its opening interval. The move has not restarted, yet x
  // must already be back at 0 instead of keeping the 100 from the first loop.
  Frames(30);
  EXPECT_EQ(x, 0);
}

TEST_F(TweenSequenceTest, AYoyoPlaysTheTimelineBackwardsWithCallbacksInReverse) {
  auto s = Sequence::Create();
  s->AppendCallback(Note("a")).Append(Linear(x, 100, 1)).AppendCallback(Note("b"));
  s->SetLoops(2, LoopType::Yoyo);
  // 1.5 s is halfway through the backward pass, so x has come down from 100 to 50.
  Frames(90);
  EXPECT_NEAR(x, 50, 1e-3);
  Frames(30);
  EXPECT_NEAR(x, 0, 1e-3);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "b", "a"}));
}

TEST_F(TweenSequenceTest, SequencesNest) {
  auto inner = Sequence::Create();
  inner->Append(Linear(x, 100, 1)).AppendCallback(Note("inner"));
  auto outer = Sequence::Create();
  outer->AppendCallback(Note("before")).AppendInterval(0.5f).Append(inner).AppendCallback(Note("after"));
  // The inner sequence counts with its full length: an interval of 0.5 s plus 1 s.
  EXPECT_FLOAT_EQ(outer->duration(), 1.5f);
  Frames(60);
  EXPECT_NEAR(x, 50, 1e-3);
  Frames(30);
  EXPECT_NEAR(x, 100, 1e-3);
  EXPECT_EQ(calls, (std::vector<std::string>{"before", "inner", "after"}));
  EXPECT_TRUE(inner->IsComplete());
}

TEST_F(TweenSequenceTest, KillingASequenceMidwayLeavesValuesAndSkipsLaterCallbacks) {
  auto s = Sequence::Create();
  s->Append(Linear(x, 100, 1)).AppendCallback(Note("end"));
  Frames(30);
  s->Kill();
  Frames(60);
  EXPECT_NEAR(x, 50, 1e-3);
  EXPECT_TRUE(calls.empty());
}

TEST_F(TweenSequenceTest, ACallbackMayKillItsOwnSequence) {
  auto s = Sequence::Create();
  // A raw pointer is captured because a shared one, stored in the sequence's own callback, would
  // keep the sequence alive through itself.
  auto* raw = s.get();
  s->AppendCallback([raw] { raw->Kill(); }).Append(Linear(x, 100, 1)).AppendCallback(Note("never"));
  // The kill comes from the callback at time 0, while Complete is still walking the timeline; the
  // walk must stop before the move and the later callback.
  s->Complete();
  EXPECT_EQ(x, 0);
  EXPECT_TRUE(calls.empty());
}

TEST_F(TweenSequenceTest, RefusesTweensThatPlayedOrNeverEnd) {
  auto played = Linear(y, 1, 1);
  // One frame is enough to make `played` a tween that has already run, which a sequence no longer
  // accepts.
  Frames(1);
  auto endless = Linear(z, 1, 1);
  endless->SetLoops(-1);
  auto s = Sequence::Create();
  s->Append(played).Append(endless);
  // A refused tween adds no time and stays independent, so the sequence is still empty here.
  EXPECT_EQ(s->duration(), 0);
  EXPECT_FALSE(played->IsNested());
  EXPECT_FALSE(endless->IsNested());
  auto nested = Linear(x, 1, 1);
  s->Append(nested);
  nested->Kill();  // a nested tween follows its sequence
  EXPECT_TRUE(nested->IsActive());
}

}  // namespace
