// The colour picker's parts. GradationUI colours its GradationGraphic from four corner colours;
// GradationRect shows the colour varied along one or two axes, AlphaRect an overlay whose opacity
// follows one component. GetColorInRect is the touch field that sets one or two components and
// moves its marker; ColorInputField is a number field for one component and ColorCodeField the
// "#RRGGBB" field; MemoryColor is the row of remembered swatches, which last for the app run.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "colour/ColorPicker.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/GradationGraphic.h"
#include "platform/ui/PointerEvents.h"

namespace eng {
class GameObject;
class InputField;
class Transform;
}  // namespace eng

class GradationUI : public eng::Component {
 public:
  // Corner order: bottom-left, top-left, top-right, bottom-right.
  using Colors = std::array<eng::Color, 4>;

  bool useAlpha = false;
  Colors colors{eng::Color::White(), eng::Color::White(), eng::Color::White(), eng::Color::White()};

  bool WantsUpdate() const override { return false; }
  void OnEnable() override { UpdateColors(); }
  void OnDisable() override;

  // Hands the corners to the graphic, 8 bits a channel (clamped, truncated), opaque unless useAlpha.
  void UpdateColors();
  static eng::GradationGraphic::Corners ToCorners(const Colors& from, bool withAlpha);
};

class GradationRect : public GradationUI {
 public:
  ColorAxis X_Axis = ColorAxis::None;
  ColorAxis Y_Axis = ColorAxis::None;
  ColorPickerLink colorPicker{*this, [this](ColorPicker& p) {
                                p.OnChange_Color.Add([this](eng::Color c) { UpdateUIC(c); }, this);
                                p.OnChange_HSV.Add([this](HSV hsv) { UpdateUIH(hsv); }, this);
                              }};

  void Awake() override { colorPicker.get(); }
  void OnDestroy() override { colorPicker.release(); }
  void UpdateUIC(const eng::Color& color);
  void UpdateUIH(const HSV& hsv);
};

class AlphaRect : public GradationUI {
 public:
  ColorAxis Property = ColorAxis::None;
  bool InverseValue = false;
  ColorPickerLink colorPicker{*this, [this](ColorPicker& p) {
                                p.OnChange_HSV.Add([this](HSV hsv) { UpdateUI(hsv); }, this);
                              }};

  void Awake() override { colorPicker.get(); }
  void OnDestroy() override { colorPicker.release(); }
  void UpdateUI(const HSV& hsv);
};

// A press is handled like a drag, so the marker jumps under the finger and follows it.
class GetColorInRect : public eng::Component,
                       public eng::PointerDownHandler,
                       public eng::InitializePotentialDragHandler,
                       public eng::DragHandler {
 public:
  ColorAxis X_Axis = ColorAxis::None;
  ColorAxis Y_Axis = ColorAxis::None;
  eng::Ref<eng::GameObject> colorPointer;
  ColorPickerLink colorPicker{*this, [this](ColorPicker& p) {
                                p.OnChange_HSV.Add([this](HSV hsv) { UpdateUI(hsv); }, this);
                              }};

  bool WantsUpdate() const override { return false; }
  void Awake() override { colorPicker.get(); }
  void OnDestroy() override { colorPicker.release(); }
  void OnPointerDown(eng::PointerEventData& data) override { SetFromScreen(data.position); }
  void OnInitializePotentialDrag(eng::PointerEventData& data) override { data.useDragThreshold = false; }
  void OnDrag(eng::PointerEventData& data) override { SetFromScreen(data.position); }

  // Writes the point's place in the field (0..1 each way) into the picker's axes and broadcasts.
  void SetFromScreen(eng::Vec2 screen);
  void SetFromField(float x, float y);
  void UpdateUI(const HSV& hsv);
};

class ColorInputField : public eng::Component {
 public:
  ColorAxis Property = ColorAxis::None;
  eng::Ref<eng::InputField> inputField;
  ColorPickerLink colorPicker{*this, [this](ColorPicker& p) {
                                p.OnChange_HSV.Add([this](HSV hsv) { UpdateUI(hsv); }, this);
                              }};

  bool WantsUpdate() const override { return false; }
  void Awake() override { colorPicker.get(); }
  void Start() override;
  void OnDestroy() override;
  void UpdateUI(const HSV& hsv);
  // An empty text is ignored and text that is not a plain number (letters, "nan", "inf") is
  // refused; either way the field shows the colour's value again.
  void EndEdit(const std::string& text);
  // A decimal number: digits with an optional sign and point, nothing else.
  static std::optional<float> ParseNumber(std::string_view text);
  // What the field shows for a component: whole numbers, hue out of 359, the rest out of 255.
  static std::string Display(ColorAxis property, float value);

 private:
  void ShowCurrent();
};

class ColorCodeField : public eng::Component {
 public:
  eng::Ref<eng::InputField> inputField;
  ColorPickerLink colorPicker{*this, [this](ColorPicker& p) {
                                p.OnChange_Color.Add([this](eng::Color c) { Show(c); }, this);
                              }};

  bool WantsUpdate() const override { return false; }
  void Awake() override { colorPicker.get(); }
  void Start() override;
  void OnDestroy() override;
  void EndEdit(const std::string& text);

 private:
  void Show(const eng::Color& color);
};

class MemoryColor : public eng::Component {
 public:
  // Makes an inactive swatch under the row: a GradationUI whose object has a button.
  using ButtonTemplate = std::function<eng::GameObject*(eng::Transform* row)>;

  ButtonTemplate buttonTemplate;
  int MaxMemory = 18;
  std::vector<eng::Ref<GradationUI>> Memories;
  eng::Ref<GradationUI> currentMemory;
  ColorPickerLink colorPicker{*this, nullptr};

  bool WantsUpdate() const override { return false; }
  void OnDestroy() override { colorPicker.release(); }

  void AddButton();
  void DeleteButton();
  void Clear();
  void ColorButton(GradationUI* memory);
  // The new swatch, or null when MaxMemory swatches exist.
  GradationUI* CreateNewButton(const eng::Color& color);
  std::vector<eng::Color> GetColors() const;
  void SetColors(const std::vector<eng::Color>& colors);
};
