// The window backend: one portrait window of a fixed size showing the screen picture through an SDL
// streaming texture, presented only when the picture changed or the window was exposed; frames
// paced to the engine's target frame rate on the real clock; focus, minimising and close requests
// passed to the engine; while minimised, frames stop unless a close is held or files are still being
// written; desktop input through SdlInput. The screen keeps the size it had at opening for the whole
// run (a changed screen would remake the canvas mid-drawing): in a window the window manager forces
// to another size the picture is letterboxed, and SDL maps the pointer and touches onto the screen.
// Built on SDL2.
#pragma once

#include <string>

#include "platform/backend/Backend.h"

struct SDL_Point;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_WindowEvent;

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

  explicit SdlBackend(SdlOptions options) : options_(std::move(options)) {}
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // Opens the window; kExitFailure when there is no display.
  int Open(std::string& error) override;
  ScreenFacts screen() const override { return screen_; }
  int Run(Engine& engine, std::string& error) override;

 private:
  void DefaultWindowSize(int& width, int& height) const;
  // The window's size in pixels (larger than in points on a dense display).
  SDL_Point DrawableSize() const;
  void SetScreenFacts(int width, int height);
  bool CreateScreenTexture();
  void HandleWindowEvent(Engine& engine, SdlInput& input, const SDL_WindowEvent& event);
  bool MustRunFrames(const Engine& engine) const;
  void Present(Engine& engine);
  void FollowTextInput(bool active, Rect caret);

  SdlOptions options_;
  ScreenFacts screen_;
  bool sdlStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool minimised_ = false;
  bool mustPresent_ = true;
};

}  // namespace eng
