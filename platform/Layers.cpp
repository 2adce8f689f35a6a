/*
 * Keeps two name tables: scene layers, whose names map to bits 0 to 31 and can grow at run time,
 * and sorting layers, a fixed list whose order is the draw rank. Mask builds on NameToLayer, so
 * merely asking for a mask can register a new name.
 */
#include "platform/Layers.h"

#include <array>
#include <mutex>

namespace eng {
namespace {

std::array<std::string, 32>& LayerNames() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

const std::array<std::string, 5> kSortingLayers = {"Default", "Background", "ColoringPage", "Stamps", "Text"};

}  // namespace

int Layers::NameToLayer(const std::string& name) {
  static std::mutex mutex;
  // Search and claim happen under one lock, so two threads asking for the same new name get the
  // same bit.
  std::lock_guard lock(mutex);
  auto& names = LayerNames();
  for (int i = 0; i < 32; ++i)
    if (names[static_cast<size_t>(i)] == name) return i;
  if (name.empty()) return -1;
  // New names start at bit 8, which leaves 24 slots; the unnamed bits 3, 6 and 7 are not handed
  // out.
  for (int i = 8; i < 32; ++i) {
    if (names[static_cast<size_t>(i)].empty()) {
      names[static_cast<size_t>(i)] = name;
      return i;
    }
  }
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  return LayerNames()[static_cast<size_t>(layer)];
}

uint32_t Layers::Mask(std::initializer_list<const char*> names) {
  uint32_t mask = 0;
  for (const char* n : names) {
    int l = NameToLayer(n);
    // A name that found no slot is left out, as shifting by -1 is undefined. "Default" and "UI"
    // give 1 | 32 = 33.
    if (l >= 0) mask |= 1u << l;
  }
  return mask;
}

int SortingLayers::Rank(const std::string& name) {
  for (size_t i = 0; i < kSortingLayers.size(); ++i)
    if (kSortingLayers[i] == name) return static_cast<int>(i);
  return 0;
}

const std::string& SortingLayers::Name(int rank) {
  if (rank < 0 || rank >= static_cast<int>(kSortingLayers.size())) return kSortingLayers[0];
  return kSortingLayers[static_cast<size_t>(rank)];
}

}  // namespace eng
