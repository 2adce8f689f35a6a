/*
 * Settles the saving folder and caches it in static strings shared by the whole program.
 * DecideSavingPath fills them, called from Awake or by the first internal or external path
 * request; SavingDataPath does not trigger it.
 */
#include "persistence/PindlesPath.h"

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Settings.h"

const std::string& PindlesPath::InternalPath() {
  if (internalPath.empty()) DecideSavingPath();
  return internalPath;
}

const std::string& PindlesPath::ExternalPath() {
  // Tests the internal path on purpose: off the desktop the external one is not filled here, so
  // testing it would repeat the decision on each call.
  if (internalPath.empty()) DecideSavingPath();
  return externalPath;
}

void PindlesPath::SetSavingDataPath(const std::string& value) {
  savingDatapath = value;
  eng::Settings::SetString(SAVING_DATA_PATH_KEY, value);
}

void PindlesPath::DecideSavingPath() {
  const std::string& dataPath = eng::Application::persistentDataPath();
  if (eng::Application::platform() == eng::RuntimePlatform::Desktop) {
    internalPath = externalPath = dataPath;
    SetSavingDataPath(dataPath);
    return;
  }
  eng::Log::Info("Check saving path");
  // Off the desktop the engine's data folder is the app's private files folder.
  internalPath = dataPath;
  if (eng::Settings::HasKey(SAVING_DATA_PATH_KEY)) {
    savingDatapath = eng::Settings::GetString(SAVING_DATA_PATH_KEY);
    return;
  }
  SetSavingDataPath(dataPath == externalPath ? externalPath : internalPath);
}

void PindlesPath::Awake() {
  if (savingDatapath.empty()) DecideSavingPath();
}
