// Touch gestures for test fixtures, on the current engine: every step (a finger going down, moving
// or lifting) is fed to the input and followed by one frame at 60 frames a second.
#pragma once

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Math.h"

namespace test_support {

class Gestures {
 public:
  static void Down(eng::Vec2 p, int finger = 0) {
    eng::Engine::Current()->input().FingerDown(finger, p);
    Step();
  }
  static void Move(eng::Vec2 p, int finger = 0) {
    eng::Engine::Current()->input().FingerMove(finger, p);
    Step();
  }
  static void Up(int finger = 0) {
    eng::Engine::Current()->input().FingerUp(finger);
    Step();
  }
  static void Tap(eng::Vec2 p) {
    Down(p);
    Up();
  }
  // Down at `from`, `steps` equal moves to `to`, one a frame, then up.
  static void Drag(eng::Vec2 from, eng::Vec2 to, int steps) {
    Down(from);
    for (int i = 1; i <= steps; ++i) Move(eng::Vec2::Lerp(from, to, static_cast<float>(i) / steps));
    Up();
  }

 private:
  static void Step() { eng::Engine::Current()->Frame(1.0 / 60); }
};

}  // namespace test_support
