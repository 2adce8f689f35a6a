/*
 * Reports the colour picker's state to scripts under keys that begin with "picker". Register
 * stores one callback per key, and each reads the components anew when it is called, so the values
 * are current. The callbacks hold checked references, since the popup can be gone by then. They
 * return JSON: a quoted text, or a bare null when there is nothing to read.
 */
#include "scenes/ColorPickerScriptState.h"

#include <string>

#include "colour/ColorPicker.h"
#include "colour/ColorPickerManager.h"
#include "colour/ColorPickerParts.h"
#include "colour/Dropper.h"
#include "colour/PencilImages.h"
#include "platform/GameObject.h"
#include "platform/backend/StateReport.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"

namespace {

using eng::StateReport;

// Gives the four channels as whole numbers in one quoted text; opaque red becomes "255 0 0 255".
std::string Channels(const eng::Color& color) {
  eng::Color32 c = eng::Color32::From(color);
  return StateReport::JsonString(std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " " +
                                 std::to_string(c.a));
}

std::string ImageColour(const eng::Image* image) { return image ? Channels(image->color()) : "null"; }

// What the fields under the picker show, in their order (the number fields, then the code), one
// text joined by spaces.
std::string Fields(const ColorPicker* picker) {
  if (!picker) return "null";
  std::string out;
  auto add = [&out](const eng::InputField* field) {
    // A number or code component without an input is skipped, but an empty text still takes its
    // place: "255", "" and "0" give two spaces between the numbers.
    if (!field) return;
    if (!out.empty()) out += " ";
    out += field->text();
  };
  for (ColorInputField* number : picker->gameObject()->GetComponentsInChildren<ColorInputField>(true))
    add(number->inputField.get());
  for (ColorCodeField* code : picker->gameObject()->GetComponentsInChildren<ColorCodeField>(true))
    add(code->inputField.get());
  return StateReport::JsonString(out);
}

std::string Swatches(const MemoryColor* memory) {
  // No tray gives null, while a tray without colours gives an empty quoted text.
  if (!memory) return "null";
  std::string out;
  for (const eng::Color& c : memory->GetColors()) {
    if (!out.empty()) out += ",";
    out += ColorPicker::ColorCode(c);
  }
  return StateReport::JsonString(out);
}

}  // namespace

void ColorPickerScriptState::Register(ColorPickerManager* managerPointer, MemoryColor* memoryPointer) {
  eng::Ref<ColorPickerManager> manager = managerPointer;
  eng::Ref<MemoryColor> memory = memoryPointer;
  StateReport::Register("picker", [manager] {
    ColorPickerManager* live = manager.get();
    // A manager that no longer exists and one that is not open both read as closed.
    if (!live || !live->IsOpen()) return StateReport::JsonString("closed");
    const ColorPicker* picker = live->colorPicker.get();
    const Dropper* dropper = picker ? picker->gameObject()->GetComponentInChildren<Dropper>() : nullptr;
    return StateReport::JsonString(dropper && dropper->Waiting() ? "dropper" : "open");
  });
  StateReport::Register("pickerOld", [manager] {
    ColorPickerManager* live = manager.get();
    return ImageColour(live ? live->oldColor.get() : nullptr);
  });
  StateReport::Register("pickerNew", [manager] {
    ColorPickerManager* live = manager.get();
    // The manager holds the new swatch as an object, so its image has to be looked up first; the
    // old one is already an image.
    return ImageColour(live ? PencilImages::ImageOf(live->newColor.get()) : nullptr);
  });
  StateReport::Register("pickerFields", [manager] {
    ColorPickerManager* live = manager.get();
    return Fields(live ? live->colorPicker.get() : nullptr);
  });
  StateReport::Register("pickerSwatches", [memory] { return Swatches(memory.get()); });
}
