// Shows or hides the page picker through its animator's "shown" switch.
#pragma once

#include "platform/Component.h"

namespace eng {
class Animator;
}

class ShowColorPagePicker : public eng::Component {
 public:
  static constexpr const char* SHOWN_PARAMETER = "shown";

  // Scene value.
  eng::Animator* colorPagePicker = nullptr;

  bool WantsUpdate() const override { return false; }
  void ShowPickerPage(bool Shown);
};
