/*
 * Copies a stamp's or a text's state into a history entry and back, so that one entry type serves
 * both kinds. The state from before an edit goes in through StampUndoEntry or TextUndoEntry, and
 * the matching snapshot function reads it out when the edit is undone. For redo, StateNow takes a
 * fresh snapshot of the live object, so it has to be asked before the undo is applied.
 */
#include "decorations/DecorationUndoEntries.h"

#include "decorations/StampObject.h"
#include "decorations/TextObject.h"
#include "platform/GameObject.h"

UndoStackObject StampUndoEntry(eng::GameObject* object, UndoAction action, const StampUndoStackObject& stamp) {
  UndoStackObject entry(object, action, stamp.position);
  entry.containerScale = stamp.containerScale;
  entry.containerSize = stamp.containerSize;
  entry.flipXY = stamp.flipXY;
  entry.prevRotationZ = stamp.prevRotationZ;
  // The stacking place changes its name on the way: sortOrder in the stamp's snapshot,
  // sortingOrder in the entry.
  entry.sortingOrder = stamp.sortOrder;
  return entry;
}

UndoStackObject TextUndoEntry(eng::GameObject* object, UndoAction action, const TextUndoStackObject& text) {
  UndoStackObject entry(object, action, text.position);
  entry.containerScale = text.containerScale;
  entry.containerSize = text.containerSize;
  entry.prevRotationZ = text.prevRotationZ;
  entry.sortingOrder = text.sortingOrder;
  entry.font = text.font;
  entry.fontStyle = text.fontStyle;
  entry.text = text.text;
  entry.isNonLatin = text.isNonLatin;
  entry.chosenFontMotherBackgroundImage = text.chosenFontMotherBackgroundImage;
  entry.prevColor = text.prevColor;
  return entry;
}

StampUndoStackObject StampSnapshotOf(const UndoStackObject& entry) {
  // The braces fill the snapshot by position, so this order has to follow the member order of
  // StampUndoStackObject.
  return {entry.prevPosition, entry.containerScale, entry.containerSize,
          entry.flipXY,       entry.prevRotationZ,  entry.sortingOrder};
}

TextUndoStackObject TextSnapshotOf(const UndoStackObject& entry) {
  TextUndoStackObject text;
  text.position = entry.prevPosition;
  text.containerScale = entry.containerScale;
  text.containerSize = entry.containerSize;
  text.prevRotationZ = entry.prevRotationZ;
  text.prevColor = entry.prevColor;
  text.font = entry.font;
  text.fontStyle = entry.fontStyle;
  text.text = entry.text;
  text.isNonLatin = entry.isNonLatin;
  text.chosenFontMotherBackgroundImage = entry.chosenFontMotherBackgroundImage;
  text.sortingOrder = entry.sortingOrder;
  return text;
}

std::optional<UndoStackObject> DecorationUndoEntries::StateNow(const UndoStackObject& entry) {
  eng::GameObject* object = entry.undoObject.get();
  // An entry can outlive its object; there is then no state to return to.
  if (!object) return std::nullopt;
  // Create and remove entries match neither test and yield nothing, as does an object that lacks
  // the matching component.
  if (entry.action == UndoAction::ChangeStamp)
    if (auto* stamp = object->GetComponent<StampObject>())
      return StampUndoEntry(object, entry.action, stamp->CurrentUndoStackObject());
  if (entry.action == UndoAction::ChangeText)
    if (auto* text = object->GetComponent<TextObject>())
      return TextUndoEntry(object, entry.action, text->CurrentUndoStackObject());
  return std::nullopt;
}

bool IsStampUndoAction(UndoAction action) {
  return action == UndoAction::CreateStamp || action == UndoAction::ChangeStamp || action == UndoAction::RemoveStamp;
}

bool IsTextUndoAction(UndoAction action) {
  return action == UndoAction::CreateText || action == UndoAction::ChangeText || action == UndoAction::RemoveText;
}
