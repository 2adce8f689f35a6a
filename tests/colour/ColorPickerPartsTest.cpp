// The picker's display and touch parts: gradient fields follow the colour along their axes, opacity
// overlays follow one component, the touch field writes its axes and moves its marker, and every
// part follows the picker it is linked to.
#include <gtest/gtest.h>

#include "tests/colour/ColorPickerFixture.h"

namespace picker_test {
namespace {

using Corners = eng::GradationGraphic::Corners;
using eng::Color32;

// Reads what the parts draw from the corner colours of their GradationGraphic, where a shown
// colour ends up. Part puts the graphic and the tested part on one object under the picker; a test
// then sets axes, calls Show and compares corners at once, with no frame between. The touch field
// works the other way: a finger or SetFromField writes into the picker, and the marker follows.
// The last tests relink a part to a second picker and run a swatch row from a template.
class ColorPickerPartsTest : public ColorPickerFixture {
 public:
  template <class T>
  T* Part(Rect r) {
    GameObject* g = MakeRect("Part", under(), r);
    // The graphic goes on first, so it is already there when the part is added to the same object.
    g->AddComponent<eng::GradationGraphic>();
    return g->AddComponent<T>();
  }
  static Corners CornersOf(const GradationUI* part) {
    // A missing part, graphic or colour set gives default Corners, so the test fails on a
    // comparison instead of crashing.
    const auto* graphic = part ? part->GetComponent<eng::GradationGraphic>() : nullptr;
    return graphic && graphic->cornerColors() ? *graphic->cornerColors() : Corners{};
  }
};

TEST_F(ColorPickerPartsTest, GradientFieldsVaryTheColourAlongTheirAxes) {
  struct Case {
    ColorAxis x, y;
    HSV hsv;
    Corners corners;  // bottom-left, top-left, top-right, bottom-right
  };
  // An axis replaces the shown component with 0 to 1 across the field; the others stay. Saturation
  // by value at hue 1/3 gives black along the bottom, white top left and green top right, and the
  // shown 0.5s vanish. Red alone over grey 0.5 keeps green and blue at 127 (127.5 cut down). Alpha
  // 0.3 comes out as 255 because useAlpha is not set. Hue runs from 0 to 1, and both ends are red,
  // so all corners match.
  const Case cases[] = {
      {ColorAxis::Saturation, ColorAxis::Value, {1 / 3.0f, 0.5f, 0.5f, 1},
       {{{0, 0, 0, 255}, {255, 255, 255, 255}, {0, 255, 0, 255}, {0, 0, 0, 255}}}},
      {ColorAxis::Red, ColorAxis::None, {0, 0, 0.5f, 1},
       {{{0, 127, 127, 255}, {0, 127, 127, 255}, {255, 127, 127, 255}, {255, 127, 127, 255}}}},
      {ColorAxis::Red, ColorAxis::Blue, {0, 0, 0.5f, 0.3f},
       {{{0, 127, 0, 255}, {0, 127, 255, 255}, {255, 127, 255, 255}, {255, 127, 0, 255}}}},
      {ColorAxis::Hue, ColorAxis::None, {0.5f, 1, 1, 1},
       {{{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}}}},
  };
  for (const Case& c : cases) {
    // Fields from earlier rounds stay under the picker and hear each later Show too; only the
    // newest one is read.
    auto* field = Part<GradationRect>({0, 0, 50, 50});
    field->X_Axis = c.x;
    field->Y_Axis = c.y;
    picker->Show(c.hsv);
    EXPECT_EQ(CornersOf(field), c.corners) << static_cast<int>(c.x) << " x " << static_cast<int>(c.y);
  }
}

TEST_F(ColorPickerPartsTest, TheAlphaBarShowsTheColourFromClearToOpaque) {
  auto* bar = Part<GradationRect>({0, 0, 50, 10});
  bar->useAlpha = true;
  bar->X_Axis = ColorAxis::Alpha;
  picker->Show(Color{1, 0.5f, 0, 0.2f});
  Corners corners = CornersOf(bar);
  // Green 0.5 becomes 127. Alpha runs from 0 at the left to 255 at the right, and the shown alpha
  // 0.2, which would be 51, appears at neither end.
  EXPECT_EQ(corners[0], (Color32{255, 127, 0, 0}));
  EXPECT_EQ(corners[2], (Color32{255, 127, 0, 255}));
}

TEST_F(ColorPickerPartsTest, OverlaysFollowOneComponent) {
  auto* overlay = Part<AlphaRect>({0, 0, 50, 10});
  overlay->useAlpha = true;
  overlay->colors.fill(Color::Black());
  overlay->Property = ColorAxis::Value;
  overlay->InverseValue = true;
  picker->Show(HSV{0.2f, 1, 0.25f, 1});
  // Value 0.25 inverted is 0.75, and 0.75 x 255 = 191.25 is cut to 191.
  EXPECT_EQ(CornersOf(overlay)[1], (Color32{0, 0, 0, 191}));
  overlay->Property = ColorAxis::Green;
  overlay->InverseValue = false;
  picker->Show(Color{0, 1, 0, 1});
  // Under the earlier settings this colour, whose value is 1, would give alpha 0, so 255 shows
  // that both changed fields took effect.
  EXPECT_EQ(CornersOf(overlay)[3].a, 255);
}

TEST_F(ColorPickerPartsTest, ASwitchedOffPartLeavesAPlainGraphic) {
  auto* field = Part<GradationRect>({0, 0, 50, 50});
  field->X_Axis = ColorAxis::Saturation;
  picker->Show(HSV::red);
  auto* graphic = field->GetComponent<eng::GradationGraphic>();
  ASSERT_TRUE(graphic && graphic->cornerColors());
  // Switching off has to take the corner colours off the graphic at once; no frame runs before the
  // check.
  field->SetEnabled(false);
  EXPECT_FALSE(graphic->cornerColors());
}

TEST_F(ColorPickerPartsTest, TheTouchFieldSetsItsAxesAndMovesItsMarker) {
  GameObject* fieldObject = MakeRect("Field", under(), {20, 40, 100, 50});
  fieldObject->AddComponent<eng::GradationGraphic>();
  auto* field = fieldObject->AddComponent<GetColorInRect>();
  field->X_Axis = ColorAxis::Saturation;
  field->Y_Axis = ColorAxis::Value;
  GameObject* marker = MakeRect("Marker", fieldObject->transform(), {0, 0, 4, 4});
  // The marker's parent has its pivot at the bottom-left, so the marker's local position counts in
  // pixels from the field's corner.
  field->colorPointer = marker;
  picker->Show(HSV{0.4f, 1, 1, 1});
  Frame();

  // (45 - 20) / 100 = 0.25 across and (80 - 40) / 50 = 0.8 up.
  Down({45, 80});  // a quarter across, four fifths up
  EXPECT_NEAR(picker->hsv.s, 0.25f, 0.01f);
  EXPECT_NEAR(picker->hsv.v, 0.8f, 0.01f);
  EXPECT_NEAR(picker->hsv.h, 0.4f, 1e-6f) << "the hue stays";
  // Unclamped this would be (300 - 20) / 100 = 2.8 across and (20 - 40) / 50 = -0.4 up; they end
  // as 1 and 0.
  Move({300, 20});  // dragged off the field: clamped to its edge
  Up();
  // Saturation survives although value 0 is black; a trip through RGB would have lost it, so HSV
  // axes have to be written directly.
  EXPECT_EQ(picker->hsv.s, 1);
  EXPECT_EQ(picker->hsv.v, 0);
  EXPECT_EQ(marker->transform()->localPosition().x, 100);
  EXPECT_EQ(marker->transform()->localPosition().y, 0);
}

TEST_F(ColorPickerPartsTest, RgbAxesOfTheTouchFieldGoThroughTheColour) {
  auto* field = MakeRect("Field", under(), {0, 0, 100, 100})->AddComponent<GetColorInRect>();
  field->X_Axis = ColorAxis::Red;
  field->Y_Axis = ColorAxis::Blue;
  picker->Show(Color{0, 0.5f, 0, 1});
  // Takes fractions of the field rather than pixels. Green is on neither axis and has to keep its
  // 0.5.
  field->SetFromField(1, 0.5f);
  EXPECT_TRUE(Same(picker->color(), {1, 0.5f, 0.5f, 1}));
}

TEST_F(ColorPickerPartsTest, APartMovedToAnotherPickerFollowsOnlyThatOne) {
  auto* field = Part<GradationRect>({0, 0, 50, 50});
  field->X_Axis = ColorAxis::Saturation;
  field->Y_Axis = ColorAxis::Value;
  auto* other = MakeRect("Other", root->transform(), {0, 0, 10, 10})->AddComponent<ColorPicker>();
  // The field stays a child of the first picker, so the explicit link alone must decide which
  // picker it hears.
  field->colorPicker.set(other);
  picker->Show(HSV{1 / 3.0f, 1, 1, 1});
  other->Show(HSV{2 / 3.0f, 1, 1, 1});
  EXPECT_EQ(CornersOf(field)[2], (Color32{0, 0, 255, 255}));
  // Needed because the first picker spoke before the other one above: a field listening to both
  // would have ended blue there too. Only now would it turn green.
  picker->Show(HSV{1 / 3.0f, 1, 1, 1});
  EXPECT_EQ(CornersOf(field)[2], (Color32{0, 0, 255, 255})) << "the first picker is no longer heard";
}

TEST_F(ColorPickerPartsTest, ChoosingASwatchMakesItsColourThePickers) {
  auto* memory = MakeRect("Swatches", under(), {0, 100, 200, 40})->AddComponent<MemoryColor>();
  memory->buttonTemplate = [](Transform* row) {
    GameObject* swatch = MakeRect("Swatch", row, {0, 0, 10, 10});
    swatch->SetActive(false);
    swatch->AddComponent<eng::GradationGraphic>();
    swatch->AddComponent<GradationUI>()->useAlpha = true;
    return swatch;
  };
  picker->Show(Color{0.2f, 0.4f, 0.6f, 0.5f});
  memory->AddButton();
  GradationUI* swatch = memory->Memories[0].get();
  EXPECT_EQ(CornersOf(swatch)[0].a, 255) << "one corner shows the colour opaque";
  // 0.5 x 0.5 = 0.25, and 0.25 x 255 = 63.75 is cut to 63.
  EXPECT_EQ(CornersOf(swatch)[2].a, 63) << "the opposite one its alpha squared";
  // White first, so the colour below can only come from the swatch; its alpha must return as 0.5,
  // not as the squared value drawn in the corner.
  picker->Show(Color::White());
  memory->ColorButton(swatch);
  EXPECT_TRUE(Same(picker->color(), {0.2f, 0.4f, 0.6f, 0.5f}));
  memory->Clear();
  EXPECT_TRUE(memory->Memories.empty());
  // The list empties at once, but the swatch objects are counted only after a frame, which gives
  // their removal time to finish.
  Frame();
  EXPECT_EQ(memory->transform()->childCount(), 0);
}

}  // namespace
}  // namespace picker_test
