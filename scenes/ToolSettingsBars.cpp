// Index: the shared pictures and selector cells; the gradient presets (GradientPresetRow,
// BuildGradientSelector); the line styles (LineStyles); the tool bar's settings buttons; the select
// bar; ToolSettingsBars itself.
#include "scenes/ToolSettingsBars.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "canvas/DrawerMain.h"
#include "canvas/FillDrawer.h"
#include "canvas/GradientPainter.h"
#include "canvas/LineDrawer.h"
#include "colour/ComplexColorbar.h"
#include "colour/GradientButtonController.h"
#include "colour/GradientSettingsButton.h"
#include "colour/LineSettingsButton.h"
#include "colour/ShowExtendBar.h"
#include "colour/ShowSelectBar.h"
#include "colour/SliderToText.h"
#include "platform/Drawing.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "scenes/CanvasUi.h"
#include "scenes/Style.h"
#include "session/WindowManager.h"

using eng::GameObject;
using eng::Transform;
using eng::Vec2;
using namespace canvas_ui;

namespace {

// The order matters: GradientPresetRow turns a preset's place in this table into the index of its
// toggle, and BuildSettingsButtons starts its preview from the first entry, the one without a
// gradient. PresetOf returns the first match, so two entries with equal values could not be told
// apart.
constexpr ToolSettingsBars::GradientPreset kPresets[] = {
    {"GradientNone", GradientType::none, 0, 0, false},
    {"GradientRadial", GradientType::radial, 0.6f, 0, false},
    {"GradientRadialStrong", GradientType::radial, 1, 0, false},
    {"GradientRadialInverse", GradientType::radial, 0.8f, 0, true},
    {"GradientDiagonal", GradientType::diagonal, 0.8f, 0, false},
    {"GradientDiagonalTurned", GradientType::diagonal, 0.8f, 90, false},
    {"GradientRipple", GradientType::ripple, 0.6f, 0, false},
    {"GradientRippleInverse", GradientType::ripple, 0.8f, 0, true},
};

// Lengths in units of the 1920-high reference, inside the extend bar's height.
constexpr float ROW_PADDING_Y = 12;
constexpr float CELL_SPACING = style::SPACE_XS;
constexpr float CELL_RADIUS = style::RADIUS_SWATCH;
constexpr float PRESET_PICTURE = 96;
constexpr float LINE_ROW_GAP = 4;
constexpr float LINE_STYLE_ROW = 70;
// 144 - 12 - 70 - 4 = 58. From the bottom up, the extend bar then holds a margin of 6, the size
// row of 58, a gap of 4, the style row of 70 and a margin of 6.
constexpr float LINE_SIZE_ROW = style::EXTEND_BAR_HEIGHT - 2 * 6 - LINE_STYLE_ROW - LINE_ROW_GAP;
constexpr Vec2 LINE_STYLE_PICTURE{96, 24};
constexpr float EXAMPLE_AREA = 240;
constexpr float EXAMPLE_LENGTH = 200;
constexpr float NUMBER_WIDTH = 96;
// The tool bar's settings buttons.
constexpr float SETTINGS_BACKGROUND = 96;
constexpr float GRADIENT_PREVIEW = 72;
constexpr Vec2 LINE_PREVIEW{64, 16};

// The brush whose line texture serves as the pattern for the rainbow's picture. If no brush has
// this name or its texture does not load, the rainbow choice has no picture.
constexpr const char* RAINBOW_PICTURE_BRUSH = "glow";
constexpr eng::Color kRainbow[] = {
    {1, 0, 0, 1}, {1, 235.0f / 255, 4.0f / 255, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}};

// Reference units to whole screen pixels: on a 960-high screen 96 units give 48. The lower limit
// of 1 keeps a texture from getting a side of 0.
int Pixels(float units) {
  float scale = static_cast<float>(eng::Screen::height()) / style::REFERENCE_HEIGHT;
  return std::max(1, static_cast<int>(std::lround(units * scale)));
}

// The way back from pixels to reference units, without rounding: on a 1080-high screen 9 pixels
// give 16 units.
float Units(float pixels) { return pixels * style::REFERENCE_HEIGHT / static_cast<float>(eng::Screen::height()); }

// A white shape on transparent, of `sizeUnits` drawn at the pixels it is shown at: the pattern a
// gradient painter shades (each painter gets its own, since it paints into it).
std::shared_ptr<eng::Texture2D> ShapeTexture(float sizeUnits, float radiusUnits) {
  int side = Pixels(sizeUnits);
  // Side and radius are rounded apart, so the radius can come out too large. On a 720-high screen
  // a disc of 72 units has a side of 27 pixels, while its radius of 13.5 rounds to 14 and is cut
  // back to 13.5.
  double radius = std::min<double>(Pixels(radiusUnits), side / 2.0);
  eng::Drawing d(side, side);
  d.NewPath();
  constexpr double pi = std::numbers::pi;
  // The four corner arcs form one path, joined by straight edges. When the radius is half the side
  // those edges shrink to nothing and the shape is a disc.
  d.Arc(side - radius, radius, radius, -pi / 2, 0);
  d.Arc(side - radius, side - radius, radius, 0, pi / 2);
  d.Arc(radius, side - radius, radius, pi / 2, pi);
  d.Arc(radius, radius, radius, pi, 3 * pi / 2);
  d.ClosePath();
  d.SetColor(eng::Color::White());
  d.Fill();
  return d.ToTexture();
}

// A brush's line texture with the rainbow brush's colours from its start to its end.
std::shared_ptr<eng::Sprite> RainbowPicture(const std::shared_ptr<eng::Texture2D>& brush) {
  if (!brush) return nullptr;
  // Works on a copy, because the same loaded texture also serves as the brush's own picture.
  std::shared_ptr<eng::Texture2D> picture = brush->Clone();
  constexpr int last = static_cast<int>(std::size(kRainbow)) - 1;
  for (int x = 0; x < picture->width(); ++x) {
    // Maps the width onto the four steps between the five colours. In a picture 101 pixels wide, x
    // = 50 gives 2, which is green. The inner limit avoids dividing by 0 when the picture is one
    // pixel wide.
    float at = static_cast<float>(x) / std::max(1, picture->width() - 1) * last;
    // The last column gives exactly 4, which has no next colour; held at 3, it blends fully to the
    // last one.
    int i = std::min(static_cast<int>(at), last - 1);
    eng::Color c = eng::Color::Lerp(kRainbow[i], kRainbow[i + 1], at - i);
    for (int y = 0; y < picture->height(); ++y) {
      eng::Color p = picture->GetPixel(x, y);
      // Multiplying keeps the brush's own shading, and the unchanged alpha keeps its shape.
      picture->SetPixel(x, y, {p.r * c.r, p.g * c.g, p.b * c.b, p.a});
    }
  }
  picture->Apply();
  return eng::Sprite::Create(picture);
}

// A cell of a selector row: the toggle with its soft selection behind a white background that
// turns grey for near-white colours.
struct Cell {
  GameObject* object;
  eng::Toggle* toggle;
  // Collected by the builders and handed to the window manager's BackgroundsWhiteColorOverride.
  eng::Image* background;
};

// Stacks three layers: a clear panel that takes the tap, the selection colour, and a background
// inset by 6, so that a selected cell shows a soft border 6 units wide. The position and size stay
// at 0 here because the row's layout group arranges the cells.
Cell SelectorCell(const std::string& name, Transform* row, eng::ToggleGroup* group) {
  GameObject* object = Place(name, row, {0, 1}, {0.5f, 0.5f}, {}, {});
  Panel(object, eng::Color::Clear(), CELL_RADIUS);
  // Equal flexible widths let the cells share the row evenly, however many there are.
  object->AddComponent<eng::LayoutElement>()->SetFlexibleWidth(1);
  eng::Image* selected = Panel(Fill("Selected", object->transform()), style::ACCENT_SOFT, CELL_RADIUS);
  selected->SetRaycastTarget(false);
  eng::Image* background =
      Panel(Fill("Background", object->transform(), {6, 6}, {6, 6}), style::SURFACE, CELL_RADIUS - 6);
  background->SetRaycastTarget(false);
  auto* toggle = object->AddComponent<eng::Toggle>();
  // The toggle shows and hides this graphic with its state, so no code here has to switch the
  // selection.
  toggle->SetGraphic(selected);
  toggle->SetGroup(group);
  return {object, toggle, background};
}

GameObject* SelectorRow(const std::string& name, Transform* parent, float bottom, float height) {
  GameObject* row = Place(name, parent, {0.5f, 0}, {0.5f, 0}, {0, bottom}, {0, height});
  row->transform()->SetAnchors({0, 0}, {1, 0});
  auto* layout = row->AddComponent<eng::HorizontalLayoutGroup>();
  layout->SetPadding({style::BAR_PADDING_X, style::BAR_PADDING_X, 0, 0});
  layout->SetSpacing(CELL_SPACING);
  return row;
}

// A null sprite is allowed and is used where the picture is filled in later. The image takes no
// touches, so a tap reaches the cell or button beneath it.
eng::Image* Picture(const std::string& name, Transform* parent, Vec2 size, std::shared_ptr<eng::Sprite> sprite) {
  auto* image = Place(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, size)->AddComponent<eng::Image>();
  image->SetSprite(std::move(sprite));
  image->SetRaycastTarget(false);
  return image;
}

// Only stores the preset's values on a painter beside the image; nothing is painted yet.
GradientPainter* Painter(eng::Image* picture, const ToolSettingsBars::GradientPreset& preset) {
  auto* painter = picture->gameObject()->AddComponent<GradientPainter>();
  painter->gradientType = preset.type;
  painter->intensity = preset.intensity;
  painter->rotation = preset.rotation;
  painter->useInverse = preset.inverse;
  return painter;
}

// Passed through both selector builders, so that the backgrounds of the gradient and line cells
// end up in one list for Build.
struct Selectors {
  ShowExtendBar* bar;
  std::vector<eng::Image*> backgrounds;
};

// The presets' row shows the fill tool's own gradient whenever the bar opens (a script may have
// set another).
class GradientPresetRow : public eng::Component {
 public:
  eng::Ref<ShowExtendBar> bar;
  eng::Ref<GameObject> selector;
  // In the order of kPresets, as ShowFillState looks toggles up by the preset's index.
  std::vector<eng::Ref<eng::Toggle>> toggles;

