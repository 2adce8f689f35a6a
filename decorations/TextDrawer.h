// The text tool: the dispatcher's DrawBegin makes a text in the current colour with the font of the
// font button last pressed (under the finger, or at the middle two thirds up for (0, 0)); the
// colouring session restores saved texts through it; a colour change colours the edited text.
// Strokes mean nothing else to it.
#pragma once

#include <string>

#include "canvas/IDrawer.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

struct TextSaveObject;

class TextDrawer : public eng::Component, public IDrawer {
 public:
  eng::Color curColor = eng::Color::Black();  // the colour of new texts: the dispatcher's
  // The background of the font button last pressed: the new text's font mark.
  eng::Ref<eng::Component> FontBackground;

  bool WantsUpdate() const override { return false; }

  const std::string& SortingLayer() const override { return sortingLayer; }
  void SetSortingLayer(const std::string& layer) override { sortingLayer = layer; }
  void AppStart() override {}
  void InitObject() override {}
  void ActivateDrawer() override {}
  void ClearObjects() override;
  void DrawBegin(eng::Vec2 touchPosition, int sortingOrder) override;
  void DrawMove(eng::Vec2) override {}
  void DrawEnd() override {}
  void CancelCurrentDrawingAction() override {}
  // Takes the dispatcher's colour; the edited text takes it too.
  void ChangeColor() override;

  // Restores one saved text; false without a text manager or template.
  bool DrawFromObject(const TextSaveObject& text);

 private:
  std::string sortingLayer = "Text";
};
