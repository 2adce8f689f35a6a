// In this file, in order: set-up (start-up, values, sizes), fonts and styles, words and their fit,
// undo snapshots, the tool frame, font mark and button bar, moving, turning and resizing, the bar's
// jump, the end of editing, selection by touch and the bar's buttons.
#include "decorations/TextObject.h"

#include <algorithm>
#include <cmath>

#include "canvas/CanvasBackground.h"
#include "canvas/DrawerMain.h"
#include "canvas/InputKeyManager.h"
#include "canvas/UndoStackObject.h"
#include "canvas/ZoomContainer.h"
#include "core/SceneHelper.h"
#include "decorations/DecorationRecords.h"
#include "decorations/DecorationSizes.h"
#include "decorations/DecorationUndoEntries.h"
#include "decorations/FontStyle.h"
#include "decorations/FontTable.h"
#include "decorations/StampManager.h"
#include "decorations/StampObject.h"
#include "decorations/TextManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/text/FontCatalog.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace {

// Texts from a saved record are placed at this depth in `SetLoadedValues`; a move through
// `SetTextContainerPosition` puts the text at 0.
constexpr float kContainerZ = -2;
// `Text()` returns a reference, so a text without its field needs an empty string that outlives
// the call.
const std::string kNoText;
constexpr float kBarWidthPerButton = 0.75f;  // of a handle's side
constexpr float kBarOffset = 0.66f;          // the bar's centre beyond the frame's edge, in handles
constexpr float kButtonOfHandle = 0.66f;

// Falls back to 1 without a zoom container and for a factor that is zero, negative, infinite or
// not a number, because `FitToolset` divides by the result.
float ZoomScale() {
  ZoomContainer* zoom = ZoomContainer::Instance();
  float scale = zoom ? zoom->CurrentZoomFactor().x : 1;
  return std::isfinite(scale) && scale > 0 ? scale : 1;
}

// The canvas's width in world units, which the size limits are fractions of.
float CanvasWidth() {
  ZoomContainer* zoom = ZoomContainer::Instance();
  return zoom ? SceneHelper::GetTransformWidth(zoom->transform(), true) : 0;
}

int TouchCount() { return eng::Engine::Current()->input().touchCount(); }

// Follows the first touch. The empty result lets callers tell "no finger" from a finger at the
// origin.
std::optional<eng::Vec2> Pointer() {
  const eng::Input& input = eng::Engine::Current()->input();
  if (input.touchCount() == 0) return std::nullopt;
  return input.GetTouch(0).position;
}

// The point is taken into the rectangle's own space first, so the test also holds for a turned or
// scaled frame. Points on the edge count as inside.
bool Inside(const eng::Transform& rect, eng::Vec2 world) {
  eng::Vec2 local = rect.InverseTransformPoint(world);
  eng::Rect r = rect.rect();
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}


// Setting an unchanged size or scale still marks the object changed, and the compositor would draw
// the text, its frame and its bar anew on every keystroke.
template <class T, class Get, class Set>
void SetIfChanged(eng::Transform& t, T value, Get get, Set set) {
  if (!((t.*get)() == value)) (t.*set)(value);
}

void Resize(eng::Transform& t, eng::Vec2 size) { SetIfChanged(t, size, &eng::Transform::sizeDelta, &eng::Transform::SetSizeDelta); }

void ShowBar(const std::string& bar) {
  if (TextManager* manager = TextManager::Instance()) manager->ShowSelectBar(bar);
}

}  // namespace

eng::Transform* TextObject::container() const { return gameObject()->transform(); }

eng::TextStyle TextObject::Style() const {
  const eng::Text* text = textField.get();
  return text ? text->style() : eng::TextStyle{};
}

// `Style()` hands out a copy, so a change to it shows only once it is written back here. The
// methods below read, change and write the style in that order.
void TextObject::SetStyle(const eng::TextStyle& style) {
  if (eng::Text* text = textField.get()) text->SetStyle(style);
}

// Fractions of the screen in pixels, x of its width and y of its height: 0.25 of a screen 1000
// wide gives 250.
eng::Vec2 TextObject::MinSize() const {
  const eng::ScreenFacts& screen = eng::Engine::Current()->screen();
  return {minSizeFraction.x * static_cast<float>(screen.width), minSizeFraction.y * static_cast<float>(screen.height)};
}

eng::Vec2 TextObject::MaxSize() const {
  const eng::ScreenFacts& screen = eng::Engine::Current()->screen();
  return {maxSizeFraction.x * static_cast<float>(screen.width), maxSizeFraction.y * static_cast<float>(screen.height)};
}

