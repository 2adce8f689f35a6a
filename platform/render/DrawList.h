// What a camera sees: the enabled renderers on active objects in loaded scenes whose scene layer is
// in the culling mask, in draw order (sorting layer rank, order in layer, creation).
#pragma once

#include <cstdint>
#include <vector>

namespace eng {
class Renderer;
}

namespace eng::render {

void CollectDrawList(const std::vector<Renderer*>& enabled, uint32_t cullingMask, std::vector<const Renderer*>& out);

}  // namespace eng::render
