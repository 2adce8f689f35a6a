/*
 * Assembles the colour bar's object tree and hands the pieces to the components that run it. Build
 * works from back to front, since the extend bar has to slide out from behind the strip while the
 * lifted pencils and the bin lie above both. The pencils share a few sprites drawn once at screen
 * resolution and differ by tint; a tap on a default one goes from its slot's button to
 * ComplexColorbar and then to the slot's PushDown. Custom pencils are made later, by a factory
 * that ComplexColorbar receives. Click and report callbacks outlive Build, so those that need an
 * object hold a Ref and test it first.
 */
#include "scenes/ColourBarScreen.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas/LineDrawer.h"
#include "colour/ColorHistoryFormat.h"
#include "colour/ColorPickerManager.h"
#include "colour/ComplexColorbar.h"
#include "colour/MainColorBarController.h"
#include "colour/PushDown.h"
#include "colour/RemovePencil.h"
#include "colour/ShowExtendBar.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/backend/StateReport.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SvgImage.h"
#include "scenes/CanvasUi.h"
#include "scenes/ColorPickerPopup.h"
#include "scenes/ColourBarArt.h"
#include "scenes/Style.h"

using eng::GameObject;
using eng::Transform;
using eng::Vec2;
using namespace canvas_ui;

namespace {

using style::Rgb;

// The default pencils, by hue from pink to purple, each hue light to dark, then browns and greys:
// soft enough for large fills, deep enough for small ones, all readable against black line art.
constexpr eng::Color DEFAULT_PENCIL_COLOURS[] = {
    Rgb(0xF9C9D4), Rgb(0xEE6F97), Rgb(0xB82B5E),                  // pinks
    Rgb(0xF7A99A), Rgb(0xE5483D), Rgb(0x9F2222),                  // reds
    Rgb(0xFFD3A3), Rgb(0xF58B2E), Rgb(0xB35A1F),                  // oranges
    Rgb(0xFFF1A8), Rgb(0xFFCB2F), Rgb(0xC69C22),                  // yellows
    Rgb(0xD8EEA4), Rgb(0x7DBE4C), Rgb(0x2F7A35),                  // greens
    Rgb(0xAEE3D2), Rgb(0x2DA58F), Rgb(0x1C5E58),                  // teals
    Rgb(0xB9E2F7), Rgb(0x3C9BE0), Rgb(0x1F4E9E),                  // blues
    Rgb(0xD2C0F2), Rgb(0x8A5CC9), Rgb(0x4B2A7A),                  // purples
    Rgb(0xE9A6DF), Rgb(0xCF8F5F), Rgb(0x7A4E2D),                  // orchid, tan, brown
    Rgb(0xFFFFFF), Rgb(0x9E9A9F), Rgb(0x35303A),                  // white, grey, near black
};
// An index into DEFAULT_PENCIL_COLOURS alone, not counting the rainbow pencil: 18 colours come
// before the blues, so 18 is the light blue and 19 the middle one, 0x3C9BE0. Adding or removing a
// colour ahead of it means moving this index too.
constexpr int START_PENCIL = 19;  // the clear blue

// Lengths in units of the 1920-high reference.
constexpr float PENCIL_WIDTH = 64;
constexpr float PENCIL_SPACING = 12;
constexpr float STRIP_PADDING = style::SPACE_M;
constexpr float PENCIL_HEIGHT = 256;
constexpr float PENCIL_CONE = 64;
constexpr float PENCIL_TIP = 22;
// Of the 256 units of height, 144 show at rest; raised by 36, the bottom is at -112 + 36 = -76 and
// 180 show. The sum has to stay below 0, or the pencil's foot would lift clear of the strip's
// edge.
constexpr float PENCIL_REST_Y = -112;  // the body's bottom below the strip's; the strip hides the rest
constexpr float PENCIL_RAISE = 36;
constexpr float PENCIL_MOVE_SECONDS = 0.2f;
constexpr float TINT_PADDING_Y = style::SPACE_M;
constexpr float TINT_SPACING = style::SPACE_XS;
constexpr int TINT_COUNT = 13;
constexpr float BIN_DIAMETER = 176;
constexpr float BIN_ICON = 80;
constexpr float BIN_GAP = style::SPACE_XXL;  // between the strip and the open bin
// The palette button at the strip's right end, which the strip stops short of.
constexpr float PALETTE_AREA = style::ICON_BUTTON + 2 * style::BAR_PADDING_X;

// Hue comes from the one SHADOW colour; the style decides only strength, vertical offset and blur.
eng::ImageShadow Shadow(const style::ShadowStyle& s) {
  return {{style::SHADOW.r, style::SHADOW.g, style::SHADOW.b, s.alpha}, {0, s.offsetY}, s.blur};
}

// The width of 0 is relative to the anchors, which are then stretched from the parent's left edge
// to its right, so the row is as wide as the parent. With the pivot at the foot, `y` is the height
// of the row's bottom edge above the parent's.
GameObject* FullWidthRow(const std::string& name, Transform* parent, float y, float height) {
  GameObject* row = Place(name, parent, {0.5f, 0}, {0.5f, 0}, {0, y}, {0, height});
  row->transform()->SetAnchors({0, 0}, {1, 0});
  return row;
}

// The line hangs on the bar's top edge with its pivot at its own foot, so it lies just above the
// bar and takes no room from the bar's content.
void TopDivider(Transform* bar) {
  GameObject* line = Fill("Divider", bar);
  Transform* t = line->transform();
  t->SetAnchors({0, 1}, {1, 1});
  t->SetPivot({0.5f, 0});
  t->SetSizeDelta({0, style::PAGE_FRAME_WIDTH});
  t->SetAnchoredPosition({});
  Panel(line, style::DIVIDER)->SetRaycastTarget(false);
}

// Two states that move a child's anchored y; "up" (or `parameter`) picks the raised one.
void AddUpDownStates(eng::Animator* animator, const std::string& child, const std::string& parameter, float downY,
                     float upY, float seconds) {
  // Given a y, returns the function that starts the tween to it. The name and duration are
  // captured by value because the animator calls that function after this one has returned. An
  // empty child name moves the animated object itself, as the extend bar needs; a name that isn't
  // found gives no tween.
  auto move = [child, seconds](float y) {
    return [child, seconds, y](GameObject& object) -> std::shared_ptr<eng::Tween> {
      Transform* target = child.empty() ? object.transform() : object.transform()->Find(child);
      if (!target) return nullptr;
      auto tween = eng::tweens::AnchorMoveY(*target, y, seconds);
      tween->SetEase(style::EASE);
      return tween;
    };
  };
  animator->AddState("Down", move(downY));
  animator->AddState("Up", move(upY));
  // One flag drives both directions: true leads from Down to Up and false leads back, so whoever
  // sets it need not know the current state.
  animator->AddTransition("Down", "Up", parameter, true);
  animator->AddTransition("Up", "Down", parameter, false);
}

// Copying this copies two shared pointers, not the pictures, so passing it by value into slots and
// factories is cheap.
struct PencilArt {
  std::shared_ptr<eng::Sprite> body;
  std::shared_ptr<eng::Sprite> overlay;
};

// The pencil's size in real pixels, so the sprites are drawn at the size they are shown. On a
// 1280-high screen the scale is 2/3: 64 units give 42.67, rounded to 43, and 256 give 171. The
// floor of 1 keeps a tiny screen from asking for an empty picture.
ColourBarArt::PencilSize PencilPixels() {
  float scale = static_cast<float>(eng::Screen::height()) / style::REFERENCE_HEIGHT;
  auto px = [scale](float units) { return std::max(1, static_cast<int>(units * scale + 0.5f)); };
  return {px(PENCIL_WIDTH), px(PENCIL_HEIGHT), px(PENCIL_CONE), px(PENCIL_TIP)};
}

// A pencil's look: the tinted body and the overlay above it, resting at the strip's bottom.
eng::Image* PencilLook(const std::string& name, Transform* slot, const PencilArt& art, eng::Color colour) {
  GameObject* body = Place(name, slot, {0.5f, 0}, {0.5f, 0}, {0, PENCIL_REST_Y}, {PENCIL_WIDTH, PENCIL_HEIGHT});
  auto* image = body->AddComponent<eng::Image>();
  image->SetSprite(art.body);
  image->SetColor(colour);
  // Taps on the transparent corners beside the cone miss the pencil; only pixels at least half
  // opaque count.
  image->SetAlphaHitTestMinimumThreshold(0.5f);
  // As a child of the body, the overlay rises and moves with it. It ignores taps, so they reach
  // the body, whose alpha decides the hit.
  auto* overlay = Fill("Overlay", body->transform())->AddComponent<eng::Image>();
  overlay->SetSprite(art.overlay);
  overlay->SetRaycastTarget(false);
  return image;
}

// A slot of the strip's layout holding a pencil that rises while its animation's "up" is set.
GameObject* PencilSlot(const std::string& name, Transform* container, const PencilArt& art, eng::Color colour) {
  GameObject* slot = Place(name, container, {0, 1}, {0.5f, 0.5f}, {}, {PENCIL_WIDTH, style::SELECT_BAR_HEIGHT});
  // The layout reads this width when it places the slots; it has to agree with the width that
  // BuildStrip counts for each pencil.
  slot->AddComponent<eng::LayoutElement>()->SetPreferredWidth(PENCIL_WIDTH);
  PencilLook("Body", slot->transform(), art, colour);
  auto* animator = slot->AddComponent<eng::Animator>();
  // Only the Body child moves, between -112 and -76. The slot itself stays where the layout put
  // it, so a rising pencil doesn't shift its neighbours.
  AddUpDownStates(animator, "Body", "up", PENCIL_REST_Y, PENCIL_REST_Y + PENCIL_RAISE, PENCIL_MOVE_SECONDS);
  auto* push = slot->AddComponent<PushDown>();
  eng::Ref<PushDown> pushRef = push;
  // Runs after either clip, down or up, as the clip's name is ignored. PushDown can then switch
  // off the animator of a pencil that has come to rest.
  animator->clipFinished.Add([pushRef](const std::string&) {
    if (pushRef) pushRef->DisableAnimatorAfter3Seconds();
  });
  return slot;
}

struct StripParts {
  eng::ScrollRect* scroll;
  GameObject* view;
  GameObject* container;
};

StripParts BuildStrip(Transform* bar) {
  // The right inset keeps the pencils from scrolling under the palette button; the mask cuts them
  // off at that edge.
  GameObject* view = Fill("PencilScrollView", bar, {}, {PALETTE_AREA, 0});
  Panel(view, eng::Color::Clear());
  view->AddComponent<eng::RectMask2D>();
  auto* scroll = view->AddComponent<eng::ScrollRect>();
  scroll->vertical = false;
  scroll->decelerationRate = MainColorBarController::STRIP_DECELERATION;

  GameObject* container = Place("ColoringPencilsContainer", view->transform(), {0, 0}, {0, 0.5f}, {}, {});
  Transform* t = container->transform();
  t->SetAnchors({0, 0}, {0, 1});
  // The rainbow pencil and the colours; the dispatcher starts with the line tool, which shows it.
  constexpr int count = static_cast<int>(std::size(DEFAULT_PENCIL_COLOURS)) + 1;
  // The content's width is worked out by hand: 30 colours and the rainbow make 31 pencils, so 31 *
  // 64 + 30 * 12 = 2344 units plus the padding at both ends. Pencils added later are not in this
  // figure.
  t->SetSizeDelta({2 * STRIP_PADDING + count * PENCIL_WIDTH + (count - 1) * PENCIL_SPACING, 0});
  auto* layout = container->AddComponent<eng::HorizontalLayoutGroup>();
  layout->SetPadding({STRIP_PADDING, STRIP_PADDING, 0, 0});
  layout->SetSpacing(PENCIL_SPACING);
  // Slots keep their preferred width, which the sum above relies on, and are stretched only in
  // height.
  layout->SetChildForceExpand(false, true);
  scroll->SetContent(t);
  return {scroll, view, container};
}

GameObject* BuildBin(Transform* bottom, float y) {
  // The holder marks the open position above the strip, and the bin moves inside it, starting from
  // BIN_CLOSED_Y. The bin's own offsets therefore don't depend on `y` or the strip's height.
  GameObject* holder = Place("PencilBinHolder", bottom, {0.5f, 0}, {0.5f, 0},
                             {0, y + style::SELECT_BAR_HEIGHT + BIN_GAP}, {BIN_DIAMETER, BIN_DIAMETER});
  GameObject* bin = Place("PencilBin", holder->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, RemovePencil::BIN_CLOSED_Y},
                          {BIN_DIAMETER, BIN_DIAMETER});
  bin->SetTag(RemovePencil::BIN_TAG);
  Panel(bin, style::SURFACE, BIN_DIAMETER / 2)->SetShadow(Shadow(style::SHADOW_FLOATING));
  Icon(bin->transform(), style::ICON_DELETE, BIN_ICON, style::DANGER);
  bin->SetActive(false);
  return bin;
}

