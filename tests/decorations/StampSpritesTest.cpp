/*
 * Loads the stamp pictures from the app's real resources and checks the order of the bar and the
 * lookup of single stamps by name. The resource root is set before a test and reset after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decorations/StampSprites.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Sprite.h"

namespace {

class StampSpritesTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::Resources::SetRoot(MANDALA_RESOURCES); }
  void TearDown() override { eng::Resources::SetRoot(""); }
};

TEST_F(StampSpritesTest, TheBarOpensWithTheListedStampsAndTheRestFollowInLoadOrder) {
  std::vector<std::string> bar;
  for (const auto& sprite : StampSprites::LoadBarSprites()) {
    bar.push_back(sprite->name);
    EXPECT_EQ(sprite->size(), (eng::Vec2{256, 256})) << sprite->name;
  }
  ASSERT_EQ(bar.size(), 64u);
  EXPECT_EQ(bar[0], "General stamps_flowers_1");
  EXPECT_EQ(bar[37], "common_sheet_16");
  // The 64 sprites split into the 38 listed ones, bar[0] to bar[37], and 26 others, so rest[6] is
  // bar[44].
  const std::vector<std::string> rest(bar.begin() + 38, bar.end());
  EXPECT_EQ(rest.front(), "General stamps_flowers_11");
  EXPECT_EQ(rest[6], "General stamps_animals_1");
  EXPECT_EQ(rest[18], "common_sheet_9");
  EXPECT_EQ(rest.back(), "common_sheet_23");
}

TEST_F(StampSpritesTest, SavedNamesAreFoundAmongLoadedSpritesOnly) {
  StampSprites sprites;
  ASSERT_TRUE(sprites.GetSprite("common_sheet_23"));
  EXPECT_EQ(sprites.GetSprite("General stamps_hearts_6")->name, "General stamps_hearts_6");
  eng::Log::SetStderr(false);
  // Near misses: sheet names and paths without a stamp's number, a number one past
  // common_sheet_23, and a name in the wrong case. Logging to stderr is off only around them.
  for (const char* name : {"", "General stamps", "Theme/General stamps", "../Stampsheet/Common/common_sheet",
                           "common_sheet_24", "COMMON_SHEET_0"})
    EXPECT_FALSE(sprites.GetSprite(name)) << name;
  eng::Log::SetStderr(true);
}

}  // namespace