// A new text gets its look and words from the manager before this runs; the words are measured
// here, so the box shrinks to them at once.
void TextObject::Start() {
  ListenForZoom(true);
  const eng::ScreenFacts& screen = eng::Engine::Current()->screen();
  InitializeSize(screen.width, ZoomScale(), MinSize());
  FitTextField();
  // A saved text keeps its recorded size. A new one keeps the default size when nothing could be
  // measured, since a zero box would have no room for words.
  if (!LoadedFromSave) {
    eng::Vec2 rendered = RenderedValues();
    if (rendered.x > 0 && rendered.y > 0) container()->SetSizeDelta(rendered);
  }
  // Recorded again after the size limits below, because `OnZoomContainerChanged` writes this size
  // back to the box and must not bring back one outside the limits.
  temporarySize_ = container()->sizeDelta();
  // `ToggleToolset` does nothing until this is set, so it has to come before the frame is shown
  // further down.
  doneInitializing_ = true;
  CheckSizeBoundariesOnCanvas();
  temporarySize_ = container()->sizeDelta();
  OnZoomContainerChanged();
  FitTouchArea();
  RefreshStyleButtons();
  TextManager* manager = TextManager::Instance();
  bool edited = manager && manager->TextInEditMode() == this;
  if (!edited) return;
  manager->ToggleFontPanelContent();
  if (LoadedFromSave) return;
  ToggleToolset(true);
  ToggleFontButtonBackground(true);
  // Undo returns a new text to how it first showed, its box fitted to the example.
  CreateUndoStackObject();
}

// The listeners hold a bare `this` and the tweens may still be running, so both are ended here; a
// later zoom, hold or tween step would otherwise reach a destroyed text.
void TextObject::OnDestroy() {
  ListenForZoom(false);
  ListenForHold(false);
  if (bounceTween_) bounceTween_->Kill();
  if (barTween_) barTween_->Kill();
}

// Leaving the app ends editing of this text, except while the keyboard is open: then it stays the
// edited text and typing can go on.
void TextObject::OnApplicationFocus(bool focused) {
  if (focused) return;
  TextManager* manager = TextManager::Instance();
  if (manager && manager->TextInEditMode() == this && !manager->IsKeyboardOpen()) DeactivateEditMode();
}

void TextObject::ListenForZoom(bool listen) {
  // The flag keeps a second call from subscribing twice. Without a zoom container it stays as it
  // was, so a later call can still subscribe.
  if (listen == listensForZoom_) return;
  ZoomContainer* zoom = ZoomContainer::Instance();
  if (!zoom) return;
  if (listen) zoom->OnZoomChanged.Add([this] { OnZoomContainerChanged(); }, this);
  else zoom->OnZoomChanged.Remove(this);
  listensForZoom_ = listen;
}

void TextObject::SetDefaultValues(eng::Vec3 position, eng::Color color, std::string_view fontName,
                                  eng::Ref<eng::Component> fontMark, bool isDragable, FontSelectionMode mode) {
  // The mode is set before `SetFont` below, which looks the name up among the fonts of the current
  // mode. The first Latin font is what a non-Latin text returns to until another one has been
  // remembered.
  fontMode_ = mode;
  previousLatinFontName_ = std::string(decorations::kLatinFonts[0]);
  eng::TextStyle style = Style();
  style.autoSize = true;
  SetStyle(style);
  SetTextColor(color);
  SetFont(fontName);
  LoadedFromSave = false;
  IsDragable = isDragable;
  // An empty mark leaves the present one in place.
  if (fontMark) fontMotherBackgroundImage = fontMark;
  container()->SetLocalScale(eng::Vec3::One());
  container()->SetPosition(position);
}

// Takes over the record without sizing the box: the size is merely stored, and `InitializeSize`
// applies it when `Start` runs. `LoadedFromSave` therefore has to be set before `Start`.
void TextObject::SetLoadedValues(const TextRestore& restore) {
  container()->SetLocalScale(eng::Vec3::One());
  container()->SetPosition({restore.placement.position.x, restore.placement.position.y, kContainerZ});
  container()->SetLocalRotation(restore.placement.rotationZ);
  // Written after the world position, so for such a text the local position is the one that
  // counts.
  if (restore.placement.outsideLayer) container()->SetLocalPosition(restore.placement.outsideLocalPosition);
  fontMode_ = restore.isNonLatin ? FontSelectionMode::NonLatin : FontSelectionMode::Latin;
  previousLatinFontName_ = std::string(decorations::kLatinFonts[0]);
  eng::TextStyle style = Style();
  style.SetFontStyle(restore.fontStyle);
  style.autoSize = true;
  SetStyle(style);
  SetTextColor(restore.color);
  SetFont(restore.font);
  SetText(restore.text);
  LoadedFromSave = true;
  loadedSizeDelta_ = restore.placement.size;
}

void TextObject::InitializeSize(int screenWidth, float zoomScale, eng::Vec2 minSize) {
  container()->SetSizeDelta(LoadedFromSave ? loadedSizeDelta_
                                           : decorations::NewTextSize(screenWidth, zoomScale, minSize));
}

// The canvas width is in world units and the box's size in its own, so the container's overall
// scale goes along to relate the two.
void TextObject::CheckSizeBoundaries(float canvasWidth) {
  Resize(*container(),
         decorations::CheckSizeBoundaries(container()->sizeDelta(), canvasWidth, container()->lossyScale().x));
}

// Without a canvas (a text alone in a test) there are no limits to keep.
void TextObject::CheckSizeBoundariesOnCanvas() {
  float width = CanvasWidth();
  if (width > 0) CheckSizeBoundaries(width);
}

