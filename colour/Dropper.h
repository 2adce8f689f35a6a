// The dropper: its button clones a full-screen overlay whose raycaster goes before all others, so
// the next tap lands on it. While it waits the popup steps aside (its group turns invisible and lets
// touches through) so the user sees and taps the drawing itself; the pixel comes from the next
// frame drawn without the overlay, always opaque. A second press while one waits, or the popup
// going away, cancels it.
#pragma once

#include <functional>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/PointerEvents.h"

namespace eng {
class Button;
class CanvasGroup;
class GameObject;
class Graphic;
}  // namespace eng
class ColorPicker;

// The overlay canvas's raycaster, asked before the others.
class DropperGraphicRaycaster : public eng::GraphicRaycaster {
 public:
  int _priority = 1;
  int sortOrderPriority() const override { return _priority; }
};

// The catcher on the overlay: the tap's pixel, read once the next frame has been drawn without it.
class DropperGetColor : public eng::Component, public eng::PointerDownHandler, public eng::PointerClickHandler {
 public:
  eng::Event<eng::Color> OnGetColor;
  bool isClicked = false;
  eng::Vec2Int ClickedPosition;

  bool WantsUpdate() const override { return false; }
  void OnPointerDown(eng::PointerEventData& data) override;
  // The whole tap is the overlay's, so nothing under it is clicked.
  void OnPointerClick(eng::PointerEventData&) override {}

 private:
  eng::GameObject* Root() const;
  eng::Routine ReadAfterNextFrame();
};

class Dropper : public eng::Component {
 public:
  // Makes the overlay: a root object holding a DropperGetColor somewhere below it.
  using OverlayTemplate = std::function<eng::GameObject*()>;

  OverlayTemplate dropperCanvas;
  eng::Color ActiveColor{0.13f, 0.47f, 0.44f, 1};
  eng::Color NormalColor = eng::Color::White();
  eng::Ref<eng::Button> DropperButton;
  eng::Ref<eng::Graphic> graph;
  // What steps aside while the dropper waits.
  eng::Ref<eng::CanvasGroup> stepAside;
  eng::Ref<ColorPicker> colorPicker;

  bool WantsUpdate() const override { return false; }
  void Start() override;
  void OnDisable() override { Cancel(); }
  void OnDestroy() override { Cancel(); }

  void OnDropperButton();
  void OnGetColorCallback(const eng::Color& c);
  void Cancel();
  bool Waiting() const { return waiting_; }

 private:
  void StepAside(bool aside);
  void StopWaiting();

  bool waiting_ = false;
  eng::Ref<eng::GameObject> overlay_;
  eng::Ref<DropperGetColor> catcher_;
};
