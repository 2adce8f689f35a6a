/*
 * Reads the current drawing's size on each enable: a drawing 10 units high gives a half-height of
 * 5, and without a camera only the log line results.
 */
#include "canvas/SavingCameraControl.h"

#include <string>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "session/Coloring.h"

void SavingCameraControl::OnEnable() {
  CurrentDrawingModel* drawing = Coloring::Instance()->CurrentDrawing();
  eng::Vec2 size = drawing->DrawingSize;
  eng::Log::Info("Saving camera: set size to: (" + std::to_string(size.x) + ", " + std::to_string(size.y) + ")");
  if (auto* camera = GetComponent<eng::Camera>()) camera->SetOrthographicSize(size.y / 2);
}
