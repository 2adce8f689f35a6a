/*
 * Moves the app between screens and drives the interface parts that go with each. The ways in end
 * in SwitchToPage, which records the new screen, raises the before event, sets up tools and
 * transition, and raises the after event; the index adds a later event once its animation is over.
 * activeScreen is the layout shown and screenName the kind of page on it, and the canvas case
 * leaves the second to its caller. The rest sets toggles, bars, line previews and button colours,
 * passing over scene objects that are not bound, and opens links once their form is checked.
 */
#include "session/WindowManager.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "canvas/DrawerMain.h"
#include "canvas/LineDrawer.h"
#include "catalogue/InitColoringpageIndex.h"
#include "chrome/AdvertisingManager.h"
#include "chrome/Analytics.h"
#include "chrome/PopupManager.h"
#include "chrome/SettingsTheme.h"
#include "colour/ShowExtendBar.h"
#include "colour/ShowSelectBar.h"
#include "persistence/PersistiveSettings.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/Transform.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "session/SplashLoader.h"

namespace {

void ShowCategoryOverview() {
  if (InitColoringpageIndex* index = WindowManager::IndexInScene()) index->GoToCategoryOverview();
}

void OpenSavedDrawings() {
  InitColoringpageIndex* index = WindowManager::IndexInScene();
  if (!index) return;
  InitColoringpageIndex::Category saved = index->GetCategoryByType(ColoringPageCategoryType::Saved);
  if (!saved) {
    eng::Log::Warning("WindowManager: the index has no category of saved drawings");
    return;
  }
  index->OpenCategory(saved);
}

void HideWaitIndicator() { PopupManager::Instance()->ShowWait(false); }

void SetActiveIfPresent(eng::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

void SetColorIfPresent(eng::Image* image, eng::Color color) {
  if (image) image->SetColor(color);
}

// Spelt out as ranges because std::isalnum follows the locale and could accept bytes above ASCII.
bool IsAsciiLetterOrDigit(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The characters a link may hold as it stands; a space, a quote, a control byte or unencoded
// non-ASCII marks text that was never meant to be opened as one link.
bool IsLinkCharacter(unsigned char c) {
  // The view's length leaves out the literal's closing zero, so a zero byte in the text is refused
  // as well.
  return IsAsciiLetterOrDigit(c) ||
         std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(static_cast<char>(c)) != std::string_view::npos;
}

// https, a host that starts with a letter or digit, and nothing but link characters.
bool IsPlainWebLink(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  if (url.size() <= scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i)
    if (static_cast<char>(std::tolower(static_cast<unsigned char>(url[i]))) != scheme[i]) return false;
  if (!IsAsciiLetterOrDigit(static_cast<unsigned char>(url[scheme.size()]))) return false;
  return std::all_of(url.begin(), url.end(), [](char c) { return IsLinkCharacter(static_cast<unsigned char>(c)); });
}

// Refused text goes into the log on one line, shortened.
std::string Printable(std::string_view text) {
  constexpr size_t kMaxShown = 200;
  std::string out(text.substr(0, kMaxShown));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
  return text.size() > kMaxShown ? out + "..." : out;
}

}  // namespace

// Asking for the instance would build a catalogue where the scene has none (the canvas's tests).
InitColoringpageIndex* WindowManager::IndexInScene() {
  if (eng::Engine::Current()->FindComponents<InitColoringpageIndex>().empty()) return nullptr;
  return InitColoringpageIndex::Instance();
}

void WindowManager::Start() {
  const eng::ScreenFacts& screen = eng::Engine::Current()->screen();
  previousScreenResolution = {screen.width, screen.height};
  // A weak handle, so that a raise after this manager has gone does nothing.
  eng::Ref<WindowManager> self = this;
  SplashLoader::OnSplashLoaderHide.Add(
      [self] {
        if (WindowManager* live = self.get()) live->SetDesignButtonOnIndex();
      },
      this);
}

void WindowManager::SetCurrentScreenName(ScreenName name) {
  // A repeated name raises no event and leaves lastScreenName alone: after Index, Gallery, Gallery
  // it is still Index.
  if (name == screenName) {
    eng::Log::Info(std::string("CurrentScreenName: no need for change. same...") + Name(name));
    return;
  }
  lastScreenName = screenName;
  screenName = name;
  eng::Log::Info(std::string("CurrentScreenName: new: ") + Name(screenName));
  eng::Log::Info(std::string("CurrentScreenName: last: ") + Name(lastScreenName));
  // Raised after both fields are set, so handlers see the new pair; SetPerformance picks its frame
  // rate on this event.
  OnScreenNameChange.Raise(screenName);
}

// A switch ends the index animation of the switch before, which it interrupted.
void WindowManager::SwitchToPage(ScreenType nextScreen) {
  StopRoutine(indexAnimation);
  ScreenType from = activeScreen;
  // Set before the first event, so its handlers already find the new screen here and get the old
  // one only through the argument. PlayTransition reads this field as well.
  activeScreen = nextScreen;
  OnBeforeScreenChange.Raise(from, nextScreen);
  // An inactive animator holds a trigger until it runs again, so without the reset a switch to the
  // index and then to the canvas would leave both waiting.
  if (windowNavigation)
    for (const char* trigger : {TRIGGER_SHOW_INDEX, TRIGGER_SHOW_CANVAS, TRIGGER_SHOW_COLORINGPAGES})
      windowNavigation->ResetTrigger(trigger);
  switch (nextScreen) {
    case ScreenType::index:
      SetCurrentScreenName(ScreenName::Index);
      // Done here as well as in CanvasToIndex, because BtnHome and SwitchToIndex reach the index
      // without passing through that method.
      DrawerMain::Instance()->SetDrawingEnabled(false);
      PlayTransition(TRIGGER_SHOW_INDEX);
      if (SettingsTheme::IsSimpleTheme()) ShowCategoryOverview();
      indexAnimation = StartRoutine(RaiseIndexAnimationFinished());
      break;
    case ScreenType::canvas:
      // Lets the stamp hint play once more on each entry to the canvas; the text hint's flag is
      // not cleared here.
      stampHintShown = false;
      // Puts the colouring tools back after a visit to the creator. No screen name is set in this
      // case, since the canvas serves several kinds of page and only the caller knows which;
      // ReturnToCanvas sets it beforehand.
      SetGuiForMandalaCreation(false);
      PlayTransition(TRIGGER_SHOW_CANVAS);
      HideWaitIndicator();
      break;
    case ScreenType::selectcoloringpage:
      SetCurrentScreenName(ScreenName::ColoringSelector);
      eng::Log::Info("WindowManager: select coloring page...");
      PlayTransition(TRIGGER_SHOW_COLORINGPAGES);
      ShowCategoryOverview();
      HideWaitIndicator();
      break;
    case ScreenType::selectsaveddrawingpage:
      SetCurrentScreenName(ScreenName::Gallery);
      eng::Log::Info("WindowManager: select saved coloring page...");
      PlayTransition(TRIGGER_SHOW_COLORINGPAGES);
      OpenSavedDrawings();
      HideWaitIndicator();
      break;
    case ScreenType::MandalCreator:
      SetCurrentScreenName(ScreenName::MandalaCreator);
      SetGuiForMandalaCreation(true);
      PlayTransition(TRIGGER_SHOW_CANVAS);
      // The creator uses the canvas's trigger and root, so this mode and the tool swap above are
      // what set it apart.
      DrawerMain::Instance()->ChangeDrawingModeToMandalaCreator(true);
      HideWaitIndicator();
      break;
  }
  // The transition may have been no more than triggered by now, so this event means that the
  // switch is made, not that its animation has ended.
  OnAfterScreenChange.Raise(from, nextScreen);
  Analytics::LogScreenView(Name(nextScreen));
}

// A running animator switches the roots in its state's clip; a missing or inactive one cannot, so
// the roots are switched here (an inactive animator still takes the trigger once it runs again).
void WindowManager::PlayTransition(const char* trigger) {
  if (windowNavigation) windowNavigation->SetTrigger(trigger);
  if (!windowNavigation || !windowNavigation->isActiveAndEnabled()) ShowScreenRoots(activeScreen);
}

void WindowManager::ShowScreenRoots(ScreenType screen) {
  // The page chooser and the saved drawings live under the index root, so moves among those and
  // the index leave the roots as they are.
  bool showsCanvas = screen == ScreenType::canvas || screen == ScreenType::MandalCreator;
  SetActiveIfPresent(indexScreenRoot, !showsCanvas);
  SetActiveIfPresent(canvasScreenRoot, showsCanvas);
}

eng::Routine WindowManager::RaiseIndexAnimationFinished() {
  co_await eng::WaitSeconds{INDEX_ANIMATION_SECONDS};
  // lastScreenName is read after the wait, not at the switch. It still fits because SwitchToPage
  // stops this routine when another switch begins.
  OnAfterScreenChangeAnimation.Raise(lastScreenName, ScreenName::Index);
}

void WindowManager::BtnHome() {
  eng::Log::Info("Btn home");
  SwitchToPage(ScreenType::index);
}

void WindowManager::BtnSavedColoringPages() {
  eng::Log::Info("Btn: goto saved col. pages");
  // Without this test a second press would run the whole switch again and reopen the category of
  // saved drawings.
  if (screenName != ScreenName::Gallery) SwitchToPage(ScreenType::selectsaveddrawingpage);
}

void WindowManager::BtnColoringPagesOverview() {
  eng::Log::Info("Btn Color. pages overview");
  SwitchToPage(ScreenType::selectcoloringpage);
}

void WindowManager::BtnMysteryPage() { eng::Log::Info("Btn Mystery page"); }

void WindowManager::BtnMandalaCreator() { eng::Log::Info("BtnMandalaCreator"); }

// A call with false does nothing, so when one control goes off as another comes on, only the one
// coming on changes the screen. The next two methods keep the same rule.
void WindowManager::SwitchToIndex(bool activated) {
  if (activated) SwitchToPage(ScreenType::index);
}

void WindowManager::SwitchToSelectColoringScreen(bool activated) {
  if (activated) SwitchToPage(ScreenType::selectcoloringpage);
}

void WindowManager::SwitchToSavedScreen(bool activated) {
  if (activated) SwitchToPage(ScreenType::selectsaveddrawingpage);
}

// No promotional popup or advert is shown, so leaving goes on at once.
void WindowManager::CanvasToIndex() {
  eng::Log::Info("CanvasToIndex");
  // Comes before the advert step, so drawing is off however long that step takes to call back.
  DrawerMain::Instance()->SetDrawingEnabled(false);
  AdvertisingManager::ShowInterstitial(AdvertMoment::AfterColoring, [this] { GotoIndexScreen(); });
}

void WindowManager::GotoIndexScreen() {
  eng::Log::Info("WindowManager: Static GotoIndexScreen");
  SwitchToPage(ScreenType::index);
}

void WindowManager::ReturnToCanvas(ScreenName coloringScreen) {
  // The name goes first so that handlers of the switch events already find the right kind of page.
  // Drawing is enabled last, once the canvas has been switched in.
  SetCurrentScreenName(coloringScreen);
  SwitchToPage(ScreenType::canvas);
  DrawerMain::Instance()->SetDrawingEnabled(true);
}

void WindowManager::BlockAllUserInput(bool block) { SetActiveIfPresent(BlockAllUserInputPanel, block); }

// Asks for the panel's own switch, which is what BlockAllUserInput sets, so it can be true under
// an inactive parent; KeyboardShortcuts tests activeInHierarchy instead.
bool WindowManager::InputBlocked() const { return BlockAllUserInputPanel && BlockAllUserInputPanel->activeSelf(); }

// Turning a toggle on selects its tool through the toggle's own binding.
void WindowManager::HideExtendBar() {
  if (extendBar && extendBar->IsShown()) extendBar->SetShown(false);
}

void WindowManager::DoShowBar(const std::string& bar) {
  if (selectBar) selectBar->DoShowBar(bar);
}

void WindowManager::StartStampBarScrollHint() {
  // The flag goes by address so that ScrollHint can set it; it has to be a member and not a local,
  // since the routine outlives this call.
  if (stampBarScroll && !stampHintShown) StartRoutine(ScrollHint(stampBarScroll, STAMP_HINT_POSITION, &stampHintShown));
}

void WindowManager::StartTextBarScrollHint() {
  if (fontBarScroll && !textHintShown) StartRoutine(ScrollHint(fontBarScroll, TEXT_HINT_POSITION, &textHintShown));
}

// The bar jumps near its start, then glides on to show there is more to its right (or left).
eng::Routine WindowManager::ScrollHint(eng::ScrollRect* bar, eng::Vec2 position, bool* shown) {
  *shown = true;
  // The bar may be destroyed during the wait; the handle then yields null where a plain pointer
  // would dangle.
  eng::Ref<eng::ScrollRect> scroll = bar;
  scroll->SetNormalizedPosition(position);
  co_await eng::WaitSeconds{SCROLL_HINT_DELAY};
  if (eng::ScrollRect* live = scroll.get()) live->SetVelocity(SCROLL_HINT_VELOCITY);
}

void WindowManager::ActivateDrawingToolButton(const std::string& ActiveTool, bool boolShowExtendBar) {
  struct ToolToggle {
    const char* tool;
    eng::Toggle* toggle;
  };
  const ToolToggle toggles[] = {{"Line", LineButton},
                                {"Fill", FillButton},
                                {"Stamp", StampButton},
                                {"Eraser", EraserButton},
                                {"Text", TextButton}};
  // All toggles go off before the chosen one goes on, so the tool that was already selected also
  // passes from off to on and its binding is set off again. A name outside the table leaves all
  // five off.
  for (const ToolToggle& t : toggles)
    if (t.toggle) t.toggle->SetIsOn(false);
  for (const ToolToggle& t : toggles)
    if (t.toggle && ActiveTool == t.tool) t.toggle->SetIsOn(true);
  // Comes after the toggles, so the caller's choice has the last word over anything a toggle's
  // binding did to the extend bar.
  if (extendBar) extendBar->SetShown(boolShowExtendBar);
}

// The two tool sets get opposite states, so one call both shows the one and hides the other. The
// helper lines belong to the creator alone and have no counterpart.
void WindowManager::SetGuiForMandalaCreation(bool MandalaCreationEnabled) {
  SetActiveIfPresent(FunctionBarCreatorTools, MandalaCreationEnabled);
  SetActiveIfPresent(SelectBarCreatorTools, MandalaCreationEnabled);
  SetActiveIfPresent(MandalaCreationHelperLines, MandalaCreationEnabled);
  SetActiveIfPresent(FunctionBarColoringTools, !MandalaCreationEnabled);
  SetActiveIfPresent(SelectBarColoringTools, !MandalaCreationEnabled);
}

void WindowManager::SetLineTextures(const std::shared_ptr<eng::Sprite>& tex) {
  for (eng::Image* image : GuiLineTextures)
    if (image) image->SetSprite(tex);
}

void WindowManager::SetLineSizePercentage(float percentage) {
  // The previews take a factor and the drawer the percentage itself: 50 scales the images to 0.5
  // but reaches lineDrawer as 50.
  float scale = percentage / 100;
  for (eng::Image* image : GuiLineTextures)
    if (image) image->transform()->SetLocalScale({scale, scale, 1});
  if (lineDrawer) lineDrawer->SetLineThicknessRelativePercentage(percentage);
}

void WindowManager::SetButtonbackgroundsOnWhiteColor(bool boolWhiteselected) {
  // Both outcomes write a colour, so choosing another colour after white brings the plain
  // background back.
  eng::Color background = boolWhiteselected ? WHITE_SELECTED_BACKGROUND : eng::Color::White();
  for (eng::Image* image : BackgroundsWhiteColorOverride) SetColorIfPresent(image, background);
}

// The simple theme's gradient button keeps its own look.
void WindowManager::setBackgroundOnGradientSelectionButtonsOnWhiteColor(bool boolWhiteSelected) {
  eng::Color background = boolWhiteSelected ? buttonBackgroundColor : eng::Color::White();
  if (!SettingsTheme::IsSimpleTheme()) SetColorIfPresent(backgroundGradientSettingButton, background);
  SetColorIfPresent(backgroundLineSettingsColor, background);
}

void WindowManager::SetDesignButtonOnIndex() {
  SetActiveIfPresent(designButton, PersistiveSettings::UseDesignButtonOnIndex());
}

bool WindowManager::OpenUrl(const std::string& URL) {
  bool opened = false;
  if (IsPlainWebLink(URL)) opened = eng::Application::OpenURL(URL);
  else eng::Log::Warning("WindowManager: refused to open \"" + Printable(URL) + "\": not a plain https link");
  // Runs for a refused link too, so callers must go by the result and not by the closed popup to
  // learn whether anything opened.
  PopupManager::Instance()->CloseAllPopups();
  return opened;
}

bool WindowManager::OpenAppStore(const std::string& packageName) {
  // The id becomes part of a web address, so its form is checked before the address is built.
  // OpenUrl closes the popups on the normal path, which is why only the refusal has to do it here.
  if (!SettingsTheme::IsPackageId(packageName)) {
    eng::Log::Warning("WindowManager: refused to open the store page of \"" + Printable(packageName) +
                      "\": not a package id");
    PopupManager::Instance()->CloseAllPopups();
    return false;
  }
  return OpenUrl(SettingsTheme::AppStoreWebPageOf(packageName));
}

// SwitchToPage passes these strings to Analytics::LogScreenView, so changing one also changes the
// name under which the screen is reported.
const char* WindowManager::Name(ScreenType type) {
  switch (type) {
    case ScreenType::index: return "index";
    case ScreenType::canvas: return "canvas";
    case ScreenType::selectcoloringpage: return "selectcoloringpage";
    case ScreenType::selectsaveddrawingpage: return "selectsaveddrawingpage";
    case ScreenType::MandalCreator: return "MandalCreator";
  }
  // Only a value outside the enumeration gets here. With no default label in the switch, compilers
  // can warn when a new type has no name yet.
  return "index";
}

const char* WindowManager::Name(ScreenName name) {
  switch (name) {
    case ScreenName::Index: return "Index";
    case ScreenName::Mystery: return "Mystery";
    case ScreenName::Gallery: return "Gallery";
    case ScreenName::MandalaCreator: return "MandalaCreator";
    case ScreenName::ColoringSelector: return "ColoringSelector";
    case ScreenName::EmptyColoringPage: return "EmptyColoringPage";
    case ScreenName::NormalColoring: return "NormalColoring";
  }
  // Callers append the result to a std::string, which must not be given null, so a value outside
  // the enumeration also gets a real name.
  return "Index";
}
