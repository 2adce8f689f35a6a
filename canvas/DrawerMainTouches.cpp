// The dispatcher's per-frame touch handling: each touch becomes a tool stroke, a one-finger pan or
// a two-finger zoom, and never turns back into a stroke before every finger has been lifted.
#include <string>

#include "canvas/CanvasBackground.h"
#include "canvas/DrawerMain.h"
#include "canvas/ZoomContainer.h"
#include "chrome/PopupManager.h"
#include "decorations/DecorationEditing.h"
#include "platform/Engine.h"
#include "platform/EventSystem.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "session/Coloring.h"
#include "session/WindowManager.h"

using eng::Vec2;

namespace {

std::string Describe(Vec2 p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }
const char* Describe(bool b) { return b ? "True" : "False"; }

}  // namespace

// Only the first touch is read, so the tool handlers never see the position of a second finger.
// Without a touch the default state is returned, and Update tests its touched field before
// anything else in it.
DrawerMain::PointerState DrawerMain::ReadPointer() const {
  PointerState pointer;
  const eng::Input& input = eng::Engine::Current()->input();
  if (input.touchCount() == 0) return pointer;
  const eng::Touch& first = input.GetTouch(0);
  pointer.touched = true;
  pointer.position = first.position;
  pointer.pressed = first.phase == eng::TouchPhase::Began;
  pointer.released = first.phase == eng::TouchPhase::Ended || first.phase == eng::TouchPhase::Canceled;
  // Held is also true on the frame a touch begins, so that frame runs both the pressed and the
  // held step of a handler. On the frame of the release just the released step runs.
  pointer.held = !pointer.released;
  return pointer;
}

bool DrawerMain::InputAllowed() const {
  ScreenType screen = WindowManager::Instance()->ActiveScreen();
  if (screen != ScreenType::canvas && screen != ScreenType::MandalCreator) return false;
  return !PopupManager::Instance()->IsPopupOpen() && !Coloring::Instance()->BusyLoadingColoringPage();
}

// A position lower than the first viewport corner counts as the bar without asking the event
// system. Higher up, the first hit has to lie on the UI layer, and with no event system the
// position counts as canvas.
bool DrawerMain::IsOverBottomUI(Vec2 position) const {
  const auto& viewport = CanvasBackground::Instance()->DeviceMaxDrawingViewPortScreenSpaceCorners;
  if (position.y < viewport[0].y) return true;
  eng::EventSystem* events = eng::EventSystem::current();
  return events && events->FirstHitIsOnLayer(position, eng::Layers::NameToLayer("UI"));
}

bool DrawerMain::GestureInProgress() const {
  return handlingSingleFingerDrawing || handlingSingleFingerDrag || handlingMultipleFingerInput;
}

void DrawerMain::Update() {
  // A touch that began while input was blocked (a popup's button) stays blocked until it lifts, so
  // its release never reaches the drawing once the popup has closed.
  const bool touching = eng::Engine::Current()->input().touchCount() > 0;
  // Say a popup opens while a finger is down: the flag turns true. The popup closes with the
  // finger still resting: touching and touchBlocked keep it true. The finger lifts: touchCount is
  // 0, the flag turns false, and the next frame is handled again.
  if (!InputAllowed() || touchBlocked) {
    touchBlocked = touching && (touchBlocked || !InputAllowed());
    return;
  }
  // Ctrl+Z, and Ctrl+Shift+Z or Ctrl+Y, on the desktop.
  const eng::Input& keys = eng::Engine::Current()->input();
  if (keys.GetKeyDown(eng::Key::Undo)) UndoLastDraw();
  if (keys.GetKeyDown(eng::Key::Redo)) RedoLastDraw();
  PointerState pointer = ReadPointer();
  // Strokes of handleDrawingAction and zooms end here, not at their release: neither path calls
  // EndTouch, so their gesture flags stay set until the first frame without a finger.
  if (!pointer.touched) {
    boolBeginOverGui = false;
    if (GestureInProgress()) EndTouch();
    return;
  }
  // A stamp or font dragged out of its bar starts on the bar, yet it is the canvas's touch.
  bool templateDragged = stampMotherTouched || textMotherTouched;
  if (boolBeginOverGui && !templateDragged) return;
  bool overBottomUI = IsOverBottomUI(pointer.position);
  // Only a touch that has not yet started a gesture is refused here. A stroke already under way
  // may cross the bar and goes on.
  if (overBottomUI && !GestureInProgress() && !templateDragged) {
    DecorationEditing::MakeEditedUndraggable();
    boolBeginOverGui = true;
    return;
  }
  if (handlingSingleFingerDrag && HandlePanOverBottomUI(pointer, overBottomUI)) return;
  if (!drawingEnabled || DecorationEditing::HandleHeld()) return;

  const eng::Input& input = eng::Engine::Current()->input();
  // Two fingers still take the single-finger path while a stroke or pan is running, because that
  // path decides whether the second finger came early enough to make a zoom of it.
  if (input.touchCount() < 2 || handlingSingleFingerDrawing || handlingSingleFingerDrag)
    HandleSingleFinger(pointer);
  else
    HandleMultipleFingers();
}