ShowExtendBar* BuildExtendBar(Transform* bottom, float y) {
  float upY = y + style::SELECT_BAR_HEIGHT;
  // At this height the bar's top edge is level with the strip's, as downY + EXTEND_BAR_HEIGHT
  // equals upY. The strip covers it because it is created later under the same parent.
  float downY = upY - style::EXTEND_BAR_HEIGHT;  // tucked behind the strip
  GameObject* bar = FullWidthRow("ExtendBar", bottom, downY, style::EXTEND_BAR_HEIGHT);
  Panel(bar, style::SURFACE);
  TopDivider(bar->transform());
  auto* animator = bar->AddComponent<eng::Animator>();
  // The empty child name makes the animator move the bar itself. The parameter here is "Up" with a
  // capital, unlike the pencils' "up".
  AddUpDownStates(animator, "", "Up", downY, upY, style::SLIDE_SECONDS);

  GameObject* selector = Fill("ColorTintSelector", bar->transform());
  GameObject* buttons = Fill("ColorTintSelectorButtons", selector->transform());
  auto* layout = buttons->AddComponent<eng::HorizontalLayoutGroup>();
  layout->SetPadding({style::BAR_PADDING_X, style::BAR_PADDING_X, TINT_PADDING_Y, TINT_PADDING_Y});
  layout->SetSpacing(TINT_SPACING);
  for (int i = 0; i < TINT_COUNT; ++i) {
    GameObject* tint = Place("Tint" + std::to_string(i), buttons->transform(), {0, 1}, {0.5f, 0.5f}, {}, {});
    Panel(tint, eng::Color::White(), style::RADIUS_SWATCH);
    // Equal flexible widths share the row evenly among the 13 tints, after the padding and the 12
    // gaps are taken off, whatever the screen's width.
    tint->AddComponent<eng::LayoutElement>()->SetFlexibleWidth(1);
    // The buttons start out white, so the click passes the button object and not a colour fixed at
    // this point.
    eng::Ref<GameObject> tintRef = tint;
    tint->AddComponent<eng::Button>()->onClick.Add([tintRef] {
      if (tintRef) ComplexColorbar::Instance()->SelectNewColorFromTintSelector(tintRef.get());
    });
  }

  auto* extendBar = bar->AddComponent<ShowExtendBar>();
  extendBar->colorTintSelector = selector;
  extendBar->colorTintSelectorButtonContainer = buttons;
  extendBar->extendbarAnimator = animator;
  return extendBar;
}

