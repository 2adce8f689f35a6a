// How a line's segments meet: not at all (butt ends), filled (the gap at a turn filled round), or
// welded (ends merged into one miter where that moves them no farther than the line's maximum
// weld distance; a sharper turn is filled instead, so a weld never leaves a gap or a long spike).
#pragma once

namespace eng {

enum class LineJoins { None, Fill, Weld };

}  // namespace eng
