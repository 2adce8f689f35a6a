/*
 * Keeps the colour picker's gradients, touch fields and text fields in step with one shared
 * colour. Touches and typed numbers become components from 0 to 1 and are written to the picker,
 * as a whole colour for red, green and blue or straight into its hsv for the rest; the picker's
 * UpdateUI then passes the result on. These parts redraw from the picker's change events, joined
 * through their link in Awake and left in OnDestroy. Remembered swatches stand apart: they take
 * the picker's colour when added and give it back when tapped.
 */
#include "colour/ColorPickerParts.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectUtility.h"

namespace {

// Display multiplies by these and EndEdit divides by them, so a typed number comes back unchanged:
// hue 180 is stored as 180/359, about 0.501, and shown as 180 again.
constexpr float kHueSteps = 359;
constexpr float kChannelSteps = 255;

bool IsRgb(ColorAxis axis) { return axis == ColorAxis::Red || axis == ColorAxis::Green || axis == ColorAxis::Blue; }

bool IsHsva(ColorAxis axis) {
  return axis == ColorAxis::Hue || axis == ColorAxis::Saturation || axis == ColorAxis::Value ||
         axis == ColorAxis::Alpha;
}

// Anything but red and green lands on blue, so callers check IsRgb first.
float& Channel(eng::Color& c, ColorAxis axis) { return axis == ColorAxis::Red ? c.r : axis == ColorAxis::Green ? c.g : c.b; }

float& Part(HSV& hsv, ColorAxis axis) {
  switch (axis) {
    case ColorAxis::Hue: return hsv.h;
    case ColorAxis::Saturation: return hsv.s;
    case ColorAxis::Value: return hsv.v;
    default: return hsv.a;
  }
}

// Clamping comes first because converting an out-of-range float to uint8_t is undefined. The
// fraction is dropped: 0.5 gives 127.5 and so 127, and 255 needs a full 1.
uint8_t Truncated(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255); }

}  // namespace

void GradationUI::OnDisable() {
  if (auto* graphic = GetComponent<eng::GradationGraphic>()) graphic->ClearCornerColors();
}

void GradationUI::UpdateColors() {
  // Colours set while disabled stay in `colors`, and OnEnable sends them to the graphic.
  if (!isActiveAndEnabled()) return;
  if (auto* graphic = GetComponent<eng::GradationGraphic>()) graphic->SetCornerColors(ToCorners(colors, useAlpha));
}

eng::GradationGraphic::Corners GradationUI::ToCorners(const Colors& from, bool withAlpha) {
  eng::GradationGraphic::Corners corners;
  for (size_t i = 0; i < 4; ++i) {
    const eng::Color& c = from[i];
    corners[i] = {Truncated(c.r), Truncated(c.g), Truncated(c.b), withAlpha ? Truncated(c.a) : uint8_t{255}};
  }
  return corners;
}

// Left corners are 0 and 1, right ones 2 and 3; bottom ones 0 and 3, top ones 1 and 2.
void GradationRect::UpdateUIC(const eng::Color& color) {
  if (!IsRgb(X_Axis) && !IsRgb(Y_Axis)) return;
  eng::Color base = color;
  if (!useAlpha) base.a = 1;
  Colors corners{base, base, base, base};
  // With red on X and green on Y, corner 0 gets red 0 and green 0, corner 1 gets 0 and 1, corner 2
  // gets 1 and 1, and corner 3 gets 1 and 0; blue stays the picker's.
  if (IsRgb(X_Axis))
    for (size_t i = 0; i < 4; ++i) Channel(corners[i], X_Axis) = i >= 2 ? 1.0f : 0.0f;
  if (IsRgb(Y_Axis))
    for (size_t i = 0; i < 4; ++i) Channel(corners[i], Y_Axis) = i == 1 || i == 2 ? 1.0f : 0.0f;
  colors = corners;
  UpdateColors();
}

void GradationRect::UpdateUIH(const HSV& hsv) {
  if (!IsHsva(X_Axis) && !IsHsva(Y_Axis)) return;
  HSV base = hsv;
  if (!useAlpha) base.a = 1;
  std::array<HSV, 4> corners{base, base, base, base};
  if (IsHsva(X_Axis))
    for (size_t i = 0; i < 4; ++i) Part(corners[i], X_Axis) = i >= 2 ? 1.0f : 0.0f;
  if (IsHsva(Y_Axis))
    for (size_t i = 0; i < 4; ++i) Part(corners[i], Y_Axis) = i == 1 || i == 2 ? 1.0f : 0.0f;
  // Converted only after both axes are set in HSV. With saturation on X and value on Y, corners 0
  // and 3 come out black, corner 1 white and corner 2 the full hue.
  for (size_t i = 0; i < 4; ++i) colors[i] = corners[i].ToColor();
  UpdateColors();
}

