// Stored choices fixed by the remote settings known when they are first read.
#pragma once

#include <string>

class PersistiveSettings {
 public:
  static inline const std::string USE_DESIGN_BUTTON_ON_INDEX_KEY = "UseDesignButtonOnIndex";

  // Whether the index shows the design button: stored 1 is yes, any other stored value no; when
  // absent the remote setting is stored and answered.
  static bool UseDesignButtonOnIndex();
};