  bool WantsUpdate() const override { return false; }
  void OnDestroy() override {
    // The listener holds a bare pointer to this component, so it has to go before the component
    // does; the owner given to Add is the key for removing it.
    if (ShowExtendBar* live = bar.get()) live->OnExtendbarOpen.Remove(this);
  }
  // Call this after bar is set, since it is used here without a test.
  void Listen() {
    bar->OnExtendbarOpen.Add([this] { ShowFillState(); }, this);
  }

 private:
  // A toggle of a hidden row could not turn the others off.
  void ShowFillState() {
    if (!selector || !selector->activeInHierarchy()) return;
    const FillDrawer* fill = FillDrawer::Instance();
    const ToolSettingsBars::GradientPreset* preset =
        ToolSettingsBars::PresetOf(fill->gradientType, fill->intensity, fill->rotation, fill->useInverse);
    // Values set elsewhere may match no preset; the row then keeps the toggle it had.
    if (!preset) return;
    // PresetOf returns a pointer into kPresets, so the distance from its start is the index:
    // GradientRadialInverse gives 3.
    size_t index = static_cast<size_t>(preset - kPresets);
    // Set silently, because the fill tool already has these values and applyValues must not run
    // again.
    if (index < toggles.size() && toggles[index]) toggles[index]->SetIsOnWithoutNotify(true);
  }
};

void BuildGradientSelector(Selectors& s) {
  GameObject* selector = Fill("GradientSelector", s.bar->transform());
  GameObject* row = SelectorRow("GradientPresets", selector->transform(), ROW_PADDING_Y,
                                style::EXTEND_BAR_HEIGHT - 2 * ROW_PADDING_Y);
  auto* group = row->AddComponent<eng::ToggleGroup>();
  // Sits on the bar's object and not on the selector, which is hidden at the end of this method.
  auto* presets = s.bar->gameObject()->AddComponent<GradientPresetRow>();
  presets->bar = s.bar;
  presets->selector = selector;
  for (const ToolSettingsBars::GradientPreset& preset : kPresets) {
    Cell cell = SelectorCell(preset.name, row->transform(), group);
    s.backgrounds.push_back(cell.background);
    eng::Image* picture = Picture("Picture", cell.object->transform(), {PRESET_PICTURE, PRESET_PICTURE}, nullptr);
    auto* button = cell.object->AddComponent<gradientButtonController>();
    button->baseTexture = ShapeTexture(PRESET_PICTURE, CELL_RADIUS);
    button->gradientImage = picture;
    button->gradientCreator = Painter(picture, preset);
    // The pattern shows until the first colour change paints it.
    picture->SetSprite(eng::Sprite::Create(button->baseTexture->Clone()));
    eng::Ref<gradientButtonController> buttonRef = button;
    // Runs for the toggle that goes off as well as for the one that comes on; applyValues is told
    // which it is.
    cell.toggle->onValueChanged.Add([buttonRef](bool on) {
      if (buttonRef) buttonRef->applyValues(on);
    });
    // Marks the entry without a gradient for a start; ShowFillState corrects this when the bar
    // opens.
    cell.toggle->SetIsOnWithoutNotify(preset.type == GradientType::none);
    presets->toggles.push_back(cell.toggle);
    s.bar->gradientButtons.push_back(button);
  }
  presets->Listen();
  selector->SetActive(false);
  s.bar->gradientSelector = selector;
}

// The line styles: one per brush and the rainbow, the example line at the chosen width and the
// width slider with its number.
class LineStyles : public eng::Component {
 public:
  // May be null when the scene has no line tool; the methods below test for that.
  LineDrawer* line = nullptr;
  // Must be set before Build, which ends up in SetWidth, where it is used without a test.
  WindowManager* windows = nullptr;
  // The brush pictures without the rainbow, whose colours must stay; ToolSettingsBars::Bind adds
  // them to the drawer's coloured images.
  std::vector<eng::Image*> tintedPictures;

