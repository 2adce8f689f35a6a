// Pixels compared channel by channel within a tolerance, the alpha channel included unless left
// out; a failure shows both pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/Math.h"

namespace test_support {

enum class Alpha { Compared, Ignored };

inline ::testing::AssertionResult Near(eng::Color32 actual, eng::Color32 expected, int tolerance,
                                       Alpha alpha = Alpha::Compared) {
  auto off = [&](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) > tolerance; };
  bool alphaOff = alpha == Alpha::Compared && off(actual.a, expected.a);
  if (!off(actual.r, expected.r) && !off(actual.g, expected.g) && !off(actual.b, expected.b) && !alphaOff)
    return ::testing::AssertionSuccess();
  auto text = [&](eng::Color32 c) {
    std::string channels = std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b);
    if (alpha == Alpha::Compared) channels += ", " + std::to_string(c.a);
    return "(" + channels + ")";
  };
  return ::testing::AssertionFailure() << "got " << text(actual) << " expected " << text(expected);
}

}  // namespace test_support
