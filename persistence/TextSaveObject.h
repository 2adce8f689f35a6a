// The saved record of one text on a drawing (fields in the order they are written). The colour
// is text: four numbers red/green/blue/alpha.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Math.h"

struct TextSaveObject {
  float posX = 0;  // kept in the record, never used
  float posY = 0;
  float relPosX = 0;
  float relPosY = 0;
  float width = 0;
  float height = 0;
  float rotZ = 0;
  std::string color;
  std::string font;
  std::string fontStyle;  // "Normal", "Bold", "Italic", "Underline" or a combination's number
  std::string text;
  bool isNonLatin = false;
  int32_t sortingOrder = 0;

  TextSaveObject() = default;
  TextSaveObject(float relPosX, float relPosY, float width, float height, float rotZ, const eng::Color& color,
                 std::string font, std::string fontStyle, std::string text, bool isNonLatin, int32_t sortingOrder);

  // Each channel in the shortest form of at most 7 significant digits, always with a '.', so a
  // drawing reads back under any language ("1/0/0/1", "0.5/0.25/0/1"); a channel that is not a
  // number is written as 0.
  static std::string ColorToText(const eng::Color& color);
  // Reads both decimal separators, '.' and ',', as older files may carry either; channels outside
  // 0..1 are clamped. False when the text is not four finite numbers.
  static bool ParseColor(std::string_view text, eng::Color& color);

  template <class Visitor>
  void VisitFields(Visitor&& visit) {
    visit("posX", posX);
    visit("posY", posY);
    visit("relPosX", relPosX);
    visit("relPosY", relPosY);
    visit("width", width);
    visit("height", height);
    visit("rotZ", rotZ);
    visit("color", color);
    visit("font", font);
    visit("fontStyle", fontStyle);
    visit("text", text);
    visit("isNonLatin", isNonLatin);
    visit("sortingOrder", sortingOrder);
  }
};
