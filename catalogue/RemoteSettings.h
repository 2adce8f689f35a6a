// The remote settings the system reads, each with its built-in default; the values stay the
// defaults until a fetched configuration replaces them.
#pragma once

// One field per remote key, named as the key.
struct RemoteDefinitions {
  bool save_as_raw = true;
  bool use_design_button_on_index = true;
};

class RemoteSettings {
 public:
  static RemoteDefinitions& Settings();
};
