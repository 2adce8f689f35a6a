// The input relay: turns raw touches into touch-down, touch-up and hold-to-select events, and named
// UI buttons into button events, for stamps, texts, saving and the tutorials.
#pragma once

#include <cstdint>

#include "core/Singleton.h"
#include "platform/Event.h"

class InputKeyManager : public Singleton<InputKeyManager> {
 public:
  enum class Buttons : int32_t {
    ComplexColorPaletteSetVisible = 0,
    ComplexColorPaletteSetInVisible = 1,
    ColorPaletteHitColor = 2,
    ColorPaletteExtendedHitColor = 3,
    Gradient = 4,
    SelectBarSetInVisible = 5,
    FillSettingsSetInVisible = 6,
    FillSettingsSetVisible = 7,
  };

  static constexpr double TOUCH_WAIT_BEFORE_SELECT_TIME = 0.4;

  eng::Event<> OnTouchDown;
  eng::Event<> OnTouchUp;
  eng::Event<> OnTouchHoldToSelect;
  eng::Event<Buttons> OnButtonPressed;

  void Update() override;
  void UserPressedButton(Buttons button) { OnButtonPressed.Raise(button); }
  void ResetTouchTimeSingleTouch();

 private:
  bool touching = false;
  bool holdRaised = false;
  double touchStart = 0;
};