void AlphaRect::UpdateUI(const HSV& hsv) {
  float value = ColorPicker::AxisValue(hsv, Property, 1);
  if (InverseValue) value = 1 - value;
  // ToCorners drops this alpha unless useAlpha is set, so the overlay needs that flag to fade.
  for (eng::Color& c : colors) c.a = value;
  UpdateColors();
}

void GetColorInRect::SetFromScreen(eng::Vec2 screen) {
  eng::Vec2 local;
  if (!eng::RectUtility::ScreenPointToLocalPointInRectangle(*transform(), screen, local)) return;
  eng::Rect rect = transform()->rect();
  if (rect.width <= 0 || rect.height <= 0) return;
  // The rect is measured from the pivot: in a field 200 wide with a centred pivot, rect.x is -100,
  // so a local x of 50 gives 0.75.
  SetFromField((local.x - rect.x) / rect.width, (local.y - rect.y) / rect.height);
}

// An RGB axis goes through the picker's colour (both at once when both are RGB), an HSV one straight
// into its hsv.
void GetColorInRect::SetFromField(float x, float y) {
  ColorPicker* picker = colorPicker.get();
  if (!picker) return;
  // A drag that leaves the field keeps the marker on the nearest edge.
  x = std::clamp(x, 0.0f, 1.0f);
  y = std::clamp(y, 0.0f, 1.0f);
  eng::Color c = picker->color();
  bool rgb = false;
  for (auto [axis, value] : {std::pair{X_Axis, x}, std::pair{Y_Axis, y}}) {
    if (IsRgb(axis)) {
      Channel(c, axis) = value;
      rgb = true;
    } else if (IsHsva(axis)) {
      Part(picker->hsv, axis) = value;
    }
  }
  if (rgb) picker->SetColor(c);
  picker->UpdateUI();
}

void GetColorInRect::UpdateUI(const HSV& hsv) {
  eng::GameObject* pointer = colorPointer.get();
  if (!pointer) return;
  eng::Transform* marker = pointer->transform();
  float x = ColorPicker::AxisValue(hsv, X_Axis, 0.5f), y = ColorPicker::AxisValue(hsv, Y_Axis, 0.5f);
  eng::Rect rect = transform()->rect();
  eng::Vec2 pivot = transform()->pivot();
  // Reverses SetFromScreen for a marker placed under this field: 0.75 across a width of 200 with
  // pivot 0.5 gives a local x of 50.
  marker->SetLocalPosition({(x - pivot.x) * rect.width, (y - pivot.y) * rect.height, 0});
}

void ColorInputField::Start() {
  if (eng::InputField* field = inputField.get())
    field->onEndEdit.Add([this](const std::string& text) { EndEdit(text); }, this);
  ShowCurrent();
}

void ColorInputField::OnDestroy() {
  // The listener captures this object, so it has to go before the object does.
  if (eng::InputField* field = inputField.get()) field->onEndEdit.Remove(this);
  colorPicker.release();
}

std::string ColorInputField::Display(ColorAxis property, float value) {
  float steps = property == ColorAxis::Hue ? kHueSteps : kChannelSteps;
  // Rounds to nearest, unlike the truncated corner colours: a channel of 0.5 shows as 128.
  return std::to_string(std::lround(value * steps));
}

void ColorInputField::UpdateUI(const HSV& hsv) {
  eng::InputField* field = inputField.get();
  if (!field || Property == ColorAxis::None) return;
  // Set without notifying, so a refresh from the picker is not taken for user input.
  field->SetTextWithoutNotify(Display(Property, ColorPicker::AxisValue(hsv, Property, 0)));
}

void ColorInputField::ShowCurrent() {
  if (ColorPicker* picker = colorPicker.get()) UpdateUI(picker->hsv);
}

// Spaces around the number are dropped, so " +12.5 " gives 12.5. The character check runs before
// from_chars because that would also accept exponents, "nan" and "inf".
std::optional<float> ColorInputField::ParseNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::string_view body = text;
  if (!body.empty() && (body.front() == '-' || body.front() == '+')) body.remove_prefix(1);
  bool digit = false, point = false;
  for (char c : body) {
    if (c >= '0' && c <= '9') digit = true;
    else if (c == '.' && !point) point = true;
    else return std::nullopt;
  }
  if (!digit) return std::nullopt;
  // from_chars takes a leading minus but not a plus.
  if (text.front() == '+') text.remove_prefix(1);
  float value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