GameObject* BuildPaletteButton(Transform* bar) {
  eng::Button* button = IconButton("ColorPalette", bar, {1, 0.5f}, {-PALETTE_AREA / 2, 0}, style::ICON_PALETTE);
  button->onClick.Add([] {
    // Looked up at the tap, as the picker popup is built last in Build and not at all without a
    // root canvas. With no manager the tap does nothing.
    if (ColorPickerManager* manager = ColorPickerManager::Instance()) manager->Btn_OpenColorPicker(true);
  });
  return button->gameObject();
}

// What a custom pencil needs from the rest of the bar. It is copied into the factory, which is
// called after Build has returned, so it holds Refs to the scene objects and shared ownership of
// the sprites.
struct CustomPencilParts {
  eng::Ref<eng::ScrollRect> scroll;
  eng::Ref<GameObject> bin;
  eng::Ref<GameObject> liftLayer;
  PencilArt art;
};

// Makes one custom pencil for the factory in Build and returns it inactive and white: the caller
// has to colour it and switch it on. No Button is added here, unlike for a default pencil;
// RemovePencil gets the parts it works on instead.
GameObject* MakeCustomPencil(const CustomPencilParts& parts, Transform* container) {
  GameObject* slot = PencilSlot("MotherHistoryPencil", container, parts.art, eng::Color::White());
  slot->SetActive(false);
  eng::Image* body = slot->transform()->Find("Body")->gameObject()->GetComponent<eng::Image>();
  // A second pencil picture in the same slot. The slot's animator moves only "Body", so this one
  // stays at rest height, and it takes no taps that are meant for the body.
  eng::Image* placeholder = PencilLook("Placeholder", slot->transform(), parts.art, eng::Color::White());
  placeholder->SetRaycastTarget(false);
  auto* remove = slot->AddComponent<RemovePencil>();
  remove->usedColoringPencilsScrollRect = parts.scroll;
  remove->pencilButton = slot;
  remove->pencilBackground = body;
  remove->pencilForeground = body->transform()->Find("Overlay")->gameObject()->GetComponent<eng::Image>();
  remove->parentPencil = slot;
  remove->pencilTrashBinRect = parts.bin;
  remove->toBeRemovedUsedColoringPencilsParent = parts.liftLayer;
  remove->placeholderPencilBackground = placeholder;
  remove->placeholderPencilForeground =
      placeholder->transform()->Find("Overlay")->gameObject()->GetComponent<eng::Image>();
  return slot;
}

