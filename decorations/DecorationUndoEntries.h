// The undo entries of stamps and texts (kinds 4 to 9): the history's entry built from a stamp's or
// a text's snapshot, and the snapshot read back when the entry is taken back.
#pragma once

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
