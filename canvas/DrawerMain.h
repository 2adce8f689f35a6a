// The drawing dispatcher: each frame it reads the touches on the canvas, decides whether they are a
// tool stroke, a one-finger pan or a two-finger zoom, and routes them to the active tool or to the
// zoom container. It owns the current colour, the drawing mode, the per-layer stacking counters,
// the canvas-is-clear and save-is-necessary flags, the undo history and clearing the canvas. It
// tells the rest of the canvas screen (the colour bar) about its changes through its events, which
// are static so that listeners built before the dispatcher can subscribe.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "canvas/DrawingModes.h"
#include "canvas/IDrawer.h"
#include "canvas/UndoStackObject.h"
#include "core/Singleton.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace eng {
class GameObject;
class Image;
}  // namespace eng
// The screen manager's (session/WindowManager.h).
enum class ScreenType : int32_t;
enum class ScreenName : int32_t;

class DrawerMain : public Singleton<DrawerMain> {
 public:
  static constexpr int PART_OF_SCREENHEIGHT_USED_FOR_DRAG_LONG = 10;
  static constexpr int PART_OF_SCREENHEIGHT_USED_FOR_DRAG_SHORT = 80;
  static constexpr double tresholdMultiTouch = 0.3;

  static inline eng::Event<DrawingModes> OnDrawingModeChange;
  static inline eng::Event<> OnDrawInputEnabled;
  // Run after every colour change and when the line tool is chosen.
  static inline eng::Event<> afterColorChange;
  // Run at every handled touch event of a tool stroke.
  static inline eng::Event<> onDrawing;
  // Run when a touch begins on the drawing, and when a touch handled as a stroke ends.
  static inline eng::Event<> OnTouchBeginOnDrawing;
  static inline eng::Event<> OnTouchEndOnDrawing;
  // Run as the canvas is cleared, before its objects go.
  static inline eng::Event<> OnClearCanvas;
  // Run when CanUndo() or CanRedo() changes.
  static inline eng::Event<> OnUndoRedoAvailabilityChange;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Tools
  void ChangeDrawingModeToLine(bool on);
  void ChangeDrawingModeToFill(bool on);
  void ChangeDrawingModeToStamp(bool on);
  void ChangeDrawingModeToText(bool on);
  void ChangeDrawingModeToEraser(bool on);
  // The mandala creator's active tool takes the strokes; the mode reads as erasing.
  void ChangeDrawingModeToMandalaCreator(bool on);
  void SetFloodfillEnabled(bool status);
  // The rainbow brush belongs to the line tool: erasing gives way to it.
  void ActivateRainbow();
  DrawingModes ActiveDrawingMode() const { return activeDrawingMode; }
  void SetActiveDrawingMode(DrawingModes mode);

  // Colour
  eng::Color CurColor() const { return curColor; }
  void ChangeCurColor(eng::Color newColor);
  void ChangeCurColor(const eng::Image* newColorObject);
  // A colour whose grey value (ITU-R BT.601 luma) is above NEAR_WHITE_GREY: white previews and
  // button backgrounds would not stand apart.
  static constexpr float NEAR_WHITE_GREY = 0.84f;
  static bool IsNearWhite(eng::Color color);
  std::vector<eng::Image*> coloredImages;

  // Clearing
  void askClear();
  void BtnConfirmedClearTheCanvas();
  void ClearCanvas();
  void ClearObjects();

  // Undo history. A new entry empties the redo list; emptying the history empties it too.
  void UndoLastDraw();
  // Does the newest undone step again, until a new entry empties the redo list.
  void RedoLastDraw();
  void addToUndoStack(const UndoStackObject& entry);
  void removeLastUndoStack();
  void clearUndoStack();
  const std::vector<UndoStackObject>& UndoStack() const { return undoStack; }
  bool CanUndo() const { return !undoStack.empty(); }
  bool CanRedo() const { return !redoStack.empty(); }

  // What a stamp or text touch is dragging, set by stamps and texts; forgotten when the touch ends.
  void SetDragTarget(eng::GameObject* target) { dragTarget = target; }
  eng::GameObject* DragTarget() const { return dragTarget.get(); }
  bool StampMotherTouched() const { return stampMotherTouched; }
  void SetStampMotherTouched(bool touched) { stampMotherTouched = touched; }
  bool TextMotherTouched() const { return textMotherTouched; }
  void SetTextMotherTouched(bool touched) { textMotherTouched = touched; }
  bool BoolDrawing() const { return boolDrawing; }
  // Saving, sharing and popups let go of the edited stamp and text.
  void EndStampAndTextEditing();
  // When the current touch went down (engine time), for tools that tell a click from a hold.
  double TimeStartTouch() const { return timeStartTouch; }

