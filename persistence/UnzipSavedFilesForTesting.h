// Test data import: unpacks the packed resource "savedfiles" (a zip of saved drawings) into the
// data folder, through "savedfiles.zip" below it.
#pragma once

#include "platform/Component.h"

class UnzipSavedFilesForTesting : public eng::Component {
 public:
  // False (and a log line) when the resource is missing or the archive cannot be unpacked.
  bool UnzipSavedFiles();
  bool WantsUpdate() const override { return false; }
};
