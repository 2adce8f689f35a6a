// The undo history: one last-in first-out list of entries, each taken back by its kind. Fill
// areas are never deleted by undo: they fade out, so their region stays claimed.
#include <cmath>

#include "canvas/DrawerMain.h"
#include "canvas/ZoomContainer.h"
#include "canvas/fillArea.h"
#include "creator/MandalaCreator.h"
#include "decorations/DecorationEditing.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "platform/SpriteRenderer.h"

void DrawerMain::addToUndoStack(const UndoStackObject& entry) { undoStack.push_back(entry); }

void DrawerMain::removeLastUndoStack() {
  if (!undoStack.empty()) undoStack.pop_back();
}

void DrawerMain::clearUndoStack() { undoStack.clear(); }

// Ending the editing first lets a change in progress become the entry this undo takes back.
void DrawerMain::UndoLastDraw() {
  EndStampAndTextEditing();
  if (undoStack.empty()) {
    boolCanvasClear = true;
    boolSaveNecessary = false;
    eng::Log::Info("UndoStack.Count == 0");
    return;
  }
  UndoStackObject entry = undoStack.back();
  undoStack.pop_back();
  if (undoStack.empty()) boolCanvasClear = true;
  TakeBack(entry);
  if (undoStack.empty()) {
    boolCanvasClear = true;
    boolSaveNecessary = false;
    if (MandalaCreator* creator = MandalaCreator::InScene()) creator->SetOkButtonStatus(false);
  }
}

void DrawerMain::TakeBack(const UndoStackObject& entry) {
  if (entry.action == UndoAction::RemoveSymmetryLines) {
    for (int i = 0; i < entry.numberOffLines; ++i)
      if (eng::GameObject* line = eng::GameObject::Find(entry.firstPartOfLineName + std::to_string(i)))
        line->SetActive(false);
    if (entry.isMirrorPencil && !undoStack.empty()) {
      UndoStackObject next = undoStack.back();
      undoStack.pop_back();
      TakeBack(next);
    } else if (MandalaCreator* creator = MandalaCreator::InScene()) {
      creator->undoLastLinePoints(entry.mandalaPointsUndoCounter);
    }
    return;
  }
  eng::GameObject* object = entry.undoObject.get();
  if (!object) return;
  switch (entry.action) {
    case UndoAction::CreateObject:
      eng::GameObject::Destroy(object);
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
    case UndoAction::CreateStamp:
    case UndoAction::ChangeStamp:
    case UndoAction::RemoveStamp:
    case UndoAction::CreateText:
    case UndoAction::ChangeText:
    case UndoAction::RemoveText:
      DecorationEditing::TakeBack(entry);
      break;
    case UndoAction::ChangeGradient:
      if (auto* area = object->GetComponent<fillArea>()) {
        eng::Vec3 scale = ZoomContainer::Instance()->CurrentZoomFactor();
        eng::Vec3 position = object->transform()->position();
        eng::Vec2 center{position.x + entry.focalPoint.x * scale.x, position.y + entry.focalPoint.y * scale.y};
        area->updateGradient(center, entry.prevColor, entry.sortingOrder, entry.gradientType, entry.intensity,
                             entry.useInverse, entry.rotation, true);
      }
      break;
    default:
      break;
  }
}
