#include "session/SplashLoader.h"

#include <cstdio>
#include <vector>

#include "catalogue/RemoteSettings.h"
#include "chrome/Analytics.h"
#include "chrome/DeviceInfo.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Settings.h"

eng::Event<> SplashLoader::OnSplashLoaderHide;

namespace {

// Taken while statics are set up, before main() runs: as near the process start as the app sees.
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", seconds);
  return text;
}

double Elapsed(const SplashLoader& splash) { return eng::Time::realtimeSinceStartup() - splash.startTime; }

}  // namespace

SplashLoader* SplashLoader::Current() {
  std::vector<SplashLoader*> found = eng::Engine::Current()->FindComponents<SplashLoader>(true);
  return found.empty() ? nullptr : found.front();
}

SplashLoader::State SplashLoader::CurrentState() {
  SplashLoader* splash = Current();
  return splash ? splash->state() : State::hidden;
}

const char* SplashLoader::Name(State state) {
  switch (state) {
    case State::shown: return "shown";
    case State::hiding: return "hiding";
    case State::hidden: return "hidden";
  }
  return "hidden";
}

SplashLoader::State SplashLoader::state() const {
  if (hidden_) return State::hidden;
  return isSplashLoaderHidden ? State::hiding : State::shown;
}

void SplashLoader::RemoteSettingsRetrieved() {
  SplashLoader* splash = Current();
  if (splash) eng::Log::Info("Startup: Splashloader: remote settings after " + Seconds(Elapsed(*splash)));
  // Arrivals after the time-out still count: the first start is over once settings came at all.
  if (!eng::Settings::HasKey(FIRST_APPS_START_KEY)) eng::Settings::SetInt(FIRST_APPS_START_KEY, 1);
  if (splash && !splash->isSplashLoaderHidden) splash->StartHiding();
}

void SplashLoader::Start() {
  // Kept for the whole run under one key: arrivals after the hiding still mark the first start, and
  // the handler reaches the splash only through Current().
  static const int listener = 0;
  RemoteSettings::OnRemoteSettingsRetrieved.Add([] { RemoteSettingsRetrieved(); }, &listener);
  startTime = eng::Time::realtimeSinceStartup();
  StartRoutine(WaitForSettings());
}

// Frames drawn under the covering scene do not show the splash, so they do not count as smooth.
void SplashLoader::Update() {
  if (Covered()) frameRate_ = {};
  else frameRate_.AddFrame(eng::Time::unscaledDeltaTime());
}

bool SplashLoader::Covered() const {
  return !coveringScene.empty() && eng::SceneManager::GetSceneByName(coveringScene);
}

eng::Routine SplashLoader::WaitForSettings() {
  eng::Log::Info("Startup: Splashloader: waiting up to " + Seconds(SecondsWaitForSettingsOnFirstSession) +
                 " for the remote settings");
  co_await eng::WaitRealSeconds{SecondsWaitForSettingsOnFirstSession};
  eng::Log::Info("Startup: Splashloader: waited " + Seconds(Elapsed(*this)));
  if (!isSplashLoaderHidden) StartHiding();
}

void SplashLoader::StartHiding() {
  isSplashLoaderHidden = true;
  StartRoutine(HideSplash());
}

bool SplashLoader::StillWaitingToHide() const {
  if (eng::Time::frameCount() >= MAX_WAIT_FRAMES) return false;
  return frameRate_.FramesPerSecond() < MIN_FRAME_RATE;
}

eng::Routine SplashLoader::HideSplash() {
  while (StillWaitingToHide()) co_await eng::NextFrame{};
  if (DeviceInfo::IsBadDevice()) co_await eng::WaitRealSeconds{BAD_DEVICE_EXTRA_SECONDS};
  eng::Log::Info(CLOSE_LOG_LINE);
  OnSplashLoaderHide.Raise();
  Analytics::LogEvent("app_start");
  SwitchOff();
}

void SplashLoader::SwitchOff() {
  if (splashPicture) eng::GameObject::Destroy(splashPicture.get());
  splashPicture = nullptr;
  if (splashPanel) splashPanel->SetActive(false);
  hidden_ = true;
  hiddenAt_ = std::chrono::steady_clock::now();
  if (std::optional<int64_t> ms = UsableAfterMs()) eng::Log::Info(USABLE_LOG_LINE + std::to_string(*ms));
}

std::optional<int64_t> SplashLoader::UsableAfterMs() const {
  if (!hiddenAt_) return std::nullopt;
  return std::chrono::duration_cast<std::chrono::milliseconds>(*hiddenAt_ - kProcessStart).count();
}
