// The custom colours kept per drawing: their stored form, saving, and reading them back, with a
// stored entry that is not a colour skipped and logged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colour/ColorHistoryFormat.h"
#include "platform/Log.h"
#include "tests/colour/ColourBarFixture.h"

namespace colour_test {
namespace {

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

TEST(ColorHistoryFormatTest, ColoursAreEightUpperCaseHexDigitsJoinedByCommas) {
  // A channel is clamped to 0..1, multiplied by 255 and cut to a whole number: 0.5 gives 127.5, so
  // 127 or 7F, where rounding would give 80. Likewise 0.004 gives 1.02, so 01, and 0.0039 gives
  // 0.99, so 00.
  struct Case {
    std::vector<Color> colors;
    std::string stored;
  } cases[] = {
      {{kRed, {0.5f, 0.5f, 0.5f, 1}}, "FF0000FF,7F7F7FFF"},
      {{{0.999f, 0.004f, 0.0039f, 0.5f}}, "FE01007F"},  // truncated, not rounded
      {{{1.5f, -0.2f, 0.2f, 2}}, "FF0033FF"},           // clamped to 0..1
      {{}, ""},
  };
  for (const Case& k : cases) EXPECT_EQ(ColorHistoryFormat::Format(k.colors), k.stored);
  // The odd spelling is part of the stored key; changing it would leave histories already saved
  // out of reach.
  EXPECT_EQ(ColorHistoryFormat::Key("Flower_24_01_02_10_00_00"), "Flower_24_01_02_10_00_00-colorhystory");
}

TEST(ColorHistoryFormatTest, ReadingSkipsEmptyPartsAndEntriesThatAreNotColours) {
  std::vector<std::string> logged;
  // The listener writes to a local vector by reference, so it has to be removed before that vector
  // goes out of scope.
  int listener = eng::Log::AddListener([&](eng::LogLevel, std::string_view line) { logged.emplace_back(line); });
  // Eight parts: two are colours and two are empty, which are skipped silently. The other four are
  // logged: a G among the digits, four digits, ten digits, and a line break.
  std::vector<Color> colors = ColorHistoryFormat::Parse("ff0000ff,,12345G78,00FF00FF,FF00,00FF00FF00,\n,");
  eng::Log::RemoveListener(listener);
  ASSERT_EQ(colors.size(), 2u);
  EXPECT_TRUE(Same(colors[0], kRed)) << "lower-case digits read as well";
  EXPECT_TRUE(Same(colors[1], kGreen));
  // Has to stop the test on failure, because entries 0 and 3 are read next.
  ASSERT_EQ(logged.size(), 4u);
  EXPECT_EQ(logged[0], "Colorbar: ignored a stored history colour that is not eight hex digits: \"12345G78\"");
  EXPECT_EQ(logged[3], "Colorbar: ignored a stored history colour that is not eight hex digits: \"?\"")
      << "control characters are not written to the log";
}

class ColorHistoryTest : public ColourBarFixture {};

TEST_F(ColorHistoryTest, SavingStoresTheCustomColoursNewestFirstUnderTheDrawingsName) {
  // Grey goes in first and red second, yet red comes first in the stored text.
  bar->AddColorToHystory({0.5f, 0.5f, 0.5f, 1}, true, true);
  bar->AddColorToHystory(kRed, true, false);
  bar->SaveColorHistory("Flower");
  EXPECT_EQ(eng::Settings::GetString("Flower-colorhystory"), "FF0000FF,7F7F7FFF");
}

TEST_F(ColorHistoryTest, SavingABarWithoutCustomColoursKeepsTheOlderHistory) {
  eng::Settings::SetString("Flower-colorhystory", "FF0000FF");
  // Writing an empty list here would wipe the colours kept from an earlier session.
  bar->SaveColorHistory("Flower");
  EXPECT_EQ(eng::Settings::GetString("Flower-colorhystory"), "FF0000FF");
}

TEST_F(ColorHistoryTest, LoadingShowsTheNewestFirstAndRaisedAndMakesItCurrent) {
  eng::Settings::SetString("Flower-colorhystory", "FF0000FF,00FF00FF");
  bar->LoadColorHystory("Flower");
  Wait(0.5);
  std::vector<Color> colors = CustomColors();
  ASSERT_EQ(colors.size(), 2u);
  EXPECT_TRUE(Same(colors[0], kRed));
  EXPECT_TRUE(Same(colors[1], kGreen));
  // The newest colour is the container's first child, and that same pencil is the raised one.
  EXPECT_EQ(bar->RaisedPencil(), container->transform()->GetChild(0)->gameObject());
  EXPECT_TRUE(Same(Current(), kRed));
}

TEST_F(ColorHistoryTest, AStoredEntryThatIsNotAColourIsIgnoredWithALogLine) {
  std::vector<std::string> logged;
  int listener = eng::Log::AddListener([&](eng::LogLevel, std::string_view line) { logged.emplace_back(line); });
  eng::Settings::SetString("Flower-colorhystory", "FF0000FF,not a colour,00FF00FF");
  bar->LoadColorHystory("Flower");
  eng::Log::RemoveListener(listener);
  EXPECT_EQ(CustomColors().size(), 2u);
  EXPECT_TRUE(Same(Current(), kRed));
  EXPECT_NE(std::find(logged.begin(), logged.end(),
                      "Colorbar: ignored a stored history colour that is not eight hex digits: \"not a colour\""),
            logged.end());
}

TEST_F(ColorHistoryTest, NothingHappensForADrawingWithoutHistoryAndAnEmptyOneGivesWhite) {
  // Green differs from the white of the second half, so an untouched colour can be told from a
  // reset one.
  DrawerMain::Instance()->ChangeCurColor(kGreen);
  bar->LoadColorHystory("Flower");
  EXPECT_TRUE(Same(Current(), kGreen));
  // A lone comma is a stored value without a single colour. Unlike a missing key, it still resets
  // the current colour to white.
  eng::Settings::SetString("Flower-colorhystory", ",");
  bar->LoadColorHystory("Flower");
  EXPECT_TRUE(CustomColors().empty());
  EXPECT_TRUE(Same(Current(), Color::White()));
}

TEST_F(ColorHistoryTest, ASavedHistoryComesBackOnAFreshBar) {
  for (Color c : {Color{0.2f, 0.4f, 0.6f, 1}, kGreen, Color{0.8f, 0.6f, 0.2f, 1}}) bar->AddColorToHystory(c, true, false);
  bar->SaveColorHistory("Flower");
  std::vector<Color> saved = CustomColors();
  bar->ResetColorBar();
  Frame();
  // Makes sure that the colours compared below come from the settings and are not left over on the
  // bar.
  ASSERT_TRUE(CustomColors().empty());
  bar->LoadColorHystory("Flower");
  std::vector<Color> loaded = CustomColors();
  ASSERT_EQ(loaded.size(), saved.size());
  // Compared in stored form, because eight bits a channel cannot hold each float exactly: 0.5 is
  // stored as 7F, which stands for about 0.498.
  for (size_t i = 0; i < saved.size(); ++i) EXPECT_EQ(ColorHistoryFormat::FormatColor(loaded[i]), ColorHistoryFormat::FormatColor(saved[i]));
}

}  // namespace
}  // namespace colour_test
