// The stored form of a drawing's custom colours: newest first, each as eight upper-case hex digits
// RRGGBBAA (channels clamped to 0..1, times 255, truncated), joined by "," with no trailing comma.
// It is kept in the stored settings under the drawing's name followed by "-colorhystory".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

class ColorHistoryFormat {
 public:
  static inline const std::string KEY_SUFFIX = "-colorhystory";

  static std::string Key(std::string_view drawingName) { return std::string(drawingName) + KEY_SUFFIX; }
  static std::string FormatColor(const eng::Color& color);
  static std::string Format(const std::vector<eng::Color>& colors);
  // The entries in stored order; an entry that is not eight hex digits is skipped with a log line.
  static std::vector<eng::Color> Parse(std::string_view stored);
};
