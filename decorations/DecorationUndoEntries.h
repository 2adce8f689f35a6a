// The undo entries of stamps and texts (kinds 4 to 9): the history's entry built from a stamp's or
// a text's snapshot, the snapshot read back when the entry is taken back, and the state redo
// returns to.
#pragma once

#include <optional>

#include "canvas/UndoStackObject.h"
#include "decorations/StampUndoStackObject.h"
#include "decorations/TextUndoStackObject.h"

// Position, container scale and size, flip, rotation and stacking from the snapshot.
UndoStackObject StampUndoEntry(eng::GameObject* object, UndoAction action, const StampUndoStackObject& stamp);
// Position, tool frame scale, container size, rotation, stacking, font, style, words, font mode,
// font mark and colour from the snapshot.
UndoStackObject TextUndoEntry(eng::GameObject* object, UndoAction action, const TextUndoStackObject& text);

StampUndoStackObject StampSnapshotOf(const UndoStackObject& entry);
TextUndoStackObject TextSnapshotOf(const UndoStackObject& entry);

bool IsStampUndoAction(UndoAction action);
bool IsTextUndoAction(UndoAction action);

// What the dispatcher's redo asks of the stamps and texts.
struct DecorationUndoEntries {
  // For a `ChangeStamp` or `ChangeText` entry, the entry that puts back the object's state now,
  // taken with the snapshot the object takes for its own undo; nothing for other kinds or a gone
  // object.
  static std::optional<UndoStackObject> StateNow(const UndoStackObject& entry);
};
