// Choosing colours on the strip, custom pencils, raising, resetting and rebuilding; the layout
// versions are in ComplexColorbarVersion.cpp and the stored history in ComplexColorbarHistory.cpp.
#include "colour/ComplexColorbar.h"

#include <cstdio>

#include "canvas/DrawerMain.h"
#include "canvas/InputKeyManager.h"
#include "canvas/LineDrawer.h"
#include "catalogue/ColoringPageModel.h"
#include "catalogue/RemoteSettings.h"
#include "chrome/Analytics.h"
#include "colour/PencilImages.h"
#include "colour/PushDown.h"
#include "colour/ShowExtendBar.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "session/Coloring.h"

namespace {

std::string ColorText(const eng::Color& c) {
  char text[64];
  std::snprintf(text, sizeof text, "RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
  return text;
}

// The rainbow pencil's picture carries its colours, so its image's colour matches none.
bool HasColor(const eng::GameObject* pencil, const eng::Color& color) {
  if (pencil->name() == PushDown::RAINBOW_PENCIL_NAME) return false;
  const eng::Image* image = PencilImages::ImageOf(pencil);
  return image && image->color() == color;
}

// A page is open that was not reopened from the saved drawings.
bool FreshPageIsOpen() {
  const auto& page = Coloring::Instance()->CurrentDrawing()->ColoringPage;
  if (!page) return false;
  // Types not listed count as fresh, so a new type for reopened pages has to be added here, or
  // ResetColorBar will give such a page an extra custom pencil in the ComplexOnly layout.
  switch (page->ColoringPageType) {
    case ColoringPageTypes::LoadedColoringPage:
    case ColoringPageTypes::LoadedClearPage:
    case ColoringPageTypes::LoadedMysteryPage:
    case ColoringPageTypes::ColoredLoadedMandala:
      return false;
    default:
      return true;
  }
}

}  // namespace

// From Awake, so the bar hears the dispatcher from the moment it is built, started or not.
void ComplexColorbar::Awake() {
  DrawerMain::OnDrawingModeChange.Add([this](DrawingModes mode) { FollowDrawingMode(mode); }, this);
  DrawerMain::afterColorChange.Add(
      [this] {
        // The position is stored before the rebuild because the rebuild ends by scrolling to the
        // stored one; the other way round, the strip would jump back to where it was at an earlier
        // choice.
        RegisterColorScrollPosition();
        RebuildColorBar();
      },
      this);
  DrawerMain::OnTouchEndOnDrawing.Add([this] { RebuildColorBar(); }, this);
  DrawerMain::OnClearCanvas.Add([this] { ResetColorBar(); }, this);
  remoteColorbarVersion = RemoteSettings::Settings().colorbar_version;
  RemoteSettings::OnRemoteSettingsRetrieved.Add(
      [this] { RemoteSettingsRetrieved(RemoteSettings::Settings().colorbar_version); }, this);
}

void ComplexColorbar::OnDestroy() {
  DrawerMain::OnDrawingModeChange.Remove(this);
  DrawerMain::afterColorChange.Remove(this);
  DrawerMain::OnTouchEndOnDrawing.Remove(this);
  DrawerMain::OnClearCanvas.Remove(this);
  RemoteSettings::OnRemoteSettingsRetrieved.Remove(this);
  Singleton<ComplexColorbar>::OnDestroy();
}

// The rebuild puts the strip back where the last colour was chosen before the line tool's
// afterColorChange registers that position again. Only the line tool draws in rainbow colours.
void ComplexColorbar::FollowDrawingMode(DrawingModes mode) {
  // Erasing and stamping leave the strip and the rainbow pencil as they are.
  if (mode != DrawingModes::line && mode != DrawingModes::fill) return;
  ShowRainbowOption(mode == DrawingModes::line);
  RebuildColorBar();
}

void ComplexColorbar::Start() {
  if (!lineDrawObject)
    if (eng::GameObject* tool = eng::GameObject::FindIncludingInactive(LINE_DRAWER_OBJECT_NAME))
      lineDrawObject = tool->GetComponent<LineDrawer>();
  // Taken before the layout version is applied. ResetColorBar starts again from this width and
  // adds the rainbow pencil if it is showing: a strip of 583 with that pencil, at a pencil width
  // of 53, gives a base of 530.
  baseColorPencilContainerWidth = ContainerWidth() - RainbowOptionWidth();
  listensForRemoteVersion = WaitsForRemoteVersion();
  SetColorBarSelectionVersion(GetActiveSelectionBarVersion());
}

std::vector<eng::GameObject*> ComplexColorbar::ActivePencils() const {
  std::vector<eng::GameObject*> pencils;
  eng::GameObject* container = coloringPencilsContainer.get();
  if (!container) return pencils;
  for (eng::Transform* child : container->transform()->children()) {
    eng::GameObject* pencil = child->gameObject();
    // A destroyed pencil can still be listed as a child for a while, so it is filtered out here;
    // otherwise it would be counted, matched by colour or raised.
    if (pencil->activeSelf() && !pencil->IsDestroyRequested()) pencils.push_back(pencil);
  }
  return pencils;
}

std::vector<eng::GameObject*> ComplexColorbar::CustomPencils() const {
  std::vector<eng::GameObject*> custom;
  for (eng::GameObject* pencil : ActivePencils())
    if (pencil->name() == CUSTOM_PENCIL_NAME) custom.push_back(pencil);
  // The name is the only mark of a custom pencil, and AddColorToHystory sets it.
  return custom;
}

std::vector<eng::Color> ComplexColorbar::CustomColors() const {
  std::vector<eng::Color> colors;
  for (eng::GameObject* pencil : CustomPencils())
    if (const eng::Image* image = PencilImages::ImageOf(pencil)) colors.push_back(image->color());
  return colors;
}

eng::GameObject* ComplexColorbar::RaisedPencil() const {
  for (eng::GameObject* pencil : ActivePencils())
    if (auto* push = pencil->GetComponent<PushDown>(); push && push->pencilIsUp && push->isActiveColor) return pencil;
  return nullptr;
}

// A colour chosen while erasing reaches only the eraser, so the line tool hears it here too.
void ComplexColorbar::ChooseColor(const eng::Image* image) {
  DrawerMain::Instance()->ChangeCurColor(image);
  if (LineDrawer* line = lineDrawObject.get(); line && line->UseRainbow()) line->ChangeColor();
}

void ComplexColorbar::SelectPrimaryColor(eng::GameObject* pencil) {
  const eng::Image* image = PencilImages::ImageOf(pencil);
  if (!image) return;
  ChooseColor(image);
  ShowExtendBar* extendBar = ShowExtendBar::Instance();
  extendBar->ShowExtendBarColor(true);
  extendBar->SetColorsOfColorTintPicker(image);
}

void ComplexColorbar::SelectNewColorFromTintSelector(eng::GameObject* colorButton) {
  InputKeyManager::Instance()->UserPressedButton(InputKeyManager::Buttons::ColorPaletteExtendedHitColor);
  const eng::Image* image = PencilImages::ImageOf(colorButton);
  if (!image) return;
  // Copied before the calls below, so the colour added to the strip is the tapped one whatever
  // they do to the tint buttons.
  eng::Color color = image->color();
  ChooseColor(image);
  ShowExtendBar::Instance()->SetShown(false);
  // Not forced, so a colour already on the strip raises its pencil instead of getting a second
  // one.
  AddColorToHystory(color, true, false);
}

void ComplexColorbar::SelectNewColorFromHistory(eng::GameObject* colorButton) {
  const eng::Image* image = PencilImages::ImageOf(colorButton);
  if (!image) return;
  ChooseColor(image);
  colorButton->transform()->SetAsFirstSibling();
  ScrollTo(0);
  // Set after ChooseColor, since the colour change listener stores the old scroll position and a
  // later rebuild would return there instead of to the pencil now at the left end.
  ColorScrollPosition = 0;
}

// Erasing gives way to the line tool first, which may take the current colour as it wakes.
void ComplexColorbar::SelectRainbowPencil() {
  DrawerMain::Instance()->ActivateRainbow();
  if (LineDrawer* line = lineDrawObject.get()) line->ActivateRainbow();
  RebuildColorBar();
}

void ComplexColorbar::ShowRainbowOption(bool shown) {
  eng::GameObject* pencil = rainbowPencil.get();
  // Stopping when nothing changes keeps the width right: two calls in a row to show the pencil
  // must widen the strip only once.
  if (!pencil || pencil->activeSelf() == shown) return;
  pencil->SetActive(shown);
  SetContainerWidth(ContainerWidth() + (shown ? pencilWidth : -pencilWidth));
}

float ComplexColorbar::RainbowOptionWidth() const {
  const eng::GameObject* pencil = rainbowPencil.get();
  return pencil && pencil->activeSelf() ? pencilWidth : 0;
}

bool ComplexColorbar::LineToolUsesRainbow() const {
  const LineDrawer* line = lineDrawObject.get();
  return line && line->UseRainbow();
}

void ComplexColorbar::BtnToggleHistoryPrimaryColorbar() {
  ToggleHistoryPrimaryColorbar();
  Analytics::LogEvent("colorbar_history");
}

// Unless forced, a pencil that already has the colour is raised and nothing is added; it is raised
// even when doShowAsActive is false. Otherwise a new custom pencil goes in at the left end.
// Without a template or container nothing is added.
void ComplexColorbar::AddColorToHystory(eng::Color color, bool doShowAsActive, bool forceAddAlsoIfExiststs) {
  eng::Log::Info("Add to history: color: " + ColorText(color));
  if (!forceAddAlsoIfExiststs) {
    for (eng::GameObject* pencil : ActivePencils()) {
      if (!HasColor(pencil, color)) continue;
      RaisePencil(pencil);
      RegisterColorScrollPosition();
      return;
    }
  }
  if (!motherHistoryPencil || !coloringPencilsContainer) return;
  eng::GameObject* pencil = motherHistoryPencil(coloringPencilsContainer->transform());
  eng::Image* image = PencilImages::ImageOf(pencil);
  if (!image) return;
  // The pencil must be active and named before removeCustomColorsOver runs, because CustomPencils
  // counts by both; the delayed raise also skips an inactive one.
  pencil->SetActive(true);
  pencil->SetName(CUSTOM_PENCIL_NAME);
  pencil->transform()->SetAsFirstSibling();
  image->SetColor(color);
  pencil->transform()->SetLocalScale(eng::Vec3::One());
  if (doShowAsActive) RaisePencil(pencil);
  // The strip widens only when no pencil was dropped in exchange. The sixth custom pencil adds
  // pencilWidth; the seventh pushes one out, so the width stays.
  if (!removeCustomColorsOver(MAX_CUSTOM_COLORS)) SetContainerWidth(ContainerWidth() + pencilWidth);
  ScrollTo(0);
  // Stored after scrolling, so the next rebuild stays at the left end with the new pencil.
  RegisterColorScrollPosition();
}

bool ComplexColorbar::removeCustomColorsOver(int64_t maxNumberOfColors) {
  // A limit of 0 means no limit, not an empty strip. The ComplexOnly layout has no limit either,
  // so there each added pencil widens the strip.
  if (maxNumberOfColors == 0 || currentSelectionBarVersion == SelectionBarVersion::ComplexOnly) return false;
  int64_t count = 0;
  bool removed = false;
  for (eng::GameObject* pencil : CustomPencils()) {
    // Pencils come left to right and new or reused ones are put first, so those at the right end
    // go: of eight with a limit of six, the seventh and eighth.
    if (++count <= maxNumberOfColors) continue;
    eng::GameObject::Destroy(pencil);
    removed = true;
  }
  return removed;
}

void ComplexColorbar::RaisePencil(eng::GameObject* pencil) {
  if (pencil) StartRoutine(pushUpOnNextFrame(pencil));
}

// The pencil is passed by value as a Ref because the coroutine outlives the call and the pencil
// may be destroyed during the wait.
eng::Routine ComplexColorbar::pushUpOnNextFrame(eng::Ref<eng::GameObject> pencil) {
  if (coloringPencilsContainer) coloringPencilsContainer->SetActive(true);
  co_await eng::WaitSeconds{RAISE_DELAY_SECONDS};
  eng::GameObject* live = pencil.get();
  // Checked again after the wait, in which a reset may have destroyed the pencil or a mode change
  // hidden it.
  if (!live || live->IsDestroyRequested() || !live->activeInHierarchy()) co_return;
  // A rainbow that ended while the raise waited leaves its pencil down.
  if (live == rainbowPencil.get() && !LineToolUsesRainbow()) co_return;
  if (auto* push = live->GetComponent<PushDown>()) push->doPush();
}

void ComplexColorbar::ResetColorBar() {
  // The width goes back to the base before AddColorToHystory below can widen it; setting it
  // afterwards would lose the room for that pencil. The old custom pencils are likewise destroyed
  // first, or the new one would go with them.
  SetContainerWidth(baseColorPencilContainerWidth + RainbowOptionWidth());
  for (eng::GameObject* pencil : CustomPencils()) eng::GameObject::Destroy(pencil);
  if (startColorPencil) DrawerMain::Instance()->ChangeCurColor(PencilImages::ImageOf(startColorPencil.get()));
  // The ComplexOnly layout gets a custom pencil in the current colour on a fresh page, forced so
  // that a matching pencil does not stand in for it. A base width of 530 then becomes 583, plus
  // the rainbow pencil if shown.
  if (currentSelectionBarVersion == SelectionBarVersion::ComplexOnly && FreshPageIsOpen())
    AddColorToHystory(DrawerMain::Instance()->CurColor(), true, true);
  ScrollTo(0);
  // Cleared before the rebuild, which scrolls to this position and would otherwise undo the scroll
  // above.
  ColorScrollPosition = 0;
  RebuildColorBar();
  if (currentSelectionBarVersion != SelectionBarVersion::ComplexOnly) RaisePencil(startColorPencil.get());
}

void ComplexColorbar::RebuildColorBar() {
  if (coloringPencilsContainer) coloringPencilsContainer->SetActive(true);
  DrawerMain* drawer = DrawerMain::Instance();
  DrawingModes mode = drawer->ActiveDrawingMode();
  if (mode == DrawingModes::line && LineToolUsesRainbow()) {
    RaisePencil(rainbowPencil.get());
    // ColorScrollPosition is left alone, so the strip can return to the last chosen colour once
    // the rainbow ends.
    ScrollTo(0);
    return;
  }
  if (mode == DrawingModes::erase || mode == DrawingModes::stamp) return;
  eng::Color current = drawer->CurColor();
  for (eng::GameObject* pencil : ActivePencils()) {
    auto* push = pencil->GetComponent<PushDown>();
    // Both tests are needed: a pencil of the same colour that is not marked active stays down, and
    // so does an active one whose colour is no longer current.
    if (push && push->isActiveColor && HasColor(pencil, current)) RaisePencil(pencil);
  }
  ScrollTo(ColorScrollPosition);
}

void ComplexColorbar::RegisterColorScrollPosition() {
  // Without a scroll rect the last stored position stays.
  if (pencilScrollRect) ColorScrollPosition = pencilScrollRect->horizontalNormalizedPosition();
}

void ComplexColorbar::ScrollTo(float position) {
  if (pencilScrollRect) pencilScrollRect->SetHorizontalNormalizedPosition(position);
}

float ComplexColorbar::ContainerWidth() const {
  return coloringPencilsContainer ? coloringPencilsContainer->transform()->rect().width : 0;
}

// Takes the full new width rather than a change, so callers add or subtract pencilWidth from
// ContainerWidth themselves.
void ComplexColorbar::SetContainerWidth(float width) {
  if (coloringPencilsContainer) coloringPencilsContainer->transform()->SetSizeWithCurrentAnchors(true, width);
}
