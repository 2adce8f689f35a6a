// The colour picker's keys of the state report: "picker" ("closed", "open", or "dropper" while the
// dropper waits for a tap), "pickerOld" and "pickerNew" (the swatches as "R G B A", 0 to 255),
// "pickerFields" (what the R, G, B, H, S, V and code fields show, joined by spaces) and
// "pickerSwatches" (the remembered swatches' codes, joined by commas).
#pragma once

class ColorPickerManager;
class MemoryColor;

namespace ColorPickerScriptState {

void Register(ColorPickerManager* manager, MemoryColor* memory);

}  // namespace ColorPickerScriptState
