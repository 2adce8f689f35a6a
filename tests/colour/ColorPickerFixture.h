// A colour picker on a 200 x 200 screen: one screen-space canvas holding the picker's object, with
// helpers that place parts under it by their bottom-left corner in screen pixels, and a log
// listener that keeps the warnings.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colour/ColorPicker.h"
#include "colour/ColorPickerParts.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GradationGraphic.h"
#include "platform/ui/InputField.h"
#include "tests/support/Gestures.h"

namespace picker_test {

using eng::Color;
using eng::GameObject;
using eng::Rect;
using eng::Transform;
using eng::Vec2;

// Sets up an engine, one canvas and a picker through member initialisers, so a derived test starts
// with a working scene and adds its own parts under the picker. Fingers come from the Gestures
// base, and time moves only when a test calls Frame or Frames. Warnings logged during the test
// collect in a list that Warned searches, and Same compares colours channel by channel with a
// readable failure.
class ColorPickerFixture : public ::testing::Test, public test_support::Gestures {
 public:
  static constexpr int W = 200;
  static constexpr int H = 200;

  eng::Engine engine{eng::ScreenFacts{W, H, 160, {0, 0, W, H}}};
  eng::Scene& scene = engine.CreateScene("Test");
  // Members initialise in declaration order, and this chain relies on it: the scene needs the
  // engine, the canvas the scene, and the picker the canvas. Moving one above its source would
  // read an unset member.
  GameObject* root = MakeCanvas();
  ColorPicker* picker = MakeRect("Picker", root->transform(), {0, 0, W, H})->AddComponent<ColorPicker>();
  std::vector<std::string> warnings;
  // Declared after warnings because the callback writes to that list and may be called as soon as
  // it is registered.
  int listener = eng::Log::AddListener([this](eng::LogLevel level, std::string_view line) {
    if (level == eng::LogLevel::Warning) warnings.emplace_back(line);
  });

  // The log is static and outlives the fixture; a listener left behind would append to a destroyed
  // list during a later test.
  ~ColorPickerFixture() override { eng::Log::RemoveListener(listener); }

  GameObject* MakeCanvas() {
    GameObject* g = GameObject::CreateIn(scene, "Canvas");
    g->SetLayer(5);
    g->AddComponent<eng::Canvas>();
    return g;
  }

  static GameObject* MakeRect(const std::string& name, Transform* parent, Rect r) {
    GameObject* g = GameObject::Create(name, parent);
    g->SetLayer(5);
    Transform* t = g->transform();
    t->MakeRect();
    // With both anchors and the pivot at the bottom-left, the size delta is the full size and the
    // position is the offset from the parent's corner: {20, 40, 100, 50} covers x 20 to 120 and y
    // 40 to 90.
    t->SetAnchors({0, 0}, {0, 0});
    t->SetPivot({0, 0});
    t->SetSizeDelta({r.width, r.height});
    t->SetAnchoredPosition({r.x, r.y});
    return g;
  }

  Transform* under() { return picker->transform(); }

  ColorInputField* NumberField(ColorAxis axis) {
    GameObject* g = MakeRect("Number", under(), {0, 0, 40, 20});
    auto* field = g->AddComponent<ColorInputField>();
    // Axis and input are filled in after the component is added, and no picker link is set; the
    // field is only placed under the picker.
    field->Property = axis;
    field->inputField = g->AddComponent<eng::InputField>();
    return field;
  }

  void Frame() { engine.Frame(1.0 / 60); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Matches a part of any line kept so far, so a loop that expects a fresh warning each round has
  // to clear warnings first.
  bool Warned(const std::string& text) const {
    for (const std::string& w : warnings)
      if (w.find(text) != std::string::npos) return true;
    return false;
  }
};

// Colours the same within the engine's tolerance, shown as channels when not.
inline ::testing::AssertionResult Same(const Color& actual, const Color& expected, float tolerance = 1e-5f) {
  // The limit itself passes, and a NaN channel fails because its comparison is false. The default
  // 1e-5 is far finer than an 8-bit step of about 0.004.
  bool near = std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
              std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance;
  if (near) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b << ", "
                                       << actual.a << ") expected (" << expected.r << ", " << expected.g << ", "
                                       << expected.b << ", " << expected.a << ")";
}

}  // namespace picker_test
