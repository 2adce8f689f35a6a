// Decides at start the folder drawings are saved in and remembers it in the stored setting
// "savingdatapath". The file layer itself always works below the engine's data folder.
#pragma once

#include <string>

#include "platform/Component.h"

class PindlesPath : public eng::Component {
 public:
  static inline const std::string SAVING_DATA_PATH_KEY = "savingdatapath";

  static const std::string& InternalPath();
  static const std::string& ExternalPath();
  static const std::string& SavingDataPath() { return savingDatapath; }
  static void SetSavingDataPath(const std::string& value);

  static void DecideSavingPath();

  void Awake() override;
  bool WantsUpdate() const override { return false; }

 private:
  static inline std::string internalPath;
  static inline std::string externalPath;
  static inline std::string savingDatapath;
};
