/*
 * Builds the sharing cards and connects their buttons to the sharing components. A method button
 * carries a mode word, which its card's handler passes to the social manager; the puzzle buttons
 * go to the puzzle component instead. A delivered share comes back as a path through an event, and
 * the result card keeps that path for its open and copy buttons. The choice cards are built before
 * the social manager, which takes over their app slots. State keys look their values up at the
 * time they are asked.
 */
#include "scenes/SharePanels.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "chrome/LanguageManager.h"
#include "chrome/PopupManager.h"
#include "chrome/PopupScreen.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/FileSystem.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/UserDirs.h"
#include "platform/backend/StateReport.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"
#include "scenes/CanvasUi.h"
#include "scenes/PopupCard.h"
#include "scenes/Style.h"
#include "session/WindowManager.h"
#include "sharing/PicturesCopy.h"
#include "sharing/Puzzle.h"
#include "sharing/PuzzleBiutton.h"
#include "sharing/Sharing.h"
#include "sharing/SocialManager.h"

using namespace canvas_ui;

namespace {

// The card's width less its padding on both sides; every pill row spans it.
constexpr float kInnerWidth = style::POPUP_WIDTH - 2 * style::POPUP_PADDING;
// Two rows and the one gap between them, matching the offset at which BuildChoices places the
// second row.
constexpr float kTwoRowsHeight = 2 * style::PILL_BUTTON_HEIGHT + style::POPUP_BUTTON_SPACING;
// Three lines of body text, reserved for the delivered path; the path itself is set in the caption
// size.
constexpr float kLocationHeight = style::TYPE_BODY * style::REFERENCE_HEIGHT * style::LINE_SPACING * 3;
constexpr const char* kOpenFailedTerm = "Share.OpenFailed";

// One method of a share card: its button's name and label, and the mode word it sends.
struct Method {
  std::string name;
  const char* term;
  // A view, not a copy: the click handlers keep it for as long as the buttons live, so it must
  // point at text that outlives them, as the share_mode constants do.
  std::string_view mode;
};

// The share choices, by the row they sit in; the social apps show only when installed.
struct MethodRows {
  std::vector<Method> first, second;
};

// The prefix keeps the object names of the two share cards apart: "Mail" becomes "ShareMail" on
// the canvas card and "GalleryShareMail" on the gallery card. The label terms are the same for
// both. BuildChoices relies on the order of the second row.
MethodRows MethodsOf(const std::string& prefix) {
  auto named = [&prefix](const char* name) { return prefix + name; };
  return {{{named("All"), "Share.Method.All", share_mode::All},
           {named("Mail"), "Share.Method.Mail", share_mode::Mail},
           {named("Puzzle"), "Share.Method.Puzzle", share_mode::Puzzle}},
          {{named("Facebook"), "Share.Method.Facebook", share_mode::Face},
           {named("Twitter"), "Share.Method.Twitter", share_mode::Twit},
           {named("Whatsapp"), "Share.Method.Whatsapp", share_mode::Whatsapp}}};
}

// A row of pill buttons sharing its width; a hidden one gives its share to the others.
eng::Transform* PillRow(const char* name, eng::Transform* content, float top) {
  eng::GameObject* row =
      Place(name, content, {0.5f, 1}, {0.5f, 1}, {0, -top}, {kInnerWidth, style::PILL_BUTTON_HEIGHT});
  auto* layout = row->AddComponent<eng::HorizontalLayoutGroup>();
  layout->SetSpacing(style::POPUP_BUTTON_SPACING);
  return row->transform();
}

// Wraps the pill in a slot and returns the button, so callers reach the slot as the button's
// parent. Hiding has to be done on the slot: it is the row's direct child and holds the layout
// element, so hiding only the button would leave a gap.
eng::Button* MethodPill(const Method& method, eng::Transform* row, bool primary) {
  eng::GameObject* slot = Place(method.name + "Slot", row, {0, 1}, {0.5f, 0.5f}, {}, {});
  // The same flexible width on every slot makes the visible ones share the row equally.
  slot->AddComponent<eng::LayoutElement>()->SetFlexibleWidth(1);
  eng::Button* button = PillButton(method.name, Fill(method.name, slot->transform()), "", primary);
  // The pill is made with an empty label, and the text comes from the localisation term bound
  // here.
  LanguageManager::BindText(button->gameObject()->GetComponentInChildren<eng::Text>(true), method.term);
  return button;
}

// The row of the social apps only when one of them is installed; the installed apps do not change
// while the app runs.
bool AnySocialAppInstalled() {
  // Asked both for the card's height and for whether the second row is built, so the two decisions
  // agree.
  return Sharing::IsPackageInstalled(sharingMethods::Facebook) || Sharing::IsPackageInstalled(sharingMethods::Twitter) ||
         Sharing::IsPackageInstalled(sharingMethods::Whatsapp);
}

// Describes a share card without its method buttons, which BuildChoices adds to the card's content
// afterwards.
popup_card::CardContents ChoicesSpec(PopupType type, const std::string& panel, const std::string& cancelName) {
  popup_card::CardContents contents;
  contents.type = type;
  contents.panelName = panel;
  contents.icon = style::ICON_SHARE;
  contents.titleTerm = "Share.Title";
  contents.messageTerm = "Share.Message";
  // One row's height when no social app is installed, since the second row is then not built.
  contents.contentHeight = AnySocialAppInstalled() ? kTwoRowsHeight : style::PILL_BUTTON_HEIGHT;
  // The handler runs long after this function has returned, so it holds the type by value.
  contents.buttons = {{cancelName, "Share.Cancel", [type] { PopupManager::Instance()->ClosePopup(type); }}};
  return contents;
}

// The slots the social manager switches on for installed apps, and the puzzle slot.
struct ChoiceSlots {
  eng::GameObject* facebook = nullptr;
  eng::GameObject* twitter = nullptr;
  eng::GameObject* whatsapp = nullptr;
  eng::GameObject* puzzle = nullptr;
};

// `send` runs a mode word; the puzzle button runs `puzzle`.
ChoiceSlots BuildChoices(eng::Transform* content, const MethodRows& methods,
                         const std::function<void(std::string_view)>& send, const std::function<void()>& puzzle) {
  ChoiceSlots slots;
  eng::Transform* first = PillRow("Methods", content, 0);
  for (const Method& method : methods.first) {
    // Only the "All" pill is drawn as the primary one.
    eng::Button* button = MethodPill(method, first, method.mode == share_mode::All);
    if (method.mode == share_mode::Puzzle) {
      button->onClick.Add(puzzle);
      // The parent is the slot made by MethodPill, so the whole share of the row can be switched,
      // not just the pill.
      slots.puzzle = button->transform()->parent()->gameObject();
    } else {
      // Copied out of the loop's method so that the handler does not refer to the method list,
      // which is a temporary of the caller.
      std::string_view mode = method.mode;
      button->onClick.Add([send, mode] { send(mode); });
    }
  }
  auto* shown = first->gameObject()->AddComponent<PuzzleBiutton>();
  shown->puzzleButton = slots.puzzle;
  // The three app slots stay null here, and Build hands those nulls on to the social manager.
  if (!AnySocialAppInstalled()) return slots;
  eng::Transform* second = PillRow("Apps", content, style::PILL_BUTTON_HEIGHT + style::POPUP_BUTTON_SPACING);
  std::vector<eng::GameObject*> social;
  for (const Method& method : methods.second) {
    eng::Button* button = MethodPill(method, second, false);
    std::string_view mode = method.mode;
    button->onClick.Add([send, mode] { send(mode); });
    eng::GameObject* slot = button->transform()->parent()->gameObject();
    // App slots start hidden, so an app that is not installed never shows while another one brings
    // the row up.
    slot->SetActive(false);
    social.push_back(slot);
  }
  // Taken by position, so this must follow the order in MethodsOf: Facebook, Twitter, Whatsapp.
  // Reordering that list without this would switch the wrong pills.
  slots.facebook = social.at(0);
  slots.twitter = social.at(1);
  slots.whatsapp = social.at(2);
  return slots;
}

ChoiceSlots BuildShareDrawing(eng::Transform* root, PopupManager& popups) {
  popup_card::Card card = popup_card::Build(root, ChoicesSpec(PopupType::ShareDrawing, "ShareDrawingPopup", "ShareCancel"), popups);
  return BuildChoices(
      card.content, MethodsOf("Share"),
      [](std::string_view mode) {
        // The popup is not closed here, unlike in the gallery's handlers; the result card closes
        // all popups once a share is delivered.
        if (SocialManager* social = SocialManager::Instance()) social->ShareOnNextFrame(mode);
      },
      [] {
        if (Puzzle* puzzle = Puzzle::Instance()) puzzle->puzzleFromCanvas();
      });
}

ChoiceSlots BuildShareFromGallery(eng::Transform* root, PopupManager& popups) {
  popup_card::Card card = popup_card::Build(
      root, ChoicesSpec(PopupType::ShareFromGallery, "ShareFromGalleryPopup", "GalleryShareCancel"), popups);
  return BuildChoices(
      card.content, MethodsOf("GalleryShare"),
      [](std::string_view mode) {
        // The gallery popup is closed before the share or the puzzle starts.
        PopupManager::Instance()->ClosePopup(PopupType::ShareFromGallery);
        if (SocialManager* social = SocialManager::Instance()) social->ShareImageFromGallery(mode);
      },
      [] {
        PopupManager::Instance()->ClosePopup(PopupType::ShareFromGallery);
        if (Puzzle* puzzle = Puzzle::Instance()) puzzle->puzzleFromGallery();
      });
}

void BuildPuzzleAskDownload(eng::Transform* root, PopupManager& popups) {
  popup_card::CardContents contents;
  contents.type = PopupType::PuzzleAskDownload;
  contents.panelName = "PuzzleAskDownloadPopup";
  contents.titleTerm = "Puzzle.AskDownload.Title";
  contents.messageTerm = "Puzzle.AskDownload.Message";
  contents.buttons = {{"PuzzleNotNow", "Puzzle.AskDownload.NotNow",
                   [] { PopupManager::Instance()->ClosePopup(PopupType::PuzzleAskDownload); }},
                  {"PuzzleDownload", "Puzzle.AskDownload.Get", [] {
                     // The question closes first, whether or not there is a puzzle component to
                     // open the download page.
                     PopupManager::Instance()->ClosePopup(PopupType::PuzzleAskDownload);
                     if (Puzzle* puzzle = Puzzle::Instance()) puzzle->GoToPuzzleAppDownloadPage();
                   }}};
  popup_card::Build(root, contents, popups);
}

// The card after a delivered share. It is shown beside the popup manager's popups, so it goes
// away whenever one of them opens or the screen changes.
class ShareResultCard : public eng::Component {
 public:
  eng::GameObject* panel = nullptr;
  PopupScreen* screen = nullptr;
  eng::Text* location = nullptr;

