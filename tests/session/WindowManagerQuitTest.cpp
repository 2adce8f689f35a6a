#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/persistence/SaveLoadSceneFixture.h"

namespace {

class WindowManagerQuitTest : public saving_test::SavingScene {};

// Quitting goes through the close that saving holds, so the open drawing is on disk before the end.
TEST_F(WindowManagerQuitTest, QuittingFromTheCanvasSavesTheChangedDrawingFirst) {
  OpenRing();
  FillPagePixel(100, 100, {1, 0, 0, 1});
  Seconds(1.2);
  ASSERT_TRUE(Files().empty());

  WindowManager::Instance()->QuitApplication();

  EXPECT_TRUE(engine.quitRequested());
  const std::string base = OpenPage()->Name;
  std::vector<std::string> endings;
  for (const std::string& file : Files())
    if (file.starts_with(base)) endings.push_back(file.substr(base.size()));
  EXPECT_EQ(endings, (std::vector<std::string>{".xml", "_clean.raw", "_share.raw", "_text.xml"}));
}

}  // namespace
