// One text on the drawing: the container it is a component of (position, rotation, size and
// stacking are the container's), the text component drawing its words, the touch area fitted to
// the rendered words, and the tool frame with its handles and button bar. The words are plain
// text, never markup; font, style and colour live in the text component's style. A text switches
// between the Latin fonts and the non-Latin font by what was typed. The words are measured at
// once, so every fit after a change happens in the same frame. Snapshots for undo are taken at
// once; its saved record is made and read in DecorationRecords.h.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "decorations/FontSelectionMode.h"
#include "decorations/RotateResizeGesture.h"
#include "decorations/TextRules.h"
#include "decorations/TextUndoStackObject.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/text/TextStyle.h"
#include "platform/ui/PointerEvents.h"

namespace eng {
class GameObject;
class Graphic;
class Text;
class Transform;
class Tween;
}  // namespace eng
class TextManager;
struct TextRestore;

class TextObject : public eng::Component, public eng::PointerDownHandler, public eng::PointerUpHandler {
 public:
  // The container's tag: clearing destroys by it.
  static constexpr const char* TAG = "TextObject";
  static constexpr float doubleClickLimitToOpenKeyboard = 0.3f;
  static constexpr float buttonBarJumpDuration = 0.25f;
  // The tool frame is this much larger than the text.
  static constexpr float toolsetSizeFactor = 1.2f;
  static constexpr eng::Vec2 punchAmount{0.1f, 0.1f};
  static constexpr float punchDuration = 0.5f;
  static constexpr int punchVibrato = 8;
  static constexpr float punchElasticity = 0.5f;

  // Scene data: the words, the touch area, the tool frame with its handles, the button bar (its
  // first child holds the buttons) with its four border detectors (top pair, bottom pair) and the
  // style buttons' icons, tinted [inactive, active].
  eng::Ref<eng::Text> textField;
  eng::Ref<eng::GameObject> raycastCatcher;
  eng::Ref<eng::GameObject> toolset;  // its local scale is undone with the text
  std::vector<eng::Ref<eng::GameObject>> ToolsetHandles;
  eng::Ref<eng::GameObject> ButtonsParent;
  std::array<eng::Ref<eng::GameObject>, 4> buttonBarBorderDetectors;
  eng::Ref<eng::Graphic> boldButtonImage, italicButtonImage, underlineButtonImage;
  std::array<eng::Color, 2> styleButtonColors{eng::Color::Black(), eng::Color::White()};
  eng::Ref<eng::Component> fontMotherBackgroundImage;  // the font mark in the bar
  // Bounds for the rendered words as fractions of the screen (x of its width, y of its height).
  eng::Vec2 minSizeFraction{0.15f, 0.04f};
  eng::Vec2 maxSizeFraction{0.8f, 0.3f};
  // Set from the manager's template values when the text is made.
  float ToolsetScaleDownValue = 1;
  float handleSide = 0;  // screen pixels

