/*
 * Checks how an event calls its handlers when the list changes, above all from inside a handler
 * while a raise is running. Counters captured by reference record the calls, and a second raise
 * shows what the change left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Event.h"

namespace {

TEST(EventTest, CallsHandlersInOrderWithTheArguments) {
  eng::Event<int, const std::string&> changed;
  std::vector<std::string> calls;
  changed.Add([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
  changed.Add([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
  changed.Raise(7, "x");
  EXPECT_EQ(calls, (std::vector<std::string>{"a7x", "b7x"}));
}

TEST(EventTest, AHandlerAddedDuringARaiseIsCalledFromTheNextRaise) {
  eng::Event<> e;
  int added = 0;
  // Each raise adds one more inner handler. The second raise calls the one from the first, but not
  // the one it adds itself, so the count is 1.
  e.Add([&] { e.Add([&] { ++added; }); });
  e.Raise();
  EXPECT_EQ(added, 0);
  e.Raise();
  EXPECT_EQ(added, 1);
}

TEST(EventTest, AHandlerRemovedDuringARaiseIsNotCalledAgain) {
  eng::Event<> e;
  int second = 0;
  eng::EventConnection secondConnection;
  // Captured by reference because the connection is only assigned on the next line.
  e.Add([&] { e.Remove(secondConnection); });
  secondConnection = e.Add([&] { ++second; });
  e.Raise();
  e.Raise();
  EXPECT_EQ(second, 0);
  EXPECT_EQ(e.Count(), 1);
}

TEST(EventTest, AHandlerMayRemoveItselfWhileRunning) {
  eng::Event<> e;
  int calls = 0;
  eng::EventConnection self;
  self = e.Add([&] {
    ++calls;
    e.Remove(self);
  });
  e.Raise();
  e.Raise();
  EXPECT_EQ(calls, 1);
}

TEST(EventTest, AddingWithTheSameOwnerReplacesTheEarlierHandler) {
  eng::Event<> e;
  int calls = 0;
  int owner = 0;
  for (int i = 0; i < 3; ++i) e.Add([&] { ++calls; }, &owner);
  e.Raise();
  EXPECT_EQ(calls, 1);
  e.Remove(&owner);
  e.Raise();
  EXPECT_EQ(calls, 1);
}

TEST(EventTest, ClearingDuringARaiseStopsTheRest) {
  eng::Event<> e;
  int later = 0;
  e.Add([&] { e.Clear(); });
  e.Add([&] { ++later; });
  e.Raise();
  EXPECT_EQ(later, 0);
  EXPECT_EQ(e.Count(), 0);
}

}  // namespace
