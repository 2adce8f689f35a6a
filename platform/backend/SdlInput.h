// Desktop input onto the engine's fingers and keys. The left mouse button is finger 0; holding Ctrl
// (or the right button) while dragging adds finger 1 mirrored about the point where the drag
// started, so pinches take the real two-finger path; the mouse wheel and trackpad pinches become
// short two-finger pinches about the pointer (with or without Ctrl); the middle button pans; touch
// screens deliver real touches. Escape is Back, and so is Backspace outside text entry; Ctrl+Z is
// Undo, Ctrl+Shift+Z and Ctrl+Y Redo; + (or =) and - zoom, Ctrl+0 shows the whole page; the digit
// row picks pencils; F1 is Help and F11 full screen. SDL's window coordinates (top-left, y down, in
// window points) become the engine's screen pixels (bottom-left, y up). Built on SDL2.
#pragma once

#include <SDL.h>

#include <map>

#include "platform/Input.h"
#include "platform/Math.h"

namespace eng {

class SdlInput {
 public:
  static constexpr int kPinchFrames = 6;              // a wheel notch's pinch is spread over these
  static constexpr float kWheelZoomStep = 1.15f;      // finger distance factor per wheel notch
  static constexpr float kPinchStartDistance = 0.2f;  // of the screen height
  static constexpr float kMinPinchDistance = 4;       // pixels

  // Tells a touch screen from a trackpad; tests answer it without a video device.
  using DeviceTypeOf = SDL_TouchDeviceType (*)(SDL_TouchID);

  explicit SdlInput(Input& input, DeviceTypeOf deviceTypeOf = SDL_GetTouchDeviceType)
      : input_(input), deviceTypeOf_(deviceTypeOf) {}

  // The screen in pixels and the window in points (they differ on high-density displays).
  void SetScreen(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight);

  void Handle(const SDL_Event& event);
  // Called before each frame: moves, then lifts, the fingers of a wheel or trackpad pinch.
  void BeginFrame();
  // Cancels every finger and forgets held buttons and keys (the window lost focus).
  void CancelAll();

  // Window points to engine pixels.
  Vec2 ToScreen(float windowX, float windowY) const;

 private:
  void HandleButton(const SDL_MouseButtonEvent& event, bool down);
  // The hovering pointer moves; with the middle button held that pans.
  void MovePointer(Vec2 position);
  void HandleKey(const SDL_KeyboardEvent& event);
  void HandleTouch(const SDL_TouchFingerEvent& event);
  void PinchBy(float factor, Vec2 centre);
  void EndPinch(bool cancel);
  // Puts fingers 0 and 1 down or up to match the held buttons and Ctrl.
  void MatchMouseFingers();
  Vec2 Mirrored() const { return dragStart_ * 2 - pointer_; }
  int FreeTouchId() const;

  Input& input_;
  DeviceTypeOf deviceTypeOf_;
  int width_ = 1, height_ = 1;
  float scaleX_ = 1, scaleY_ = 1;  // pixels per window point

  Vec2 pointer_;
  Vec2 dragStart_;
  bool leftHeld_ = false, rightHeld_ = false, middleHeld_ = false, ctrlHeld_ = false;
  bool finger0_ = false, finger1_ = false;

  struct Pinch {
    bool active = false;
    bool justStarted = false;
    Vec2 centre;
    float distance = 0;
    float target = 0;
    int framesLeft = 0;
  } pinch_;

  std::map<SDL_FingerID, int> touches_;  // real touches by SDL's id, with the engine's finger id
};

}  // namespace eng