// The name is resolved within the current font mode, so a caller that changes the mode must do so
// first. The outline is worked out into the same style, which is then written once.
void TextObject::SetFont(std::string_view fontName) {
  eng::TextStyle style = Style();
  style.fontName = std::string(decorations::GetFont(fontName, IsNonLatin()));
  ApplyMaterial(style);
  SetStyle(style);
}

std::string TextObject::Font() const { return Style().fontName; }

// The chosen width stays in `outlineWidth_` while the normal material draws none, so switching
// back to the outline finds it again.
void TextObject::ApplyMaterial(eng::TextStyle& style) const {
  style.outlineWidth = material_ == FontMaterial::Outline ? outlineWidth_ : 0;
}

void TextObject::SetMaterial(FontMaterial material) {
  material_ = material;
  eng::TextStyle style = Style();
  ApplyMaterial(style);
  SetStyle(style);
}

// Applies the material anew with the new width. On a text with the normal material nothing changes
// to the eye until the outline is switched on.
void TextObject::SetFontOutlineWidth(float width) {
  outlineWidth_ = width;
  SetMaterial(material_);
}

// The box keeps the size it had under the old font; the touch area and frame then follow the new
// words, and the size limits are applied last. The outline set here marks the text as edited until
// `EndEditMode` takes it away.
void TextObject::OnFontChangeTextAdjustment(std::string_view fontAssetName) {
  eng::Log::Info("Text change OnFontChangeTextAdjustment");
  eng::Vec2 kept = container()->sizeDelta();
  SetFont(fontAssetName);
  SetMaterial(FontMaterial::Outline);
  container()->SetSizeDelta(kept);
  FitToWords();
}

int TextObject::FontStyleBits() const { return Style().FontStyle(); }

std::string TextObject::FontStyle() const { return decorations::FontStyleText(FontStyleBits()); }

// Goes through the one place that also recolours the style buttons, so taps and undo leave the
// icons matching the text.
void TextObject::ApplyFontStyle(int style) {
  eng::TextStyle s = Style();
  s.SetFontStyle(style);
  SetStyle(s);
  RefreshStyleButtons();
}

void TextObject::SetFontStyleFromButton(std::string_view buttonName) {
  // A zero offset makes the next move measure the finger's distance afresh, so a press on the
  // button bar does not shift the text later.
  fingerAndTextContainerDifference_ = {};
  // With -1 there is no earlier style to return to: the button can do no more than toggle its own
  // bit.
  ApplyFontStyle(decorations::NextFontStyle(buttonName, FontStyleBits(), -1));
  FitContainerAfterStyle();
}

void TextObject::UndoFontStyle(int previousStyle) {
  // "Previous" is none of the three button names, so the recorded style is taken whole instead of
  // a bit being toggled.
  ApplyFontStyle(decorations::NextFontStyle("Previous", FontStyleBits(), previousStyle));
}

// Bold words are wider: the box follows their width between the size limits.
void TextObject::FitContainerAfterStyle() {
  // With limits of 200 and 800, words 150 wide give a box of 200 and words 300 wide a box of 300
  // at the old height. At exactly 200, or from 800 up, the box stays as it is. `FitToWords`
  // applies the canvas limits afterwards in all cases.
  eng::Vec2 rendered = RenderedValues();
  eng::Vec2 min = MinSize(), max = MaxSize();
  eng::Vec2 size = container()->sizeDelta();
  if (rendered.x < min.x) {
    container()->SetSizeDelta({min.x, size.y});
    // Measured a second time because the new width can break the lines differently; the height is
    // kept at 1 or more.
    container()->SetSizeDelta({min.x, std::max(RenderedValues().y, 1.0f)});
  } else if (rendered.x > min.x && rendered.x < max.x) {
    container()->SetSizeDelta({rendered.x, size.y});
  }
  FitToWords();
}

void TextObject::RefreshStyleButtons() {
  int style = FontStyleBits();
  const std::pair<const eng::Ref<eng::Graphic>*, const char*> buttons[] = {
      {&boldButtonImage, "Bold"}, {&italicButtonImage, "Italic"}, {&underlineButtonImage, "Underline"}};
  // Colour 1 is for a style that is on, colour 0 for one that is off. A button without an image is
  // passed over.
  for (const auto& [image, name] : buttons)
    if (eng::Graphic* graphic = image->get())
      graphic->SetColor(styleButtonColors[decorations::IsStyleButtonActive(name, style) ? 1 : 0]);
}

eng::Color TextObject::TextColor() const {
  const eng::Text* text = textField.get();
  return text ? text->color() : eng::Color::Black();
}

void TextObject::SetTextColor(eng::Color color) {
  if (eng::Text* text = textField.get()) text->SetColor(color);
}

const std::string& TextObject::Text() const {
  const eng::Text* text = textField.get();
  return text ? text->text() : kNoText;
}

void TextObject::SetText(std::string_view utf8) {
  if (eng::Text* text = textField.get()) text->SetText(utf8);
}

