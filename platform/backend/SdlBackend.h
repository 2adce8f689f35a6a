// The window backend: one portrait window of a fixed size showing the screen picture through an SDL
// streaming texture, presented only when the picture changed or the window was exposed; frames
// paced to the engine's target frame rate on the real clock, and none while no frame is due: the
// loop then waits for events until the engine's next timed work (kMaxIdleSeconds at most), and the
// screen saver follows the engine's sleep timeout; focus, minimising and close requests
// passed to the engine; while minimised, frames stop unless a close is held or files are still being
// written; desktop input through SdlInput. The screen keeps the size it had at opening for the whole
// run (a changed screen would remake the canvas mid-drawing): in a window the window manager forces
// to another size the picture is letterboxed, and SDL maps the pointer and touches onto the screen.
// On a dense display (SDL's pixel size above the window's size in points) the screen is the
// window's pixels, drawn one to one: a chosen --size is pixels, so the window opens that size
// divided by the display's scale; the density follows the scale unless the display or --dpi says.
// Full screen (the input's switch) fills the desktop and letterboxes the same screen.
// Built on SDL2.
#pragma once

#include <functional>
#include <string>

#include "platform/backend/Backend.h"

struct SDL_Point;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_WindowEvent;
union SDL_Event;

namespace eng {

class SdlInput;

struct SdlOptions {
  int width = 0;  // screen size in pixels; 0 fits kDisplayHeightFraction of the display at 9:16
  int height = 0;
  float dpi = 0;  // 0: the display's
  std::string title = "Mandala Colouring";
};

class SdlBackend : public Backend {
 public:
  static constexpr float kDisplayHeightFraction = 0.9f;
  static constexpr double kMaxFrameSeconds = 0.25;  // a longer stall counts as this much time
  static constexpr float kDefaultDpi = 160;
  static constexpr double kMaxIdleSeconds = 1.0;  // the longest rest without a frame

  explicit SdlBackend(SdlOptions options) : options_(std::move(options)) {}
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // The display's scale: pixels per window point (1 when either size is unknown).
  static float PixelScale(int pixelWidth, int windowWidth);
  // The window's size in points that shows `pixels` one to one at `scale`.
  static int PointsFor(int pixels, float scale);
  // --dpi when given, else the display's plausible density, else kDefaultDpi times the scale.
  static float Density(float chosenDpi, float displayDpi, float scale);

  // Opens the window; kExitFailure when there is no display.
  int Open(std::string& error) override;
  ScreenFacts screen() const override { return screen_; }
  int Run(Engine& engine, std::string& error) override;

 private:
  void DefaultWindowSize(int& width, int& height) const;
  // The window's size in pixels (larger than in points on a dense display).
  SDL_Point DrawableSize() const;
  // Shrinks the window in points so that its pixels are the chosen screen size.
  void MatchChosenSize(int width, int height);
  void SetScreenFacts(int width, int height);
  bool CreateScreenTexture();
  void HandleWindowEvent(Engine& engine, SdlInput& input, const SDL_WindowEvent& event);
  bool MustRunFrames(const Engine& engine) const;
  // Seconds the loop may rest before the next frame: 0 when one is due now.
  double SecondsToRest(const Engine& engine) const;
  void FollowSleepTimeout(const Engine& engine);
  // Waits until `paceUntil` (the frame rate's pace) and, when no frame is due, longer: until the
  // engine's next timed work or an event. Returns the seconds rested beyond the pace.
  double Rest(const Engine& engine, double paceUntil, double now,
              const std::function<void(const SDL_Event&)>& dispatch);
  void Present(Engine& engine);
  void FollowTextInput(bool active, Rect caret);
  void FollowFullScreen(bool on);

  SdlOptions options_;
  ScreenFacts screen_;
  bool sdlStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool minimised_ = false;
  bool mustPresent_ = true;
  int appliedSleepTimeout_ = 0;  // neither of the engine's values, so the first frame applies one
  unsigned wakeEvent_ = 0;       // SDL's event type that ends a rest early
  unsigned raiseEvent_ = 0;      // SDL's event type that brings the window forward
};

}  // namespace eng
