// The function bar of the canvas screen: the regular tool row or the extra one, never both.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Object.h"

namespace eng {
class GameObject;
}

enum class ScreenType : int32_t;

class functionBarController : public eng::Component {
 public:
  eng::Ref<eng::GameObject> extraColoringToolbarPanel;
  eng::Ref<eng::GameObject> coloringToolbarPanel;

  bool WantsUpdate() const override { return false; }

  // The extra tools' button: the extend bar closes first.
  void BtnToolsExtra(bool doShow);
  // Only on the canvas screen: the extra row while `doShow`, else the regular one.
  void ToggleExtraColoringToolBar(bool doShow);
  void resetFunctionbar();
  void OnBeforeScreenChange(ScreenType from, ScreenType to);
};