  bool WantsUpdate() const override { return false; }
  void OnDestroy() override;
  void Build(Selectors& s, lineSettingsButton* toolBarExample);

 private:
  struct Choice {
    std::string name;
    eng::Ref<eng::Toggle> toggle;
    eng::Ref<eng::Image> picture;
  };
  void BuildChoices(Transform* parent, Selectors& s);
  void BuildWidth(Transform* parent);
  void Choose(const Choice& choice);
  void ShowToolState();
  void SetWidth(float percentage);
  void RefreshExamples();

  eng::Ref<ShowExtendBar> bar;
  eng::Ref<GameObject> selector;
  std::vector<Choice> choices;
  // Keyed by brush name. A brush whose texture does not load ends up with a null picture, but its
  // cell is still made.
  std::map<std::string, std::shared_ptr<eng::Sprite>> pictures;
  std::shared_ptr<eng::Sprite> rainbow;
  eng::Ref<SetExampleLineTexture> example;
  // The two previews that follow the colour and style: this one lies in the extend bar, the next
  // on the tool bar's settings button.
  eng::Ref<lineSettingsButton> barExample;
  eng::Ref<lineSettingsButton> toolBarExample;
  eng::Ref<SliderToText> number;
};

void LineStyles::OnDestroy() {
  if (ShowExtendBar* live = bar.get()) live->OnExtendbarOpen.Remove(this);
}

// The order counts: the pictures are loaded first because BuildChoices shows them, and BuildWidth
// creates barExample, which the loop over the previews needs. Hiding the row comes after all its
// parts are made.
void LineStyles::Build(Selectors& s, lineSettingsButton* toolBar) {
  toolBarExample = toolBar;
  bar = s.bar;
  for (const LineDrawer::BrushInfo& brush : LineDrawer::Brushes())
    if (std::shared_ptr<eng::Texture2D> texture = eng::Resources::LoadTexture(brush.lineTexture)) {
      pictures[brush.name] = eng::Sprite::Create(texture);
      if (brush.name == std::string(RAINBOW_PICTURE_BRUSH)) rainbow = RainbowPicture(texture);
    }
  GameObject* row = Fill("LineStyleSelector", s.bar->transform());
  selector = row;
  BuildChoices(row->transform(), s);
  BuildWidth(row->transform());
  for (lineSettingsButton* preview : {toolBarExample.get(), barExample.get()}) {
    if (!preview) continue;
    preview->lineTool = line;
    preview->brushPictures = pictures;
    preview->rainbowPicture = rainbow;
  }
  row->SetActive(false);
  s.bar->lineStyleSelector = row;
  // Captures this directly, so OnDestroy has to remove it, using the same owner key.
  s.bar->OnExtendbarOpen.Add([this] { ShowToolState(); }, this);
}

void LineStyles::BuildChoices(Transform* parent, Selectors& s) {
  // The row starts at 144 - 6 - 70 = 68 from the bottom, which is the margin of 6, the size row of
  // 58 and the gap of 4.
  GameObject* row = SelectorRow("LineStyles", parent, style::EXTEND_BAR_HEIGHT - 6 - LINE_STYLE_ROW, LINE_STYLE_ROW);
  auto* group = row->AddComponent<eng::ToggleGroup>();
  std::vector<std::string> names;
  for (const LineDrawer::BrushInfo& brush : LineDrawer::Brushes()) names.push_back(brush.name);
  // The rainbow is no brush of the line tool, so it is added by hand as the last cell.
  names.push_back(SetExampleLineTexture::RAINBOW_CHOICE);
  for (const std::string& name : names) {
    Cell cell = SelectorCell(name, row->transform(), group);
    s.backgrounds.push_back(cell.background);
    bool isRainbow = name == SetExampleLineTexture::RAINBOW_CHOICE;
    // The picture carries the choice's name: the example tells the rainbow by it.
    eng::Image* picture =
        Picture(name, cell.object->transform(), LINE_STYLE_PICTURE, isRainbow ? rainbow : pictures[name]);
    if (!isRainbow) tintedPictures.push_back(picture);
    choices.push_back({name, cell.toggle, picture});
    // Compares with the brush alone, so an active rainbow is not marked here; ShowToolState does
    // that when the bar opens.
    cell.toggle->SetIsOnWithoutNotify(line && name == line->Material());
    // The handler keeps the index and no reference to the element, because choices still grows in
    // this loop and a growing vector moves its elements.
    size_t index = choices.size() - 1;
    eng::Ref<LineStyles> self = this;
    cell.toggle->onValueChanged.Add([self, index](bool on) {
      // The group switches the former style off, which also fires this event; only the one coming
      // on is a choice.
      if (LineStyles* live = self.get(); live && on) live->Choose(live->choices[index]);
    });
  }
}

// Lays out the example line at the left, the number at the right and the slider in the space
// between.
void LineStyles::BuildWidth(Transform* parent) {
  GameObject* row = Place("LineSize", parent, {0.5f, 0}, {0.5f, 0}, {0, 6}, {0, LINE_SIZE_ROW});
  row->transform()->SetAnchors({0, 0}, {1, 0});
  Transform* r = row->transform();

  GameObject* area =
      Place("ExampleArea", r, {0, 0.5f}, {0, 0.5f}, {style::BAR_PADDING_X, 0}, {EXAMPLE_AREA, LINE_SIZE_ROW});
  // The height of 1 is a placeholder until SetWidth gives the line its thickness.
  eng::Image* exampleImage = Picture("ExampleLine", area->transform(), {EXAMPLE_LENGTH, 1}, nullptr);
  example = exampleImage->gameObject()->AddComponent<SetExampleLineTexture>();
  auto* exampleColour = exampleImage->gameObject()->AddComponent<lineSettingsButton>();
  exampleColour->exampleImage = exampleImage;
  barExample = exampleColour;

  // 16 + 240 + 16 = 272 units are kept free on the left for the example, and 16 + 96 = 112 on the
  // right for the number.
  float sliderLeft = style::BAR_PADDING_X + EXAMPLE_AREA + style::SPACE_S;
  float sliderRight = style::BAR_PADDING_X + NUMBER_WIDTH;
  GameObject* sliderObject = Fill("LineWidthSlider", r, {sliderLeft, 0}, {sliderRight, 0});
  eng::Slider* slider = canvas_ui::AccentSlider(sliderObject, LINE_SIZE_ROW);
  slider->SetRange(ToolSettingsBars::MIN_LINE_WIDTH, ToolSettingsBars::MAX_LINE_WIDTH);
  // Without a line tool the slider starts at 100.
  float start = line ? line->LineThicknessRelativePercentage() : 100;
  slider->SetValueWithoutNotify(start);

  GameObject* numberObject =
      Place("LineWidthNumber", r, {1, 0.5f}, {1, 0.5f}, {-style::BAR_PADDING_X, 0}, {NUMBER_WIDTH, LINE_SIZE_ROW});
  eng::Text* text = Label("Text", numberObject->transform(), "", style::FONT_BODY,
                          style::TYPE_CAPTION * style::REFERENCE_HEIGHT, true, style::TEXT_SECONDARY);
  auto* numberText = numberObject->AddComponent<SliderToText>();
  numberText->text = text;
  numberText->SetText(start);
  number = numberText;
  eng::Ref<LineStyles> self = this;
  slider->onValueChanged.Add([self](float value) {
    if (LineStyles* live = self.get()) live->SetWidth(value);
  });
  // The slider was set silently, before its listener existed, so the start value is applied here,
  // once the number and the example are there to show it.
  SetWidth(start);
}

// The slider's single path for a new width: first the window manager, then the number, then the
// example. Without a line tool the first two still happen, but the example keeps its height.
void LineStyles::SetWidth(float percentage) {
  windows->SetLineSizePercentage(percentage);
  if (number) number->SetText(percentage);
  if (!example || !line) return;
  // The tool reckons in screen pixels while the interface is laid out in reference units, so the
  // result is converted to make the example as thick as the drawn line.
  float pixels =
      LineDrawer::ThicknessFor(eng::Screen::height(), line->LineThicknessPromilOffScreenHeight(), percentage);
  example->setLineWidth(Units(pixels));
}

// Changes the tool first and the previews afterwards, since RefreshExamples should see the new
// state. When the choice has no picture, the tool has changed but the previews stay as they were.
void LineStyles::Choose(const Choice& choice) {
  DrawerMain* drawer = DrawerMain::Instance();
  if (choice.name == SetExampleLineTexture::RAINBOW_CHOICE) {
    // The rainbow is chosen through the colour bar and not as a material, so the line tool keeps
    // its last brush.
    ComplexColorbar::Instance()->SelectRainbowPencil();
  } else if (line) {
    line->SetMaterial(choice.name);
    // A plain style ends the rainbow, as a colour does.
    if (line->UseRainbow()) drawer->ChangeCurColor(drawer->CurColor());
  }
  const eng::Image* picture = choice.picture.get();
  if (!picture) return;
  windows->SetLineTextures(picture->sprite());
  if (example) example->setTexture(picture->gameObject());
  RefreshExamples();
}

// The bar may open after the brush or the rainbow changed elsewhere (the rainbow pencil, a colour).
void LineStyles::ShowToolState() {
  // A toggle of a hidden row could not turn the others off.
  if (!line || !selector || !selector->activeInHierarchy()) return;
  // The rainbow goes before the material, because the line tool still names a brush while the
  // rainbow is on.
  std::string current = line->UseRainbow() ? SetExampleLineTexture::RAINBOW_CHOICE : line->Material();
  for (const Choice& choice : choices) {
    if (choice.name != current) continue;
    // Silent, so that showing the state does not run Choose and change the tool again.
    if (choice.toggle) choice.toggle->SetIsOnWithoutNotify(true);
    if (example && choice.picture) example->setTexture(choice.picture->gameObject());
  }
  RefreshExamples();
}

void LineStyles::RefreshExamples() {
  if (barExample) barExample->ChangeColor();
  if (toolBarExample) toolBarExample->ChangeColor();
}

// A white disc in a thin ring, so the preview reads as a button; the disc turns grey for near-white.
eng::Image* SettingsBackground(Transform* button) {
  Vec2 ring{SETTINGS_BACKGROUND, SETTINGS_BACKGROUND};
  Panel(Place("Ring", button, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, ring), style::DIVIDER, SETTINGS_BACKGROUND / 2)
      ->SetRaycastTarget(false);
  // 96 - 2 * 3 = 90, which leaves 3 units of the ring visible all round.
  float inner = SETTINGS_BACKGROUND - 2 * style::SECONDARY_BUTTON_OUTLINE;
  eng::Image* background =
      Panel(Place("Background", button, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {inner, inner}), style::SURFACE, inner / 2);
  background->SetRaycastTarget(false);
  return background;
}

GameObject* SettingsButton(const std::string& name, Transform* slot, void (ShowExtendBar::*toggle)()) {
  GameObject* object = Fill(name, slot);
  Panel(object, eng::Color::Clear(), style::ICON_BUTTON / 2);
  auto* button = object->AddComponent<eng::Button>();
  // The extend bar is looked up at the click and not at the build, so it has to exist by the time
  // the button is pressed.
  button->onClick.Add([toggle] { (ShowExtendBar::Instance()->*toggle)(); });
  return object;
}

struct SettingsButtons {
  GameObject* gradient;
  GameObject* line;
  eng::Image* gradientBackground;
  eng::Image* lineBackground;
  lineSettingsButton* lineExample;
};

SettingsButtons BuildSettingsButtons(Transform* slot) {
  SettingsButtons b{};
  b.gradient = SettingsButton("GradientSettings", slot, &ShowExtendBar::toggleExtenbarGradient);
  b.gradientBackground = SettingsBackground(b.gradient->transform());
  // A radius of half the side makes the shape a disc. The texture is made for this preview alone,
  // as its painter paints into it.
  std::shared_ptr<eng::Texture2D> disc = ShapeTexture(GRADIENT_PREVIEW, GRADIENT_PREVIEW / 2);
  eng::Image* preview =
      Picture("Preview", b.gradient->transform(), {GRADIENT_PREVIEW, GRADIENT_PREVIEW}, eng::Sprite::Create(disc));
  auto* settings = b.gradient->AddComponent<GradientSettingsButton>();
  settings->settingButtonGradient = Painter(preview, kPresets[0]);
  // Both settings buttons fill the same slot; the gradient one starts hidden, so the line button
  // is the one that shows.
  b.gradient->SetActive(false);

  b.line = SettingsButton("LineSettings", slot, &ShowExtendBar::toggleExtenbarLine);
  b.lineBackground = SettingsBackground(b.line->transform());
  eng::Image* example = Picture("Example", b.line->transform(), LINE_PREVIEW, nullptr);
  b.lineExample = b.line->AddComponent<lineSettingsButton>();
  b.lineExample->exampleImage = example;
  return b;
}

// One state per bar that stands up, and one with all down; each moves the colour, stamp and font
// bars at once. "alldown" leaves the font bar as it is, so only a lowered font bar goes on down.
ShowSelectBar* BuildSelectBar(Transform* bottom) {
  auto* animator = bottom->gameObject()->AddComponent<eng::Animator>();
  // Up is 176, on top of the tool bar. Down is 176 - 192 = -16, where the upper edge of a 192-high
  // bar is level with the tool bar's, so the bar is hidden behind it.
  constexpr float up = style::TOOL_BAR_HEIGHT, down = style::TOOL_BAR_HEIGHT - style::SELECT_BAR_HEIGHT;
  // The argument is the index of the bar to raise in the list below; -1 matches none, so all of
  // them go down. The result is a function that builds a new sequence whenever it is called.
  auto move = [up, down](int raised) {
    return [=](GameObject& object) -> std::shared_ptr<eng::Tween> {
      auto sequence = eng::Sequence::Create();
      // Found by object name, so renaming a bar where it is built would leave it out of the motion
      // without an error.
      const char* bars[] = {"ColourBar", "StampBar", "FontBar"};
      for (int i = 0; i < 3; ++i) {
        Transform* bar = object.transform()->Find(bars[i]);
        if (!bar) continue;
        auto tween = eng::tweens::AnchorMoveY(*bar, i == raised ? up : down, style::SLIDE_SECONDS);
        tween->SetEase(style::EASE);
        // Inserted at time 0, so the bars move together and not one after another.
        sequence->Insert(0, tween);
      }
      return sequence;
    };
  };
  animator->AddState("ColorBarUp", move(0));
  animator->AddState("StampBarUp", move(1));
  animator->AddState("TextBarUp", move(2));
  animator->AddState("AllDown", move(-1));
  std::string any(eng::Animator::kAnyState);
  // The colour and stamp bars can rise from any state, so one can replace the other directly.
  animator->AddTransition(any, "ColorBarUp", ShowSelectBar::COLOR_BAR_UP, true);
  animator->AddTransition(any, "StampBarUp", ShowSelectBar::STAMP_BAR_UP, true);
  animator->AddTransition("ColorBarUp", "AllDown", ShowSelectBar::COLOR_BAR_UP, false);
  animator->AddTransition("StampBarUp", "AllDown", ShowSelectBar::STAMP_BAR_UP, false);
  animator->AddTransition("TextBarUp", "AllDown", ShowSelectBar::TEXT_BAR_UP, false);
  // The font bar rises from "AllDown" alone: while the colour or stamp bar stands, its flag must
  // first turn false and lead there.
  animator->AddTransition("AllDown", "TextBarUp", ShowSelectBar::TEXT_BAR_UP, true);
  auto* selectBar = bottom->gameObject()->AddComponent<ShowSelectBar>();
  selectBar->animator = animator;
  return selectBar;
}

}  // namespace

