/*
 * Checks how a file is handed to the desktop's handler and which targets are turned down before
 * that. A fake xdg-open placed first on PATH records its arguments in a file, and the tests read
 * that file or make sure it never appears. A separate test covers the clipboard text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/Application.h"
#include "tests/support/Files.h"
#include "tests/support/ScopedEnv.h"

namespace {

namespace fs = std::filesystem;

// A stand-in for the desktop's handler: it writes its arguments, one a line, next to itself.
class OpenFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("mandala-open-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    // The script writes to a temporary name and renames it at the end. Whoever sees "opened"
    // therefore sees the complete list of arguments, never half of it.
    std::ofstream(root / "bin" / "xdg-open") << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" +
                                                    (root / "opened.part").string() + "\"\nmv \"" +
                                                    (root / "opened.part").string() + "\" \"" +
                                                    (root / "opened").string() + "\"\n";
    fs::permissions(root / "bin" / "xdg-open", fs::perms::owner_all);
    // The test's folder comes first so that the fake is found before an installed xdg-open. The
    // system folders stay on the path because the script itself needs mv.
    searchPath = (root / "bin").string() + ":/usr/bin:/bin";
    path.emplace("PATH", searchPath.c_str());
  }
  void TearDown() override {
    path.reset();
    fs::remove_all(root);
  }

  // The handler runs detached, so its answer is waited for.
  std::string Opened() const {
    // Polls for at most 200 times 10 ms, about two seconds.
    for (int i = 0; i < 200 && !fs::exists(root / "opened"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return test_support::ReadAll(root / "opened");
  }

  fs::path root;
  std::string searchPath;
  std::optional<test_support::ScopedEnv> path;
};

TEST_F(OpenFileTest, TheHandlerGetsThePathAsItsOnlyArgumentWithoutAShell) {
  // The name holds spaces, a semicolon and a command substitution, all of which a shell would act
  // on. The recorded text must be this path as one line; a split path would give several lines,
  // and a substitution that ran would leave "pwned" in the current folder.
  fs::path picture = root / "my $(touch pwned) drawing; rm -rf x.jpg";
  std::ofstream(picture) << "jpeg";
  ASSERT_TRUE(eng::Application::OpenFile(picture.string()));
  EXPECT_EQ(Opened(), picture.string() + "\n");
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST_F(OpenFileTest, AnythingButAnAbsolutePathToAFileIsRefused) {
  fs::path picture = root / "drawing.jpg";
  std::ofstream(picture) << "jpeg";
  fs::create_symlink(picture, root / "link.jpg");
  // The link is refused although it leads to the valid picture created above.
  const std::string refused[] = {"drawing.jpg", "-h", "", root.string(), (root / "link.jpg").string(),
                                 (root / "missing.jpg").string(), root.string() + "/draw\ning.jpg"};
  for (const std::string& target : refused) EXPECT_FALSE(eng::Application::OpenFile(target)) << target;
  // The handler would run detached, so a wrongly started one gets a moment to leave its file
  // before the check.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(fs::exists(root / "opened")) << "nothing was handed to the handler";
}

TEST(ClipboardTest, TheLastCopiedTextIsKeptWithoutAWindow) {
  EXPECT_TRUE(eng::Application::SetClipboardText("/home/ann/Pictures/Mandala/mandala.jpg"));
  EXPECT_EQ(eng::Application::ClipboardText(), "/home/ann/Pictures/Mandala/mandala.jpg");
}

}  // namespace
