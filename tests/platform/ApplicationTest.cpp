/*
 * Checks where the application keeps its data, that settings and log open there, and which links
 * it hands to the desktop's handler. Much of what it touches is shared by the whole process:
 * environment variables, the working folder, the log, the settings and the data path. Each test
 * therefore works in a temporary folder, and changes are put back by the fixture, by scoped
 * variables or by hand. Log lines are collected by a listener, so a refusal or failure can be
 * counted and read.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Application.h"
#include "tests/support/ScopedEnv.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "tests/support/Files.h"

namespace {

namespace fs = std::filesystem;

using test_support::ReadAll;

// Sets an environment variable for one test and puts the old value back afterwards.
using test_support::ScopedEnv;

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folders; the
    // removal clears what an earlier run with the same id left.
    folder = fs::temp_directory_path() / ("application-test-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    eng::Log::SetStderr(false);
    listener = eng::Log::AddListener([this](eng::LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    // The listener holds this fixture, so it has to go before the fixture does. The folder is
    // deleted last, after log, settings and data path have been pointed elsewhere.
    eng::Log::RemoveListener(listener);
    eng::Log::SetStderr(true);
    eng::Log::SetFile("");
    eng::Settings::Open("");
    eng::Application::SetDataPath("");
    fs::remove_all(folder);
  }

  fs::path folder;
  std::vector<std::string> lines;
  int listener = 0;
};

TEST_F(ApplicationTest, TheDataFolderFollowsTheOptionThenXdgThenHomeAndIsCreated) {
  std::string home = (folder / "home").string();
  std::string xdg = (folder / "xdg").string();
  struct Case {
    const char* what;
    std::string option;
    const char* xdgDataHome;
    std::string expected;
  };
  // The first case sets XDG_DATA_HOME as well, which shows that the option wins. A relative
  // XDG_DATA_HOME is passed over and HOME decides, just as when there is none.
  for (const Case& c : {Case{"--data", (folder / "given" / "data").string(), xdg.c_str(), (folder / "given" / "data").string()},
                        Case{"XDG_DATA_HOME", "", xdg.c_str(), xdg + "/com.tintrell.mandala"},
                        Case{"relative XDG_DATA_HOME", "", "relative/share", home + "/.local/share/com.tintrell.mandala"},
                        Case{"HOME", "", nullptr, home + "/.local/share/com.tintrell.mandala"}}) {
    ScopedEnv homeEnv("HOME", home.c_str());
    ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgDataHome);
    eng::Application::SetDataPath(c.option);
    EXPECT_EQ(eng::Application::persistentDataPath(), c.expected) << c.what;
    EXPECT_TRUE(fs::is_directory(c.expected)) << c.what;
  }
}

TEST_F(ApplicationTest, ARelativeDataOptionBecomesAnAbsoluteFolder) {
  fs::path old = fs::current_path();
  fs::current_path(folder);
  eng::Application::SetDataPath("run/data/");
  // Read while the working folder is still the temporary one, since the relative path is resolved
  // against it.
  std::string path = eng::Application::persistentDataPath();
  fs::current_path(old);
  // canonical resolves symbolic links, as the temporary folder may be reached through one while
  // the working folder is reported resolved.
  EXPECT_EQ(path, (fs::canonical(folder) / "run" / "data").string());
}

TEST_F(ApplicationTest, InitialiseOpensTheSettingsAndTheLogInTheDataFolder) {
  fs::path data = folder / "data";
  eng::Application::Initialise(data.string(), "");
  eng::Settings::SetInt("sessions", 1);
  ASSERT_TRUE(eng::Settings::Save());
  eng::Log::Info("first start");

  EXPECT_EQ(eng::Settings::path(), (data / "settings.txt").string());
  EXPECT_TRUE(fs::exists(data / "settings.txt"));
  // The log is still open here, so a line must reach the file without waiting for it to be closed.
  EXPECT_NE(ReadAll(data / "mandala.log").find("first start"), std::string::npos);
}

TEST_F(ApplicationTest, ADataFolderBlockedByAFileIsReported) {
  // A plain file in the place of a parent folder makes creation fail for every user, even one whom
  // permissions would not stop.
  std::ofstream(folder / "taken") << "a file, not a folder";
  eng::Application::SetDataPath((folder / "taken" / "data").string());
  eng::Application::persistentDataPath();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Application: cannot create the data folder"), std::string::npos) << lines[0];
}

TEST_F(ApplicationTest, ThisBuildIsNotABetaBuild) {
  EXPECT_EQ(eng::Application::versionCode() % 2, 0);
  EXPECT_EQ(eng::Application::platform(), eng::RuntimePlatform::Desktop);
}

TEST_F(ApplicationTest, OnlyWebLinksAreOpened) {
  ScopedEnv path("PATH", folder.c_str());  // no handler reachable, should anything slip through
  // Plain http is refused too, and so is an https address with a line break in it.
  for (const char* url : {"", "http://", "http://example.com/page", "ftp://example.com/file", "file:///etc/passwd", "javascript:alert(1)",
                          "market://details?id=com.example", "-https://example.com", "https://example.com/\nrm -rf"}) {
    lines.clear();
    EXPECT_FALSE(eng::Application::OpenURL(url)) << url;
    ASSERT_EQ(lines.size(), 1u) << url;
    EXPECT_NE(lines[0].find("refused"), std::string::npos) << lines[0];
    // A refused address must not break the log entry into two lines.
    EXPECT_EQ(lines[0].find('\n'), std::string::npos) << lines[0];
  }
}

TEST_F(ApplicationTest, TheLinkReachesTheHandlerAsOneArgumentWithoutAShell) {
  fs::path bin = folder / "bin";
  fs::create_directories(bin);
  fs::path record = folder / "record.txt";
  {
    // The inner block closes the script before it is run; a file still open for writing cannot be
    // executed on Linux.
    std::ofstream script(bin / "xdg-open");
    // Records the argument count and the first argument. The text goes to a side file that is then
    // renamed, so the record appears complete or not at all. PATH holds just the bin folder, hence
    // the full path to mv.
    script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > " << (folder / "record.part").string() << "\n/bin/mv "
           << (folder / "record.part").string() << " " << record.string() << "\n";
  }
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  ScopedEnv path("PATH", bin.c_str());
  // A shell would split this at the space, run the touch and end the command at the semicolon.
  const std::string url = "https://example.com/a b?x=1&y=$(touch pwned);rm -rf '~'";

  ASSERT_TRUE(eng::Application::OpenURL(url));

  // The handler runs detached; wait for its record (bounded, so a broken handler fails the test).
  for (int i = 0; i < 1000 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The wait ends after about 10 seconds at most. A leading 1 means the whole address came as a
  // single argument.
  EXPECT_EQ(ReadAll(record), "1|" + url);
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST_F(ApplicationTest, AMissingHandlerIsReported) {
  ScopedEnv path("PATH", folder.c_str());
  EXPECT_FALSE(eng::Application::OpenURL("https://example.com"));
  EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
