/*
 * Freezes the remote choice at the first call: the value is stored then, and later calls read the
 * stored one whatever the remote settings say.
 */
#include "persistence/PersistiveSettings.h"

#include "catalogue/RemoteSettings.h"
#include "platform/Settings.h"

bool PersistiveSettings::UseDesignButtonOnIndex() {
  if (!eng::Settings::HasKey(USE_DESIGN_BUTTON_ON_INDEX_KEY)) {
    bool shown = RemoteSettings::Settings().use_design_button_on_index;
    eng::Settings::SetInt(USE_DESIGN_BUTTON_ON_INDEX_KEY, shown ? 1 : 0);
    return shown;
  }
  return eng::Settings::GetInt(USE_DESIGN_BUTTON_ON_INDEX_KEY) == 1;
}