  // Each handler is added with this component as its key, and OnDestroy removes it by the same
  // key. A new subscription here needs its removal there, or the event would call into a destroyed
  // card.
  void Awake() override {
    Sharing::OnDelivered.Add([this](const std::string& path) { Show(path); }, this);
    PopupManager::OnBeforeOpenPopup.Add([this](PopupType) { Hide(); }, this);
    WindowManager::OnBeforeScreenChange.Add([this](ScreenType, ScreenType) { Hide(); }, this);
  }
  void OnDestroy() override {
    Sharing::OnDelivered.Remove(this);
    PopupManager::OnBeforeOpenPopup.Remove(this);
    WindowManager::OnBeforeScreenChange.Remove(this);
  }
  // The card acts only on events and button presses, so it asks for no frame updates.
  bool WantsUpdate() const override { return false; }

  // Also false before BuildResultCard has set the panel, which lets Hide use the panel without a
  // check of its own.
  bool Shown() const { return panel && panel->activeSelf(); }

  void Show(const std::string& path) {
    // Kept for Open and CopyLocation, which run later from the buttons; a newer delivery replaces
    // it.
    picture = path;
    if (location) location->SetText(path);
    // The popups close before the card shows, so the card does not end up beside the choices that
    // started the share.
    if (PopupManager* popups = PopupManager::Instance()) popups->CloseAllPopups();
    // The popup screen does the showing when the panel has one; otherwise the panel is simply
    // switched on. Hide makes the same choice.
    if (screen) screen->Show();
    else if (panel) panel->SetActive(true);
  }
  void Hide() {
    if (!Shown()) return;
    if (screen) screen->Hide();
    else panel->SetActive(false);
  }
  void Open() {
    // The card goes away first, so a failure leaves just the notification on screen.
    Hide();
    if (!eng::Application::OpenFile(picture)) PopupManager::Instance()->ShowNotificationBasedOnTerm(kOpenFailedTerm);
  }
  void CopyLocation() {
    Hide();
    if (eng::Application::SetClipboardText(picture)) eng::Log::Info("Share: the location is on the clipboard");
  }

