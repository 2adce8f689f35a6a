#include "core/SetDragTreshold.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/EventSystem.h"

void SetDragTreshold::Awake() {
  float dpi = eng::Screen::dpi();
  // A density of 0 means the display did not report one; the engine's default stays.
  if (dpi > 0) eng::EventSystem::SetDragThreshold(static_cast<int>(std::lround(dpi * 10.0f / 160.0f)));
}
