/*
 * Runs the process-wide log against real files in a scratch folder and checks what ends up on
 * disk: rotation by size, refusal of paths that are not plain files, and appending. Tests point
 * the log at a path, write lines and call SetFile again before reading the result. The log's
 * settings outlive a test, so they are put back after each one.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Log.h"
#include "tests/support/Files.h"

namespace {

namespace fs = std::filesystem;

using test_support::ReadAll;

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel runs apart; clearing first removes what an earlier process
    // with the same id may have left.
    folder = fs::temp_directory_path() / ("log-test-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    file = (folder / "mandala.log").string();
    eng::Log::SetStderr(false);
  }
  void TearDown() override {
    eng::Log::SetFile("");
    eng::Log::SetStderr(true);
    fs::remove_all(folder);
  }

  // What the log itself said on stderr while opening `path`.
  std::string OpenAndCaptureStderr(const std::string& path) {
    // Capturing has to begin before SetFile, since the refusal is reported while the path is being
    // opened.
    testing::internal::CaptureStderr();
    eng::Log::SetFile(path);
    eng::Log::Info("a line for nowhere but stderr");
    return testing::internal::GetCapturedStderr();
  }

  fs::path folder;
  std::string file;
};

TEST_F(LogTest, AFullFileMovesAsideKeepingOneOlderFile) {
  const std::string padding(4000, '.');
  eng::Log::SetFile(file);
  int lines = 0;
  // Three files' worth: the first rotation makes "<name>.1", the second replaces it.
  for (; lines * (padding.size() + 16) < 3 * eng::kLogRotationBytes; ++lines)
    eng::Log::Info("line " + std::to_string(lines) + " " + padding);
  eng::Log::SetFile("");

  std::string current = ReadAll(file), older = ReadAll(file + ".1");
  EXPECT_LE(current.size(), eng::kLogRotationBytes);
  EXPECT_LE(older.size(), eng::kLogRotationBytes);
  // Rotation happens only when the next line no longer fits, so the older file is full to within
  // one line.
  EXPECT_GT(older.size(), eng::kLogRotationBytes - padding.size() - 32);
  EXPECT_NE(current.find("line " + std::to_string(lines - 1) + " "), std::string::npos);
  EXPECT_EQ(older.find("line 0 "), std::string::npos);  // the first file was dropped
  EXPECT_EQ(older.rfind("line ", 0), 0u);               // a file starts at a line, never mid-line
  // Just the current file and ".1": no second older file piles up.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST_F(LogTest, ANamedPipeOrALinkAsTheLogFileIsRefusedWithOneLineOnStderr) {
  fs::path outside = folder / "outside.txt";
  std::ofstream(outside) << "untouched";
  fs::create_symlink(outside, folder / "link.log");
  ASSERT_EQ(::mkfifo((folder / "pipe.log").c_str(), 0600), 0);  // with no reader: blocking would hang here
  eng::Log::SetStderr(true);
  for (const char* name : {"pipe.log", "link.log"}) {
    std::string said = OpenAndCaptureStderr((folder / name).string());
    EXPECT_NE(said.find("Log: cannot write the log file"), std::string::npos) << said;
    EXPECT_NE(said.find("a line for nowhere but stderr"), std::string::npos) << said;
    // One line for the refusal and one for the message itself.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
  }
  // The link must not be followed: its target is neither emptied nor appended to.
  EXPECT_EQ(ReadAll(outside), "untouched");
  EXPECT_TRUE(fs::is_fifo(folder / "pipe.log"));
}

TEST_F(LogTest, LinesAreAppendedToTheFileThatWasThere) {
  std::ofstream(file) << "earlier run\n";
  eng::Log::SetFile(file);
  eng::Log::Warning("this run");
  eng::Log::SetFile("");
  EXPECT_EQ(ReadAll(file), "earlier run\nwarning: this run\n");
}

}  // namespace