// Returns true when the pan has used up the frame, so Update stops there. Over the bar the pan is
// suspended rather than ended, unless the finger lifts there.
bool DrawerMain::HandlePanOverBottomUI(const PointerState& pointer, bool overBottomUI) {
  ZoomContainer* zoom = ZoomContainer::Instance();
  if (overBottomUI) {
    if (pointer.released) {
      EndTouch();
    } else {
      zoom->EnablePush();
      fingerIsSwipingOnBottomGUI = true;
    }
    return true;
  }
  // The finger is back on the canvas, so the pan gets this point as its new start and does not go
  // on from where it stood before the bar.
  if (fingerIsSwipingOnBottomGUI) {
    fingerIsSwipingOnBottomGUI = false;
    zoom->ResetPush();
    zoom->SetStartDragingPosition(pointer.position);
  }
  return false;
}

// The order of the tests matters: a second finger may take the gesture over, then a pan may, then
// a finger left over from a zoom is dropped, and only what remains reaches a tool.
void DrawerMain::HandleSingleFinger(const PointerState& pointer) {
  const eng::Input& input = eng::Engine::Current()->input();
  ZoomContainer* zoom = ZoomContainer::Instance();
  double now = eng::Time::time();
  bool oneFingerGesture = handlingSingleFingerDrawing || handlingSingleFingerDrag;

  // A late second finger is ignored: the stroke or pan goes on with the first.
  if (input.touchCount() >= 2 && oneFingerGesture && now - momentFirstTouch < tresholdMultiTouch) {
    Vec2 first = input.GetTouch(0).position, second = input.GetTouch(1).position;
    zoom->SetZooming(true);
    zoom->SetStartMultitouchValues(first, second);
    zoom->Zoom(first, second);
    zoom->ResetPush();
    EndStampAndTextEditing();
    // The first finger may already have begun a stroke on the tool, which must not stay on the
    // drawing once the touch has become a zoom.
    CancelCurrentStroke();
    handlingSingleFingerDrawing = false;
    handlingSingleFingerDrag = false;
    handlingMultipleFingerInput = true;
    return;
  }

  if (ChoosesOneFingerPan()) {
    if (!handlingSingleFingerDrag) {
      zoom->ResetPush();
      zoom->SetStartDragingPosition(pointer.position);
    }
    zoom->HandleSingleFingerDraging(pointer.position);
    // With the fill tool, the frame that passed the drag distance has already begun a stroke.
    // Cancelling it also clears boolBeginFired, so lifting the finger after a pan fills nothing.
    CancelCurrentStroke();
    handlingSingleFingerDrawing = false;
    handlingSingleFingerDrag = true;
    // Renewed on each panning frame, so for a pan the multi-touch threshold counts from the last
    // such frame and not from the first touch.
    momentFirstTouch = now;
    return;
  }

  // When one finger of a zoom lifts, the other ends up here and draws nothing until EndTouch has
  // cleared the flag.
  if (handlingMultipleFingerInput) return;
  if (handlingSingleFingerDrag) {
    if (pointer.released) EndTouch();
    return;
  }
  if (!handlingSingleFingerDrawing) {
    zoom->ResetPush();
    momentFirstTouch = now;
    handlingSingleFingerDrawing = true;
  }
  if (activeDrawingMode == DrawingModes::stamp)
    handleStampAction(pointer.position, pointer.pressed, pointer.held, pointer.released);
  else if (activeDrawingMode == DrawingModes::text)
    handleTextAction(pointer.position, pointer.pressed, pointer.held, pointer.released);
  else
    handleDrawingAction(pointer.position, pointer.pressed, pointer.held, pointer.released);
}

