// Facts of this build that the scene behaviours consult: the Android API level it runs on (the
// device queries in chrome/ answer from here too) and whether it was built as a beta build.
#pragma once

// The desktop has no Android API level; 34, a current phone's, makes every "below API level" rule false.
inline constexpr int kDesktopSdkLevel = 34;

inline int DeviceSdkLevel() { return kDesktopSdkLevel; }

// Tools that wipe stored data exist only in builds made with MANDALA_BETA_BUILD defined, never
// because of a version number.
#ifdef MANDALA_BETA_BUILD
inline constexpr bool kBetaBuild = true;
#else
inline constexpr bool kBetaBuild = false;
#endif

inline bool IsBetaBuild() { return kBetaBuild; }
