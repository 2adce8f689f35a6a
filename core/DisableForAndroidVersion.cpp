/*
 * Deactivates its own scene object on enabling when the device's level is too low.
 */
#include "core/DisableForAndroidVersion.h"

#include "core/BuildFlags.h"
#include "platform/GameObject.h"

void DisableForAndroidVersion::OnEnable() {
  if (DeviceSdkLevel() < minAndroidAPILevel) gameObject()->SetActive(false);
}
