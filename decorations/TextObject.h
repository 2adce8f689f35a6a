// One text on the drawing: the container it is a component of (position, rotation, size and
// stacking are the container's), the text component drawing its words, and the tool frame. The
// words are plain text, never markup; font, style and colour live in the text component's style.
// A text switches between the Latin fonts and the non-Latin font by what was typed. Snapshots for
// undo are taken at once; its saved record is made and read in DecorationRecords.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "decorations/FontSelectionMode.h"
#include "decorations/TextRules.h"
#include "decorations/TextUndoStackObject.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/text/TextStyle.h"

namespace eng {
class GameObject;
class Text;
class Transform;
}  // namespace eng
struct TextRestore;

class TextObject : public eng::Component {
 public:
  eng::Ref<eng::Text> textField;
  eng::Ref<eng::GameObject> toolset;                   // its local scale is undone with the text
  eng::Ref<eng::Component> fontMotherBackgroundImage;  // the font mark in the bar

  bool IsDragable = false;
  bool LoadedFromSave = false;

  void SetDefaultValues(eng::Vec3 position, eng::Color color, std::string_view fontName,
                        eng::Ref<eng::Component> fontMark, bool isDragable, FontSelectionMode mode);
  void SetLoadedValues(const TextRestore& restore);
  // The size the text starts with: the record's, or (0.6, 0.35) of the screen width on screen at
  // this zoom, each side at least `minSize`.
  void InitializeSize(int screenWidth, float zoomScale, eng::Vec2 minSize);
  void CheckSizeBoundaries(float canvasWidth);

  FontSelectionMode FontMode() const { return fontMode_; }
  bool IsNonLatin() const { return fontMode_ == FontSelectionMode::NonLatin; }
  void SetFontMode(FontSelectionMode mode) { fontMode_ = mode; }
  // The font of that name in the text's mode (an unknown Latin name gives the first Latin font).
  void SetFont(std::string_view fontName);
  std::string Font() const;
  void SetMaterial(FontMaterial material);
  FontMaterial Material() const { return material_; }
  void SetFontOutlineWidth(float width);

  int FontStyleBits() const;
  std::string FontStyle() const;  // the record's text for the style
  void SetFontStyleFromButton(std::string_view buttonName);
  void UndoFontStyle(int previousStyle);

  eng::Color TextColor() const;
  void SetTextColor(eng::Color color);

  const std::string& Text() const;
  // The words without markup: the same as Text(), since words are never read as markup.
  const std::string& ParsedText() const { return Text(); }
  void SetText(std::string_view utf8);
  // The words as typed, and the font mode they call for: a word the Latin fonts cannot draw
  // switches to the non-Latin font; a Latin word afterwards returns to the Latin font used before.
  void OnTypeText(std::string_view utf8, const decorations::HasCharacter& hasCharacter);
  void OnTypeText(std::string_view utf8);
  // Typing ended: an empty or all-blank text shows `exampleText` again.
  void FinishTyping(std::string_view exampleText);

  float ContainerRectPositionX() const;
  float ContainerRectPositionY() const;
  float ContainerRectRotationZ() const;
  eng::Vec2 ContainerRectSizeDelta() const;
  int SortingOrder() const;
  void SetSortingOrder(int order);

  TextUndoStackObject CurrentUndoStackObject() const;
  void CreateUndoStackObject() { temporaryUndoStackObject_ = CurrentUndoStackObject(); }
  // The snapshot, when the text changed since it was taken; nothing otherwise.
  std::optional<TextUndoStackObject> KeepUndoStackObject() const;
  void ApplyUndo(const TextUndoStackObject& previous);

 private:
  eng::Transform* container() const;
  eng::TextStyle Style() const;
  void SetStyle(const eng::TextStyle& style);
  void ApplyMaterial(eng::TextStyle& style) const;

  FontSelectionMode fontMode_ = FontSelectionMode::Latin;
  FontMaterial material_ = FontMaterial::Normal;
  float outlineWidth_ = 3;
  std::string previousLatinFontName_;
  eng::Vec2 loadedSizeDelta_;
  std::optional<TextUndoStackObject> temporaryUndoStackObject_;
};
