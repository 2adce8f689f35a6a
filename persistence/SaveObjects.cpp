/*
 * Fills stamp and text records from plain values and turns a text's colour into a string and back.
 * The text constructor passes its colour through ColorToText, and ParseColor reads that form
 * again, more loosely than it is written. Numbers are converted without the locale, so a record
 * reads the same on every device.
 */
#include <algorithm>
#include <charconv>
#include <cmath>

#include "persistence/SaveRecordsXml.h"
#include "persistence/StampSaveObject.h"
#include "persistence/TextSaveObject.h"
#include "platform/Log.h"

StampSaveObject::StampSaveObject(float relPosX_, float relPosY_, float width_, float height_, float rotZ_, float flipX_,
                                 float flipY_, std::string spriteName_, int32_t sortingOrder_)
    : relPosX(relPosX_),
      relPosY(relPosY_),
      width(width_),
      height(height_),
      rotZ(rotZ_),
      flipX(flipX_),
      flipY(flipY_),
      spriteName(std::move(spriteName_)),
      sortingOrder(sortingOrder_) {
  eng::Log::Info("relPosX : " + XmlFloatText(relPosX));
  eng::Log::Info("relPosY : " + XmlFloatText(relPosY));
}

// The finite test matters for minus infinity, which would otherwise count as negative.
bool StampSaveObject::IsMirrored(const std::optional<float>& flip) { return flip && std::isfinite(*flip) && *flip < 0; }

TextSaveObject::TextSaveObject(float relPosX_, float relPosY_, float width_, float height_, float rotZ_,
                               const eng::Color& color_, std::string font_, std::string fontStyle_, std::string text_,
                               bool isNonLatin_, int32_t sortingOrder_)
    : relPosX(relPosX_),
      relPosY(relPosY_),
      width(width_),
      height(height_),
      rotZ(rotZ_),
      color(ColorToText(color_)),
      font(std::move(font_)),
      fontStyle(std::move(fontStyle_)),
      text(std::move(text_)),
      isNonLatin(isNonLatin_),
      sortingOrder(sortingOrder_) {}

// Writes red, green, blue and alpha with up to seven significant digits, such as "1/0.5/0/1".
// Values are not clamped here; ParseColor does that on reading.
std::string TextSaveObject::ColorToText(const eng::Color& color) {
  std::string out;
  for (float channel : {color.r, color.g, color.b, color.a}) {
    // "nan" would make the record unreadable; a channel that is no number is written dark.
    if (!std::isfinite(channel)) channel = 0;
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, channel, std::chars_format::general, 7);
    if (!out.empty()) out += '/';
    out.append(buffer, result.ptr);
  }
  return out;
}

// Changes `color` only when all four channels are good, so a caller can set a default first.
bool TextSaveObject::ParseColor(std::string_view text, eng::Color& color) {
  float channels[4];
  for (int i = 0; i < 4; ++i) {
    size_t slash = text.find('/');
    // The first three channels need a slash after them and the fourth must have none: "1/0/0"
    // fails at the third, "1/0/0/1/0" at the fourth.
    if ((i < 3) == (slash == std::string_view::npos)) return false;
    // A copy, because a decimal comma is turned into a point: "0,5" reads as 0.5.
    std::string number(text.substr(0, slash));
    for (char& c : number)
      if (c == ',') c = '.';
    const char* begin = number.data();
    const char* end = begin + number.size();
    // from_chars takes no leading plus sign.
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, channels[i]);
    // from_chars also accepts "inf" and "nan", and stops quietly at the first strange character;
    // the finite test and the comparison with `end` refuse both.
    if (ec != std::errc() || ptr != end || begin == end || !std::isfinite(channels[i])) return false;
    channels[i] = std::clamp(channels[i], 0.0f, 1.0f);
    text = slash == std::string_view::npos ? std::string_view() : text.substr(slash + 1);
  }
  color = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}
