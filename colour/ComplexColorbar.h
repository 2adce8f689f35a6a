// The colour bar: a horizontally scrolling strip of pencils, each a button showing one colour.
// Tapping a default pencil makes its colour current and opens the row of its tints above the bar;
// a chosen tint (or a colour from the colour picker) becomes a custom pencil at the left end, at
// most six of them, kept per drawing in the stored settings. The selected pencil stands raised. The
// bar follows the drawing dispatcher's colour, mode, touch and clearing events.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/DrawingModes.h"
#include "core/Singleton.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace eng {
class GameObject;
class Image;
class ScrollRect;
class Transform;
}  // namespace eng
class LineDrawer;

class ComplexColorbar : public Singleton<ComplexColorbar> {
 public:
  enum class SelectionBarVersion : int32_t {
    PencilsOnly = 0,
    ComplexOnly = 1,
    ComplexPencils = 2,
    ComplexSingleTouchPencils = 3,
  };

  static inline const std::string COLOR_BAR_SELECTION_VERSION_KEY = "ColorBarSelectionVersion";
  static inline const std::string DEFAULT_COLORBAR_VERSION = "ComplexPencils";
  static inline const char* DEFAULT_PENCIL_NAME = "ColorBackground";
  static inline const char* CUSTOM_PENCIL_NAME = "CustomColor";
  static inline const char* LINE_DRAWER_OBJECT_NAME = "lineDrawerObject";
  static constexpr int64_t MAX_CUSTOM_COLORS = 6;
  static constexpr float DEFAULT_PENCIL_WIDTH = 53;
  static constexpr float RAISE_DELAY_SECONDS = 0.2f;

  // Makes a custom pencil under the container, inactive, from the scene's template.
  using PencilTemplate = std::function<eng::GameObject*(eng::Transform* container)>;

  // Scene references.
  eng::Ref<eng::GameObject> rainbowPencil;
  eng::Ref<eng::GameObject> coloringPencilsContainer;
  eng::Ref<eng::GameObject> startColorPencil;
  PencilTemplate motherHistoryPencil;
  eng::Ref<eng::ScrollRect> pencilScrollRect;
  eng::Ref<eng::GameObject> _complexPaletteButton;
  eng::Ref<eng::GameObject> _complexGradientButton;
  eng::Ref<eng::GameObject> _scrollrectContentPencilBar;
  // The strip's visible area, a layout rectangle, by its object.
  eng::Ref<eng::GameObject> _scrollrectPencilBar;
  eng::Ref<eng::GameObject> _complexSingleTouchSelectorBar;
  eng::Ref<eng::GameObject> _complexDoubleTouchExtendedSelectorBar;
  // The line tool, whose rainbow mode the rainbow pencil turns on; found on "lineDrawerObject" at
  // start unless the scene set it.
  eng::Ref<LineDrawer> lineDrawObject;
  // How much the container widens for each custom pencil added.
  float pencilWidth = DEFAULT_PENCIL_WIDTH;

  SelectionBarVersion currentSelectionBarVersion = SelectionBarVersion::ComplexPencils;
  // 0 shows the left end of the strip, 1 the right end.
  float ColorScrollPosition = 0;
  bool ColorScrollShown = false;
  // Without the rainbow pencil, which comes and goes with the line tool.
  float baseColorPencilContainerWidth = 0;
  // The remote setting "colorbar_version", until the remote settings say otherwise.
  std::string remoteColorbarVersion = DEFAULT_COLORBAR_VERSION;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

  // Bound to the controls.
  void SelectPrimaryColor(eng::GameObject* pencil);
  void SelectNewColorFromTintSelector(eng::GameObject* colorButton);
  void SelectNewColorFromHistory(eng::GameObject* colorButton);
  void SelectRainbowPencil();
  void BtnToggleHistoryPrimaryColorbar();

  void AddColorToHystory(eng::Color color, bool doShowAsActive, bool forceAddAlsoIfExiststs);
  // Destroys the custom pencils after the first `maxNumberOfColors`; whether any was destroyed.
  bool removeCustomColorsOver(int64_t maxNumberOfColors);

  // Layout versions.
  SelectionBarVersion GetActiveSelectionBarVersion();
  void SetColorBarSelectionVersion(SelectionBarVersion version);
  // The remote settings have arrived with this "colorbar_version"; the bar follows it when it
  // started with no stored version on a device first installed after build 13.
  void RemoteSettingsRetrieved(const std::string& colorbarVersion);
  void SetColorPaletteButton(bool shown);
  void SetGradientButton(bool shown);
  void SetDefaultPencilSet(bool shown);
  void HidePrimaryColorSelector();
  void ToggleHistoryPrimaryColorbar();
  void ActivateRainbowTool(bool on);
  // Shows or hides the rainbow pencil, widening or narrowing the strip by one pencil.
  void ShowRainbowOption(bool shown);

  void ResetColorBar();
  void RebuildColorBar();
  void RegisterColorScrollPosition();

  void SaveColorHistory(const std::string& coloringPageName);
  void LoadColorHystory(const std::string& coloringPageName);

  // The pencils on the strip (active, not being destroyed), left to right; the custom ones alone.
  std::vector<eng::GameObject*> ActivePencils() const;
  std::vector<eng::GameObject*> CustomPencils() const;
  std::vector<eng::Color> CustomColors() const;
  // The pencil the strip raises (or null): the one holding the selected colour.
  eng::GameObject* RaisedPencil() const;

  static const char* VersionName(SelectionBarVersion version);
  // A version name in any letter case; empty for a word that names none.
  static std::optional<SelectionBarVersion> ParseVersion(std::string_view name);

 private:
  void FollowDrawingMode(DrawingModes mode);
  void ChooseColor(const eng::Image* image);
  eng::Routine pushUpOnNextFrame(eng::Ref<eng::GameObject> pencil);
  void RaisePencil(eng::GameObject* pencil);
  void ScrollTo(float position);
  void SetContainerWidth(float width);
  float ContainerWidth() const;
  static bool WaitsForRemoteVersion();
  bool LineToolUsesRainbow() const;
  float RainbowOptionWidth() const;

  bool listensForRemoteVersion = false;
};
