// The controls a user can tap right now: every button, toggle, slider handle and input field that
// is active and interactable, shows a part of itself inside the screen and the rect masks around
// it, and is what a tap at the centre of that part reaches (not covered by a popup's dimmer or an
// input blocker). Listed in drawing order: canvases from the bottom up, each depth first. Headless
// scripts read it to tap what a user sees. Built on Canvas, CanvasRegistry, GraphicRaycaster and
// the controls.
#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"

namespace eng {

struct VisibleControl {
  std::string name;  // the control's scene object
  const char* kind;  // "button", "toggle", "slider", "input"
  Rect rect;         // the visible part, in screen pixels with the origin at the bottom-left
};

// Of the current engine; empty without one.
std::vector<VisibleControl> VisibleControls();

}  // namespace eng
