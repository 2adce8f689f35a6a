// The stamp tool: the dispatcher's DrawBegin places the picture of the bar button last pressed
// (once per press), and the colouring session restores saved stamps through it. Strokes mean
// nothing else to it.
#pragma once

#include <string>

#include "canvas/IDrawer.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace eng {
class GameObject;
class Sprite;
}  // namespace eng
struct StampSaveObject;

class StampDrawer : public eng::Component, public IDrawer {
 public:
  // The bar button whose picture (its first child image's) the next DrawBegin places.
  eng::Ref<eng::GameObject> stampTemplate;

  bool WantsUpdate() const override { return false; }

  const std::string& SortingLayer() const override { return sortingLayer; }
  void SetSortingLayer(const std::string& layer) override { sortingLayer = layer; }
  void AppStart() override {}
  void InitObject() override {}
  void ActivateDrawer() override {}
  void ClearObjects() override;
  // (0, 0) places the stamp on the spawn grid; elsewhere it is draggable under the finger.
  void DrawBegin(eng::Vec2 touchPosition, int sortingOrder) override;
  void DrawMove(eng::Vec2) override {}
  void DrawEnd() override {}
  void CancelCurrentDrawingAction() override {}
  void ChangeColor() override {}

  // Restores one saved stamp; false when its picture is not found.
  bool DrawFromObject(const StampSaveObject& stamp);

  // The picture a bar button shows: its first child's image's.
  static std::shared_ptr<eng::Sprite> SpriteOfBarButton(const eng::GameObject* button);

 private:
  std::string sortingLayer = "Stamps";
};
