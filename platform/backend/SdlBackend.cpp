#include "platform/backend/SdlBackend.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/Compositor.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Notifications.h"
#include "platform/backend/FrameLoop.h"
#include "platform/backend/SdlInput.h"

namespace eng {
namespace {

constexpr int kFallbackWidth = 540;
constexpr int kFallbackHeight = 960;
constexpr Uint32 kMinimisedWaitMs = 250;
// While minimised with a close held or files still being written, frames go on at 10 a second.
constexpr Uint32 kMinimisedFrameMs = 100;
// A display density outside these is a display that did not tell.
constexpr float kMinPlausibleDpi = 25;
constexpr float kMaxPlausibleDpi = 1000;

// Real displays only: without one SDL would fall back to its offscreen driver and run an invisible
// window. Wayland is tried only where a session may exist, since libwayland complains otherwise.
std::string DisplayDrivers() {
  std::string drivers;
  if (std::getenv("DISPLAY")) drivers += "x11,";
  if (std::getenv("WAYLAND_DISPLAY") || std::getenv("XDG_RUNTIME_DIR")) drivers += "wayland,";
  return drivers + "KMSDRM";
}

double Seconds(Uint64 ticks) { return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency()); }

}  // namespace

SdlBackend::~SdlBackend() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_Quit();
}

int SdlBackend::Open(std::string& error) {
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // the mouse is mapped onto fingers here, not by SDL
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // One click on the close button is one close request, not a window close and a quit after it.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, DisplayDrivers().c_str());
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display available (") + SDL_GetError() +
            "); use --headless --script FILE to run without a window";
    return kExitFailure;
  }
  sdlStarted_ = true;
  const bool sizeChosen = options_.width > 0 && options_.height > 0;
  int width = options_.width, height = options_.height;
  if (!sizeChosen) DefaultWindowSize(width, height);
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error = std::string("cannot open a window (") + SDL_GetError() + ")";
    return kExitFailure;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error = std::string("cannot draw into the window (") + SDL_GetError() + ")";
    return kExitFailure;
  }
  // A chosen size is the screen's size in pixels whatever the display's density; the default takes
  // the window's pixels, so a dense display gets a sharp screen.
  if (sizeChosen) {
    MatchChosenSize(width, height);
    SetScreenFacts(width, height);
  } else {
    SDL_Point drawable = DrawableSize();
    SetScreenFacts(drawable.x, drawable.y);
  }
  if (!CreateScreenTexture()) {
    error = std::string("cannot make the screen texture (") + SDL_GetError() + ")";
    return kExitFailure;
  }
  // SDL then letterboxes the picture in a window of another size and hands the pointer and touches
  // over in screen pixels.
  if (SDL_RenderSetLogicalSize(renderer_, screen_.width, screen_.height) != 0) {
    error = std::string("cannot fit the screen into the window (") + SDL_GetError() + ")";
    return kExitFailure;
  }
  return kExitSuccess;
}

void SdlBackend::DefaultWindowSize(int& width, int& height) const {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0 || usable.w <= 0) {
    width = kFallbackWidth;
    height = kFallbackHeight;
    return;
  }
  height = static_cast<int>(std::lround(usable.h * kDisplayHeightFraction));
  width = static_cast<int>(std::lround(height * 9.0 / 16.0));
  if (width > usable.w * kDisplayHeightFraction) {
    width = static_cast<int>(std::lround(usable.w * kDisplayHeightFraction));
    height = static_cast<int>(std::lround(width * 16.0 / 9.0));
  }
}

SDL_Point SdlBackend::DrawableSize() const {
  SDL_Point size{0, 0};
  if (SDL_GetRendererOutputSize(renderer_, &size.x, &size.y) != 0 || size.x <= 0 || size.y <= 0)
    SDL_GetWindowSize(window_, &size.x, &size.y);
  return size;
}

void SdlBackend::MatchChosenSize(int width, int height) {
  int points = 0, unused = 0;
  SDL_GetWindowSize(window_, &points, &unused);
  float scale = PixelScale(DrawableSize().x, points);
  if (scale <= 1) return;
  SDL_SetWindowSize(window_, PointsFor(width, scale), PointsFor(height, scale));
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  Log::Info("SdlBackend: the display's scale is " + std::to_string(scale) + "; the window is " +
            std::to_string(PointsFor(width, scale)) + "x" + std::to_string(PointsFor(height, scale)) +
            " points for a screen of " + std::to_string(width) + "x" + std::to_string(height) + " pixels");
}

float SdlBackend::PixelScale(int pixelWidth, int windowWidth) {
  if (pixelWidth <= 0 || windowWidth <= 0) return 1;
  return static_cast<float>(pixelWidth) / static_cast<float>(windowWidth);
}