// Chooses the font mode from the typed words. If a text in a Latin font gets characters that font
// selection does not allow, its font is remembered and the non-Latin font takes over; once those
// characters are gone, the remembered font returns. While the answer matches the current mode, the
// font is left alone.
void TextObject::OnTypeText(std::string_view utf8, const decorations::HasCharacter& hasCharacter) {
  SetText(utf8);
  // Empty words say nothing about the script, so clearing the text keeps its mode and font.
  if (utf8.empty()) return;
  bool latin = decorations::IsFontSelectionAllowed(utf8, Font(), hasCharacter);
  if (latin && IsNonLatin()) {
    fontMode_ = FontSelectionMode::Latin;
    SetFont(previousLatinFontName_);
  } else if (!latin && !IsNonLatin()) {
    // Read before `SetFont` replaces it; afterwards the Latin font's name would be lost.
    previousLatinFontName_ = Font();
    fontMode_ = FontSelectionMode::NonLatin;
    SetFont(decorations::kNonLatinFont);
  }
}

void TextObject::OnTypeText(std::string_view utf8) {
  // Answers the character question from the installed fonts; the other overload lets the caller
  // supply the answer.
  OnTypeText(utf8, [](std::string_view family, char32_t c) { return eng::FontCatalog::HasCharacter(family, c); });
}

void TextObject::FinishTyping(std::string_view exampleText) {
  // Blank words would leave nothing to see or touch, so the example text comes back. It goes
  // through `OnTypeText` because its script may call for the other font mode.
  if (decorations::ContainsOnlySpaceCharacter(Text())) OnTypeText(exampleText);
}

eng::Vec2 TextObject::RenderedValues() const {
  eng::Text* text = textField.get();
  if (!text) return {};
  // The outline reaches beyond the advance box; a box of this size holds the words as drawn.
  const eng::TextExtents& extents = text->Measure();
  // The larger value is taken on each axis by itself: an advance box of 100 by 30 and ink of 104
  // by 28 give 104 by 30.
  return {std::max(extents.logical.width, extents.ink.width), std::max(extents.logical.height, extents.ink.height)};
}

// Anchored to both opposite corners with no size or offset of its own, the field fills the box and
// follows later resizes without another call.
void TextObject::FitTextField() {
  eng::Text* text = textField.get();
  if (!text) return;
  eng::Transform* t = text->transform();
  t->SetAnchors({0, 0}, {1, 1});
  t->SetSizeDelta({});
  t->SetAnchoredPosition({});
}

// The touch area follows the measured words, not the box, so empty parts of a wide box do not
// catch touches. It is at least 1 by 1, even for an empty text.
void TextObject::FitTouchArea() {
  eng::GameObject* areaObject = raycastCatcher.get();
  if (!areaObject) return;
  eng::Transform* area = areaObject->transform();
  eng::Vec2 rendered = RenderedValues();
  Resize(*area, {std::max(rendered.x, 1.0f), std::max(rendered.y, 1.0f)});
}

// To be called after a change of words, font or box size. The last line records the size after the
// limits, so that a later zoom change restores the limited size and not the one asked for.
void TextObject::FitToWords() {
  FitTouchArea();
  FitToolset();
  temporarySize_ = container()->sizeDelta();
  CheckSizeBoundariesOnCanvas();
  temporarySize_ = container()->sizeDelta();
}

float TextObject::ContainerRectPositionX() const { return container()->localPosition().x; }
float TextObject::ContainerRectPositionY() const { return container()->localPosition().y; }
float TextObject::ContainerRectRotationZ() const { return container()->localRotation(); }
eng::Vec2 TextObject::ContainerRectSizeDelta() const { return container()->sizeDelta(); }
// Stacking is the order among the siblings under the parent, so raising one text shifts the
// numbers of others.
int TextObject::SortingOrder() const { return container()->GetSiblingIndex(); }
void TextObject::SetSortingOrder(int order) { container()->SetSiblingIndex(order); }

// Everything `ApplyUndo` reads back. The position is local, so it stays right when the canvas has
// been moved or zoomed in between.
TextUndoStackObject TextObject::CurrentUndoStackObject() const {
  TextUndoStackObject snapshot;
  snapshot.position = container()->localPosition();
  const eng::GameObject* frame = toolset.get();
  // Despite its name this is the tool frame's scale, not the box's; without a frame it is 1.
  snapshot.containerScale = frame ? frame->transform()->localScale() : eng::Vec3::One();
  snapshot.containerSize = container()->sizeDelta();
  snapshot.prevRotationZ = ContainerRectRotationZ();
  snapshot.prevColor = TextColor();
  snapshot.font = Font();
  snapshot.fontStyle = FontStyleBits();
  snapshot.text = ParsedText();
  snapshot.isNonLatin = IsNonLatin() ? 1 : 0;
  snapshot.chosenFontMotherBackgroundImage = fontMotherBackgroundImage;
  snapshot.sortingOrder = SortingOrder();
  return snapshot;
}

// The snapshot comes before the text is raised, since it holds the stacking order and undo has to
// put the text back where it was. A text being made skips it here, as `Start` takes its snapshot
// once the box is fitted.
void TextObject::CreateUndoStackObjectAndSetAsLastSibling(bool instantiating) {
  if (!instantiating) CreateUndoStackObject();
  container()->SetAsLastSibling();
}

