/*
 * Switches off the whole scene object rather than this component, so whatever else is attached to
 * it goes inactive too.
 */
#include "persistence/TestRemoveStoredSettings.h"

#include "core/BuildFlags.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Settings.h"

void TestRemoveStoredSettings::Start() {
  if (!IsBetaBuild()) gameObject()->SetActive(false);
}

void TestRemoveStoredSettings::RemovePrefs() {
  eng::Log::Info("TestRemoveStoredSettings: Removing every stored setting");
  eng::Settings::DeleteAll();
}
