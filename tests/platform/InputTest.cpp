#include <gtest/gtest.h>

#include "platform/Input.h"

namespace {

using eng::Input;
using eng::TouchPhase;

TEST(InputTest, AFingerGoesThroughBeganMovedStationaryEnded) {
  Input in;
  in.FingerDown(0, {10, 10});
  in.BeginFrame(0.016f);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  in.FingerMove(0, {15, 12});
  in.BeginFrame(0.016f);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in.GetTouch(0).deltaPosition, eng::Vec2(5, 2));
  in.BeginFrame(0.016f);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  in.FingerUp(0);
  in.BeginFrame(0.016f);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  in.BeginFrame(0.016f);
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(InputTest, ATapBetweenTwoFramesIsNotLost) {
  Input in;
  in.FingerDown(3, {40, 50});
  in.FingerUp(3);
  in.BeginFrame(0.016f);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  in.BeginFrame(0.016f);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(in.GetTouch(0).position, eng::Vec2(40, 50));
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

}  // namespace