int SdlBackend::PointsFor(int pixels, float scale) {
  return std::max(1, static_cast<int>(std::lround(pixels / std::max(scale, 1.0f))));
}

float SdlBackend::Density(float chosenDpi, float displayDpi, float scale) {
  if (chosenDpi > 0) return chosenDpi;
  if (displayDpi >= kMinPlausibleDpi && displayDpi <= kMaxPlausibleDpi) return displayDpi;
  return kDefaultDpi * std::max(scale, 1.0f);
}

void SdlBackend::SetScreenFacts(int width, int height) {
  float displayDpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &displayDpi, nullptr, nullptr) != 0) displayDpi = 0;
  int points = 0, unused = 0;
  SDL_GetWindowSize(window_, &points, &unused);
  float dpi = Density(options_.dpi, displayDpi, PixelScale(DrawableSize().x, points));
  screen_ = {width, height, dpi, {0, 0, static_cast<float>(width), static_cast<float>(height)}};
}

bool SdlBackend::CreateScreenTexture() {
  if (texture_) SDL_DestroyTexture(texture_);
  // Cairo's ARGB32 is a native-endian 32-bit word, which is SDL's ARGB8888.
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, screen_.width,
                               screen_.height);
  if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  mustPresent_ = true;
  return texture_ != nullptr;
}

void SdlBackend::FollowTextInput(bool active, Rect caret) {
  if (!active) {
    SDL_StopTextInput();
    return;
  }
  int left = 0, top = 0, right = 0, bottom = 0;
  float flippedTop = static_cast<float>(screen_.height) - caret.yMax();
  SDL_RenderLogicalToWindow(renderer_, caret.x, flippedTop, &left, &top);
  SDL_RenderLogicalToWindow(renderer_, caret.xMax(), flippedTop + caret.height, &right, &bottom);
  SDL_Rect rect{left, top, right - left, bottom - top};
  SDL_SetTextInputRect(&rect);
  SDL_StartTextInput();
}

// The desktop's size, not a video mode change: the screen keeps its size and is letterboxed.
void SdlBackend::FollowFullScreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warning(std::string("SdlBackend: cannot switch full screen (") + SDL_GetError() + ")");
  mustPresent_ = true;
}

void SdlBackend::HandleWindowEvent(Engine& engine, SdlInput& input, const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      // Forced by the window manager (the window is not resizable): the screen and the canvas keep
      // their size and the picture is letterboxed into the window.
      int windowWidth = 0, windowHeight = 0;
      SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
      mustPresent_ = true;
      Log::Info("SdlBackend: the window is now " + std::to_string(windowWidth) + "x" + std::to_string(windowHeight) +
                " points; the screen stays " + std::to_string(screen_.width) + "x" + std::to_string(screen_.height) +
                " pixels");
      break;
    }
    case SDL_WINDOWEVENT_EXPOSED: mustPresent_ = true; break;
    case SDL_WINDOWEVENT_LEAVE: engine.input().PointerLeave(); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: engine.SetFocused(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      input.CancelAll();
      engine.SetFocused(false);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      minimised_ = true;
      input.CancelAll();
      engine.SetPaused(true);
      FrameLoop::SaveSettings();  // frames may stop while minimised
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      minimised_ = false;
      engine.SetPaused(false);
      mustPresent_ = true;
      break;
    case SDL_WINDOWEVENT_CLOSE: engine.RequestClose(); break;
    default: break;
  }
}

bool SdlBackend::MustRunFrames(const Engine& engine) const {
  return !minimised_ || engine.closeHeld() || fs::BackgroundWritesPending();
}

double SdlBackend::SecondsToRest(const Engine& engine) const {
  if (mustPresent_ || engine.closeHeld() || fs::BackgroundWritesPending()) return 0;
  return engine.SecondsUntilNextFrame(kMaxIdleSeconds);
}

void SdlBackend::FollowSleepTimeout(const Engine& engine) {
  if (engine.sleepTimeout == appliedSleepTimeout_) return;
  appliedSleepTimeout_ = engine.sleepTimeout;
  if (appliedSleepTimeout_ == Engine::kNeverSleep) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
}

void SdlBackend::Present(Engine& engine) {
  cairo_surface_t* surface = engine.compositor().screenSurface();
  if (texture_ && surface && cairo_image_surface_get_width(surface) == screen_.width &&
      cairo_image_surface_get_height(surface) == screen_.height) {
    cairo_surface_flush(surface);
    SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(surface),
                      cairo_image_surface_get_stride(surface));
  }
  SDL_RenderClear(renderer_);
  if (texture_) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  mustPresent_ = false;
}