// A default pencil: a tap both chooses it with the bar and raises it.
GameObject* DefaultPencil(const std::string& name, Transform* container, const PencilArt& art, eng::Color colour,
                          std::function<void(ComplexColorbar&, GameObject*)> choose) {
  GameObject* pencil = PencilSlot(name, container, art, colour);
  eng::Ref<GameObject> pencilRef = pencil;
  auto* button = pencil->AddComponent<eng::Button>();
  // The slot has no picture of its own, so the button is pointed at the body's image.
  button->SetTargetGraphic(pencil->transform()->Find("Body")->gameObject()->GetComponent<eng::Image>());
  button->onClick.Add([pencilRef, choose] {
    GameObject* live = pencilRef.get();
    if (!live) return;
    // The bar takes the choice first, and only then is the pencil raised.
    choose(*ComplexColorbar::Instance(), live);
    if (auto* push = live->GetComponent<PushDown>()) push->doPush();
  });
  return pencil;
}

// The values are pieces of JSON text, so strings and numbers go through the report's helpers and
// the flags are written as bare words. Once the bar or extend bar is gone, the keys still answer,
// with "", false or 0.
void RegisterStateKeys(eng::Ref<ComplexColorbar> bar, eng::Ref<ShowExtendBar> extendBar) {
  using eng::StateReport;
  StateReport::Register("customPencils", [bar] {
    return StateReport::JsonString(bar ? ColorHistoryFormat::Format(bar->CustomColors()) : "");
  });
  StateReport::Register("extendBar", [extendBar] {
    ShowExtendBar* live = extendBar.get();
    return live && live->IsShown() ? "true" : "false";
  });
  StateReport::Register("colourScroll", [bar] {
    ComplexColorbar* live = bar.get();
    eng::ScrollRect* strip = live ? live->pencilScrollRect.get() : nullptr;
    return StateReport::JsonNumber(strip ? strip->horizontalNormalizedPosition() : 0);
  });
  StateReport::Register("rainbow", [bar] {
    ComplexColorbar* live = bar.get();
    const LineDrawer* line = live ? live->lineDrawObject.get() : nullptr;
    return line && line->UseRainbow() ? "true" : "false";
  });
}

}  // namespace

