#include "platform/backend/FrameLoop.h"

#include "platform/Settings.h"

namespace eng {

void FrameLoop::RunFrame(double realDelta) {
  engine_.Frame(realDelta);
  SaveSettings();
}

void FrameLoop::SaveSettings() {
  if (Settings::dirty()) Settings::Save();
}

}  // namespace eng