std::span<const ToolSettingsBars::GradientPreset> ToolSettingsBars::GradientPresets() { return kPresets; }

// Finds the preset with these values, or null when there is none. Radial at 0.8 without inverse
// gives null, for instance, as the table has 0.8 only with inverse.
const ToolSettingsBars::GradientPreset* ToolSettingsBars::PresetOf(GradientType type, float intensity, float rotation,
                                                                   bool inverse) {
  for (const GradientPreset& p : kPresets) {
    if (p.type != type) continue;
    // Without a gradient the other values do not show.
    if (type == GradientType::none) return &p;
    // The floats are compared exactly, which works for values taken from the table unchanged; a
    // value that was computed or rounded on the way may miss its preset.
    if (p.intensity == intensity && p.rotation == rotation && p.inverse == inverse) return &p;
  }
  return nullptr;
}

// Without an extend bar the two selectors are left out, but the settings buttons and the select
// bar are still built. The first line tool and the first extend bar found are used, and the line
// tool may be null.
ToolSettingsBars::Parts ToolSettingsBars::Build(Transform* bottom, Transform* settingsSlot, WindowManager& windows) {
  std::vector<LineDrawer*> lines = eng::Engine::Current()->FindComponents<LineDrawer>(true);
  LineDrawer* line = lines.empty() ? nullptr : lines.front();
  std::vector<ShowExtendBar*> bars = eng::Engine::Current()->FindComponents<ShowExtendBar>(true);
  SettingsButtons buttons = BuildSettingsButtons(settingsSlot);
  windows.GuiLineTextures.push_back(buttons.lineExample->exampleImage.get());
  windows.lineDrawer = line;
  windows.backgroundGradientSettingButton = buttons.gradientBackground;
  windows.backgroundLineSettingsColor = buttons.lineBackground;
  windows.BackgroundsWhiteColorOverride.push_back(buttons.gradientBackground);
  if (!bars.empty()) {
    Selectors selectors{bars.front(), {}};
    BuildGradientSelector(selectors);
    auto* styles = bars.front()->gameObject()->AddComponent<LineStyles>();
    // Both fields must be set before Build, which reads them at once.
    styles->line = line;
    styles->windows = &windows;
    styles->Build(selectors, buttons.lineExample);
    // Comes after both builders have run, so that the list holds the gradient cells as well as the
    // line cells.
    for (eng::Image* background : selectors.backgrounds) windows.BackgroundsWhiteColorOverride.push_back(background);
  }
  windows.selectBar = BuildSelectBar(bottom);
  return {buttons.gradient, buttons.line};
}

// Run this once, after Build: it searches for the LineStyles that Build added, and a second call
// would add their pictures to the drawer again. If Build found no extend bar, there are no
// pictures to add.
void ToolSettingsBars::Bind(const Parts& parts, DrawerMain& drawer) {
  drawer.fillSettingsButton = parts.gradientSettingsButton;
  drawer.lineSettingsButton = parts.lineSettingsButton;
  for (LineStyles* styles : eng::Engine::Current()->FindComponents<LineStyles>(true))
    for (eng::Image* picture : styles->tintedPictures) drawer.coloredImages.push_back(picture);
}