// The fill tool pans once the finger has travelled; the stamp and text tools too, unless the finger
// drags an edited object or a template out of its bar.
bool DrawerMain::ChoosesOneFingerPan() const {
  // The distance was stored by a tool handler in an earlier frame, so a pan starts one frame after
  // the finger has passed the limit at the soonest.
  if (!activeDrawer || distance <= minimumDragDistance) return false;
  switch (activeDrawingMode) {
    case DrawingModes::fill: return !handlingMultipleFingerInput;
    case DrawingModes::stamp: return !boolDragging && !stampMotherTouched;
    case DrawingModes::text: return !boolDragging && !textMotherTouched;
    default: return false;
  }
}

void DrawerMain::HandleMultipleFingers() {
  const eng::Input& input = eng::Engine::Current()->input();
  ZoomContainer* zoom = ZoomContainer::Instance();
  Vec2 first = input.GetTouch(0).position, second = input.GetTouch(1).position;
  // The first frame with two fingers just stores their starting points; zooming begins with the
  // next one.
  if (!handlingMultipleFingerInput) {
    zoom->SetZooming(true);
    zoom->SetStartMultitouchValues(first, second);
    zoom->ResetPush();
    EndStampAndTextEditing();
    handlingMultipleFingerInput = true;
  } else {
    zoom->Zoom(first, second);
  }
}

void DrawerMain::handleDrawingAction(Vec2 position, bool pressed, bool held, bool released) {
  eng::Log::Info("DrawerMain: 6 handledrawingaction: " + Describe(position) + " - " + Describe(pressed) + " - " +
                 Describe(held) + " - " + Describe(released));
  if (!pressed && !held && !released) return;
  onDrawing.Raise();
  double now = eng::Time::time();

  // Measuring stops once the stroke counts as drawing. The distance then keeps its value above the
  // limit, which is what keeps ChoosesOneFingerPan true throughout a fill pan.
  if (boolBeginFired && !boolDrawing) {
    distance = Vec2::Distance(position, touchBeginPosition);
    bool quickFollowUp = timeStartTouch - timeEndTouch < tresholdMultiTouch;
    minimumDragDistance = static_cast<float>(eng::Screen::height()) /
                          (quickFollowUp ? PART_OF_SCREENHEIGHT_USED_FOR_DRAG_LONG : PART_OF_SCREENHEIGHT_USED_FOR_DRAG_SHORT);
  }
  if (distance > minimumDragDistance) boolDrawing = true;

  if (pressed) {
    const auto& zoomedOut = Coloring::Instance()->CurrentDrawing()->DrawingScreenSpaceCornersZoomedOut;
    // A press at or below this corner's height leaves boolBeginFired unset, so the rest of the
    // touch draws nothing and its release merely resets the flags and raises the end event.
    if (position.y > zoomedOut[0].y) {
      timeStartTouch = now;
      touchBeginPosition = position;
      boolBeginFired = true;
      OnTouchBeginOnDrawing.Raise();
    }
  }

  if (held && boolDrawing && boolBeginFired) {
    BeginStrokeOnTool();
    if (activeDrawer) activeDrawer->DrawMove(position);
  }

  if (released) {
    timeEndTouch = now;
    if (boolBeginFired) {
      // A tap never passed the drag distance, so the tool gets its begin and its end in this same
      // frame. After a real stroke this call does nothing.
      BeginStrokeOnTool();
      if (activeDrawer) activeDrawer->DrawEnd();
      boolCanvasClear = false;
      boolSaveNecessary = true;
    }
    ResetStrokeFlags();
    // Dropped after DrawEnd, because the eraser still asks for the drag target there.
    dragTarget.reset();
    OnTouchEndOnDrawing.Raise();
  }
}