double SdlBackend::Rest(const Engine& engine, double paceUntil, double now,
                        const std::function<void(const SDL_Event&)>& dispatch) {
  double rest = SecondsToRest(engine);
  double until = std::max(paceUntil, now + rest);
  double t = now;
  if (rest > 0) {
    SDL_Event event;
    while (t < until) {
      if (SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil((until - t) * 1000)))) {
        dispatch(event);
        break;
      }
      t = Seconds(SDL_GetPerformanceCounter());
    }
    t = Seconds(SDL_GetPerformanceCounter());
  }
  if (t < paceUntil) {
    SDL_Delay(static_cast<Uint32>((paceUntil - t) * 1000));
    return 0;
  }
  return rest > 0 ? t - std::max(paceUntil, now) : 0;
}

int SdlBackend::Run(Engine& engine, std::string& /*error*/) {
  FrameLoop loop(engine);
  SdlInput input(engine.input());
  input.SetScreen(screen_.width, screen_.height, screen_.width, screen_.height);  // SDL maps to the screen
  SDL_StopTextInput();  // SDL starts with text entry on; the app asks for it when a field is focused
  engine.input().textInputChanged.Add([this](bool active, Rect caret) { FollowTextInput(active, caret); }, this);
  engine.input().fullScreenChanged.Add([this](bool on) { FollowFullScreen(on); }, this);
  wakeEvent_ = SDL_RegisterEvents(1);
  if (wakeEvent_ != static_cast<Uint32>(-1)) {
    engine.SetWaker([type = wakeEvent_] {
      SDL_Event wake{};
      wake.type = type;
      SDL_PushEvent(&wake);
    });
  }

  // A click on a shown reminder asks, from the notification thread, for the window to come forward.
  raiseEvent_ = SDL_RegisterEvents(1);
  if (raiseEvent_ != static_cast<Uint32>(-1)) {
    NotificationService::SetWindowRaiser([type = raiseEvent_] {
      SDL_Event raise{};
      raise.type = type;
      SDL_PushEvent(&raise);
    });
  }

  auto dispatch = [&](const SDL_Event& event) {
    if (event.type == SDL_QUIT) engine.RequestClose();
    else if (event.type == SDL_WINDOWEVENT) HandleWindowEvent(engine, input, event.window);
    else if (event.type == raiseEvent_) {
      SDL_RestoreWindow(window_);
      SDL_RaiseWindow(window_);
    } else if (event.type != wakeEvent_) input.Handle(event);
  };
  Uint64 previous = SDL_GetPerformanceCounter();
  double nextFrame = Seconds(previous);
  double idle = 0;  // rested since the last frame
  while (!engine.quitRequested()) {
    SDL_Event event;
    if (minimised_ && SDL_WaitEventTimeout(&event, MustRunFrames(engine) ? kMinimisedFrameMs : kMinimisedWaitMs))
      dispatch(event);
    while (SDL_PollEvent(&event)) dispatch(event);
    Uint64 now = SDL_GetPerformanceCounter();
    // A stall counts as kMaxFrameSeconds at most, but a rest counts whole, so game time keeps up
    // with the timed work the rest waited for.
    double elapsed = Seconds(now - previous);
    double delta = std::min(elapsed - idle, kMaxFrameSeconds) + idle;
    previous = now;
    if (engine.quitRequested() || (minimised_ && !MustRunFrames(engine))) {
      nextFrame = Seconds(now);
      idle = 0;
      continue;
    }
    input.BeginFrame();
    loop.RunFrame(delta, idle);
    idle = 0;
    FollowSleepTimeout(engine);
    if (minimised_) {
      nextFrame = Seconds(SDL_GetPerformanceCounter());
      continue;  // nothing is shown, and the wait for events paces the frames
    }
    if (engine.compositor().screenChanged() || mustPresent_) Present(engine);

    double period = 1.0 / (engine.targetFrameRate > 0 ? engine.targetFrameRate : kVirtualFrameRate);
    double done = Seconds(SDL_GetPerformanceCounter());
    nextFrame = std::max(nextFrame + period, done);  // after a stall, do not rush to catch up
    idle = Rest(engine, nextFrame, done, dispatch);
    if (idle > 0) nextFrame = Seconds(SDL_GetPerformanceCounter());
  }
  engine.SetWaker({});
  NotificationService::SetWindowRaiser({});
  engine.input().textInputChanged.Remove(this);
  engine.input().fullScreenChanged.Remove(this);
  FrameLoop::SaveSettings();
  return kExitSuccess;
}

}  // namespace eng