  // Flags and counters
  bool DrawingEnabled() const { return drawingEnabled; }
  void SetDrawingEnabled(bool enabled);
  bool BoolCanvasClear() const { return boolCanvasClear; }
  void SetBoolCanvasClear(bool clear) { boolCanvasClear = clear; }
  bool BoolSaveNecessary() const { return boolSaveNecessary; }
  void SetBoolSaveNecessary(bool necessary) { boolSaveNecessary = necessary; }

  // The scene's bottom tool bar (shown on the canvas screens), the fill tool's button and the two
  // settings buttons: the gradient's shows with the fill tool, the line's with the line tool.
  eng::GameObject* bottomToolBar = nullptr;
  eng::GameObject* fillToolButton = nullptr;
  eng::GameObject* fillSettingsButton = nullptr;
  eng::GameObject* lineSettingsButton = nullptr;

 private:
  struct PointerState {
    eng::Vec2 position;
    bool pressed = false;
    bool held = false;
    bool released = false;
    bool touched = false;
  };
  PointerState ReadPointer() const;
  bool IsOverBottomUI(eng::Vec2 position) const;
  bool InputAllowed() const;
  bool GestureInProgress() const;
  bool HandlePanOverBottomUI(const PointerState& pointer, bool overBottomUI);
  void HandleSingleFinger(const PointerState& pointer);
  bool ChoosesOneFingerPan() const;
  void HandleMultipleFingers();
  void handleDrawingAction(eng::Vec2 position, bool pressed, bool held, bool released);
  void handleStampAction(eng::Vec2 position, bool pressed, bool held, bool released);
  void handleTextAction(eng::Vec2 position, bool pressed, bool held, bool released);
  // Whether the first UI hit at the point lies on the layer "UI" (the bars).
  bool OverUI(eng::Vec2 position) const;
  // A stamp or text template dragged onto the drawing: the tool places it there.
  void DrawTemplate(IDrawer* tool, eng::Vec2 position);
  void BeginStrokeOnTool();
  void ResetStrokeFlags();
  void ForgetDragging();
  void CancelCurrentStroke();
  void EndTouch();
  void ActivateTool(IDrawer* drawer, bool becomesPrevious);
  void ShowSettingsButtons(bool fill, bool line);
  // Takes `entry` back and notes in `step` what doing it again needs.
  void TakeBack(const UndoStackObject& entry, RedoStackObject& step);
  void TakeBackSymmetryLines(const UndoStackObject& entry, RedoStackObject& step);
  void DoAgain(const RedoStackObject& step);
  // Created objects kept hidden for redo are destroyed with the list.
  void ClearRedoStack();
  void AnnounceAvailability();
  void BindTools();
  void OnBeforeScreenChange(ScreenType from, ScreenType to);
  void OnAfterScreenChange(ScreenType from, ScreenType to);
  void OnAfterScreenChangeAnimation(ScreenName from, ScreenName to);

  IDrawer* activeDrawer = nullptr;
  IDrawer* prevDrawer = nullptr;
  IDrawer* drawerSolidLine = nullptr;
  IDrawer* drawerStampLine = nullptr;
  IDrawer* drawerFloodfill = nullptr;
  IDrawer* drawerEraserLine = nullptr;
  IDrawer* drawerText = nullptr;

  eng::Color curColor = eng::Color::White();
  DrawingModes activeDrawingMode = DrawingModes::line;
  bool drawingEnabled = false;
  bool boolCanvasClear = true;
  bool boolSaveNecessary = false;
  std::map<std::string, int> sortingOrder;
  std::vector<UndoStackObject> undoStack;
  std::vector<RedoStackObject> redoStack;
  // Entries pushed while a step is taken back or done again are not new actions.
  bool replaying = false;
  bool announcedCanUndo = false;
  bool announcedCanRedo = false;

  float minimumDragDistance = 0;
  double momentFirstTouch = 0;
  eng::Vec2 touchBeginPosition;
  double timeStartTouch = 0;
  double timeEndTouch = -1e9;  // no touch has ended yet
  float distance = 0;

  bool handlingSingleFingerDrawing = false;
  bool handlingSingleFingerDrag = false;
  bool handlingMultipleFingerInput = false;
  bool boolBeginFired = false;
  bool boolBeginDrawn = false;
  bool boolDrawing = false;
  bool boolDragging = false;  // an edited stamp or text follows the finger
  bool boolBeginOverGui = false;
  bool fingerIsSwipingOnBottomGUI = false;
  bool stampMotherTouched = false;
  bool touchBlocked = false;  // the touch under way began while input was blocked
  bool textMotherTouched = false;
  eng::Ref<eng::GameObject> dragTarget;
};
