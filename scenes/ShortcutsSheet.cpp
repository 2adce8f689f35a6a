/*
 * Lays out a card of keyboard shortcuts, one row per table entry, with a key cap at one side and
 * its action at the other. A component on the panel remembers every cap and action and swaps their
 * sides to follow the reading direction. Texts are bound to localisation terms, and the state keys
 * report whether a sheet is shown and whether the window is full screen.
 */
#include "scenes/ShortcutsSheet.h"

#include <iterator>
#include <string>
#include <vector>

#include "chrome/LanguageManager.h"
#include "chrome/PopupScreen.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Transform.h"
#include "platform/backend/StateReport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/CanvasUi.h"
#include "scenes/PopupCard.h"
#include "scenes/Style.h"
#include "session/KeyboardShortcuts.h"

using namespace canvas_ui;

namespace shortcuts_sheet {
namespace {

// Both fields are localisation terms, not the shown text. Two rows may share an action, as the
// zoom keys and the wheel do.
struct Row {
  const char* keys;    // the keys' term (their names differ by language: Ctrl, Strg)
  const char* action;  // what they do
};

// In the order a user meets them: undoing, zooming, moving, colouring, the window.
constexpr Row kRows[] = {
    {"Shortcuts.Key.Undo", "Shortcuts.Undo"},
    {"Shortcuts.Key.Redo", "Shortcuts.Redo"},
    {"Shortcuts.Key.Zoom", "Shortcuts.Zoom"},
    {"Shortcuts.Key.Wheel", "Shortcuts.Zoom"},
    {"Shortcuts.Key.WholePage", "Shortcuts.WholePage"},
    {"Shortcuts.Key.Arrows", "Shortcuts.Pan"},
    {"Shortcuts.Key.MiddleButton", "Shortcuts.Pan"},
    {"Shortcuts.Key.Pencils", "Shortcuts.Pencils"},
    {"Shortcuts.Key.FullScreen", "Shortcuts.FullScreen"},
    {"Shortcuts.Key.Back", "Shortcuts.Back"},
    {"Shortcuts.Key.Help", "Shortcuts.Help"},
};
// Counted from the table, so a new row also makes the card taller.
constexpr int kRowCount = static_cast<int>(std::size(kRows));

// The key cap and the action keep to the "Caption" and "Tile" boxes their terms are checked in.
constexpr float kKeyWidth = 272;
constexpr float kKeyHeight = 64;
constexpr float kActionWidth = 464;
constexpr float kColumnGap = style::SPACE_M;
constexpr float kRowHeight = 72;
constexpr float kRowGap = style::SPACE_XS;
// A gap lies between rows but not after the last: 11 rows make 11 * 72 = 792 plus 10 gaps.
constexpr float kRowsHeight = kRowCount * kRowHeight + (kRowCount - 1) * kRowGap;

// `bold` marks a key cap and also picks the alignment: caps are centred, while actions use the
// natural alignment.
eng::Text* BoundLabel(const char* name, eng::Transform* parent, const char* term, bool bold, eng::Color color) {
  const float size = style::TYPE_LABEL * style::REFERENCE_HEIGHT;
  eng::Text* label = Label(name, parent, "", style::FONT_BODY, size, bold, color);
  eng::TextStyle textStyle = label->style();
  textStyle.alignment = bold ? eng::TextAlignment::Center : eng::TextAlignment::Natural;
  label->SetStyle(textStyle);
  LanguageManager::BindText(label, term);
  return label;
}

// The key caps stand at the reading direction's start (on the right in Arabic), set each time the
// sheet shows and when the language changes under it.
class SheetColumns : public eng::Component {
 public:
  std::vector<eng::Ref<eng::GameObject>> caps, actions;

  bool WantsUpdate() const override { return false; }
  void Awake() override {
    // Covers a language change while the sheet is open; OnEnable covers one made while it was
    // hidden.
    LanguageManager::OnLanguageChanged().Add([this] { Follow(); }, this);
  }
  void OnEnable() override { Follow(); }
  void OnDestroy() override { LanguageManager::OnLanguageChanged().Remove(this); }

