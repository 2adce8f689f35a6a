// The undo history: one last-in first-out list of entries, each taken back by its kind, and the
// redo list of the steps taken back, each done again by its kind. Fill areas are never deleted by
// undo: they fade out, so their region stays claimed. Created lines, stamps and texts are hidden
// rather than destroyed while redo can bring them back.
#include <algorithm>
#include <cmath>

#include "canvas/DrawerMain.h"
#include "canvas/ZoomContainer.h"
#include "canvas/fillArea.h"
#include "chrome/Analytics.h"
#include "creator/MandalaCreator.h"
#include "decorations/DecorationEditing.h"
#include "decorations/DecorationUndoEntries.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "platform/SpriteRenderer.h"

namespace {

// These are the kinds whose undo deactivates the object, so ClearRedoStack has to destroy it once
// redo can no longer show it. Fill areas are left out because they keep their region.
bool HiddenWhileRedoable(UndoAction action) {
  return action == UndoAction::CreateObject || action == UndoAction::CreateStamp || action == UndoAction::CreateText;
}

// What undo changed in a change entry's object: the entry that puts the state of now back.
std::optional<UndoStackObject> StateNow(const UndoStackObject& entry) {
  eng::GameObject* object = entry.undoObject.get();
  if (!object) return std::nullopt;
  switch (entry.action) {
    case UndoAction::MoveObject:
      return UndoStackObject(object, UndoAction::MoveObject, object->transform()->localPosition());
    case UndoAction::ChangeGradient:
      if (auto* area = object->GetComponent<fillArea>()) return area->CurrentLook();
      return std::nullopt;
    case UndoAction::ChangeStamp:
    case UndoAction::ChangeText:
      return DecorationUndoEntries::StateNow(entry);
    // The create and remove kinds need no stored state: DoAgain repeats them from the kind and the
    // object alone.
    default:
      return std::nullopt;
  }
}

}  // namespace

void DrawerMain::addToUndoStack(const UndoStackObject& entry) {
  // A new action makes the undone steps obsolete. Entries added while a step is being undone or
  // redone are no new action and must leave the redo list as it is.
  if (!replaying) ClearRedoStack();
  undoStack.push_back(entry);
  AnnounceAvailability();
}

void DrawerMain::removeLastUndoStack() {
  if (!undoStack.empty()) undoStack.pop_back();
  AnnounceAvailability();
}

void DrawerMain::clearUndoStack() {
  undoStack.clear();
  ClearRedoStack();
  AnnounceAvailability();
}

void DrawerMain::ClearRedoStack() {
  // Runs before the list is emptied, since the entries hold the references. An object that is
  // active again is part of the drawing and is spared.
  for (const RedoStackObject& step : redoStack)
    for (const UndoStackObject& entry : step.undone)
      if (eng::GameObject* object = entry.undoObject.get();
          object && HiddenWhileRedoable(entry.action) && !object->activeSelf())
        eng::GameObject::Destroy(object);
  redoStack.clear();
  AnnounceAvailability();
}

// Raises the event only when one of the two answers differs from the last announced, so callers
// may call this after any change to the lists.
void DrawerMain::AnnounceAvailability() {
  if (announcedCanUndo == CanUndo() && announcedCanRedo == CanRedo()) return;
  announcedCanUndo = CanUndo();
  announcedCanRedo = CanRedo();
  OnUndoRedoAvailabilityChange.Raise();
}

// Ending the editing first lets a change in progress become the entry this undo takes back.
void DrawerMain::UndoLastDraw() {
  Analytics::LogEvent("undo");
  EndStampAndTextEditing();
  if (undoStack.empty()) {
    boolCanvasClear = true;
    boolSaveNecessary = false;
    eng::Log::Info("UndoStack.Count == 0");
    return;
  }
  // Copied, because the pop destroys the element, and popped before TakeBack, which may itself
  // take the next entry from the top.
  UndoStackObject entry = undoStack.back();
  undoStack.pop_back();
  if (undoStack.empty()) boolCanvasClear = true;
  RedoStackObject step;
  replaying = true;
  TakeBack(entry, step);
  replaying = false;
  redoStack.push_back(std::move(step));
  // Tested after TakeBack as well, since a mirrored stroke can take a second entry off the stack.
  if (undoStack.empty()) {
    boolCanvasClear = true;
    boolSaveNecessary = false;
    if (MandalaCreator* creator = MandalaCreator::InScene()) creator->SetOkButtonStatus(false);
  }
  AnnounceAvailability();
}

// Ending the editing first: a change in progress is a new action, which empties the redo list.
void DrawerMain::RedoLastDraw() {
  Analytics::LogEvent("redo");
  EndStampAndTextEditing();
  if (redoStack.empty()) {
    eng::Log::Info("RedoStack.Count == 0");
    return;
  }
  RedoStackObject step = std::move(redoStack.back());
  redoStack.pop_back();
  replaying = true;
  DoAgain(step);
  replaying = false;
  // The entries are stored oldest first, so pushing them in order puts the latest back on top,
  // ready for the next undo.
  for (const UndoStackObject& entry : step.undone) undoStack.push_back(entry);
  boolCanvasClear = false;
  boolSaveNecessary = true;
  AnnounceAvailability();
}

