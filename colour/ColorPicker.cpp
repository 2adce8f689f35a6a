/*
 * Keeps the edited colour as HSV, converts it to and from colour codes, and broadcasts it to
 * listeners. SetColor only stores; UpdateUI does the broadcast, so code that writes the colour
 * directly must call it afterwards. ColorPickerLink finds a part's picker and moves the part's
 * listeners when the picker changes.
 */
#include "colour/ColorPicker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int Channel(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

void ColorPicker::SetColor(const eng::Color& color) {
  float hue = hsv.h;
  hsv = HSV::FromColor(color);
  if (color == eng::Color::Black() || color == eng::Color::White()) hsv.h = hue;
}

void ColorPicker::UpdateUI() {
  eng::Color c = color();
  if (OnChange.Count() > 0) {
    float m = outputMultiplier;
    OnChange.Raise({c.r * m, c.g * m, c.b * m, c.a * m});
  }
  OnChange_Color.Raise(c);
  OnChange_HSV.Raise(hsv);
}

void ColorPicker::Show(const HSV& value) {
  hsv = value;
  UpdateUI();
  // Activated after the broadcast, so parts already listening have the new colour when the object
  // appears.
  gameObject()->SetActive(true);
}

bool ColorPicker::SetColorByColorCode(std::string_view code) {
  int digits[6];
  bool valid = code.size() == 7 && code[0] == '#';
  // Stops at the first bad digit; `digits` is read further down only when all six were filled.
  for (size_t i = 0; valid && i < 6; ++i) valid = (digits[i] = HexDigit(code[i + 1])) >= 0;
  if (!valid) {
    eng::Log::Warning(BAD_COLOR_CODE);
    return false;
  }
  auto byte = [&](int i) { return static_cast<float>(digits[2 * i] * 16 + digits[2 * i + 1]) / 255; };
  SetColor({byte(0), byte(1), byte(2), 1});
  UpdateUI();
  return true;
}

std::string ColorPicker::ColorCode(const eng::Color& c) {
  // Seven characters and the terminating zero.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", Channel(c.r), Channel(c.g), Channel(c.b));
  return text;
}

float ColorPicker::AxisValue(const HSV& value, ColorAxis axis, float none) {
  switch (axis) {
    case ColorAxis::Red: return value.ToColor().r;
    case ColorAxis::Green: return value.ToColor().g;
    case ColorAxis::Blue: return value.ToColor().b;
    case ColorAxis::Hue: return value.h;
    case ColorAxis::Saturation: return value.s;
    case ColorAxis::Value: return value.v;
    case ColorAxis::Alpha: return value.a;
    case ColorAxis::None: return none;
  }
  return none;
}

ColorPicker* ColorPickerLink::get() {
  // The search runs once, and finding no picker is remembered as well.
  if (!searched_ && !picker_) {
    searched_ = true;
    set(owner_.gameObject()->GetComponentInParent<ColorPicker>());
  }
  return picker_.get();
}

void ColorPickerLink::set(ColorPicker* picker) {
  // Also marks an explicit null as final, so get() does not search the ancestors afterwards.
  searched_ = true;
  // Dropping the old listeners first keeps the owner from being registered twice when the same
  // picker is set again.
  release();
  picker_ = picker;
  if (picker && listen_) listen_(*picker);
}

void ColorPickerLink::release() {
  ColorPicker* old = picker_.get();
  if (!old) return;
  old->OnChange.Remove(&owner_);
  old->OnChange_Color.Remove(&owner_);
  old->OnChange_HSV.Remove(&owner_);
  picker_.reset();
}
