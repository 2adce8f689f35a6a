// Scene layers (named bits for camera culling) and sorting layers (named draw ranks).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace eng {

class Layers {
 public:
  // "Default" is 0 and "UI" is 5; other names get the next free bit on first use (up to 32).
  // -1 when all 32 are taken.
  static int NameToLayer(const std::string& name);
  static std::string LayerToName(int layer);
  static uint32_t Mask(std::initializer_list<const char*> names);
  static constexpr uint32_t kEverything = 0xFFFFFFFFu;
};

class SortingLayers {
 public:
  // Draw rank of a sorting layer: "Default", "Background", "ColoringPage", "Stamps", "Text" in that
  // order; unknown names rank as "Default".
  static int Rank(const std::string& name);
  static const std::string& Name(int rank);
};

}  // namespace eng
