// The tool settings bars: which selector the settings buttons open or close in each drawing mode,
// the gradient presets following the colour a moment after it changes, a chosen preset reaching the
// fill tool, the select bar's words, the example line, the undo punch and the slider links.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "canvas/FillDrawer.h"
#include "canvas/GradientPainter.h"
#include "colour/FunctionBarController.h"
#include "colour/GradientButtonController.h"
#include "colour/GradientSettingsButton.h"
#include "colour/LineSettingsButton.h"
#include "colour/ShowSelectBar.h"
#include "colour/SliderToText.h"
#include "colour/UndoClickShow.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/colour/ColourBarFixture.h"

namespace colour_test {
namespace {

// Settings bars are built by hand under this canvas root, wired to the fixture's bar and drawer,
// and then driven by direct calls. A colour or tool change goes to DrawerMain, which passes it on
// to backgrounds, settings buttons and gradient presets; a chosen preset goes to FillDrawer and
// plans the closing of the extend bar. Several effects come after a delay, so the cases look once
// before and once after the expected moment. The later fixtures each take one small component on
// its own.
Transform* CanvasRoot() { return GameObject::Find("Canvas")->transform(); }

using Buttons = InputKeyManager::Buttons;

// Makes a new texture on each call, so no two presets share pixels. It starts white, so any other
// colour found in it must have been painted.
std::shared_ptr<eng::Texture2D> WhitePattern() {
  auto texture = eng::Texture2D::Create(8, 8);
  texture->Fill(eng::Color32::From(Color::White()));
  return texture;
}

// Gives the extend bar three separate selectors and two gradient presets, and records the buttons
// reported through InputKeyManager. Cases can then tell which selector is up and whether a press
// was announced.
class ToolSettingsBarsTest : public ColourBarFixture {
 public:
  GameObject* tints = nullptr;
  GameObject* lineStyles = nullptr;
  GameObject* gradients = nullptr;
  // Index 0 is the flat preset and index 1 the radial one; the cases pick them by position.
  std::vector<gradientButtonController*> presets;
  std::vector<Buttons> reported;

  ToolSettingsBarsTest() {
    // All three selectors share one place, since the bar shows one of them at a time.
    lineStyles = MakeRect("LineStyles", CanvasRoot(), {0, 120, 100, 20});
    gradients = MakeRect("Gradients", CanvasRoot(), {0, 120, 100, 20});
    // The fixture's bar lives on its tint row; here the three selectors are its own objects.
    tints = MakeRect("TintSelector", CanvasRoot(), {0, 120, 100, 20});
    extendBar->colorTintSelector = tints;
    extendBar->lineStyleSelector = lineStyles;
    extendBar->gradientSelector = gradients;
    presets.push_back(Preset("Flat", GradientType::none, 0));
    presets.push_back(Preset("Radial", GradientType::radial, 0.7f));
    InputKeyManager::Instance()->OnButtonPressed.Add([this](Buttons b) { reported.push_back(b); }, this);
    Frame();
  }

  // Builds one preset: an image, the painter holding its gradient values, and the button that uses
  // both. The button is also added to the extend bar's list, besides being returned.
  gradientButtonController* Preset(const std::string& name, GradientType type, float intensity) {
    eng::Image* image = AddImage(name, gradients->transform(), {0, 0, 20, 20}, Color::White());
    auto* painter = image->gameObject()->AddComponent<GradientPainter>();
    painter->gradientType = type;
    painter->intensity = intensity;
    // Rotation and inversion are the same for both presets; type and intensity tell them apart.
    painter->rotation = 45;
    painter->useInverse = true;
    auto* button = image->gameObject()->AddComponent<gradientButtonController>();
    button->baseTexture = WhitePattern();
    button->gradientImage = image;
    button->gradientCreator = painter;
    extendBar->gradientButtons.push_back(button);
    return button;
  }