void DrawerMain::TakeBack(const UndoStackObject& entry, RedoStackObject& step) {
  // Each further entry goes to the front. Undoing B and then the A below it gives B, then A, B,
  // which is the order RedoLastDraw needs to rebuild the stack.
  step.undone.insert(step.undone.begin(), entry);
  // Handled before the object is looked up, because these entries find their lines by name. Other
  // entries whose object is gone change nothing but still count as a step.
  if (entry.action == UndoAction::RemoveSymmetryLines) return TakeBackSymmetryLines(entry, step);
  eng::GameObject* object = entry.undoObject.get();
  if (!object) return;
  // Has to be read before the switch below alters the object; afterwards the state that redo must
  // restore would be lost.
  step.again = StateNow(entry);
  switch (entry.action) {
    case UndoAction::CreateObject:
    case UndoAction::CreateStamp:
    case UndoAction::CreateText:
      object->SetActive(false);
      break;
    case UndoAction::CreateFloodfillObject:
      if (auto* area = object->GetComponent<fillArea>()) area->hideForUndo();
      break;
    case UndoAction::MoveObject: {
      object->transform()->SetLocalPosition(entry.prevPosition);
      if (auto* renderer = object->GetComponent<eng::Renderer>())
        renderer->SetSortingOrder(static_cast<int>(std::lround(-100 * entry.prevPosition.z)));
      break;
    }
    case UndoAction::ChangeStamp:
    case UndoAction::RemoveStamp:
    case UndoAction::ChangeText:
    case UndoAction::RemoveText:
      DecorationEditing::TakeBack(entry);
      break;
    case UndoAction::ChangeGradient:
      if (auto* area = object->GetComponent<fillArea>()) {
        eng::Vec3 scale = ZoomContainer::Instance()->CurrentZoomFactor();
        eng::Vec3 position = object->transform()->position();
        // The focal point is stored as an offset from the object without the zoom. An offset of 10
        // at a zoom of 2 lands 20 from the object's position.
        eng::Vec2 center{position.x + entry.focalPoint.x * scale.x, position.y + entry.focalPoint.y * scale.y};
        area->updateGradient(center, entry.prevColor, entry.sortingOrder, entry.gradientType, entry.intensity,
                             entry.useInverse, entry.rotation, true);
      }
      break;
    default:
      break;
  }
}

void DrawerMain::TakeBackSymmetryLines(const UndoStackObject& entry, RedoStackObject& step) {
  for (int i = 0; i < entry.numberOffLines; ++i)
    if (eng::GameObject* line = eng::GameObject::Find(entry.firstPartOfLineName + std::to_string(i))) {
      line->SetActive(false);
      // The step keeps the hidden lines themselves, so redo can show them without searching by
      // name.
      step.hiddenLines.emplace_back(line);
    }
  // One undo removes both halves of a mirrored stroke: the entry below is taken back into the same
  // step. The recursion stops at an entry that is not mirrored or when the stack is empty.
  if (entry.isMirrorPencil && !undoStack.empty()) {
    UndoStackObject next = undoStack.back();
    undoStack.pop_back();
    TakeBack(next, step);
  } else if (MandalaCreator* creator = MandalaCreator::InScene()) {
    creator->undoLastLinePoints(entry.mandalaPointsUndoCounter);
  }
}

void DrawerMain::DoAgain(const RedoStackObject& step) {
  // TakeBack puts an entry into the step before anything else, so there is a front one. It is the
  // oldest of the step, and its kind decides how the whole step is done again.
  const UndoStackObject& entry = step.undone.front();
  if (entry.action == UndoAction::RemoveSymmetryLines) {
    for (const eng::Ref<eng::GameObject>& line : step.hiddenLines)
      if (line) line->SetActive(true);
    MandalaCreator* creator = MandalaCreator::InScene();
    if (!creator) return;
    // A mirrored half alone had no group of its own to unmark.
    if (!entry.isMirrorPencil) creator->redoLastLinePoints(entry.mandalaPointsUndoCounter);
    creator->SetOkButtonStatus(true);
    return;
  }
  eng::GameObject* object = entry.undoObject.get();
  if (!object) return;
  switch (entry.action) {
    case UndoAction::CreateObject:
    case UndoAction::CreateStamp:
      object->SetActive(true);
      break;
    case UndoAction::CreateText:
      // A text comes back by the same route as undoing its removal, by means of a temporary entry
      // of that kind.
      DecorationEditing::TakeBack({object, UndoAction::RemoveText});
      break;
    case UndoAction::CreateFloodfillObject:
      if (auto* area = object->GetComponent<fillArea>()) area->showForRedo();
      break;
    case UndoAction::RemoveStamp:
    case UndoAction::RemoveText:
      object->SetActive(false);
      break;
    default: {
      // Redoing a change means taking back the state saved in step.again. The record this produces
      // is thrown away, because RedoLastDraw pushes the original entries itself.
      RedoStackObject ignored;
      if (step.again) TakeBack(*step.again, ignored);
      break;
    }
  }
}