  bool IsDragable = false;
  bool LoadedFromSave = false;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused) override;

  void SetDefaultValues(eng::Vec3 position, eng::Color color, std::string_view fontName,
                        eng::Ref<eng::Component> fontMark, bool isDragable, FontSelectionMode mode);
  void SetLoadedValues(const TextRestore& restore);
  // The size the text starts with: the record's, or (0.6, 0.35) of the screen width on screen at
  // this zoom, each side at least `minSize`.
  void InitializeSize(int screenWidth, float zoomScale, eng::Vec2 minSize);
  void CheckSizeBoundaries(float canvasWidth);
  bool DoneInitializing() const { return doneInitializing_; }

  FontSelectionMode FontMode() const { return fontMode_; }
  bool IsNonLatin() const { return fontMode_ == FontSelectionMode::NonLatin; }
  // Also the font mode the next new text starts in.
  void SetFontMode(FontSelectionMode mode);
  // The font of that name in the text's mode (an unknown Latin name gives the first Latin font).
  void SetFont(std::string_view fontName);
  std::string Font() const;
  void SetMaterial(FontMaterial material);
  FontMaterial Material() const { return material_; }
  void SetFontOutlineWidth(float width);
  // Sets the font and keeps the box; the words are fitted into it again.
  void OnFontChangeTextAdjustment(std::string_view fontAssetName);

  int FontStyleBits() const;
  std::string FontStyle() const;  // the record's text for the style
  // "Bold", "Italic" and "Underline" toggle their bit; the box follows the words' new width.
  void SetFontStyleFromButton(std::string_view buttonName);
  void UndoFontStyle(int previousStyle);
  void ApplyFontStyle(int style);
  void RefreshStyleButtons();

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
  // The size the words take when rendered in the container, in its units, their outline included.
  eng::Vec2 RenderedValues() const;
  // The touch area and the tool frame fitted to the words, the size kept and its limits applied.
  void FitToWords();

  float ContainerRectPositionX() const;
  float ContainerRectPositionY() const;
  float ContainerRectRotationZ() const;
  eng::Vec2 ContainerRectSizeDelta() const;
  int SortingOrder() const;
  void SetSortingOrder(int order);

  TextUndoStackObject CurrentUndoStackObject() const;
  void CreateUndoStackObject() { temporaryUndoStackObject_ = CurrentUndoStackObject(); }
  // The snapshot (unless `instantiating`: a new text takes its own once placed), then the text is
  // made the last child, above every stamp and text.
  void CreateUndoStackObjectAndSetAsLastSibling(bool instantiating);
  // The snapshot, when the text changed since it was taken; nothing otherwise.
  std::optional<TextUndoStackObject> KeepUndoStackObject() const;
  // Pushes the change onto the dispatcher's history when there is one, and forgets the snapshot.
  void PushChangeToUndo();
  void ApplyUndo(const TextUndoStackObject& previous);

  // The tool frame shown or hidden (only once the text has set itself up), fitted at this zoom.
  void ToggleToolset(bool shown);
  void ToggleFontButtonBackground(bool shown);
  void SetNewFontButtonBackground(eng::Ref<eng::Component> fontMark);
  // Moves the container (world position) with the finger's offset when `usingFinger`; its centre
  // stays within the canvas. Nothing while two or more fingers touch.
  void SetTextContainerPosition(eng::Vec3 position, bool usingFinger);
  void SetTouchOffsetFromText();
  // Editing ended: not draggable, the plain look, no frame and no font mark.
  void EndEditMode();
  void DoDeselectAnimation();
  void OnZoomContainerChanged();

  // Bound to the template's controls.
  void OnPointerDown(eng::PointerEventData& data) override;
  void OnPointerUp(eng::PointerEventData& data) override;
  void OnTouchObject();
  void OnReleaseObjectTouch();
  void OnClickTextRotateResizeHandle();
  void OnReleaseTextRotateResizeHandle() { usingRotateResizeTool_ = false; }
  void OnClickColorButtonInButtonsBar();
  void OnClickFontButtonInButtonsBar();
  void OpenKeyboard();
  void DeleteActiveText();

  // Selects the text (the mode switches to texts) unless a stamp under the pointer takes it;
  // `force` selects from any tool. A second selection within 0.3 seconds opens the keyboard.
  void ActivateEditMode(bool force);
  void OnTouchHoldStampToSelect();
  // Focus went while no keyboard was open.
  void DeactivateEditMode();

  bool UsingRotateResizeTool() const { return usingRotateResizeTool_; }
  bool AllowedToUseToolSet() const { return gesture_.AllowedToUseToolSet; }
  // Where the button bar sits: 0 below the text, 1 above it (its anchors' y).
  float ButtonBarSide() const;

 private:
  eng::Transform* container() const;
  eng::TextStyle Style() const;
  void SetStyle(const eng::TextStyle& style);
  void ApplyMaterial(eng::TextStyle& style) const;
  eng::Vec2 MinSize() const;
  eng::Vec2 MaxSize() const;
  void FitTouchArea();
  void FitToolset();
  void FitButtonBar(float side);
  void FitTextField();
  void CheckSizeBoundariesOnCanvas();
  void FitContainerAfterStyle();
  void RotateAndResize();
  void ListenForHold(bool listen);
  void ListenForZoom(bool listen);
  void CheckButtonBarJump();
  void CheckDoubleActivation(TextManager& manager);
  decorations::BarCrossing ButtonBarCrossing() const;

  FontSelectionMode fontMode_ = FontSelectionMode::Latin;
  FontMaterial material_ = FontMaterial::Normal;
  float outlineWidth_ = 3;
  std::string previousLatinFontName_;
  eng::Vec2 loadedSizeDelta_;
  eng::Vec2 temporarySize_;
  eng::Vec2 fingerAndTextContainerDifference_;
  eng::Vec3 previousContainerPosition_;
  RotateResizeGesture gesture_;
  bool usingRotateResizeTool_ = false;
  bool doneInitializing_ = false;
  bool listensForHold_ = false;
  bool listensForZoom_ = false;
  bool clickedOnceToOpenKeyboard_ = false;
  double firstClickTimeToOpenKeyboard_ = 0;
  double timeWhenButtonBarAnimationBecomesExecutable_ = 0;
  eng::Vec2 bounce_{1, 1};
  std::shared_ptr<eng::Tween> bounceTween_;
  std::shared_ptr<eng::Tween> barTween_;
  std::optional<TextUndoStackObject> temporaryUndoStackObject_;
};
