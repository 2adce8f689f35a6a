// A small colour bar on a 360 x 640 screen: a strip of eight 40-px default pencils in a 200-px
// scroll view at the bottom, the tint row of thirteen buttons above it, the bin and the layer a
// lifted pencil moves in; custom pencils come from a template like the app's. Fingers are driven
// through the engine's input. The pencils are plain colour images, enough to see what the bar does.
// Built with the stroke tools, the strip starts with the rainbow pencil and the dispatcher has the
// line tool and the eraser.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas/DrawerMain.h"
#include "canvas/EraserDrawer.h"
#include "canvas/InputKeyManager.h"
#include "canvas/LineDrawer.h"
#include "colour/ComplexColorbar.h"
#include "colour/MainColorBarController.h"
#include "colour/PencilImages.h"
#include "colour/PushDown.h"
#include "colour/RemovePencil.h"
#include "colour/ShowExtendBar.h"
#include "platform/Engine.h"
#include "platform/Settings.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "session/Coloring.h"
#include "session/WindowManager.h"
#include "tests/support/Gestures.h"
#include "tests/support/SceneSingletons.h"

namespace colour_test {

using eng::Color;
using eng::GameObject;
using eng::Rect;
using eng::Transform;
using eng::Vec2;

// Sets up a complete colour bar that tests work by finger or through the bar's own calls. The
// constructor clears what earlier tests left, then Build makes the strip, pencils, tint row, bin
// and lift layer, points the bar at them and runs one frame. Taps on pencils and tints call back
// into the bar, which gets its custom pencils from a factory here. Small helpers then read
// colours, slot positions and the current colour.
inline const std::vector<Color> kDefaultColors = {
    {0.9f, 0.2f, 0.2f}, {0.95f, 0.6f, 0.1f}, {0.95f, 0.85f, 0.2f}, {0.3f, 0.7f, 0.3f},
    {0.2f, 0.6f, 0.8f}, {0.3f, 0.3f, 0.8f},  {0.6f, 0.3f, 0.7f},   {0.5f, 0.5f, 0.5f},
};

class ColourBarFixture : public ::testing::Test, public test_support::Gestures {
 public:
  static constexpr int W = 360;
  static constexpr int H = 640;
  // Eight slots of 40 make 320 pixels of content in a 200-pixel view, so five pencils show at once
  // and 120 pixels remain to scroll.
  static constexpr float kPencil = 40;
  static constexpr float kRaise = 12;
  static constexpr Rect kStrip{0, 20, 200, 80};
  static constexpr int kTints = 13;

  eng::Engine engine{eng::ScreenFacts{W, H, 160, {0, 0, W, H}}};
  eng::Scene& scene = engine.CreateScene("Test");

  ComplexColorbar* bar = nullptr;
  ShowExtendBar* extendBar = nullptr;
  eng::ScrollRect* strip = nullptr;
  GameObject* container = nullptr;
  GameObject* tintRow = nullptr;
  GameObject* bin = nullptr;
  GameObject* liftLayer = nullptr;
  std::vector<GameObject*> defaults;
  // This and lineTool stay null unless the fixture is built with Tools::Strokes.
  GameObject* rainbow = nullptr;
  LineDrawer* lineTool = nullptr;

  enum class Tools { None, Strokes };
  explicit ColourBarFixture(Tools tools = Tools::None) {
    // Singletons and stored settings outlive a test, so both are cleared before Build creates
    // anything that could pick up old values.
    ResetSingletons();
    eng::Settings::Open("");
    eng::Settings::DeleteAll();
    Build(tools == Tools::Strokes);
  }

  static void ResetSingletons() {
    ResetSceneSingletonsForTests();
  }

  static GameObject* MakeRect(const std::string& name, Transform* parent, Rect r) {
    GameObject* g = GameObject::Create(name, parent);
    g->SetLayer(5);
    Transform* t = g->transform();
    t->MakeRect();
    t->SetAnchors({0, 0}, {0, 0});
    t->SetPivot({0, 0});
    t->SetSizeDelta({r.width, r.height});
    t->SetAnchoredPosition({r.x, r.y});
    return g;
  }

  static eng::Image* AddImage(const std::string& name, Transform* parent, Rect r, Color color) {
    auto* image = MakeRect(name, parent, r)->AddComponent<eng::Image>();
    image->SetColor(color);
    return image;
  }

