// The layout pass over a UI tree: sizes are calculated children first and set parents first,
// horizontally, then vertically (so heights can follow widths, as wrapped text needs). Canvases
// run it before drawing when something below them changed. Built on LayoutElement.h.
#pragma once

namespace eng {

class Transform;

class LayoutRebuilder {
 public:
  static void Rebuild(Transform& root);
};

}  // namespace eng
