// The tool interface: the dispatcher hands each tool its strokes through these operations.
// Positions are screen pixels with the origin at the bottom-left.
#pragma once

#include <string>

#include "platform/Math.h"

class IDrawer {
 public:
  virtual ~IDrawer() = default;

  virtual const std::string& SortingLayer() const = 0;
  virtual void SetSortingLayer(const std::string& layer) = 0;
  virtual void AppStart() = 0;
  virtual void InitObject() = 0;
  virtual void ActivateDrawer() = 0;
  virtual void ClearObjects() = 0;
  virtual void DrawBegin(eng::Vec2 touchPosition, int sortingOrder) = 0;
  virtual void DrawMove(eng::Vec2 touchPosition) = 0;
  virtual void DrawEnd() = 0;
  virtual void CancelCurrentDrawingAction() = 0;
  virtual void ChangeColor() = 0;
};
