#include "catalogue/RemoteSettings.h"

RemoteDefinitions& RemoteSettings::Settings() {
  static RemoteDefinitions definitions;
  return definitions;
}