// Yields the snapshot from the start of editing, or nothing when there is none or the text still
// matches it, so selecting and leaving a text unchanged adds no undo step.
std::optional<TextUndoStackObject> TextObject::KeepUndoStackObject() const {
  if (!temporaryUndoStackObject_ || temporaryUndoStackObject_->SameAs(CurrentUndoStackObject())) return std::nullopt;
  return temporaryUndoStackObject_;
}

void TextObject::PushChangeToUndo() {
  std::optional<TextUndoStackObject> change = KeepUndoStackObject();
  // Dropped whether or not there was a change, so a second call cannot push the same change again.
  temporaryUndoStackObject_.reset();
  if (!change) return;
  if (DrawerMain* drawer = DrawerMain::Instance())
    drawer->addToUndoStack(TextUndoEntry(gameObject(), UndoAction::ChangeText, *change));
}

// Puts a snapshot back. The mode comes before the font, which is looked up within it, and the
// words come before the touch area, which is measured from them. `FitToolset` then brings the
// frame to the current zoom, which may differ from the one at the time of the snapshot.
void TextObject::ApplyUndo(const TextUndoStackObject& previous) {
  container()->SetLocalPosition(previous.position);
  if (eng::GameObject* frame = toolset.get()) frame->transform()->SetLocalScale(previous.containerScale);
  container()->SetSizeDelta(previous.containerSize);
  container()->SetLocalRotation(previous.prevRotationZ);
  SetSortingOrder(previous.sortingOrder);
  fontMode_ = previous.isNonLatin == 1 ? FontSelectionMode::NonLatin : FontSelectionMode::Latin;
  SetNewFontButtonBackground(previous.chosenFontMotherBackgroundImage);
  // The call above switches the restored mark on, but an undone text is not being edited, so its
  // mark goes off again.
  ToggleFontButtonBackground(false);
  SetTextColor(previous.prevColor);
  SetFont(previous.font);
  UndoFontStyle(previous.fontStyle);
  SetText(previous.text);
  FitTouchArea();
  FitToolset();
  // Without this the next zoom change would write the undone size back to the box.
  temporarySize_ = container()->sizeDelta();
}

// The frame's units are ToolsetScaleDownValue screen pixels at every zoom, so its handles and bar
// keep their size on screen while the frame surrounds the text.
void TextObject::FitToolset() {
  // An example with a scale-down value of 4, a zoom of 2, a size factor of 1 and a box 300 wide:
  // the frame's scale is 4 / 2 = 2 and its width 300 * 2 / 4 = 150, which covers the 300 again. A
  // handle side of 80 becomes 20 frame units, thus 40 in the box's units and 80 on screen.
  eng::GameObject* frame = toolset.get();
  if (!frame) return;
  float zoom = ZoomScale();
  float unit = ToolsetScaleDownValue > 0 ? ToolsetScaleDownValue : 1;
  eng::Transform* t = frame->transform();
  SetIfChanged(*t, eng::Vec3{unit / zoom, unit / zoom, 1}, &eng::Transform::localScale, &eng::Transform::SetLocalScale);
  Resize(*t, container()->sizeDelta() * (toolsetSizeFactor * zoom / unit));
  float side = handleSide / unit;
  // Without a handle side the handles and the bar keep the sizes they have.
  if (side <= 0) return;
  for (const auto& handle : ToolsetHandles)
    if (eng::GameObject* h = handle.get()) Resize(*h->transform(), {side, side});
  FitButtonBar(side);
}

// A bar a handle high, as wide as its buttons and one more, floating beside the frame on the side
// it is on.
void TextObject::FitButtonBar(float side) {
  eng::GameObject* barObject = ButtonsParent.get();
  if (!barObject) return;
  eng::Transform* bar = barObject->transform();
  // The buttons are counted and sized as children of the bar's first child; a bar without that row
  // is still sized and placed.
  eng::Transform* row = bar->childCount() > 0 ? bar->GetChild(0) : nullptr;
  float buttons = row ? static_cast<float>(row->childCount()) : 0;
  // With a side of 20 and five buttons the bar is 20 * 6 * 0.75 = 90 wide and 20 high, and its
  // centre lies 13.2 beyond the frame's edge.
  Resize(*bar, {side * (buttons + 1) * kBarWidthPerButton, side});
  // The sign of the present offset tells the side, so refitting does not undo a jump. An offset of
  // 0 counts as above.
  float above = bar->anchoredPosition().y < 0 ? -1.0f : 1.0f;
  SetIfChanged(*bar, eng::Vec2{0, above * kBarOffset * side}, &eng::Transform::anchoredPosition,
               &eng::Transform::SetAnchoredPosition);
  if (!row) return;
  for (eng::Transform* button : row->children()) Resize(*button, {kButtonOfHandle * side, kButtonOfHandle * side});
}

void TextObject::OnZoomContainerChanged() {
  // Still zero before `Start` has recorded a size; the box then keeps its own.
  if (temporarySize_.x > 0 && temporarySize_.y > 0) Resize(*container(), temporarySize_);
  FitToolset();
}

