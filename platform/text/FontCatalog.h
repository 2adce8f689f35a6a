// The installed font families, found through fontconfig: whether a wanted family is installed, the
// family to draw with instead when it is not, and whether a family itself has a character.
// Answers are cached for the run; main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class FontCatalog {
 public:
  // Drawn when neither the wanted family nor a sibling of it is installed.
  static constexpr std::string_view kFallbackFamily = "Noto Sans";

  // Every installed family name (secondary names such as "Lato Light" included), sorted.
  static const std::vector<std::string>& InstalledFamilies();
  // True when a family of exactly this name (ignoring case) is installed.
  static bool IsInstalled(std::string_view family);
  // The installed spelling of the family; else the shortest installed family that extends it by
  // a word ("Lobster" -> "Lobster Two"); else kFallbackFamily (or fontconfig's "sans-serif").
  // Logs one warning per family that falls back.
  static std::string Resolve(std::string_view family);
  // Whether the family itself (its regular face, never a fallback font) has a glyph for the code
  // point. False when the family is not installed.
  static bool HasCharacter(std::string_view family, char32_t codepoint);
};

}  // namespace eng