void ColourBarScreen::Build(Transform* bottom, float y) {
  // Has to come before the strip, which must cover it while it is down.
  ShowExtendBar* extendBar = BuildExtendBar(bottom, y);

  GameObject* barObject = FullWidthRow("ColourBar", bottom, y, style::SELECT_BAR_HEIGHT);
  Panel(barObject, style::SURFACE_MUTED)->SetShadow(Shadow(style::SHADOW_BOTTOM_BAR));
  StripParts strip = BuildStrip(barObject->transform());
  GameObject* paletteButton = BuildPaletteButton(barObject->transform());
  TopDivider(barObject->transform());
  // Created after the bar, so a pencil moved into it is drawn over the strip and outside the
  // strip's mask.
  GameObject* liftLayer = Fill("LiftedPencils", bottom);
  // Above the lifted pencil, which seems to drop into it.
  GameObject* bin = BuildBin(bottom, y);

  ColourBarArt::PencilSize size = PencilPixels();
  PencilArt art{ColourBarArt::PencilBody(size), ColourBarArt::PencilOverlay(size)};
  auto* bar = barObject->AddComponent<ComplexColorbar>();
  barObject->AddComponent<MainColorBarController>();
  Transform* pencilContainer = strip.container->transform();
  // Created before the colours, which puts it at the left end of the layout. The white tint leaves
  // the rainbow sprite's own colours unchanged.
  bar->rainbowPencil =
      DefaultPencil(PushDown::RAINBOW_PENCIL_NAME, pencilContainer, {ColourBarArt::RainbowPencilBody(size), art.overlay},
                    eng::Color::White(), [](ComplexColorbar& b, GameObject*) { b.SelectRainbowPencil(); });
  std::vector<GameObject*> pencils;
  for (eng::Color colour : DEFAULT_PENCIL_COLOURS)
    pencils.push_back(DefaultPencil(ComplexColorbar::DEFAULT_PENCIL_NAME, pencilContainer, art, colour,
                                    [](ComplexColorbar& b, GameObject* pencil) { b.SelectPrimaryColor(pencil); }));

  bar->coloringPencilsContainer = strip.container;
  bar->_scrollrectContentPencilBar = strip.container;
  bar->_scrollrectPencilBar = strip.view;
  bar->pencilScrollRect = strip.scroll;
  bar->_complexPaletteButton = paletteButton;
  // Needs the finished list, so it has to follow the loop above.
  bar->startColorPencil = pencils[START_PENCIL];
  // The distance from one pencil to the next, 64 + 12 = 76 units, not the width of the picture.
  bar->pencilWidth = PENCIL_WIDTH + PENCIL_SPACING;
  CustomPencilParts parts{strip.scroll, bin, liftLayer, art};
  // `parts` is captured by value, because the local one ends with Build.
  bar->motherHistoryPencil = [parts](Transform* container) { return MakeCustomPencil(parts, container); };

  RegisterStateKeys(bar, extendBar);
  // The popup goes under the root canvas and not into the bottom bars, so it isn't confined to
  // their area.
  if (eng::Canvas* canvas = eng::Canvas::RootOf(*bottom)) ColorPickerPopup::Build(canvas->transform());
}
