/*
 * Runs one engine frame, then saves the settings if they are marked dirty.
 */
#include "platform/backend/FrameLoop.h"

#include "platform/Settings.h"

namespace eng {

void FrameLoop::RunFrame(double realDelta, double idleSeconds) {
  engine_.Frame(realDelta, idleSeconds);
  SaveSettings();
}

void FrameLoop::SaveSettings() {
  if (Settings::dirty()) Settings::Save();
}

}  // namespace eng
