// The splash over the index at start: it waits for the remote settings or a time-out, then for a
// smooth frame rate, and then hides and raises OnSplashLoaderHide, on which the screen manager and
// the colour bar finish their start-up.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "session/FrameRateMeter.h"

class SplashLoader : public eng::Component {
 public:
  enum class State { shown, hiding, hidden };

  static constexpr float MIN_FRAME_RATE = 20;
  static constexpr uint64_t MAX_WAIT_FRAMES = 200;
  static constexpr float BAD_DEVICE_EXTRA_SECONDS = 0.5f;
  static constexpr const char* FIRST_APPS_START_KEY = "isFirstAppsStart";
  static constexpr const char* CLOSE_LOG_LINE = "Startup: Splashloader: Close splashscreen";

  // The longest wait for the remote settings, seconds.
  float SecondsWaitForSettingsOnFirstSession = 0;
  bool isSplashLoaderHidden = false;
  double startTime = 0;
  eng::Ref<eng::GameObject> splashPanel;
  // Released once the splash has gone.
  eng::Ref<eng::GameObject> splashPicture;
  // A scene drawn over the splash (the loading screen): the splash stays a few smooth frames
  // after it has gone, so that it is seen at all.
  std::string coveringScene;

  static eng::Event<> OnSplashLoaderHide;

  // Called when the remote settings have arrived: marks the first start and, if the splash is
  // still waiting, starts hiding it.
  static void RemoteSettingsRetrieved();

  // The splash in the loaded scenes, or null.
  static SplashLoader* Current();
  // "hidden" when there is no splash.
  static State CurrentState();
  static const char* Name(State state);
  State state() const;
  // Steady-clock time of the first frame with the splash gone; empty before.
  std::optional<std::chrono::steady_clock::time_point> hiddenAt() const { return hiddenAt_; }
  // Milliseconds from the process start to the hiding, once hidden: when the app became usable.
  std::optional<int64_t> UsableAfterMs() const;
  static constexpr const char* USABLE_LOG_LINE = "Startup: usable after ms: ";

  void Start() override;
  void Update() override;

 private:
  eng::Routine WaitForSettings();
  eng::Routine HideSplash();
  void StartHiding();
  bool Covered() const;
  bool StillWaitingToHide() const;
  void SwitchOff();

  FrameRateMeter frameRate_;
  bool hidden_ = false;
  std::optional<std::chrono::steady_clock::time_point> hiddenAt_;
};
