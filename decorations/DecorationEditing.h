// What the drawing dispatcher, the back key and saving ask of the stamps and texts on the canvas:
// their touches on the stamp and text tools, the end of their editing, whether a handle of the
// edited one is held, their undo entries (kinds 4 to 9) taken back, and their saved records. Each
// is asked of the managers the scene has; without one there is nothing to do.
#pragma once

#include <vector>

#include "platform/Math.h"

namespace eng {
class Transform;
}
class StampManager;
class TextManager;
struct StampSaveObject;
struct TextSaveObject;
struct UndoStackObject;

class DecorationEditing {
 public:
  // The scene's managers, looked up without making one; null when the scene has none.
  static StampManager* Stamps();
  static TextManager* Texts();

  static void EndStampEditing();
  static void EndTextEditing();
  // The edited stamp, failing one the edited text, is let go; false when neither was edited.
  static bool EndEditingOfStampOrText();
  // A touch began on the bars: the edited stamp or text stops following fingers, unless the touch
  // holds its handle.
  static void MakeEditedUndraggable();
  static bool HandleHeld();

  // A press with the stamp (text) tool lets the edited one go when it lies elsewhere.
  static void PressWithStampTool(eng::Vec2 position);
  static void PressWithTextTool(eng::Vec2 position);
  // Moves the edited stamp (text) with the finger when it may follow; false when it may not.
  static bool DragEditedStamp(eng::Vec2 position);
  static bool DragEditedText(eng::Vec2 position);
  static void ResetStampSpawnGrid();

  // Kinds 4 to 9; other kinds are not theirs and change nothing.
  static void TakeBack(const UndoStackObject& entry);

  // The records of the stamps and texts shown, numbered in their one stacking order, positions and
  // sizes relative to `layer` at `zoomFactor`. The editing ends first, so no tool frame is saved.
  static void RecordsForSaving(const eng::Transform* layer, eng::Vec2 zoomFactor, std::vector<StampSaveObject>& stamps,
                               std::vector<TextSaveObject>& texts);
};
