// Draws a line's pieces into a premultiplied ARGB32 picture. Each pixel takes the piece it lies
// deepest in; its coverage comes from its distance to that piece's edge (antialiased), its texel
// from the line or cap texture at its place along and across, its colour from the segment's.
#pragma once

#include <span>

#include "platform/Math.h"
#include "platform/lines/LineMesh.h"
#include "platform/lines/LineTexels.h"
#include "platform/render/Pixels.h"

namespace eng::lines {

struct LinePaint {
  const TexelPyramid* line = nullptr;  // null: a plain ribbon
  const TexelPyramid* cap = nullptr;   // null: plain caps
  float repeatLength = 1;              // local units of line per repeat of the line texture
  Color color = Color::White();        // for segments without a colour of their own
  std::span<const Color> colors;       // per segment
  bool smooth = false;                 // blend each segment's colour into its neighbours'
};

// Source-over of the line onto `target` within `clip`, `localToTarget` mapping its pieces to pixels.
void DrawLine(const LineMesh& mesh, const LinePaint& paint, const render::Picture& target, RectInt clip,
              const Affine2D& localToTarget);

}  // namespace eng::lines