 private:
  std::string picture;
};

// Searches inactive objects too and gives null when no card has been built.
ShareResultCard* ResultCard() {
  std::vector<ShareResultCard*> cards = eng::Engine::Current()->FindComponents<ShareResultCard>(true);
  return cards.empty() ? nullptr : cards.front();
}

void BuildResultCard(eng::Transform* root) {
  // The component sits on an object of its own and not on the panel, which stays inactive until a
  // share is delivered. The button handlers below hold it as a plain pointer, so it has to live as
  // long as the panel's buttons.
  auto* result = eng::GameObject::CreateIn(*root->gameObject()->scene(), "ShareResult")->AddComponent<ShareResultCard>();
  popup_card::CardContents contents;
  contents.panelName = SharePanels::RESULT_PANEL;
  contents.icon = style::ICON_CONFIRM;
  contents.titleTerm = "Share.Result.Title";
  contents.contentHeight = kLocationHeight;
  contents.buttons = {{"ShareCopyLocation", "Share.Result.CopyLocation", [result] { result->CopyLocation(); }},
                  {"ShareOpen", "Share.Result.Open", [result] { result->Open(); }}};
  contents.link = {"ShareResultClose", "Share.Result.Done", [result] { result->Hide(); }};
  popup_card::Card card = popup_card::BuildPanel(root, contents);
  result->panel = card.panel;
  result->screen = card.screen;
  result->location = Label("Location", card.content, "", style::FONT_BODY, style::TYPE_CAPTION * style::REFERENCE_HEIGHT,
                           false, style::TEXT_SECONDARY);
  card.panel->SetActive(false);
}

// Empty when there is no Pictures folder, which FileNames turns into an empty list, so
// "sharedFiles" reports 0 and no path starting at the root is listed.
std::string PicturesSubfolder() {
  std::string pictures = eng::user_dirs::PicturesFolder();
  return pictures.empty() ? std::string() : pictures + "/" + std::string(pictures_copy::kSubfolder);
}

// Names without their folders, leaving out those that start with a dot. A folder that cannot be
// listed gives an empty list, the same as an empty folder.
std::vector<std::string> FileNames(const std::string& folder) {
  std::vector<std::string> names;
  eng::fs::FileError error;
  if (folder.empty()) return names;
  if (auto files = eng::fs::List(folder, error)) {
    for (const std::string& file : *files) {
      // "a/b.png" gives "b.png". Without a slash, rfind returns npos, and adding 1 wraps to 0, so
      // the whole string is kept.
      std::string name = file.substr(file.rfind('/') + 1);
      if (!name.starts_with('.')) names.push_back(name);
    }
  }
  return names;
}

// Puts a space before every name but the first: "a.png" and "b.png" give "a.png b.png", and no
// names give an empty string.
std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
  return text;
}

}  // namespace