void TextObject::ToggleToolset(bool shown) {
  // Before `Start` has finished the box has no final size to fit a frame to. `Start` shows the
  // frame itself for a text that is being edited.
  if (!doneInitializing_) return;
  if (eng::GameObject* frame = toolset.get()) {
    if (shown) FitToolset();
    frame->SetActive(shown);
  }
}

void TextObject::ToggleFontButtonBackground(bool shown) {
  if (eng::Component* mark = fontMotherBackgroundImage.get()) mark->SetEnabled(shown);
}

// The old mark is switched off before the reference is replaced, or it would stay lit with nothing
// left to switch it off. An empty mark leaves the old one remembered but off.
void TextObject::SetNewFontButtonBackground(eng::Ref<eng::Component> fontMark) {
  ToggleFontButtonBackground(false);
  if (!fontMark) return;
  fontMotherBackgroundImage = fontMark;
  ToggleFontButtonBackground(true);
}

// Keeps the distance from finger to text so the text does not leap under the finger: a text at (5,
// 5) touched at (4, 3) gives (1, 2), and a finger moved to (6, 3) then puts it at (7, 5). With no
// finger or several, the distance is cleared and `IsDragable` is left as it was.
void TextObject::SetTouchOffsetFromText() {
  eng::Log::Info("Text SetTouchOffsetFromText incl. isDraggable");
  std::optional<eng::Vec2> pointer = Pointer();
  if (TouchCount() < 2 && pointer) {
    IsDragable = true;
    eng::Vec3 p = container()->position();
    fingerAndTextContainerDifference_ = {p.x - pointer->x, p.y - pointer->y};
  } else {
    fingerAndTextContainerDifference_ = {};
  }
}

void TextObject::SetTextContainerPosition(eng::Vec3 position, bool usingFinger) {
  if (TouchCount() > 1) return;
  // Zero stands for "not measured yet". If the finger is exactly on the text's position, it is
  // simply measured again.
  if (fingerAndTextContainerDifference_ == eng::Vec2{}) SetTouchOffsetFromText();
  // `CheckButtonBarJump` compares against this to see whether the text has moved.
  previousContainerPosition_ = container()->position();
  eng::Vec3 target = position;
  if (usingFinger)
    target = {position.x + fingerAndTextContainerDifference_.x, position.y + fingerAndTextContainerDifference_.y,
              position.z};
  // Keeps the text's position, not its whole box, within the canvas, so the box may hang over the
  // edge. The corners are sorted per axis because `std::clamp` needs its lower bound first.
  if (ZoomContainer* zoom = ZoomContainer::Instance()) {
    auto corners = zoom->transform()->GetWorldCorners();
    target.x = std::clamp(target.x, std::min(corners[0].x, corners[3].x), std::max(corners[0].x, corners[3].x));
    target.y = std::clamp(target.y, std::min(corners[0].y, corners[1].y), std::max(corners[0].y, corners[1].y));
  }
  target.z = 0;
  container()->SetPosition(target);
}

void TextObject::Update() {
  // A second finger pauses turning and resizing without ending them.
  if (usingRotateResizeTool_ && TouchCount() <= 1) RotateAndResize();
  if (usingRotateResizeTool_ || IsDragable) CheckButtonBarJump();
}

void TextObject::RotateAndResize() {
  std::optional<eng::Vec2> pointer = Pointer();
  if (!pointer) return;
  eng::Vec3 c = container()->position();
  eng::Vec2 centre{c.x, c.y};
  eng::Vec3 corner = container()->GetWorldCorners()[3];
  // The distance from the centre to a corner changes with the box's size but not with its
  // rotation, which makes it a steady measure for the gesture.
  float halfDiagonal = eng::Vec2::Distance(centre, {corner.x, corner.y});
  float scale = container()->lossyScale().x;
  float unit = scale > 0 && std::isfinite(scale) ? scale : 1;
  float width = CanvasWidth();
  // The limits are fractions of a width in world units, while the box is sized in its own units.
  // With a canvas of 1000, a fraction of 0.2 and a scale of 2, the least width is 1000 * 0.2 / 2 =
  // 100.
  float minWidth = width * decorations::MIN_SIZE_SCREENWIDTH_PERCENTAGE / unit;
  float maxWidth = width * decorations::MAX_SIZE_SCREENWIDTH_PERCENTAGE / unit;
  eng::GameObject* frame = toolset.get();
  // Without a frame the finger counts as outside it.
  bool outsideFrame = !frame || !Inside(*frame->transform(), *pointer);
  RotateResizeGesture::Step step =
      gesture_.Update(*pointer, centre, halfDiagonal, container()->sizeDelta(), minWidth, maxWidth, outsideFrame);
  if (step.turnDegrees != 0) container()->SetLocalRotation(container()->localRotation() + step.turnDegrees);
  // The size is absent from a step that does not resize, and the words are then not measured
  // again.
  if (step.size) {
    container()->SetSizeDelta(*step.size);
    FitToWords();
  }
}

