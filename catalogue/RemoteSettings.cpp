/*
 * Feeds values from the configuration service into one shared RemoteDefinitions. Awake settles the
 * source, Start builds the service with it, applies the cached values and asks for a fetch, and
 * Update polls for the result. Cached and fetched values both pass through
 * LoadRemoteToLiveSettings, which stores them, applies the beta overrides and raises the event.
 * The settings and the retrieved flag are static and outlive the component, until Reset.
 */
#include "catalogue/RemoteSettings.h"

#include "core/BuildFlags.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace {

bool& DataRetrieved() {
  static bool retrieved = false;
  return retrieved;
}

}  // namespace

RemoteDefinitions& RemoteSettings::Settings() {
  static RemoteDefinitions definitions;
  return definitions;
}

bool RemoteSettings::IsDataRetrieved() { return DataRetrieved(); }

void RemoteSettings::Reset() {
  Settings() = {};
  DataRetrieved() = false;
}

bool RemoteSettings::LoadRemoteToLiveSettings(const eng::RemoteConfig::Values& values) {
  eng::Log::Info("REMOTE: LoadRemoteToLiveSettings");
  RemoteDefinitions& live = Settings();
  bool loaded = false;
  for (const RemoteDefinitions::Field& field : RemoteDefinitions::Fields()) {
    auto delivered = values.find(field.key);
    if (delivered == values.end()) continue;
    const std::string& text = delivered->second.text;
    std::string reason;
    // A failed Store leaves the field alone, so live.Text below reports the value that stays in
    // force.
    if (!live.Store(field, text, reason)) {
      eng::Log::Warning(std::string("REMOTE: ") + field.key + " = \"" + text + "\" is " + reason +
                        "; keeping " + live.Text(field));
      continue;
    }
    eng::Log::Info(std::string("REMOTE: ") + field.key + " = " + text);
    loaded = true;
  }
  eng::Log::Info(loaded ? "REMOTE: values loaded" : "REMOTE: no known key delivered");
  // With nothing stored, a beta build does not get its overrides here either.
  if (!loaded) return false;
  if (IsBetaBuild()) live.SetBetaTestValues();
  OnRemoteSettingsRetrieved.Raise();
  return true;
}

void RemoteSettings::Awake() {
  // A source set before Awake is kept.
  if (source.empty()) source = eng::RemoteConfig::ChosenSource(eng::RemoteConfig::sourceOverride());
}

void RemoteSettings::Start() {
  eng::Engine* engine = eng::Engine::Current();
  std::string cache = eng::Application::persistentDataPath();
  if (!cache.empty()) cache += "/" + std::string(eng::RemoteConfig::kCacheFileName);
  service_ = std::make_unique<eng::RemoteConfig>(source, cache, [engine] { engine->RequestFrame(); });
  InitializeRemoteSettings();
}

void RemoteSettings::InitializeRemoteSettings() {
  eng::Log::Info("Startup: Remote InitializeRemoteSettings");
  // Applying cached values raises the event too, but leaves IsDataRetrieved() false.
  if (!service_->activated().empty()) LoadRemoteToLiveSettings(service_->activated());
  FetchDataAsync();
}

bool RemoteSettings::FetchDataAsync() {
  if (!service_ || !service_->ready()) return false;
  if (service_->fetching()) {
    eng::Log::Info("REMOTE: a fetch is already running");
    return false;
  }
  return service_->Fetch();
}

void RemoteSettings::Update() {
  if (!service_) return;
  if (std::optional<eng::RemoteConfig::Result> result = service_->Poll()) FetchComplete(*result);
}

void RemoteSettings::FetchComplete(const eng::RemoteConfig::Result& result) {
  if (!result.ok) {
    eng::Log::Warning("REMOTE: fetch failed: " + result.error);
    return;
  }
  eng::Log::Info("REMOTE: fetch succeeded");
  LoadRemoteToLiveSettings(result.values);
  // Set after loading, so during the first successful fetch the event's handlers still read false.
  // It is also set when the fetch brought no known key.
  DataRetrieved() = true;
}

void RemoteSettings::OnApplicationFocus(bool focused) {
  eng::Log::Info(std::string("OnApplicationPause NotificationsSet: ") + (focused ? "True" : "False"));
  // At frame 100 a regained focus is still ignored; from 101 on it fetches.
  if (focused && eng::Time::frameCount() > FRAMES_BEFORE_FOCUS_FETCH) FetchDataAsync();
}

// With the service gone, Update, FetchDataAsync and doesKeyExist take their null exits.
void RemoteSettings::OnDestroy() { service_.reset(); }

bool RemoteSettings::doesKeyExist(const std::string& key) const {
  return service_ && service_->activated().count(key) > 0;
}
