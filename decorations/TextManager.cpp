/*
 * Runs the life of texts on the drawing: making or restoring them, editing one at a time, typing
 * into it and undoing. A new text is registered for undo, then made the edited one; the keyboard
 * opens later on request, and Update copies its words into the text each frame until it closes.
 * Ending the edit closes the keyboard, pushes the change to undo and remembers the font mode for
 * the next text. The font bar follows the edited text, switching between its Latin and non-Latin
 * panels.
 */
#include "decorations/TextManager.h"

#include <algorithm>
#include <cmath>

#include "canvas/CanvasBackground.h"
#include "canvas/DrawerMain.h"
#include "canvas/UndoStackObject.h"
#include "canvas/ZoomContainer.h"
#include "chrome/LanguageManager.h"
#include "colour/ShowExtendBar.h"
#include "core/SceneHelper.h"
#include "decorations/DecorationChildren.h"
#include "decorations/DecorationRecords.h"
#include "decorations/DecorationSizes.h"
#include "decorations/FontTable.h"
#include "decorations/TextDrawer.h"
#include "decorations/TextObject.h"
#include "decorations/TextRules.h"
#include "decorations/TextSelectionButton.h"
#include "session/WindowManager.h"
#include "platform/Engine.h"
#include "platform/EventSystem.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "platform/SpriteRenderer.h"
#include "platform/Transform.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenKeyboard.h"
#include "platform/ui/ScrollRect.h"

