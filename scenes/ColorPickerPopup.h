// The colour picker popup of the canvas screen: over the dimmed screen a card with the old and new
// swatches and the dropper, the saturation-value field, the hue and alpha bars, number fields for
// R, G, B, H, S and V, the "#RRGGBB" code field, the remembered swatches with their add, delete and
// clear buttons, and Cancel and Confirm. A tap outside the card closes it as Cancel.
#pragma once

namespace eng {
class Transform;
}

class ColorPickerPopup {
 public:
  // Builds the popup under the canvas's root, registers it with the popups and connects it to
  // ColorPickerManager.
  static void Build(eng::Transform* root);
};