// A stamp or font dragged out of its bar becomes one on the drawing once the finger has left the bars.
void DrawerMain::handleStampAction(Vec2 position, bool pressed, bool held, bool released) {
  if (pressed) {
    touchBeginPosition = position;
    DecorationEditing::PressWithStampTool(position);
  }
  if (held) {
    distance = Vec2::Distance(position, touchBeginPosition);
    if (DecorationEditing::DragEditedStamp(position)) boolDragging = true;
    else if (stampMotherTouched && !OverUI(position)) DrawTemplate(drawerStampLine, position);
  }
  if (released) {
    eng::Log::Info("Handle: Stamp action");
    EndTouch();
  }
}

void DrawerMain::handleTextAction(Vec2 position, bool pressed, bool held, bool released) {
  eng::Log::Info("Handle: Text action");
  if (pressed) {
    touchBeginPosition = position;
    DecorationEditing::PressWithTextTool(position);
    if (WindowManager* windows = WindowManager::Instance()) windows->HideExtendBar();
  }
  if (held) {
    distance = Vec2::Distance(position, touchBeginPosition);
    if (DecorationEditing::DragEditedText(position)) boolDragging = true;
    else if (textMotherTouched && !OverUI(position)) DrawTemplate(drawerText, position);
  }
  if (released) EndTouch();
}

// Unlike IsOverBottomUI this ignores the viewport's lower edge and relies on the event system's
// hit alone.
bool DrawerMain::OverUI(Vec2 position) const {
  eng::EventSystem* events = eng::EventSystem::current();
  return events && events->FirstHitIsOnLayer(position, eng::Layers::NameToLayer("UI"));
}

// A template is begun with the fixed order 1 and leaves the sorting counters alone. Setting
// boolBeginDrawn lets CancelCurrentStroke take it back.
void DrawerMain::DrawTemplate(IDrawer* tool, Vec2 position) {
  if (tool) tool->DrawBegin(position, 1);
  boolBeginDrawn = true;
  boolDrawing = true;
  boolCanvasClear = false;
  boolSaveNecessary = true;
}

void DrawerMain::BeginStrokeOnTool() {
  if (boolBeginDrawn) return;
  boolBeginDrawn = true;
  if (!activeDrawer) return;
  // The counter belongs to the sorting layer, not to the tool, so tools on one layer stack in the
  // order they were used: a stroke begun at 7 leaves 8 for the next, whichever tool makes it.
  int& counter = sortingOrder[activeDrawer->SortingLayer()];
  activeDrawer->DrawBegin(touchBeginPosition, counter);
  ++counter;
}

void DrawerMain::ResetStrokeFlags() {
  boolBeginFired = false;
  boolBeginDrawn = false;
  boolDrawing = false;
}

void DrawerMain::CancelCurrentStroke() {
  // Nothing has reached the tool yet, so there is nothing to cancel there. The press and a touched
  // template stay remembered until EndTouch.
  if (!boolBeginDrawn) {
    boolDragging = false;
    return;
  }
  if (activeDrawer) activeDrawer->CancelCurrentDrawingAction();
  ResetStrokeFlags();
  ForgetDragging();
}

void DrawerMain::ForgetDragging() {
  boolDragging = false;
  dragTarget.reset();
  stampMotherTouched = false;
  textMotherTouched = false;
}

void DrawerMain::EndTouch() {
  ZoomContainer* zoom = ZoomContainer::Instance();
  zoom->EnablePush();
  eng::Log::Info("Drawermain End Touch...");
  handlingSingleFingerDrawing = false;
  handlingSingleFingerDrag = false;
  handlingMultipleFingerInput = false;
  ResetStrokeFlags();
  ForgetDragging();
  boolBeginOverGui = false;
  fingerIsSwipingOnBottomGUI = false;
  // ChoosesOneFingerPan reads this value before a tool handler has run, so a leftover distance
  // would turn the next stamp, text or fill touch into a pan at once.
  distance = 0;
  momentFirstTouch = 0;
  // timeEndTouch is kept on purpose: the next touch compares its start with it to tell a quick
  // follow-up.
  timeStartTouch = 0;
  zoom->SetZooming(false);
  zoom->ResetStartMultitouchValues();
}
