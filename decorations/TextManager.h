// The text side of the canvas: the font bar (one button per Latin font, in bar order, or the
// non-Latin content for a non-Latin text), the making of a text (from a font button tap, at the
// middle two thirds up; dragged out of the bar, under the finger; from a saved record), the one
// text being edited at a time and the on-screen keyboard that types into it. The keyboard belongs
// to the edited text: it closes when editing ends, so typing never lands in another text.
#pragma once

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "decorations/FontSelectionMode.h"
#include "decorations/TextUndoStackObject.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace eng {
class Component;
class GameObject;
class OnScreenKeyboard;
class ScrollRect;
class Transform;
}  // namespace eng
class TextDrawer;
class TextObject;
struct TextSaveObject;

class TextManager : public Singleton<TextManager> {
 public:
  static constexpr float MIN_TEXT_SIZE_SCREENWIDTH_PERCENTAGE = 0.2f;
  static constexpr float MAX_TEXT_SIZE_SCREENWIDTH_PERCENTAGE = 0.8f;
  // The scene layer of a text's touch area, which the hit test looks for.
  static constexpr const char* TEXT_AREA_LAYER = "TextArea";
  // The localisation term of the example text a new text shows.
  static constexpr const char* INITIAL_TEXT_TERM = "TextTool.InitialText";

  // Run whenever the user makes a text.
  eng::Event<> OnCreateText;

  // Scene data: a new text under the given parent, its frame hidden; a font button for a Latin
  // font under the bar's Latin content (its TextSelectionButton set up, its name the font's).
  std::function<TextObject*(eng::Transform* parent)> textTemplate;
  std::function<eng::GameObject*(eng::Transform* content, std::string_view font)> fontButtonTemplate;
  eng::Ref<eng::GameObject> fontPanelContentLatin;
  eng::Ref<eng::GameObject> fontPanelContentNonLatin;
  eng::Ref<eng::ScrollRect> fontScroll;
  eng::Ref<TextDrawer> textDrawer;
  eng::Ref<eng::GameObject> textContainerParent;  // the same object that holds every stamp
  float fontButtonWidth = 0;  // in the bar's units

  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override { hasFocus_ = focused; }
  void OnDestroy() override;

  TextObject* TextInEditMode() const;
  bool IsTextInEditMode() const { return TextInEditMode() != nullptr; }
  bool IsTextDragable() const;

  void ActivateTextEditMode(TextObject* text, bool instantiating);
  // The first argument has no effect; the bounce plays only with `animation` and the app in focus.
  // The keyboard closes, and the change since editing began goes onto the undo history.
  void DeactivateTextEditMode(bool tappedGreenButtonInToolset, bool animation);
  void DeactivateEditModeIfClickedOutsideTextInEditMode(eng::Vec2 touchPosition);
  void SetPosition(eng::Vec3 position);

  // A new text in `color` with the active font, draggable under the finger at `position`, or at the
  // middle two thirds up when `position` is (0, 0, 0). It is the edited text; the keyboard opens
  // for it once (`CanOpenKeyboard`).
  TextObject* InstantiateText(eng::Vec3 position, eng::Color color, eng::Ref<eng::Component> fontMotherBackground);
  // A text from a saved record; an unknown font falls back to the first Latin font.
  TextObject* InstantiateText(const TextSaveObject& record);

  // Opens the keyboard on the edited text, empty while it shows the example text.
  void OpenKeyBoard();
  bool IsKeyboardOpen() const;
  eng::OnScreenKeyboard* Keyboard() const { return inputKeyboard_.get(); }
  bool CanOpenKeyboard() const { return canOpenKeyboard_; }
  // Opens the keyboard when a new text is waiting for it, once.
  void OpenKeyboardIfRequested();

  // "Bold", "Italic" and "Underline" toggle their bit; any other name takes `previousStyle` unless
  // it is -1. The text's style buttons then show their icons.
  void SetFontStyle(std::string_view buttonName, TextObject* text, int previousStyle);
  // The edited text takes that font (in its font mode).
  void SetFont(std::string_view fontAssetName);
  const std::string& ActiveFont() const { return activeFont_; }
  void SetActiveFont(std::string_view font) { activeFont_ = std::string(font); }
  // The background of the Latin font button of that font, else of the first button.
  eng::Ref<eng::Component> GetFontTemplateBackground(std::string_view previousFontName) const;
  // Whether the edited text can stay in the Latin fonts (yes without an edited text).
  bool IsFontSelectionAllowed() const;
  // Whether the edited text is empty or white space only.
  bool ContainsOnlySpaceCharacter() const;
  // The bar shows the content of the edited text's font mode (the Latin one without a text).
  void ToggleFontPanelContent();
  // The example text in the current language.
  std::string InitialText() const;

  FontSelectionMode LastTextFontMode() const { return lastTextFontMode_; }
  void SetLastTextFontMode(FontSelectionMode mode) { lastTextFontMode_ = mode; }
  bool IsLastTextNonLatin() const { return lastTextFontMode_ == FontSelectionMode::NonLatin; }

  // Whether the first UI hit under the pointer lies on a text's touch area; that text is remembered.
  bool IsTextUnderRaycast();
  TextObject* TextUnderRaycast() const;

  // "fontbar", "colorbar", ... raise that bar of the select bar.
  void ShowSelectBar(const std::string& bar);
  void ShowExtendBar(bool shown);

  // Undo of kinds 7 to 9 for the text whose container is `object`: a created one is destroyed, a
  // changed one takes the snapshot back, a removed one is shown again. The caller ends editing
  // before it takes the entry, so a change still being edited is the entry undone first.
  void UndoCreateText(eng::GameObject* object);
  void UndoChangeText(eng::GameObject* object, const TextUndoStackObject& previous);
  void UndoRemoveText(eng::GameObject* object);

  // Destroys every text under the container; no text is edited and no keyboard open afterwards.
  void ClearObjects();
  // The texts shown, in stacking order.
  std::vector<TextObject*> VisibleTexts() const;
  // The Latin font buttons in bar order.
  const std::vector<eng::Ref<eng::GameObject>>& FontButtons() const { return fontButtons_; }

 private:
  void SetTextTemplateValues();
  void BuildFontBar();
  TextObject* MakeText();
  void HandleKeyboardInput();
  void CloseKeyboard();
  void OnTyped(TextObject& text, const std::string& typed);
  void FinishTyping(TextObject& text);

  std::vector<eng::Ref<eng::GameObject>> fontButtons_;
  eng::Ref<TextObject> textInEditMode_;
  eng::Ref<TextObject> textUnderRaycast_;
  std::shared_ptr<eng::OnScreenKeyboard> inputKeyboard_;
  std::string activeFont_;
  FontSelectionMode lastTextFontMode_ = FontSelectionMode::Latin;
  float toolsetScaleDownValue_ = 1;
  float handleSide_ = 0;
  bool canOpenKeyboard_ = false;
  bool initialExampleTextPresent_ = false;
  bool hasFocus_ = true;
  std::minstd_rand random_{29};
};
