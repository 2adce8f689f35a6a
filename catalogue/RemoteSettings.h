// The live remote settings: RemoteDefinitions with every default, replaced key by key by what the
// remote configuration service delivers. At start the values an earlier run cached are applied,
// then a fresh fetch starts; one more starts when the app regains focus. Results are applied on
// the main thread in Update, and OnRemoteSettingsRetrieved tells the readers that keep a first
// reading (the splash, the colour bar).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "catalogue/RemoteDefinitions.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/RemoteConfig.h"

class RemoteSettings : public eng::Component {
 public:
  // A regained focus fetches again only after the start has settled.
  static constexpr uint64_t FRAMES_BEFORE_FOCUS_FETCH = 100;
  static constexpr double intervalHoursBetweenFetches = 0;

  static RemoteDefinitions& Settings();
  static inline eng::Event<> OnRemoteSettingsRetrieved;
  // Set once a fetch succeeded and was applied.
  static bool IsDataRetrieved();
  // Back to the defaults, nothing retrieved (a new engine in tests).
  static void Reset();

  // Stores every delivered value whose key is a field, converted by the field's type; a value that
  // does not convert keeps the field's current value and is logged. When anything was stored the
  // event is raised (after the beta overrides in a beta build). True when anything was stored.
  static bool LoadRemoteToLiveSettings(const eng::RemoteConfig::Values& values);

  // Where the settings come from; by default the command line's source, else the stored setting.
  std::string source;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;
  void OnDestroy() override;

  // Starts a fetch; false when there is no usable source or one is already in flight.
  bool FetchDataAsync();
  bool doesKeyExist(const std::string& key) const;
  bool fetching() const { return service_ && service_->fetching(); }

 private:
  void InitializeRemoteSettings();
  void FetchComplete(const eng::RemoteConfig::Result& result);

  std::unique_ptr<eng::RemoteConfig> service_;
};
