// The colour bar of the canvas screen: the scrolling strip of pencils (the rainbow pencil first,
// shown with the brush), the extend bar with the row of tints that slides up above it, the bin
// custom pencils are dragged into, the layer a lifted pencil moves in, the palette button at the
// strip's right end (`ColorPalette`), which opens the colour picker, and the picker popup
// (scenes/ColorPickerPopup). Registers the state keys
// "customPencils" (the stored form of the custom colours), "extendBar" (whether it is up),
// "colourScroll" (the strip's position, 0 at the left end) and "rainbow" (whether the line tool
// draws in rainbow colours).
#pragma once

namespace eng {
class Transform;
}

class ColourBarScreen {
 public:
  // Builds the bar into `bottom` (the bottom bars, full width), its strip `y` units above their
  // bottom edge; the extend bar and the bin rise above the strip.
  static void Build(eng::Transform* bottom, float y);
};
