/*
 * Applies two independent hiding rules on enabling; either can deactivate the object and neither
 * activates it again.
 */
#include "core/DisableSceneObjectWhen.h"

#include "core/BuildFlags.h"
#include "persistence/AppSettings.h"
#include "platform/GameObject.h"

void DisableSceneObjectWhen::OnEnable() {
  if (Disable_Below_SDK_Version > 0) DisableBelowSDKVersion(Disable_Below_SDK_Version);
  if (Disable_When_Running_As_Beta && AppSettings::IsRunningAsBeta()) gameObject()->SetActive(false);
}

void DisableSceneObjectWhen::DisableBelowSDKVersion(int sdkVersion) {
  // A device exactly at sdkVersion keeps the object.
  if (DeviceSdkLevel() < sdkVersion) gameObject()->SetActive(false);
}
