/*
 * Writes the float and integer forms of the drawing size together; a width of 1023.9 becomes 1023
 * in the integer one.
 */
#include "session/CurrentDrawingModel.h"

#include <string>

#include "platform/Log.h"

void CurrentDrawingModel::SetCurrentDrawingSize(eng::Vec2 size) {
  DrawingSize = size;
  DrawingSizeInt = {static_cast<int>(size.x), static_cast<int>(size.y)};
  eng::Log::Info("TT2: Current Drawing Size set to: (" + std::to_string(size.x) + ", " + std::to_string(size.y) + ")");
}
