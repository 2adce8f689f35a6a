// Facts of this build that the scene behaviours consult: whether it is a beta build and the
// Android API level it runs on (the device queries in chrome/ answer from here too).
#pragma once

#include "platform/Application.h"

// The desktop has no Android API level; 34, a current phone's, makes every "below API level" rule false.
inline constexpr int kDesktopSdkLevel = 34;

inline int DeviceSdkLevel() { return kDesktopSdkLevel; }

// An odd version code marks a beta build.
inline bool IsRunningAsBeta() { return eng::Application::versionCode() % 2 != 0; }
