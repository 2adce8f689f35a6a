// The colour picker's heart: it holds the colour being edited as HSV and broadcasts every change.
// Display parts (gradient fields, opacity overlays, the touch field's marker, number fields) listen
// and redraw; input parts write the colour and ask for a broadcast. Each part reaches its picker
// through a ColorPickerLink: the nearest ColorPicker among its ancestors, found on first use.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "colour/HSV.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Object.h"

enum class ColorAxis : int32_t {
  None = 0,
  Red = 1,
  Green = 2,
  Blue = 3,
  Hue = 4,
  Saturation = 5,
  Value = 6,
  Alpha = 7,
};

class ColorPicker : public eng::Component {
 public:
  static inline const char* BAD_COLOR_CODE = "Can't get a color code.";

  eng::Event<eng::Color> OnChange;
  eng::Event<eng::Color> OnChange_Color;
  eng::Event<HSV> OnChange_HSV;
  HSV hsv = HSV::red;
  float outputMultiplier = 1;

  bool WantsUpdate() const override { return false; }
  void Start() override { UpdateUI(); }

  eng::Color color() const { return hsv.ToColor(); }
  // Black and white keep the hue set before, so the hue does not jump as a colour passes through them.
  void SetColor(const eng::Color& color);
  // OnChange (times outputMultiplier, when anyone listens), then OnChange_Color, then OnChange_HSV.
  void UpdateUI();
  void Show(const eng::Color& color) { Show(HSV::FromColor(color)); }
  void Show(const HSV& value);
  // Only "#" and six hex digits are read, as an opaque colour that is broadcast; anything else
  // logs BAD_COLOR_CODE and leaves the colour. Whether the code was read.
  bool SetColorByColorCode(std::string_view code);

  // "#RRGGBB" of a colour, each channel rounded to 0..255.
  static std::string ColorCode(const eng::Color& color);
  // The component named by an axis: RGB from the converted colour, HSV and alpha from `value`; `none`
  // for None.
  static float AxisValue(const HSV& value, ColorAxis axis, float none);
};

// A part's way to its picker. The owner's listeners are added under the owner's key, so moving to
// another picker or going away removes exactly them.
class ColorPickerLink {
 public:
  using Listen = std::function<void(ColorPicker&)>;
  ColorPickerLink(eng::Component& owner, Listen listen) : owner_(owner), listen_(std::move(listen)) {}

  ColorPicker* get();
  void set(ColorPicker* picker);
  void release();

 private:
  eng::Component& owner_;
  Listen listen_;
  eng::Ref<ColorPicker> picker_;
  bool searched_ = false;
};