void SharePanels::Build(eng::Transform* uiRoot, PopupManager& popups) {
  ChoiceSlots canvas = BuildShareDrawing(uiRoot, popups);
  ChoiceSlots gallery = BuildShareFromGallery(uiRoot, popups);
  BuildPuzzleAskDownload(uiRoot, popups);
  BuildResultCard(uiRoot);
  eng::GameObject* holder = eng::GameObject::CreateIn(*uiRoot->gameObject()->scene(), "SocialManager");
  auto* social = holder->AddComponent<SocialManager>();
  // The canvas and gallery cards each have their own slots, so the manager gets two sets to
  // switch.
  social->facebookButton = canvas.facebook;
  social->twitterButton = canvas.twitter;
  social->whatsappButton = canvas.whatsapp;
  social->galleryFacebookButton = gallery.facebook;
  social->galleryTwitterButton = gallery.twitter;
  social->galleryWhatsappButton = gallery.whatsapp;
  holder->AddComponent<Puzzle>();
  RegisterScriptState();
}

void SharePanels::RegisterScriptState() {
  using eng::StateReport;
  StateReport::Register("sharedFiles", [] {
    return StateReport::JsonNumber(static_cast<double>(FileNames(PicturesSubfolder()).size()));
  });
  StateReport::Register("tempshare", [] { return StateReport::JsonString(Joined(FileNames(Sharing::TempSharePath()))); });
  StateReport::Register("shareResult", [] {
    // The card is looked up on each query, so the key can be registered without one and then
    // answers "false".
    ShareResultCard* card = ResultCard();
    return std::string(card && card->Shown() ? "true" : "false");
  });
  StateReport::Register("clipboard", [] { return StateReport::JsonString(eng::Application::ClipboardText()); });
}
