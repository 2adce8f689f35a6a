// Which filled shape of an outline picture each page pixel shows, in the page's placement: the
// means to check that the page keeps every shape closed and shapes of different colours apart.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "OutlinePainter.h"

namespace outlineart {

struct ShapeMap {
  int width = 0, height = 0;
  std::vector<int> shape;  // per pixel: index into `shapes`, or -1 where no filled shape shows
  std::vector<FilledShape> shapes;
};

// Each filled shape outside the line groups where it is visible on the page: not under a later
// shape, nor under any line of the page.
bool VisibleShapes(const pugi::xml_document& source, const Placement& placement, ShapeMap& map, std::string& error);

// The map with every pixel closer than `radius` to another shape's pixel (or to the page's edge)
// cleared to -1.
ShapeMap Eroded(const ShapeMap& map, double radius);

}  // namespace outlineart
