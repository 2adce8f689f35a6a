// The colour bar's layout versions: which one a device gets, and what each shows.
#include <algorithm>
#include <cctype>

#include "canvas/InputKeyManager.h"
#include "chrome/Analytics.h"
#include "chrome/TutorialManager.h"
#include "colour/ComplexColorbar.h"
#include "core/SceneHelper.h"
#include "persistence/AppSettings.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace {

using Version = ComplexColorbar::SelectionBarVersion;

// ParseVersion searches this list, so a value added to SelectionBarVersion must be added here and
// in VersionName before its word is recognised.
constexpr Version kVersions[] = {Version::PencilsOnly, Version::ComplexOnly, Version::ComplexPencils,
                                 Version::ComplexSingleTouchPencils};

// Devices first installed before this build keep the single-touch bar.
constexpr int kFirstBuildWithVersions = 20;
// Devices first installed after this build follow the remote setting.
constexpr int kLastBuildWithoutRemoteVersion = 13;

// An empty reference is skipped, so a scene without one of the parts still gets the rest of the
// layout.
void SetActiveIfPresent(const eng::Ref<eng::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// The size check comes first because this form of std::equal reads as many characters from b as a
// has. The cast keeps negative char values out of std::tolower, which is undefined for them.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

// These words are matched against the stored and remote settings and sent to analytics, so
// renaming one makes a value stored under the old word unreadable.
const char* ComplexColorbar::VersionName(SelectionBarVersion version) {
  switch (version) {
    case Version::PencilsOnly: return "PencilsOnly";
    case Version::ComplexOnly: return "ComplexOnly";
    case Version::ComplexPencils: return "ComplexPencils";
    case Version::ComplexSingleTouchPencils: return "ComplexSingleTouchPencils";
  }
  return "ComplexPencils";
}

std::optional<ComplexColorbar::SelectionBarVersion> ComplexColorbar::ParseVersion(std::string_view name) {
  for (Version version : kVersions)
    if (EqualIgnoringCase(name, VersionName(version))) return version;
  return std::nullopt;
}

// Decides in order: an old first install, the stored word, the remote word, then ComplexPencils. A
// first install of 19 gets ComplexSingleTouchPencils whatever is stored, while one of 20 goes on
// to the settings.
ComplexColorbar::SelectionBarVersion ComplexColorbar::GetActiveSelectionBarVersion() {
  if (AppSettings::BuildVersionFirstInstall() < kFirstBuildWithVersions) return Version::ComplexSingleTouchPencils;
  bool stored = eng::Settings::HasKey(COLOR_BAR_SELECTION_VERSION_KEY);
  std::string word = stored ? eng::Settings::GetString(COLOR_BAR_SELECTION_VERSION_KEY) : remoteColorbarVersion;
  if (std::optional<Version> version = ParseVersion(word)) return *version;
  eng::Log::Warning("Colorbar: Error parsing version value: " + word);
  // An unreadable word left in place would block RemoteSettingsRetrieved, which writes only while
  // the key is absent.
  if (stored) eng::Settings::DeleteKey(COLOR_BAR_SELECTION_VERSION_KEY);
  return Version::ComplexPencils;
}

// With nothing stored, a first install of 14 gives true and one of 13 gives false; once a word is
// stored the answer is false for both.
bool ComplexColorbar::WaitsForRemoteVersion() {
  return !eng::Settings::HasKey(COLOR_BAR_SELECTION_VERSION_KEY) &&
         AppSettings::BuildVersionFirstInstall() > kLastBuildWithoutRemoteVersion;
}

void ComplexColorbar::RemoteSettingsRetrieved(const std::string& colorbarVersion) {
  // Kept even when the bar does not listen, since GetActiveSelectionBarVersion reads it while no
  // word is stored.
  remoteColorbarVersion = colorbarVersion;
  if (!listensForRemoteVersion) return;
  eng::Log::Info("ColorBar: Remote settings received. " + colorbarVersion);
  // The word stored first wins: with ComplexOnly stored, a later PencilsOnly changes nothing. For
  // first installs from 20 on, an unknown word such as Foo is stored here, then fails to parse in
  // the call below, which deletes it and yields ComplexPencils.
  if (!eng::Settings::HasKey(COLOR_BAR_SELECTION_VERSION_KEY))
    eng::Settings::SetString(COLOR_BAR_SELECTION_VERSION_KEY, colorbarVersion);
  SetColorBarSelectionVersion(GetActiveSelectionBarVersion());
}

// Each case touches only the parts it names and does not undo what another case did earlier.
void ComplexColorbar::SetColorBarSelectionVersion(SelectionBarVersion version) {
  currentSelectionBarVersion = version;
  Analytics::LogEvent("colorbar_version", {"name", VersionName(version)});
  switch (version) {
    case Version::PencilsOnly:
      SetColorPaletteButton(false);
      SetGradientButton(false);
      // The hints lead to the palette and the gradient button, which this version leaves out.
      for (TutorialManager::Tutorial hint :
           {TutorialManager::Tutorial::ColorPaletteButton, TutorialManager::Tutorial::ColorPaletteExtended,
            TutorialManager::Tutorial::ColorPaletteSwipe, TutorialManager::Tutorial::GradientButton})
        TutorialManager::StoreTutorialAsFinished(hint);
      if (_scrollrectPencilBar) {
        SceneHelper::SetLeft(_scrollrectPencilBar->transform(), 0);
        SceneHelper::SetRight(_scrollrectPencilBar->transform(), 0);
      }
      break;
    case Version::ComplexOnly:
      SetDefaultPencilSet(false);
      break;
    case Version::ComplexPencils:
      SetActiveIfPresent(_complexDoubleTouchExtendedSelectorBar, true);
      SetActiveIfPresent(_complexSingleTouchSelectorBar, false);
      break;
    case Version::ComplexSingleTouchPencils:
      SetActiveIfPresent(_complexDoubleTouchExtendedSelectorBar, false);
      SetActiveIfPresent(_complexSingleTouchSelectorBar, true);
      break;
  }
}

void ComplexColorbar::SetColorPaletteButton(bool shown) { SetActiveIfPresent(_complexPaletteButton, shown); }

void ComplexColorbar::SetGradientButton(bool shown) { SetActiveIfPresent(_complexGradientButton, shown); }

// Switches the direct children of the strip's content that bear the default pencil name; children
// with other names keep their state.
void ComplexColorbar::SetDefaultPencilSet(bool shown) {
  eng::GameObject* content = _scrollrectContentPencilBar.get();
  if (!content) return;
  for (eng::Transform* child : content->transform()->children())
    if (child->gameObject()->name() == DEFAULT_PENCIL_NAME) child->gameObject()->SetActive(shown);
}

void ComplexColorbar::HidePrimaryColorSelector() {
  InputKeyManager::Instance()->UserPressedButton(InputKeyManager::Buttons::ComplexColorPaletteSetInVisible);
}

void ComplexColorbar::ToggleHistoryPrimaryColorbar() { eng::Log::Info("Bar toggle..."); }

// The simple theme has no rainbow option on the bar.
void ComplexColorbar::ActivateRainbowTool(bool /*on*/) {}
