// Curves written into a line's point buffer: Catmull-Rom splines (uniform or centripetal) through
// control points, and closed ellipses. Pure functions over spans of points.
#pragma once

#include <span>

#include "platform/Math.h"

namespace eng::lines {

// Writes out.size() points (segments = out.size() - 1) along a Catmull-Rom spline through
// `controls` (at least 2), spread evenly over the control intervals; a control point lands on an
// output point whenever the segments divide evenly by the intervals. The ends are extended by
// reflection, so the curve starts and ends heading at the neighbouring control point.
void CatmullRom(std::span<const Vec2> controls, bool centripetal, std::span<Vec2> out);

// Writes out.size() points on an ellipse from angle 0 counter-clockwise, the last equal to the first.
void Ellipse(Vec2 centre, float xRadius, float yRadius, std::span<Vec2> out);

}  // namespace eng::lines