void TextObject::OnClickTextRotateResizeHandle() {
  std::optional<eng::Vec2> pointer = Pointer();
  eng::Vec3 c = container()->position();
  // Without a finger the gesture starts from the text's own centre. `Update` carries it on from
  // the next frame.
  gesture_.Begin(pointer.value_or(eng::Vec2{c.x, c.y}), {c.x, c.y});
  usingRotateResizeTool_ = true;
  if (TextManager* manager = TextManager::Instance()) manager->ShowExtendBar(false);
}

// 1 when the bar hangs on the frame's upper edge, 0 when on its lower one; without a bar it counts
// as upper.
float TextObject::ButtonBarSide() const {
  eng::GameObject* bar = ButtonsParent.get();
  return bar ? bar->transform()->anchorMin().y : 1;
}

// Above the drawing's viewport the top bar would cover the button bar.
decorations::BarCrossing TextObject::ButtonBarCrossing() const {
  const eng::ScreenFacts& screen = eng::Engine::Current()->screen();
  eng::Vec2 size{static_cast<float>(screen.width), static_cast<float>(screen.height)};
  float top = size.y;
  if (CanvasBackground* layers = CanvasBackground::Instance()) {
    float viewportTop = layers->DeviceMaxDrawingViewPortScreenSpaceCorners[1].y;
    // A corner at 0 or below is not taken as a viewport, and the screen's height stays the limit.
    if (viewportTop > 0) top = std::min(top, viewportTop);
  }
  auto out = [&](size_t i) {
    eng::GameObject* detector = buttonBarBorderDetectors[i].get();
    return detector && decorations::IsDetectorOutOfView(detector->transform()->position().xy(), size, top);
  };
  // Both detectors of a pair must be out of view, so one corner of a tilted bar past the edge is
  // not a crossing. A missing detector counts as in view.
  return {out(0) && out(1), out(2) && out(3)};
}

// The other side is tried by putting the bar there for the test and back again.
void TextObject::CheckButtonBarJump() {
  eng::GameObject* barObject = ButtonsParent.get();
  // A text that has not moved since the last placing cannot have brought its bar to an edge.
  if (!barObject || container()->position() == previousContainerPosition_) return;
  double now = eng::Engine::Current()->time();
  // While the last jump is still running the bar is between two places, and a test would judge a
  // position it is about to leave.
  if (now < timeWhenButtonBarAnimationBecomesExecutable_) return;
  decorations::BarCrossing here = ButtonBarCrossing();
  if (!here.top && !here.bottom) return;
  eng::Transform* bar = barObject->transform();
  float anchorY = bar->anchorMin().y;
  eng::Vec2 position = bar->anchoredPosition();
  float otherY = position.y > 0 ? 0.0f : 1.0f;
  bar->SetAnchors({0.5f, otherY}, {0.5f, otherY});
  // The offset is mirrored together with the anchor, so the detectors are read with the bar as far
  // beyond the other edge as it now is beyond this one.
  bar->SetAnchoredPosition(position * -1.0f);
  decorations::BarCrossing otherSide = ButtonBarCrossing();
  // The anchor returns at once but the offset stays mirrored: if the bar jumps, the tween moves
  // the anchor alone and the offset already fits the new side. Without a target the old offset is
  // put back below.
  bar->SetAnchors({0.5f, anchorY}, {0.5f, anchorY});
  std::optional<float> target = decorations::ButtonBarJumpTarget(here, otherSide, anchorY);
  if (!target) {
    bar->SetAnchoredPosition(position);
    return;
  }
  // The tween can outlive the bar, so its steps hold a reference they can check and not a plain
  // pointer.
  eng::Ref<eng::GameObject> barRef = barObject;
  if (barTween_) barTween_->Kill();
  auto tween = eng::Tweener<eng::Vec2>::Create(
      [barRef] {
        eng::GameObject* live = barRef.get();
        return live ? live->transform()->anchorMin() : eng::Vec2{0.5f, 0};
      },
      [barRef](eng::Vec2 v) {
        if (eng::GameObject* live = barRef.get()) live->transform()->SetAnchors(v, v);
      },
      {0.5f, *target}, buttonBarJumpDuration);
  tween->SetTarget(barObject);
  barTween_ = tween;
  timeWhenButtonBarAnimationBecomesExecutable_ = now + buttonBarJumpDuration;
}

// Resets the text's own state and look. Closing the keyboard and filing the undo entry belong to
// `TextManager::DeactivateTextEditMode`.
void TextObject::EndEditMode() {
  IsDragable = false;
  usingRotateResizeTool_ = false;
  SetMaterial(FontMaterial::Normal);
  ToggleToolset(false);
  ToggleFontButtonBackground(false);
}

void TextObject::DoDeselectAnimation() {
  eng::Text* text = textField.get();
  if (!text) return;
  if (bounceTween_) bounceTween_->Kill();
  // A bounce stopped halfway leaves the field at an odd scale, and the next one would start from
  // there and end in the wrong size.
  text->transform()->SetLocalScale(eng::Vec3::One());
  bounceTween_ = eng::tweens::PunchScale(*text->transform(), {-punchAmount.x, -punchAmount.y, 0}, punchDuration,
                                         punchVibrato, punchElasticity);
}

