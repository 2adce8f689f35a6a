// The stamp bar's order: the names that open it, then every other loaded picture in load order.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct Stamporder {
  static const std::array<std::string_view, 38> sortedStamps;

  // Indices into `loadedNames` in bar order: for each listed name every loaded picture of that
  // name, then the unlisted ones in load order.
  static std::vector<size_t> BarOrder(const std::vector<std::string>& loadedNames);
};