void ColorInputField::EndEdit(const std::string& text) {
  ColorPicker* picker = colorPicker.get();
  if (!picker || Property == ColorAxis::None) return;
  if (text.empty()) return ShowCurrent();
  std::optional<float> number = ParseNumber(text);
  if (!number) {
    eng::Log::Warning("Colour field: not a number: " + text);
    return ShowCurrent();
  }
  // Numbers out of range settle on the nearest end: 400 in the hue field becomes 1 and -5 becomes
  // 0.
  float value = std::clamp(*number / (Property == ColorAxis::Hue ? kHueSteps : kChannelSteps), 0.0f, 1.0f);
  if (IsRgb(Property)) {
    eng::Color c = picker->color();
    Channel(c, Property) = value;
    // An unchanged colour skips SetColor, yet UpdateUI below still runs, so 300 typed over a full
    // red turns back into 255.
    if (!(c == picker->color())) picker->SetColor(c);
  } else {
    Part(picker->hsv, Property) = value;
  }
  picker->UpdateUI();
}

void ColorCodeField::Start() {
  if (eng::InputField* field = inputField.get())
    field->onEndEdit.Add([this](const std::string& text) { EndEdit(text); }, this);
  if (ColorPicker* picker = colorPicker.get()) Show(picker->color());
}

void ColorCodeField::OnDestroy() {
  if (eng::InputField* field = inputField.get()) field->onEndEdit.Remove(this);
  colorPicker.release();
}

void ColorCodeField::Show(const eng::Color& color) {
  if (eng::InputField* field = inputField.get()) field->SetTextWithoutNotify(ColorPicker::ColorCode(color));
}

// A refused code leaves the colour, and the field shows its code again.
void ColorCodeField::EndEdit(const std::string& text) {
  ColorPicker* picker = colorPicker.get();
  if (!picker) return;
  if (!picker->SetColorByColorCode(text)) Show(picker->color());
}

GradationUI* MemoryColor::CreateNewButton(const eng::Color& color) {
  if (static_cast<int>(Memories.size()) >= MaxMemory || !buttonTemplate) return nullptr;
  eng::GameObject* swatch = buttonTemplate(transform());
  if (!swatch) return nullptr;
  swatch->transform()->SetSiblingIndex(static_cast<int>(Memories.size()));
  // Activated before UpdateColors, which does nothing on an inactive swatch.
  swatch->SetActive(true);
  auto* memory = swatch->GetComponent<GradationUI>();
  if (!memory) return nullptr;
  eng::Color opaque = color, faded = color;
  opaque.a = 1;
  faded.a = color.a * color.a;
  // Corner 1 holds the exact colour, and ColorButton and GetColors read it back from there. The
  // others only show its opacity: an alpha of 0.5 gives corner alphas of 1, 0.5, 0.25 and 0.5.
  memory->colors = {opaque, color, faded, color};
  memory->UpdateColors();
  Memories.push_back(memory);
  eng::Ref<GradationUI> ref = memory;
  if (auto* button = swatch->GetComponent<eng::Button>())
    button->onClick.Add([this, ref] {
      if (GradationUI* live = ref.get()) ColorButton(live);
    });
  currentMemory = memory;
  return memory;
}

void MemoryColor::AddButton() {
  if (ColorPicker* picker = colorPicker.get()) CreateNewButton(picker->color());
}

void MemoryColor::ColorButton(GradationUI* memory) {
  currentMemory = memory;
  ColorPicker* picker = colorPicker.get();
  if (!picker || !memory) return;
  picker->SetColor(memory->colors[1]);
  picker->UpdateUI();
}

void MemoryColor::DeleteButton() {
  if (Memories.empty()) return;
  auto at = std::find(Memories.begin(), Memories.end(), currentMemory);
  // With no current swatch in the row, the last one is deleted.
  if (!currentMemory || at == Memories.end()) at = Memories.end() - 1;
  if (GradationUI* memory = at->get()) eng::GameObject::Destroy(memory->gameObject());
  at = Memories.erase(at);
  // The swatch that moves into the gap becomes current. From A, B, C with B current, repeated
  // deletes remove B, then C, and then, with none current, A.
  if (at != Memories.end()) currentMemory = *at;
  else currentMemory.reset();
}

// Ends because each DeleteButton erases one entry, even one whose swatch is already gone.
void MemoryColor::Clear() {
  while (!Memories.empty()) DeleteButton();
}

std::vector<eng::Color> MemoryColor::GetColors() const {
  std::vector<eng::Color> colors;
  for (const auto& memory : Memories)
    if (const GradationUI* live = memory.get()) colors.push_back(live->colors[1]);
  return colors;
}

// Adds to the row without clearing it. Colours past MaxMemory are dropped: with 17 of 18 places
// taken, only the first of three is added.
void MemoryColor::SetColors(const std::vector<eng::Color>& colors) {
  for (const eng::Color& c : colors) CreateNewButton(c);
}
