#include "decorations/TextObject.h"

#include "decorations/DecorationRecords.h"
#include "decorations/DecorationSizes.h"
#include "decorations/FontStyle.h"
#include "decorations/FontTable.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/text/FontCatalog.h"
#include "platform/ui/Text.h"

namespace {

constexpr float kContainerZ = -2;
const std::string kNoText;

}  // namespace

eng::Transform* TextObject::container() const { return gameObject()->transform(); }

eng::TextStyle TextObject::Style() const {
  const eng::Text* text = textField.get();
  return text ? text->style() : eng::TextStyle{};
}

void TextObject::SetStyle(const eng::TextStyle& style) {
  if (eng::Text* text = textField.get()) text->SetStyle(style);
}

void TextObject::SetDefaultValues(eng::Vec3 position, eng::Color color, std::string_view fontName,
                                  eng::Ref<eng::Component> fontMark, bool isDragable, FontSelectionMode mode) {
  fontMode_ = mode;
  previousLatinFontName_ = std::string(decorations::kLatinFonts[0]);
  eng::TextStyle style = Style();
  style.color = color;
  style.autoSize = true;
  SetStyle(style);
  SetFont(fontName);
  LoadedFromSave = false;
  IsDragable = isDragable;
  if (fontMark) fontMotherBackgroundImage = fontMark;
  container()->SetLocalScale(eng::Vec3::One());
  container()->SetPosition(position);
}

void TextObject::SetLoadedValues(const TextRestore& restore) {
  container()->SetLocalScale(eng::Vec3::One());
  container()->SetPosition({restore.placement.position.x, restore.placement.position.y, kContainerZ});
  container()->SetLocalRotation(restore.placement.rotationZ);
  if (restore.placement.outsideLayer) container()->SetLocalPosition(restore.placement.outsideLocalPosition);
  fontMode_ = restore.isNonLatin ? FontSelectionMode::NonLatin : FontSelectionMode::Latin;
  previousLatinFontName_ = std::string(decorations::kLatinFonts[0]);
  eng::TextStyle style = Style();
  style.color = restore.color;
  style.SetFontStyle(restore.fontStyle);
  style.autoSize = true;
  SetStyle(style);
  SetFont(restore.font);
  SetText(restore.text);
  LoadedFromSave = true;
  loadedSizeDelta_ = restore.placement.size;
}

void TextObject::InitializeSize(int screenWidth, float zoomScale, eng::Vec2 minSize) {
  container()->SetSizeDelta(LoadedFromSave ? loadedSizeDelta_
                                           : decorations::NewTextSize(screenWidth, zoomScale, minSize));
}

void TextObject::CheckSizeBoundaries(float canvasWidth) {
  container()->SetSizeDelta(
      decorations::CheckSizeBoundaries(container()->sizeDelta(), canvasWidth, container()->lossyScale().x));
}

void TextObject::SetFont(std::string_view fontName) {
  eng::TextStyle style = Style();
  style.fontName = std::string(decorations::GetFont(fontName, IsNonLatin()));
  ApplyMaterial(style);
  SetStyle(style);
}

std::string TextObject::Font() const { return Style().fontName; }

void TextObject::ApplyMaterial(eng::TextStyle& style) const {
  style.outlineWidth = material_ == FontMaterial::Outline ? outlineWidth_ : 0;
}

void TextObject::SetMaterial(FontMaterial material) {
  material_ = material;
  eng::TextStyle style = Style();
  ApplyMaterial(style);
  SetStyle(style);
}

void TextObject::SetFontOutlineWidth(float width) {
  outlineWidth_ = width;
  SetMaterial(material_);
}

int TextObject::FontStyleBits() const { return Style().FontStyle(); }

std::string TextObject::FontStyle() const { return decorations::FontStyleText(FontStyleBits()); }

void TextObject::SetFontStyleFromButton(std::string_view buttonName) {
  eng::TextStyle style = Style();
  style.SetFontStyle(decorations::NextFontStyle(buttonName, style.FontStyle(), -1));
  SetStyle(style);
}

void TextObject::UndoFontStyle(int previousStyle) {
  eng::TextStyle style = Style();
  style.SetFontStyle(decorations::NextFontStyle("Previous", style.FontStyle(), previousStyle));
  SetStyle(style);
}

eng::Color TextObject::TextColor() const { return Style().color; }

void TextObject::SetTextColor(eng::Color color) {
  eng::TextStyle style = Style();
  style.color = color;
  SetStyle(style);
}

const std::string& TextObject::Text() const {
  const eng::Text* text = textField.get();
  return text ? text->text() : kNoText;
}

void TextObject::SetText(std::string_view utf8) {
  if (eng::Text* text = textField.get()) text->SetText(utf8);
}

void TextObject::OnTypeText(std::string_view utf8, const decorations::HasCharacter& hasCharacter) {
  SetText(utf8);
  if (utf8.empty()) return;
  bool latin = decorations::IsFontSelectionAllowed(utf8, Font(), hasCharacter);
  if (latin && IsNonLatin()) {
    fontMode_ = FontSelectionMode::Latin;
    SetFont(previousLatinFontName_);
  } else if (!latin && !IsNonLatin()) {
    previousLatinFontName_ = Font();
    fontMode_ = FontSelectionMode::NonLatin;
    SetFont(decorations::kNonLatinFont);
  }
}

void TextObject::OnTypeText(std::string_view utf8) {
  OnTypeText(utf8, [](std::string_view family, char32_t c) { return eng::FontCatalog::HasCharacter(family, c); });
}

void TextObject::FinishTyping(std::string_view exampleText) {
  if (decorations::ContainsOnlySpaceCharacter(Text())) OnTypeText(exampleText);
}

float TextObject::ContainerRectPositionX() const { return container()->localPosition().x; }
float TextObject::ContainerRectPositionY() const { return container()->localPosition().y; }
float TextObject::ContainerRectRotationZ() const { return container()->localRotation(); }
eng::Vec2 TextObject::ContainerRectSizeDelta() const { return container()->sizeDelta(); }
int TextObject::SortingOrder() const { return container()->GetSiblingIndex(); }
void TextObject::SetSortingOrder(int order) { container()->SetSiblingIndex(order); }

TextUndoStackObject TextObject::CurrentUndoStackObject() const {
  TextUndoStackObject snapshot;
  snapshot.position = container()->localPosition();
  const eng::GameObject* frame = toolset.get();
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

std::optional<TextUndoStackObject> TextObject::KeepUndoStackObject() const {
  if (!temporaryUndoStackObject_ || temporaryUndoStackObject_->SameAs(CurrentUndoStackObject())) return std::nullopt;
  return temporaryUndoStackObject_;
}

void TextObject::ApplyUndo(const TextUndoStackObject& previous) {
  container()->SetLocalPosition(previous.position);
  if (eng::GameObject* frame = toolset.get()) frame->transform()->SetLocalScale(previous.containerScale);
  container()->SetSizeDelta(previous.containerSize);
  container()->SetLocalRotation(previous.prevRotationZ);
  SetSortingOrder(previous.sortingOrder);
  fontMode_ = previous.isNonLatin == 1 ? FontSelectionMode::NonLatin : FontSelectionMode::Latin;
  fontMotherBackgroundImage = previous.chosenFontMotherBackgroundImage;
  SetTextColor(previous.prevColor);
  SetFont(previous.font);
  UndoFontStyle(previous.fontStyle);
  SetText(previous.text);
}