namespace {

// A zoom that is zero, negative or not finite counts as 1, as does a missing container, so text
// sizes are never worked out from such a value.
float ZoomScale() {
  ZoomContainer* zoom = ZoomContainer::Instance();
  float scale = zoom ? zoom->CurrentZoomFactor().x : 1;
  return std::isfinite(scale) && scale > 0 ? scale : 1;
}

// The upright box around all four corners, so a turned rectangle gives a larger one: corners
// (0,0), (1,1), (0,2), (-1,1) give x -1, y 0, width 2, height 2.
eng::Rect WorldRect(const eng::Transform* t) {
  SceneHelper::Corners c = SceneHelper::GetWorldCorners(t);
  float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
  float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
  return {x0, y0, x1 - x0, y1 - y0};
}

// Tested in the rectangle's own space, so its rotation and scale are taken into account; points on
// the edge count as inside.
bool Inside(const eng::Transform& rect, eng::Vec2 world) {
  eng::Vec2 local = rect.InverseTransformPoint(world);
  eng::Rect r = rect.rect();
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

TextObject* TextOf(eng::GameObject* object) { return object ? object->GetComponent<TextObject>() : nullptr; }

// The words as they show while typing: the IME's text being composed stands at the caret.
std::string WithComposition(const eng::OnScreenKeyboard& keyboard) {
  std::string shown = keyboard.text();
  // The caret is held to the text's length because insert throws beyond the end. "helo" with the
  // caret at 3 and "l" being composed shows "hello".
  if (!keyboard.composition().empty()) shown.insert(std::min(keyboard.caret(), shown.size()), keyboard.composition());
  return shown;
}

}  // namespace

void TextManager::Start() {
  // Set before the bar is built, because BuildFontBar looks up this font's button for the drawer's
  // first font mark.
  activeFont_ = std::string(decorations::kLatinFonts[0]);
  SetTextTemplateValues();
  BuildFontBar();
  ToggleFontPanelContent();
}

void TextManager::OnDestroy() {
  // Closed directly and not through CloseKeyboard, so no last words are written into a text during
  // teardown.
  if (inputKeyboard_) inputKeyboard_->Close();
  inputKeyboard_.reset();
  Singleton<TextManager>::OnDestroy();
}

// Handles keep a size a finger can hold on small screens and do not crowd large ones.
void TextManager::SetTextTemplateValues() {
  const eng::ScreenFacts& screen = eng::Engine::Current()->screen();
  // A screen that reports no density is taken as 160 dpi, which also avoids dividing by zero. The
  // diagonal is in inches: 1600 x 1200 at 200 dpi gives 10.
  float dpi = screen.dpi > 0 ? screen.dpi : 160;
  float diagonal = std::hypot(static_cast<float>(screen.height), static_cast<float>(screen.width)) / dpi;
  toolsetScaleDownValue_ = decorations::ToolsetScaleDownValue(screen.height);
  handleSide_ = decorations::HandleFraction(diagonal) * static_cast<float>(screen.height);
}

void TextManager::BuildFontBar() {
  eng::GameObject* content = fontPanelContentLatin.get();
  if (!content || !fontButtonTemplate) return;
  for (std::string_view font : decorations::kLatinFonts) {
    eng::GameObject* button = fontButtonTemplate(content->transform(), font);
    if (!button) continue;
    button->SetName(std::string(font));
    button->SetActive(true);
    fontButtons_.emplace_back(button);
  }
  // Counts the buttons really made, not the fonts listed. Five buttons of 100 with padding 10 + 10
  // and spacing 8 need 500 + 20 + 32 = 552; the max keeps an empty bar from subtracting a gap.
  float n = static_cast<float>(fontButtons_.size());
  float width = fontButtonWidth * n;
  if (auto* layout = content->GetComponent<eng::HorizontalLayoutGroup>())
    width += static_cast<float>(layout->padding().left + layout->padding().right) +
             layout->spacing() * std::max(n - 1, 0.0f);
  content->transform()->SetOffsetMax({width, content->transform()->offsetMax().y});
  if (TextDrawer* drawer = textDrawer.get()) drawer->FontBackground = GetFontTemplateBackground(activeFont_);
}

TextObject* TextManager::TextInEditMode() const { return textInEditMode_.get(); }

bool TextManager::IsTextDragable() const {
  TextObject* text = TextInEditMode();
  return text && text->IsDragable;
}

void TextManager::ActivateTextEditMode(TextObject* text, bool instantiating) {
  // The drawing is marked for saving even when the text is null or already being edited.
  if (DrawerMain* drawer = DrawerMain::Instance()) drawer->SetBoolSaveNecessary(true);
  if (!text || text == TextInEditMode()) return;
  // The old text must be ended before the reference changes, since DeactivateTextEditMode works on
  // whichever text is current.
  if (IsTextInEditMode()) DeactivateTextEditMode(false, true);
  textInEditMode_ = text;
  text->SetMaterial(FontMaterial::Outline);
  text->CreateUndoStackObjectAndSetAsLastSibling(instantiating);
  text->ToggleToolset(true);
  text->ToggleFontButtonBackground(true);
  text->IsDragable = true;
  // Comes after the reference is set, because the panel is chosen from the text in edit mode.
  ToggleFontPanelContent();
}

void TextManager::DeactivateTextEditMode(bool, bool animation) {
  TextObject* text = TextInEditMode();
  // The keyboard closes while the text is still the edited one: CloseKeyboard finds it through
  // TextInEditMode to write the last words, which PushChangeToUndo below must include.
  CloseKeyboard();
  textInEditMode_.reset();
  if (!text) return;
  text->IsDragable = false;
  text->PushChangeToUndo();
  text->EndEditMode();
  lastTextFontMode_ = text->FontMode();
  // The bounce is left out while the app is without focus.
  if (hasFocus_ && animation) text->DoDeselectAnimation();
}

// A press on a font button reaches here too: a tap gives the edited text that font, so the text
// stays edited, yet held still, so that a drag out of the bar makes a new text instead.
void TextManager::DeactivateEditModeIfClickedOutsideTextInEditMode(eng::Vec2 touchPosition) {
  TextObject* text = TextInEditMode();
  if (!text || Inside(*text->transform(), touchPosition)) return;
  if (DrawerMain* drawer = DrawerMain::Instance(); drawer && drawer->TextMotherTouched()) {
    text->IsDragable = false;
    return;
  }
  DeactivateTextEditMode(false, true);
  ShowSelectBar("fontbar");
}

void TextManager::SetPosition(eng::Vec3 position) {
  if (TextObject* text = TextInEditMode()) text->SetTextContainerPosition(position, true);
}

// Gives a bare text with its tag and handle sizes; the callers fill in words, font and place. Null
// when the template, its parent or the new object is missing, so callers must check.
TextObject* TextManager::MakeText() {
  eng::GameObject* parent = textContainerParent.get();
  if (!parent || !textTemplate) {
    eng::Log::Warning("TextManager: there is no text template or container; no text is made.");
    return nullptr;
  }
  TextObject* text = textTemplate(parent->transform());
  if (!text) return nullptr;
  text->gameObject()->SetTag(TextObject::TAG);
  text->ToolsetScaleDownValue = toolsetScaleDownValue_;
  text->handleSide = handleSide_;
  return text;
}

TextObject* TextManager::InstantiateText(eng::Vec3 position, eng::Color color,
                                         eng::Ref<eng::Component> fontMotherBackground) {
  OnCreateText.Raise();
  // An all-zero position means no place was chosen: the text goes to the default place and starts
  // out not draggable. Any other position is kept and draggable.
  bool draggable = position != eng::Vec3{};
  TextObject* text = MakeText();
  if (!text) return nullptr;
  const eng::ScreenFacts& screen = eng::Engine::Current()->screen();
  if (!draggable) position = decorations::DefaultTextPosition(screen.width, screen.height);
  text->SetDefaultValues(position, color, activeFont_, std::move(fontMotherBackground), draggable, lastTextFontMode_);
  text->SetText(InitialText());
  text->InitializeSize(screen.width, ZoomScale(), {});
  if (DrawerMain* drawer = DrawerMain::Instance()) drawer->addToUndoStack({text->gameObject(), UndoAction::CreateText});
  ActivateTextEditMode(text, true);
  // Only asks for the keyboard; the next OpenKeyboardIfRequested opens it.
  canOpenKeyboard_ = true;
  return text;
}

// A restored text does not enter edit mode, adds no undo entry and raises no creation event. The
// record is turned into plain values first, with the colouring page's world box, when there is
// one, as reference.
TextObject* TextManager::InstantiateText(const TextSaveObject& record) {
  RecordRestoreContext context;
  CanvasBackground* layers = CanvasBackground::Instance();
  eng::Renderer* layer = layers ? layers->LoadedColoringPage() : nullptr;
  if (layer) context.layer = WorldRect(layer->transform());
  context.screenHeight = eng::Engine::Current()->screen().height;
  context.random01 = [this] { return std::uniform_real_distribution<float>(0, 1)(random_); };
  // Both ends are included, so whole numbers from -200 to 199 can come out.
  context.randomDistance = [this] { return std::uniform_int_distribution<int>(-200, 199)(random_); };
  TextRestore restore = RestoreText(record, context);
  TextObject* text = MakeText();
  if (!text) return nullptr;
  text->SetLoadedValues(restore);
  text->InitializeSize(eng::Engine::Current()->screen().width, ZoomScale(), {});
  text->fontMotherBackgroundImage = GetFontTemplateBackground(text->Font());
  return text;
}

std::string TextManager::InitialText() const { return LanguageManager::GetTranslatedText(INITIAL_TEXT_TERM); }

void TextManager::OpenKeyBoard() {
  TextObject* text = TextInEditMode();
  if (!text) return;
  std::string start = decorations::KeyboardStartText(text->Text(), InitialText());
  // An empty start means the example words still stand in the text though the keyboard holds
  // nothing; the flag keeps HandleKeyboardInput from wiping them.
  initialExampleTextPresent_ = start.empty();
  eng::KeyboardOptions options;
  SceneHelper::Corners c = SceneHelper::GetWorldCorners(text->transform());
  options.caretArea = {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
  inputKeyboard_ = eng::OnScreenKeyboard::Open(start, options);
}

bool TextManager::IsKeyboardOpen() const { return inputKeyboard_ && inputKeyboard_->active(); }

void TextManager::OpenKeyboardIfRequested() {
  if (!canOpenKeyboard_) return;
  // Cleared before opening, so a request is used up once, even if no text is being edited by then.
  canOpenKeyboard_ = false;
  OpenKeyBoard();
}

void TextManager::Update() { HandleKeyboardInput(); }

// The example text stays until the first character; a keyboard that closed by any way (Enter,
// Escape, another keyboard taking over) counts as done, so no text is left empty.
void TextManager::HandleKeyboardInput() {
  if (!inputKeyboard_) return;
  TextObject* text = TextInEditMode();
  if (!text) {
    CloseKeyboard();
    return;
  }
  // Read before the check for a closed keyboard, so words entered just before it closed still
  // reach the text.
  std::string typed = WithComposition(*inputKeyboard_);
  // Once something has been typed the flag drops, and deleting everything then does empty the text
  // until typing ends.
  if (!(initialExampleTextPresent_ && typed.empty())) {
    initialExampleTextPresent_ = false;
    if (typed != text->Text()) OnTyped(*text, typed);
  }
  if (inputKeyboard_->active()) return;
  eng::Log::Info("Text Keyboard closed..");
  inputKeyboard_.reset();
  FinishTyping(*text);
}

void TextManager::OnTyped(TextObject& text, const std::string& typed) {
  // Typing can switch the text between Latin and non-Latin fonts, so the mode is compared around
  // the change; only a switch touches the button mark and the panel.
  FontSelectionMode before = text.FontMode();
  text.OnTypeText(typed);
  if (text.FontMode() != before) {
    lastTextFontMode_ = text.FontMode();
    if (text.IsNonLatin()) text.ToggleFontButtonBackground(false);
    else text.SetNewFontButtonBackground(GetFontTemplateBackground(text.Font()));
    ToggleFontPanelContent();
  }
  // Fitted last, when words and font are both settled.
  text.FitToWords();
}

void TextManager::FinishTyping(TextObject& text) {
  std::string example = InitialText();
  // A text left blank gets the example words back, through OnTyped so that font mode and size
  // follow them.
  if (decorations::ContainsOnlySpaceCharacter(text.Text())) OnTyped(text, example);
  initialExampleTextPresent_ = false;
}

void TextManager::CloseKeyboard() {
  // The member is emptied first, so anything below that asks for the keyboard finds none open.
  std::shared_ptr<eng::OnScreenKeyboard> keyboard = std::move(inputKeyboard_);
  inputKeyboard_.reset();
  if (!keyboard) return;
  TextObject* text = TextInEditMode();
  // Takes the committed words without the composition: if "hel" was committed and "lo" was still
  // being composed, the text showed "hello" and ends as "hel".
  if (text && !(initialExampleTextPresent_ && keyboard->text().empty()) && keyboard->text() != text->Text())
    OnTyped(*text, keyboard->text());
  keyboard->Close();
  if (text) FinishTyping(*text);
}

void TextManager::SetFontStyle(std::string_view buttonName, TextObject* text, int previousStyle) {
  if (!text) return;
  // Any other button name means going back to `previousStyle`, where -1 stands for nothing to go
  // back to.
  if (buttonName == "Bold" || buttonName == "Italic" || buttonName == "Underline") text->SetFontStyleFromButton(buttonName);
  else if (previousStyle != -1) text->UndoFontStyle(previousStyle);
}

void TextManager::SetFont(std::string_view fontAssetName) {
  if (TextObject* text = TextInEditMode()) text->OnFontChangeTextAdjustment(fontAssetName);
}

// Falls back to the first button's background when no button has that font; the result is empty
// only if no usable button exists or the chosen one has no background.
eng::Ref<eng::Component> TextManager::GetFontTemplateBackground(std::string_view previousFontName) const {
  eng::Ref<eng::Component> first;
  for (const auto& ref : fontButtons_) {
    eng::GameObject* button = ref.get();
    auto* selection = button ? button->GetComponent<TextSelectionButton>() : nullptr;
    if (!selection) continue;
    eng::Ref<eng::Component> background = selection->backgroundImage.get();
    if (!first) first = background;
    if (selection->font == previousFontName) return background;
  }
  return first;
}

bool TextManager::IsFontSelectionAllowed() const {
  TextObject* text = TextInEditMode();
  return !text || decorations::IsFontSelectionAllowed(text->Text(), text->Font());
}

bool TextManager::ContainsOnlySpaceCharacter() const {
  TextObject* text = TextInEditMode();
  return text && decorations::ContainsOnlySpaceCharacter(text->Text());
}

void TextManager::ToggleFontPanelContent() {
  TextObject* text = TextInEditMode();
  // A text still initializing leaves the panels as they are.
  if (text && !text->DoneInitializing()) return;
  bool nonLatin = text && text->IsNonLatin();
  eng::GameObject* latin = fontPanelContentLatin.get();
  eng::GameObject* other = fontPanelContentNonLatin.get();
  if (latin) latin->SetActive(!nonLatin);
  if (other) other->SetActive(nonLatin);
  eng::GameObject* shown = nonLatin ? other : latin;
  // The scroll area must be pointed at the panel now active, or it would go on moving the hidden
  // one.
  if (eng::ScrollRect* scroll = fontScroll.get(); scroll && shown) scroll->SetContent(shown->transform());
}

bool TextManager::IsTextUnderRaycast() {
  // Forgotten first, so a failed test never leaves the text of an earlier touch behind.
  textUnderRaycast_.reset();
  const eng::Input& input = eng::Engine::Current()->input();
  eng::EventSystem* events = eng::EventSystem::current();
  if (!events || input.touchCount() == 0) return false;
  eng::RaycastResult hit;
  if (!events->Raycast(input.GetTouch(0).position, hit)) return false;
  eng::GameObject* object = hit.gameObject.get();
  if (!object || object->layer() != eng::Layers::NameToLayer(TEXT_AREA_LAYER)) return false;
  // The touch lands on a text area, and the TextObject sits on that area's parent.
  eng::Transform* parent = object->transform()->parent();
  TextObject* text = parent ? parent->gameObject()->GetComponent<TextObject>() : nullptr;
  if (!text) return false;
  textUnderRaycast_ = text;
  return true;
}

TextObject* TextManager::TextUnderRaycast() const { return textUnderRaycast_.get(); }

void TextManager::ShowSelectBar(const std::string& bar) {
  if (WindowManager* windows = WindowManager::Instance()) windows->DoShowBar(bar);
}

void TextManager::ShowExtendBar(bool shown) {
  WindowManager* windows = WindowManager::Instance();
  if (!windows) return;
  if (!shown) windows->HideExtendBar();
  else if (::ShowExtendBar* bar = windows->extendBar) bar->SetShown(true);
}

void TextManager::UndoCreateText(eng::GameObject* object) {
  TextObject* text = TextOf(object);
  if (!text) return;
  // Editing ends before the object is destroyed, so the keyboard closes and the edit reference is
  // dropped first; no bounce is played.
  if (text == TextInEditMode()) DeactivateTextEditMode(false, false);
  eng::GameObject::Destroy(object);
}

void TextManager::UndoChangeText(eng::GameObject* object, const TextUndoStackObject& previous) {
  if (TextObject* text = TextOf(object)) text->ApplyUndo(previous);
}

void TextManager::UndoRemoveText(eng::GameObject* object) {
  // Bringing a text back only activates its object, so a removal that can be undone must hide the
  // text and not destroy it.
  if (TextOf(object)) object->SetActive(true);
}

void TextManager::ClearObjects() {
  // Skips the usual end of editing: no last words are written and no undo entry is pushed for
  // texts about to go. The references are dropped before the objects are destroyed.
  if (inputKeyboard_) inputKeyboard_->Close();
  inputKeyboard_.reset();
  initialExampleTextPresent_ = false;
  canOpenKeyboard_ = false;
  textInEditMode_.reset();
  textUnderRaycast_.reset();
  decoration_children::DestroyAll<TextObject>(textContainerParent.get());
}

std::vector<TextObject*> TextManager::VisibleTexts() const {
  return decoration_children::Shown<TextObject>(textContainerParent.get());
}