  void Follow() {
    // Left to right, caps go to x 0 and actions to x 1; right to left, the two swap.
    const float start = LanguageManager::IsRightToLeft() ? 1.0f : 0.0f;
    for (auto& cap : caps) Anchor(cap.get(), start);
    for (auto& action : actions) Anchor(action.get(), 1 - start);
  }

 private:
  static void Anchor(eng::GameObject* object, float x) {
    if (!object) return;
    // Anchor and pivot move together, so the box's own edge lies flush with the row's edge and
    // does not stick out past it.
    object->transform()->SetAnchors({x, 0.5f}, {x, 0.5f});
    object->transform()->SetPivot({x, 0.5f});
  }
};

void BuildRow(eng::Transform* content, int index, const Row& row, SheetColumns& columns) {
  // Rows run down from the content's top: row 0 at 0, row 2 at 2 * 72 plus two gaps. The sign is
  // turned for the position, where up is positive.
  const float top = static_cast<float>(index) * (kRowHeight + kRowGap);
  // The line is exactly as wide as cap, gap and action, so the gap stays between them whichever
  // side each one takes.
  eng::GameObject* line = Place("Row" + std::to_string(index), content, {0.5f, 1}, {0.5f, 1}, {0, -top},
                                {kKeyWidth + kColumnGap + kActionWidth, kRowHeight});
  eng::GameObject* cap = Place("Keys", line->transform(), {0, 0.5f}, {0, 0.5f}, {}, {kKeyWidth, kKeyHeight});
  Panel(cap, style::SURFACE_MUTED, style::RADIUS_SWATCH);
  BoundLabel("Text", cap->transform(), row.keys, true, style::TEXT_PRIMARY);
  eng::GameObject* action = Place("Action", line->transform(), {1, 0.5f}, {1, 0.5f}, {}, {kActionWidth, kRowHeight});
  BoundLabel("Text", action->transform(), row.action, false, style::TEXT_SECONDARY);
  // Registered with the columns, or this row would keep its left-to-right places in every
  // language.
  columns.caps.emplace_back(cap);
  columns.actions.emplace_back(action);
}

}  // namespace

PopupScreen* Build(eng::Transform* root) {
  popup_card::CardContents contents;
  contents.panelName = PANEL_NAME;
  contents.titleTerm = "Shortcuts.Title";
  contents.contentHeight = kRowsHeight;
  // No handler yet: the close button has to hide the card's screen, which exists only once
  // BuildPanel returns.
  contents.buttons = {{CLOSE_BUTTON, "Shortcuts.Close", {}}};
  popup_card::Card card = popup_card::BuildPanel(root, contents);
  auto* columns = card.panel->AddComponent<SheetColumns>();
  for (int i = 0; i < kRowCount; ++i) BuildRow(card.content, i, kRows[i], *columns);
  // The lists were empty when the component was added, so the sides are set again now that the
  // rows exist.
  columns->Follow();
  // The handler holds a reference it checks at each press, so a press after the screen is gone
  // does nothing.
  eng::Ref<PopupScreen> screen = card.screen;
  card.buttons[0]->onClick.Add([screen] {
    if (PopupScreen* live = screen.get()) live->Hide();
  });
  return card.screen;
}

void RegisterStateKeys() {
  using eng::StateReport;
  // Reaches the sheet through the keyboard shortcuts that hold it, inactive ones included. With no
  // such component, or none with a sheet, the answer is "false".
  StateReport::Register("shortcutsSheet", [] {
    for (KeyboardShortcuts* shortcuts : eng::Engine::Current()->FindComponents<KeyboardShortcuts>(true))
      if (PopupScreen* sheet = shortcuts->shortcutsSheet.get(); sheet && sheet->Shown()) return "true";
    return "false";
  });
  StateReport::Register("fullscreen", [] { return eng::Engine::Current()->input().fullScreen() ? "true" : "false"; });
}

}  // namespace shortcuts_sheet