  // A layout slot with the pencil's body below it; the body rises while "up" is set.
  static GameObject* MakePencil(const std::string& name, Transform* parent, Color color) {
    GameObject* pencil = MakeRect(name, parent, {0, 0, kPencil, kStrip.height});
    // Gives the layout group the slot's width; the x position passed to MakeRect is only a start
    // that the layout replaces.
    pencil->AddComponent<eng::LayoutElement>()->SetPreferredWidth(kPencil);
    // Inset by 4 on each side and sunk by 20, so its top stands at 60 of the slot's 80. Raised by
    // 12 it reaches 72, still inside the strip's mask, while its foot at -8 stays out of sight.
    AddImage("Body", pencil->transform(), {4, -20, kPencil - 8, kStrip.height}, color);
    auto* animator = pencil->AddComponent<eng::Animator>();
    // Moves the body and not the slot, so a rising pencil does not disturb the layout. At 60
    // frames a second the 0.1 s tween takes about six frames.
    auto raise = [](float y) {
      return [y](GameObject& object) -> std::shared_ptr<eng::Tween> {
        return eng::tweens::AnchorMoveY(*object.transform()->Find("Body"), y, 0.1f);
      };
    };
    animator->AddState("Down", raise(-20));
    animator->AddState("Up", raise(-20 + kRaise));
    animator->AddTransition("Down", "Up", "up", true);
    animator->AddTransition("Up", "Down", "up", false);
    pencil->AddComponent<PushDown>();
    return pencil;
  }

  GameObject* MakeCustomPencil(Transform* parent) {
    GameObject* pencil = MakePencil("Template", parent, Color::White());
    // Kept off while RemovePencil is added and its references are filled in below.
    pencil->SetActive(false);
    eng::Image* body = pencil->transform()->Find("Body")->gameObject()->GetComponent<eng::Image>();
    eng::Image* placeholder = AddImage("Placeholder", pencil->transform(), {4, -20, kPencil - 8, kStrip.height},
                                       Color::Clear());
    // The placeholder lies exactly over the body and was added after it; as a raycast target it
    // would take the touches meant for the pencil.
    placeholder->SetRaycastTarget(false);
    auto* remove = pencil->AddComponent<RemovePencil>();
    remove->usedColoringPencilsScrollRect = strip;
    // The template is a single object, so the button and the parent pencil are the same one.
    remove->pencilButton = pencil;
    remove->pencilBackground = body;
    remove->parentPencil = pencil;
    remove->pencilTrashBinRect = bin;
    remove->toBeRemovedUsedColoringPencilsParent = liftLayer;
    remove->placeholderPencilBackground = placeholder;
    return pencil;
  }

  // Before the dispatcher, which binds its tools as it wakes.
  void AddStrokeTools() {
    lineTool = GameObject::CreateIn(scene, "lineDrawerObject")->AddComponent<LineDrawer>();
    GameObject::CreateIn(scene, "eraserDrawerObject")->AddComponent<EraserDrawer>();
  }

  // Must run before the default pencils are made: children line up in order of creation, and this
  // puts the rainbow in slot 0.
  void AddRainbowPencil() {
    rainbow = MakePencil(PushDown::RAINBOW_PENCIL_NAME, container->transform(), Color::White());
    rainbow->AddComponent<eng::Button>()->onClick.Add([this] {
      bar->SelectRainbowPencil();
      rainbow->GetComponent<PushDown>()->doPush();
    });
    // Nine slots now, so the content is widened by hand from 320 to 360; otherwise the last pencil
    // would lie beyond the scrollable width.
    container->transform()->SetSizeWithCurrentAnchors(true, kPencil * (kDefaultColors.size() + 1));
  }