  DrawerMain* Drawer() const { return DrawerMain::Instance(); }
  void Mode(DrawingModes mode) {
    switch (mode) {
      case DrawingModes::line: Drawer()->ChangeDrawingModeToLine(true); break;
      case DrawingModes::fill: Drawer()->ChangeDrawingModeToFill(true); break;
      case DrawingModes::text: Drawer()->ChangeDrawingModeToText(true); break;
      // FAIL returns from the function, which works because Mode returns void.
      default: FAIL() << "no such case";
    }
  }
  bool Reported(Buttons b) const { return std::find(reported.begin(), reported.end(), b) != reported.end(); }
  // A pixel in the middle of the 8 by 8 texture. The flat preset has no gradient, so this one
  // pixel stands for the whole preview.
  eng::Color32 FlatPreview() const { return presets[0]->ButtonTexture()->GetPixel32(4, 4); }
  static bool Shows(eng::Color32 pixel, Color c) {
    // Converted to bytes first, because the texture keeps rounded channel values that would not
    // equal the original floats.
    eng::Color32 e = eng::Color32::From(c);
    return pixel.r == e.r && pixel.g == e.g && pixel.b == e.b && pixel.a == e.a;
  }
};

// What is up before the press: nothing, or one of the three selectors.
enum class Start { Down, Tints, Lines, Gradients };
enum class Press { Line, Gradient };

TEST_F(ToolSettingsBarsTest, TheSettingsButtonsOpenTheirSelectorOrCloseWhateverIsUpButNotWhileEditingTexts) {
  // A press with nothing up opens the matching selector; with something up it closes the bar and
  // leaves the mode alone, even if another selector was showing. While editing texts the press
  // does nothing.
  const struct {
    DrawingModes mode;
    Start start;
    Press press;
    bool shownAfter;
    ExtendBarModes modeAfter;
  } cases[] = {
      {DrawingModes::line, Start::Down, Press::Line, true, ExtendBarModes::line},
      {DrawingModes::fill, Start::Down, Press::Gradient, true, ExtendBarModes::gradient},
      {DrawingModes::line, Start::Tints, Press::Line, false, ExtendBarModes::color},  // hides, no switch
      {DrawingModes::line, Start::Lines, Press::Line, false, ExtendBarModes::line},
      {DrawingModes::fill, Start::Gradients, Press::Gradient, false, ExtendBarModes::gradient},
      {DrawingModes::line, Start::Lines, Press::Gradient, false, ExtendBarModes::line},
      {DrawingModes::text, Start::Down, Press::Line, false, ExtendBarModes::color},
      {DrawingModes::text, Start::Down, Press::Gradient, false, ExtendBarModes::color},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(c.mode) << " start " << static_cast<int>(c.start)
                                      << " press " << static_cast<int>(c.press));
    // The mode outlasts closing, so hiding the bar alone would carry the previous row's mode over.
    // The text rows rely on this when they expect the colour mode.
    extendBar->ShowExtendBarColor(true);  // back to the tint row's mode, then to the case's start
    extendBar->SetShown(false);
    Mode(c.mode);
    if (c.start == Start::Tints) extendBar->ShowExtendBarColor(true);
    if (c.start == Start::Lines) extendBar->ShowExtendBarLine(true);
    if (c.start == Start::Gradients) extendBar->ShowExtendBarGradient(true);
    // Cleared after the start state is set up, so that what is recorded comes from the press
    // alone.
    reported.clear();
    if (c.press == Press::Line) extendBar->toggleExtenbarLine();
    else extendBar->toggleExtenbarGradient();
    EXPECT_EQ(extendBar->IsShown(), c.shownAfter);
    EXPECT_EQ(extendBar->CurrentMode(), c.modeAfter);
    // With the bar down, it is not checked which selector is active.
    if (c.shownAfter) {
      GameObject* expected = c.modeAfter == ExtendBarModes::line ? lineStyles : gradients;
      for (GameObject* selector : {lineStyles, gradients, tints})
        EXPECT_EQ(selector->activeSelf(), selector == expected) << selector->name();
    }
    // The gradient button is reported whether the press opens the bar or closes it; while editing
    // texts it is not.
    bool reportsGradient = c.press == Press::Gradient && c.mode != DrawingModes::text;
    EXPECT_EQ(Reported(Buttons::Gradient), reportsGradient);
  }
}

TEST_F(ToolSettingsBarsTest, AColourChangeWithTheFillToolRepaintsThePreviews0_3SecondsLaterWithoutTheFirstNotice) {
  // This image shows when the notice of a colour change arrives: it leaves white for a near-white
  // colour and returns to white for another.
  eng::Image* lineBackground = AddImage("LineBackground", tintRow->transform(), {0, 0, 4, 4}, Color::White());
  WindowManager::Instance()->backgroundLineSettingsColor = lineBackground;
  Drawer()->ChangeCurColor({0.8f, 0.1f, 0.1f, 1});
  // Lets the repaint due to this first colour finish, so it cannot be mistaken for the one
  // measured below.
  Wait(0.5);
  Mode(DrawingModes::fill);
  const Color nearWhite{0.95f, 0.95f, 0.9f, 1};
  Drawer()->ChangeCurColor(nearWhite);
  Frame();
  EXPECT_TRUE(Same(lineBackground->color(), Color::White())) << "no notice before the repaint in fill mode";
  EXPECT_FALSE(Shows(FlatPreview(), nearWhite));
  // 0.2 s after the change is before the 0.3 s mark; with the next wait the total is 0.35 s, just
  // past it.
  Wait(0.2);
  EXPECT_FALSE(Shows(FlatPreview(), nearWhite)) << "still waiting";
  Wait(0.15);
  EXPECT_TRUE(Shows(FlatPreview(), nearWhite));
  EXPECT_TRUE(Same(lineBackground->color(), WindowManager::Instance()->buttonBackgroundColor));

  Mode(DrawingModes::line);
  // No wait follows, so the background must be white again by the time the call returns.
  Drawer()->ChangeCurColor({0.2f, 0.3f, 0.8f, 1});
  EXPECT_TRUE(Same(lineBackground->color(), Color::White())) << "with the line tool the notice comes at once";
}

TEST(NearWhite, IsAGreyValueAbove0_84) {
  // The grey value weighs the channels as 0.299, 0.587 and 0.114. Two rows tell it from a plain
  // average: yellow has 0.886 but averages 0.67, and {0.7, 0.85, 1} has 0.82 but averages 0.85.
  const struct {
    Color colour;
    bool nearWhite;
  } cases[] = {
      {Color::White(), true},
      {{1, 1, 0, 1}, true},  // pure yellow's grey value is 0.886
      {{0.83f, 0.83f, 0.83f, 1}, false},
      {{0.86f, 0.86f, 0.86f, 1}, true},
      {{0.7f, 0.85f, 1, 1}, false},
      {Color::Black(), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DrawerMain::IsNearWhite(c.colour), c.nearWhite) << c.colour.r << " " << c.colour.g;
}

TEST_F(ToolSettingsBarsTest, TheFillToolShowsTheGradientSettingsTheLineToolTheLineSettingsTextsNeither) {
  GameObject* gradientButton = MakeRect("GradientSettings", CanvasRoot(), {0, 0, 10, 10});
  GameObject* lineButton = MakeRect("LineSettings", CanvasRoot(), {0, 0, 10, 10});
  Drawer()->fillSettingsButton = gradientButton;
  Drawer()->lineSettingsButton = lineButton;
  // Fill comes twice, so the gradient button must also come back after being hidden, and the
  // eraser check below starts from the fill tool.
  const struct {
    DrawingModes mode;
    bool gradient, line;
  } cases[] = {
      {DrawingModes::fill, true, false},
      {DrawingModes::line, false, true},
      {DrawingModes::text, false, false},
      {DrawingModes::fill, true, false},
  };
  for (const auto& c : cases) {
    Mode(c.mode);
    EXPECT_EQ(gradientButton->activeSelf(), c.gradient) << static_cast<int>(c.mode);
    EXPECT_EQ(lineButton->activeSelf(), c.line) << static_cast<int>(c.mode);
  }
  Drawer()->ChangeDrawingModeToEraser(true);
  EXPECT_TRUE(gradientButton->activeSelf()) << "the eraser keeps the buttons of the tool before it";
}

TEST_F(ToolSettingsBarsTest, ANearWhiteColourGreysTheOverrideBackgroundsAndAnotherWhitensThem) {
  eng::Image* background = AddImage("Background", CanvasRoot(), {0, 0, 4, 4}, Color::White());
  // Replaces the whole list, so this one image is all that the override recolours.
  WindowManager::Instance()->BackgroundsWhiteColorOverride = {background};
  // Grey value 0.97 is above the 0.84 limit; the second colour's is about 0.41, well below it.
  Drawer()->ChangeCurColor({0.97f, 0.97f, 0.97f, 1});
  EXPECT_TRUE(Same(background->color(), WindowManager::WHITE_SELECTED_BACKGROUND));
  Drawer()->ChangeCurColor({0.3f, 0.5f, 0.2f, 1});
  EXPECT_TRUE(Same(background->color(), Color::White()));
}

TEST_F(ToolSettingsBarsTest, ChoosingAPresetHandsItToTheFillToolAndClosesTheBarShortlyAfter) {
  Mode(DrawingModes::fill);
  extendBar->ShowExtendBarGradient(true);
  // Copies the painter's type, intensity, rotation and inversion to the fill tool at once; the
  // closing is merely planned.
  presets[1]->applyValues(true);
  FillDrawer* fill = FillDrawer::Instance();
  EXPECT_EQ(fill->gradientType, GradientType::radial);
  EXPECT_FLOAT_EQ(fill->intensity, 0.7f);
  EXPECT_FLOAT_EQ(fill->rotation, 45);
  EXPECT_TRUE(fill->useInverse);
  // Still up after 0.2 s and down after 0.35 s, so the choice stays visible for a moment.
  Wait(0.2);
  EXPECT_TRUE(extendBar->IsShown());
  Wait(0.15);
  EXPECT_FALSE(extendBar->IsShown());

  // This preset's type is none, so a wrong handover would replace radial.
  presets[0]->applyValues(false);
  EXPECT_EQ(fill->gradientType, GradientType::radial) << "a preset turned off hands nothing over";
}

TEST_F(ToolSettingsBarsTest, ABarOpenedAgainBeforeThePlannedCloseStaysUp) {
  extendBar->ShowExtendBarGradient(true);
  presets[0]->applyValues(true);
  Wait(0.1);
  // Closes and reopens 0.1 s into the wait. The close planned by the preset belongs to the earlier
  // opening and must not hit the new one, even 0.5 s after the choice.
  extendBar->SetShown(false);
  extendBar->ShowExtendBarLine(true);
  Wait(0.4);
  EXPECT_TRUE(extendBar->IsShown());
}

TEST_F(ToolSettingsBarsTest, ThePresetTextureIsMadeOnceAndKept) {
  presets[0]->ChangeColor();
  // Kept to compare pointers later: repainting must change the pixels of this same texture, not
  // make another.
  std::shared_ptr<eng::Texture2D> first = presets[0]->ButtonTexture();
  ASSERT_TRUE(first);
  EXPECT_NE(first.get(), presets[0]->baseTexture.get()) << "the pattern itself is never painted";
  Drawer()->ChangeCurColor({1, 0, 0, 1});
  Wait(0.4);
  EXPECT_EQ(presets[0]->ButtonTexture(), first);
  EXPECT_TRUE(Shows(FlatPreview(), {1, 0, 0, 1}));
  // The pattern stays white although the preview is now red, so the preset can be repainted in any
  // colour later.
  EXPECT_TRUE(Same(presets[0]->baseTexture->GetPixel(4, 4), Color::White()));
}

class SelectBarTest : public ColourBarFixture {};

TEST_F(SelectBarTest, EachWordRaisesItsBarAndAllDownLeavesTheFontBar) {
  GameObject* object = MakeRect("SelectBar", CanvasRoot(), {0, 0, 10, 10});
  auto* animator = object->AddComponent<eng::Animator>();
  auto* selectBar = object->AddComponent<ShowSelectBar>();
  Frame();
  std::vector<Buttons> reported;
  // The callback holds a reference to a local list, so it has to be removed before the test ends.
  InputKeyManager::Instance()->OnButtonPressed.Add([&](Buttons b) { reported.push_back(b); }, this);
  // Each row gives the bar shown before, the word spoken, the three flags expected and whether
  // SelectBarSetInVisible is the last button reported. An unknown word changes no flag and reports
  // nothing.
  struct Case {
    const char* before;
    const char* word;
    bool color, stamp, text, reports;
  } cases[] = {
      {"alldown", "colorbar", true, false, false, false}, {"colorbar", "stampbar", false, true, false, true},
      {"colorbar", "fontbar", false, false, true, true},  {"fontbar", "alldown", false, false, true, true},
      {"colorbar", "alldown", false, false, false, true}, {"stampbar", "nothing", false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " then " + c.word);
    // Going through the colour bar first clears what the previous row left. Without it, "alldown"
    // after the font bar would keep the font bar up and spoil the next start state.
    selectBar->DoShowBar("colorbar");
    selectBar->DoShowBar(c.before);
    reported.clear();
    selectBar->DoShowBar(c.word);
    EXPECT_EQ(animator->GetBool(ShowSelectBar::COLOR_BAR_UP), c.color);
    EXPECT_EQ(animator->GetBool(ShowSelectBar::STAMP_BAR_UP), c.stamp);
    EXPECT_EQ(animator->GetBool(ShowSelectBar::TEXT_BAR_UP), c.text);
    // The test for an empty list comes first, as back() must not be called on one.
    EXPECT_EQ(!reported.empty() && reported.back() == Buttons::SelectBarSetInVisible, c.reports);
  }
  InputKeyManager::Instance()->OnButtonPressed.Remove(this);
}

class ExampleLineTest : public ColourBarFixture {};

TEST_F(ExampleLineTest, TheRainbowShowsUntintedAndAnyOtherStyleGetsTheTintBack) {
  Transform* root = CanvasRoot();
  eng::Image* example = AddImage("Example", root, {0, 300, 100, 10}, {0.2f, 0.4f, 0.6f, 1});
  auto* line = example->gameObject()->AddComponent<SetExampleLineTexture>();
  auto stars = eng::Sprite::Create(WhitePattern());
  auto rainbowSprite = eng::Sprite::Create(WhitePattern());
  eng::Image* starsChoice = AddImage("stars", root, {0, 0, 10, 10}, Color::White());
  starsChoice->SetSprite(stars);
  // The choice is recognised as the rainbow by its object's name, while its picture comes from the
  // sprite.
  eng::Image* rainbowChoice = AddImage(SetExampleLineTexture::RAINBOW_CHOICE, root, {0, 0, 10, 10}, Color::White());
  rainbowChoice->SetSprite(rainbowSprite);

  line->setTexture(rainbowChoice->gameObject());
  EXPECT_EQ(example->sprite(), rainbowSprite);
  EXPECT_TRUE(Same(example->color(), Color::White()));
  // By now the example is white. Remembering that white would lose the tint that the stars need
  // back.
  line->setTexture(rainbowChoice->gameObject());
  EXPECT_TRUE(Same(line->PrevColor(), {0.2f, 0.4f, 0.6f, 1})) << "a white example remembers nothing";
  line->setTexture(starsChoice->gameObject());
  EXPECT_EQ(example->sprite(), stars);
  EXPECT_TRUE(Same(example->color(), {0.2f, 0.4f, 0.6f, 1}));

  // The width of a line is the height of the example; its length stays at 100.
  line->setLineWidth(7);
  EXPECT_FLOAT_EQ(example->transform()->rect().height, 7);
  EXPECT_FLOAT_EQ(example->transform()->rect().width, 100);
}

class LineSettingsButtonTest : public ColourBarFixture {
 public:
  LineSettingsButtonTest() : ColourBarFixture(Tools::Strokes) {}
};

TEST_F(LineSettingsButtonTest, TheExampleFollowsTheColourAndShowsTheRainbowUntinted) {
  Transform* root = CanvasRoot();
  eng::Image* example = AddImage("Example", root, {0, 300, 60, 15}, Color::White());
  auto* button = example->gameObject()->AddComponent<lineSettingsButton>();
  button->exampleImage = example;
  button->lineTool = lineTool;
  auto rainbowSprite = eng::Sprite::Create(WhitePattern());
  button->rainbowPicture = rainbowSprite;
  // The button is not called here: the colour change alone has to reach the example.
  DrawerMain::Instance()->ChangeCurColor({0.1f, 0.7f, 0.2f, 1});
  EXPECT_TRUE(Same(example->color(), {0.1f, 0.7f, 0.2f, 1}));
  lineTool->ActivateRainbow();
  // With the rainbow on, the example turns white, which lets the picture's own colours through,
  // although the current colour is still green.
  button->ChangeColor();
  EXPECT_TRUE(Same(example->color(), Color::White()));
  EXPECT_EQ(example->sprite(), rainbowSprite);
}

class UndoPunchTest : public ColourBarFixture {};

TEST_F(UndoPunchTest, AClickDuringThePunchAddsNoSecondOne) {
  GameObject* undo = MakeRect("Undo", CanvasRoot(), {0, 0, 40, 40});
  auto* punch = undo->AddComponent<undoClickShow>();
  punch->showRotateAndBack();
  // 0.05 s is in the middle of the punch, so the rotation must differ from 0.
  Wait(0.05);
  float early = undo->transform()->localRotation();
  EXPECT_NE(early, 0);
  // A click now has to be ignored, or rotations would add up and the button could come to rest
  // askew.
  punch->showRotateAndBack();
  EXPECT_FALSE(punch->PreviousCompleted());
  Wait(0.3);
  EXPECT_NEAR(undo->transform()->localRotation(), 0, 1e-3) << "one punch, back where it started";
  EXPECT_TRUE(punch->PreviousCompleted());
}

class SliderLinksTest : public ColourBarFixture {};

TEST_F(SliderLinksTest, TheNumberIsWrittenShortAndOnlyAPositiveScrollMovesTheSlider) {
  Transform* root = CanvasRoot();
  GameObject* label = MakeRect("Number", root, {0, 0, 40, 20});
  auto* text = label->AddComponent<eng::Text>();
  auto* number = label->AddComponent<SliderToText>();
  // Whole numbers are written without a decimal point, and 12.5 keeps its one digit.
  for (auto [value, shown] : {std::pair{50.0f, "50"}, {12.5f, "12.5"}, {0.0f, "0"}}) {
    number->SetText(value);
    EXPECT_EQ(text->text(), shown);
  }
  GameObject* sliderObject = MakeRect("Slider", root, {0, 40, 100, 20});
  auto* slider = sliderObject->AddComponent<eng::Slider>();
  auto* link = sliderObject->AddComponent<SetSliderFromScrollRect>();
  // The second component sets the slider; 0.3 is ignored.
  link->SetValue({0.3f, 0.6f});
  EXPECT_FLOAT_EQ(slider->value(), 0.6f);
  // A vertical value of 0 leaves the slider at 0.6, and the 0.9 beside it changes nothing either.
  link->SetValue({0.9f, 0});
  EXPECT_FLOAT_EQ(slider->value(), 0.6f);
}

class FunctionBarTest : public ColourBarFixture {};

TEST_F(FunctionBarTest, OffTheCanvasTheToolRowsStayAndAResetShowsTheRegularRow) {
  Transform* root = CanvasRoot();
  GameObject* regular = MakeRect("Regular", root, {0, 0, 10, 10});
  GameObject* extra = MakeRect("Extra", root, {0, 0, 10, 10});
  extra->SetActive(false);
  auto* functions = root->gameObject()->AddComponent<functionBarController>();
  functions->coloringToolbarPanel = regular;
  functions->extraColoringToolbarPanel = extra;
  // The case depends on this: off the canvas, BtnToolsExtra closes the extend bar but must not
  // swap the rows.
  ASSERT_NE(WindowManager::Instance()->ActiveScreen(), ScreenType::canvas);
  extendBar->ShowExtendBarColor(true);
  functions->BtnToolsExtra(true);
  EXPECT_FALSE(extendBar->IsShown()) << "the extend bar closes first";
  EXPECT_TRUE(regular->activeSelf());
  EXPECT_FALSE(extra->activeSelf());
  // Both rows are set the wrong way round, so the reset has to change each of them.
  extra->SetActive(true);
  regular->SetActive(false);
  functions->resetFunctionbar();
  EXPECT_TRUE(regular->activeSelf());
  EXPECT_FALSE(extra->activeSelf());
}

}  // namespace
}  // namespace colour_test