void TextObject::OnPointerDown(eng::PointerEventData&) { OnTouchObject(); }

void TextObject::OnPointerUp(eng::PointerEventData&) {
  OnReleaseObjectTouch();
  eng::Log::Info("text on point up");
  // Cleared so the next drag measures its own distance instead of using this one's.
  fingerAndTextContainerDifference_ = {};
}

void TextObject::OnTouchObject() {
  eng::Log::Info("text Touch started");
  SetTouchOffsetFromText();
  TextManager* manager = TextManager::Instance();
  if (manager && manager->TextInEditMode() == this) {
    CheckDoubleActivation(*manager);
    return;
  }
  // Listening starts before the plain activation, which does nothing in drawing modes other than
  // stamp and text. There a finger held long enough selects the text through
  // `OnTouchHoldStampToSelect`.
  ListenForHold(true);
  ActivateEditMode(false);
}

// Two activations, or two taps on the edited text, within 0.3 seconds open the keyboard.
void TextObject::CheckDoubleActivation(TextManager& manager) {
  double now = eng::Engine::Current()->time();
  // Taps at 10.0 and 10.2 open the keyboard. With taps at 10.0, 10.5 and 10.7 the second comes too
  // late and starts a new pair, which the third completes. Opening clears the mark, so one more
  // quick tap begins again.
  if (clickedOnceToOpenKeyboard_ && now - firstClickTimeToOpenKeyboard_ < doubleClickLimitToOpenKeyboard) {
    clickedOnceToOpenKeyboard_ = false;
    manager.OpenKeyBoard();
  } else {
    clickedOnceToOpenKeyboard_ = true;
    firstClickTimeToOpenKeyboard_ = now;
  }
}

void TextObject::OnReleaseObjectTouch() {
  eng::Log::Info("text Touch ended");
  ListenForHold(false);
}

void TextObject::ListenForHold(bool listen) {
  if (listen == listensForHold_) return;
  InputKeyManager* input = InputKeyManager::Instance();
  if (!input) return;
  if (listen) input->OnTouchHoldToSelect.Add([this] { OnTouchHoldStampToSelect(); }, this);
  else input->OnTouchHoldToSelect.Remove(this);
  listensForHold_ = listen;
}

void TextObject::OnTouchHoldStampToSelect() {
  eng::Log::Info("text selected by holding the text");
  // Stops listening first, so one long press selects the text once.
  ListenForHold(false);
  ActivateEditMode(true);
}

void TextObject::ActivateEditMode(bool force) {
  // Two fingers do not select a text, unless a hold asks for it.
  if (TouchCount() >= 2 && !force) return;
  DrawerMain* drawer = DrawerMain::Instance();
  if (!drawer) return;
  if (drawer->ActiveDrawingMode() == DrawingModes::stamp || force) {
    StampManager* stamps = StampManager::Instance();
    // A stamp under the pointer goes first: it is edited in place of this text, and the drawing
    // mode is not changed to text here.
    if (stamps && stamps->IsStampUnderRaycast()) {
      if (StampObject* stamp = stamps->StampUnderRaycast()) stamp->ActivateEditMode(false);
      return;
    }
    drawer->ChangeDrawingModeToText(true);
  }
  // Read again after the possible change above. In other drawing modes an unforced tap ends here.
  if (drawer->ActiveDrawingMode() != DrawingModes::text) return;
  TextManager* manager = TextManager::Instance();
  if (!manager) return;
  manager->ActivateTextEditMode(this, false);
  // The tap that selects the text counts as the first of a pair, so one quick tap more opens the
  // keyboard.
  CheckDoubleActivation(*manager);
}

void TextObject::DeactivateEditMode() {
  IsDragable = false;
  if (TextManager* manager = TextManager::Instance()) manager->DeactivateTextEditMode(true, true);
  ShowBar("fontbar");
}

// The simple theme keeps the colour bar's rainbow option as it is.
void TextObject::OnClickColorButtonInButtonsBar() {
  fingerAndTextContainerDifference_ = {};
  ShowBar("colorbar");
}

void TextObject::OnClickFontButtonInButtonsBar() {
  fingerAndTextContainerDifference_ = {};
  ShowBar("fontbar");
  if (TextManager* manager = TextManager::Instance()) manager->ShowExtendBar(false);
}

void TextObject::OpenKeyboard() {
  if (TextManager* manager = TextManager::Instance()) manager->OpenKeyBoard();
}

void TextObject::DeleteActiveText() {
  // Editing ends before the removal is filed, so a pending change lies beneath it in the history:
  // undo first shows the text again, then takes back the change.
  if (TextManager* manager = TextManager::Instance()) manager->DeactivateTextEditMode(false, true);
  ShowBar("fontbar");
  if (DrawerMain* drawer = DrawerMain::Instance())
    drawer->addToUndoStack({gameObject(), UndoAction::RemoveText, container()->localPosition()});
  // Hidden and not destroyed, because the undo entry refers to this object and shows it again.
  gameObject()->SetActive(false);
}
