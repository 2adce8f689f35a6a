/*
 * Checks the text form of a colour in both directions: four numbers split by slashes, written with
 * a decimal point but read with a point or a comma. Unsound numbers are written as 0 and refused
 * when read.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "persistence/TextSaveObject.h"

namespace {

TEST(TextColorText, WrittenWithAPointInTheShortestForm) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    eng::Color colour;
    const char* text;
  } cases[] = {
      {{1, 0, 0, 1}, "1/0/0/1"},
      {{0.5f, 0.25f, 0.125f, 1}, "0.5/0.25/0.125/1"},
      {{1.0f / 3, 0, 0, 1}, "0.3333333/0/0/1"},
      {{nan, 1, 0, std::numeric_limits<float>::infinity()}, "0/1/0/0"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextSaveObject::ColorToText(c.colour), c.text);
}

TEST(TextColorText, ReadWithEitherSeparatorAndUnsoundNumbersRefused) {
  // Channels outside 0 to 1 are accepted and clamped, so 2 reads as 1 and -1 as 0.
  const struct {
    const char* text;
    bool readable;
    eng::Color colour;
  } cases[] = {
      {"1/0/0/1", true, {1, 0, 0, 1}},
      {"0,5/0.25/0/1", true, {0.5f, 0.25f, 0, 1}},
      {"2/-1/0.5/1", true, {1, 0, 0.5f, 1}},
      {"0,5/x", false, {}},
      {"NaN/0/0/1", false, {}},
      {"0/inf/0/1", false, {}},
      {"1/0/0/1/", false, {}},
      {" 1/0/0/1", false, {}},
  };
  for (const auto& c : cases) {
    eng::Color colour = eng::Color::White();
    EXPECT_EQ(TextSaveObject::ParseColor(c.text, colour), c.readable) << c.text;
    // After a refusal the colour is left unchecked, so callers must go by the result alone.
    if (c.readable) {
      EXPECT_EQ(colour, c.colour) << c.text;
    }
  }
}

TEST(TextColorText, EveryWrittenColourReadsBack) {
  // The small value also gives 5e-06 for blue, which tests tiny numbers in both directions.
  for (float v : {0.0f, 1e-05f, 0.1f, 0.2f, 0.7f, 0.999f, 1.0f}) {
    eng::Color written{v, 1 - v, v / 2, 1}, read;
    ASSERT_TRUE(TextSaveObject::ParseColor(TextSaveObject::ColorToText(written), read));
    EXPECT_EQ(read.r, written.r);
    EXPECT_EQ(read.g, written.g);
    EXPECT_EQ(read.b, written.b);
  }
}

}  // namespace