  void Build(bool withStrokeTools) {
    GameObject* root = GameObject::CreateIn(scene, "Canvas");
    root->SetLayer(5);
    root->AddComponent<eng::Canvas>();
    Transform* canvas = root->transform();

    eng::Image* view = AddImage("Strip", canvas, kStrip, Color::White());
    view->gameObject()->AddComponent<eng::RectMask2D>();
    strip = view->gameObject()->AddComponent<eng::ScrollRect>();
    strip->vertical = false;
    container = MakeRect("Pencils", view->transform(), {0, 0, kPencil * kDefaultColors.size(), kStrip.height});
    // Moves the content from MakeRect's bottom-left corner to the top-left one, so a later change
    // of width grows it to the right. The position is set again afterwards because it now counts
    // from the new anchor.
    container->transform()->SetAnchors({0, 1}, {0, 1});
    container->transform()->SetPivot({0, 1});
    container->transform()->SetAnchoredPosition({0, 0});
    auto* layout = container->AddComponent<eng::HorizontalLayoutGroup>();
    // Spare width is not shared out, so pencils keep their 40 pixels; height is stretched to the
    // strip.
    layout->SetChildForceExpand(false, true);
    strip->SetContent(container->transform());
    if (withStrokeTools) AddRainbowPencil();
    // Slot i holds kDefaultColors[i], or slot i + 1 when the rainbow pencil stands in front. The
    // defaults list has no rainbow either way.
    for (size_t i = 0; i < kDefaultColors.size(); ++i) {
      GameObject* pencil = MakePencil(ComplexColorbar::DEFAULT_PENCIL_NAME, container->transform(), kDefaultColors[i]);
      // The pencil pointer is captured by value, since the loop variable is gone by the time of a
      // click. The bar learns of the choice before the pencil is pushed.
      pencil->AddComponent<eng::Button>()->onClick.Add([this, pencil] {
        bar->SelectPrimaryColor(pencil);
        pencil->GetComponent<PushDown>()->doPush();
      });
      defaults.push_back(pencil);
    }

    tintRow = MakeRect("Tints", canvas, {0, 120, kTints * 20, 20});
    for (int i = 0; i < kTints; ++i) {
      // Button i covers x from 20i to 20i + 20, and the thirteen together take 260 of the screen's
      // 360 pixels.
      eng::Image* tint = AddImage("Tint", tintRow->transform(), {20.0f * i, 0, 20, 20}, Color::White());
      GameObject* button = tint->gameObject();
      button->AddComponent<eng::Button>()->onClick.Add([this, button] { bar->SelectNewColorFromTintSelector(button); });
    }
    extendBar = tintRow->AddComponent<ShowExtendBar>();
    extendBar->colorTintSelector = tintRow;
    extendBar->colorTintSelectorButtonContainer = tintRow;

    eng::Image* binImage = AddImage("Bin", canvas, {0, 0, 80, 80}, {0.8f, 0.3f, 0.3f});
    bin = binImage->gameObject();
    bin->SetTag(RemovePencil::BIN_TAG);
    // Anchors and pivot move to the middle, so the bin's position now counts from the centre of
    // the screen and the corner given to AddImage no longer applies.
    bin->transform()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    bin->transform()->SetPivot({0.5f, 0.5f});
    bin->transform()->SetAnchoredPosition({0, RemovePencil::BIN_CLOSED_Y});
    bin->SetActive(false);
    // Added after the strip and the bin, so a pencil moved in here is drawn above both. It has no
    // image and takes no touches itself.
    liftLayer = MakeRect("Lifted", canvas, {0, 0, W, H});

    // Added only when the strip, pencils, tints and bin exist, so the references below can be
    // filled in right away.
    bar = root->AddComponent<ComplexColorbar>();
    bar->coloringPencilsContainer = container;
    bar->_scrollrectContentPencilBar = container;
    bar->_scrollrectPencilBar = view->gameObject();
    bar->pencilScrollRect = strip;
    bar->startColorPencil = defaults[0];
    bar->pencilWidth = kPencil;
    bar->motherHistoryPencil = [this](Transform* parent) { return MakeCustomPencil(parent); };
    bar->rainbowPencil = rainbow;
    if (withStrokeTools) AddStrokeTools();
    DrawerMain::Instance();  // started with the scene, as in the app, so its start colour comes first
    // The layout has to run once before the slots have their places; SlotCentre would otherwise
    // give wrong positions for the first tap.
    Frame();
  }

  void Frame() { engine.Frame(1.0 / 60); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Rounds to the nearest frame: 0.1 s is 6 frames, even if the product falls a hair below 6.
  void Wait(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

  // The middle of the strip's slot `index` as it lies now, in screen pixels.
  Vec2 SlotCentre(int index) const {
    Transform* slot = container->transform()->GetChild(index);
    auto corners = slot->GetWorldCorners();
    // Corners 0 and 2 are opposite, so their mean is the slot's middle, scrolling included. A slot
    // scrolled out of view gives an x outside 0 to 200, where a finger misses the strip.
    return {(corners[0].x + corners[2].x) / 2, kStrip.y + kStrip.height / 2};
  }
  // The middle of the screen, which is the bin's centre only while its anchored position is zero;
  // Build leaves it at BIN_CLOSED_Y and switched off.
  Vec2 BinCentre() const { return {W / 2.0f, H / 2.0f}; }

  // The result of ImageOf is used unchecked, so the object passed in must have a pencil image.
  static Color ColorOf(const GameObject* pencil) { return PencilImages::ImageOf(pencil)->color(); }
  std::vector<Color> CustomColors() const { return bar->CustomColors(); }
  Color Current() const { return DrawerMain::Instance()->CurColor(); }
  float ContainerWidth() const { return container->transform()->rect().width; }
  GameObject* Tint(int index) const { return tintRow->transform()->GetChild(index)->gameObject(); }
};

// Colours the same within the engine's tolerance, shown as channels when not.
inline ::testing::AssertionResult Same(const Color& actual, const Color& expected) {
  // Leaves the tolerance to Color's own equality; the function of the same name in picker_test
  // takes one as an argument.
  if (actual == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b << ", "
                                       << actual.a << ") expected (" << expected.r << ", " << expected.g << ", "
                                       << expected.b << ", " << expected.a << ")";
}

}  // namespace colour_test
