/*
 * Callers reach the stamps and texts through these static functions, which find the scene's two
 * managers and pass the request on. Apart from the two kept manager references there is no state
 * here, and a missing manager turns its part of a request into nothing. Where only one kind can
 * answer, stamps are asked before texts. Undo works on the object named by the entry, while saving
 * ends all editing before it walks the container both kinds share.
 */
#include "decorations/DecorationEditing.h"

#include "canvas/UndoStackObject.h"
#include "decorations/DecorationRecords.h"
#include "decorations/DecorationUndoEntries.h"
#include "decorations/StampManager.h"
#include "decorations/StampObject.h"
#include "decorations/TextManager.h"
#include "decorations/TextObject.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

namespace {

// Kept between calls: the dispatcher asks every frame, and a search goes over every component.
template <class Manager>
Manager* Find(eng::Ref<Manager>& kept) {
  // An empty reference leads to a new search, so a manager that appears later is still found. A
  // failed search is not remembered, so without a manager every call searches again.
  if (Manager* live = kept.get()) return live;
  std::vector<Manager*> found = eng::Engine::Current()->FindComponents<Manager>(true);
  if (found.empty()) return nullptr;
  kept = found.front();
  return found.front();
}

}  // namespace

StampManager* DecorationEditing::Stamps() {
  static eng::Ref<StampManager> kept;
  return Find(kept);
}

TextManager* DecorationEditing::Texts() {
  static eng::Ref<TextManager> kept;
  return Find(kept);
}

void DecorationEditing::EndStampEditing() {
  if (StampManager* stamps = Stamps()) stamps->DeactivateStampEditMode(false, true);
}

void DecorationEditing::EndTextEditing() {
  if (TextManager* texts = Texts()) texts->DeactivateTextEditMode(false, true);
}

// One call lets go of one object at most: the early return leaves an edited text alone when a
// stamp was being edited.
bool DecorationEditing::EndEditingOfStampOrText() {
  if (StampManager* stamps = Stamps(); stamps && stamps->IsStampInEditMode()) {
    stamps->DeactivateStampEditMode(false, true);
    return true;
  }
  if (TextManager* texts = Texts(); texts && texts->IsTextInEditMode()) {
    texts->DeactivateTextEditMode(false, true);
    return true;
  }
  return false;
}

// Both kinds are checked independently. An object whose rotate and resize handle is in use keeps
// its flag, because clearing it would interfere with the touch that holds it.
void DecorationEditing::MakeEditedUndraggable() {
  if (StampManager* stamps = Stamps())
    if (StampObject* stamp = stamps->StampInEditMode(); stamp && !stamp->UsingRotateResizeTool())
      stamp->IsDragable = false;
  if (TextManager* texts = Texts())
    if (TextObject* text = texts->TextInEditMode(); text && !text->UsingRotateResizeTool()) text->IsDragable = false;
}

bool DecorationEditing::HandleHeld() {
  StampManager* stamps = Stamps();
  StampObject* stamp = stamps ? stamps->StampInEditMode() : nullptr;
  TextManager* texts = Texts();
  TextObject* text = texts ? texts->TextInEditMode() : nullptr;
  return (stamp && stamp->UsingRotateResizeTool()) || (text && text->UsingRotateResizeTool());
}

// A new touch takes its own offset from the edited stamp's centre.
void DecorationEditing::PressWithStampTool(eng::Vec2 position) {
  StampManager* stamps = Stamps();
  if (!stamps) return;
  stamps->DeactivateEditModeIfClickedOnNonUIObject(position);
  // The offset is forgotten even when the press left the stamp in edit mode.
  stamps->ForgetTouchOffset();
}

void DecorationEditing::PressWithTextTool(eng::Vec2 position) {
  if (TextManager* texts = Texts()) texts->DeactivateEditModeIfClickedOutsideTextInEditMode(position);
}

// The return value tells the caller whether the touch was used for the stamp; z is set to 0 on
// every move.
bool DecorationEditing::DragEditedStamp(eng::Vec2 position) {
  StampManager* stamps = Stamps();
  if (!stamps || !stamps->IsStampDragable()) return false;
  stamps->SetPosition({position.x, position.y, 0});
  return true;
}

bool DecorationEditing::DragEditedText(eng::Vec2 position) {
  TextManager* texts = Texts();
  if (!texts || !texts->IsTextDragable()) return false;
  texts->SetPosition({position.x, position.y, 0});
  return true;
}

void DecorationEditing::ResetStampSpawnGrid() {
  if (StampManager* stamps = Stamps()) stamps->ResetStampSpawnGrid();
}

// An entry whose object no longer exists is ignored. Stamps are restored directly on the object,
// whereas the text cases go through the manager and do nothing without one.
void DecorationEditing::TakeBack(const UndoStackObject& entry) {
  eng::GameObject* object = entry.undoObject.get();
  if (!object) return;
  TextManager* texts = Texts();
  switch (entry.action) {
    case UndoAction::CreateStamp:
      eng::GameObject::Destroy(object);
      break;
    case UndoAction::ChangeStamp:
      if (auto* stamp = object->GetComponent<StampObject>()) stamp->ApplyUndo(StampSnapshotOf(entry));
      break;
    // A removed stamp is an inactive object, so showing it again brings it back with its state and
    // its place among the children.
    case UndoAction::RemoveStamp:
      object->SetActive(true);
      break;
    case UndoAction::CreateText:
      if (texts) texts->UndoCreateText(object);
      break;
    case UndoAction::ChangeText:
      if (texts) texts->UndoChangeText(object, TextSnapshotOf(entry));
      break;
    case UndoAction::RemoveText:
      if (texts) texts->UndoRemoveText(object);
      break;
    default:
      break;
  }
}

// The container comes from the stamp manager but holds the texts too, so one walk fills both
// lists. Without a layer or a container the lists stay as they were passed in.
void DecorationEditing::RecordsForSaving(const eng::Transform* layer, eng::Vec2 zoomFactor,
                                         std::vector<StampSaveObject>& stamps, std::vector<TextSaveObject>& texts) {
  EndStampEditing();
  EndTextEditing();
  StampManager* manager = Stamps();
  eng::GameObject* container = manager ? manager->StampContainerParent() : nullptr;
  if (layer && container) RecordsOfShownStampsAndTexts(container->transform(), layer, zoomFactor, stamps, texts);
}
