// Closes the open subpaths of SVG path data, or finds where they end. A filled shape's fill closes each subpath by
// itself, but its stroke does not, so an outline drawn from open path data leaves the shape open along the missing
// edge.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace outlineart {

// The same fill with every subpath ended by "Z" (moves made absolute, since a relative move would
// start from the closed subpath's first point); the text unchanged when every subpath is closed
// already or the data cannot be read.
std::string CloseSubpaths(std::string_view d);

struct PathPoint {
  double x = 0, y = 0;
};

// The first and last points of each open subpath, where a stroke of the path ends; none when the
// data cannot be read.
std::vector<PathPoint> OpenSubpathEnds(std::string_view d);

}  // namespace outlineart
