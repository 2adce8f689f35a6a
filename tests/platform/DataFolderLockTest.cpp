/*
 * Checks who may hold the lock on a data folder: a second holder is refused until the first lets
 * go, a killed process leaves nothing that blocks the next start, and a link or directory in place
 * of the lock file is turned down. Each test works in its own temporary folder, made before it and
 * removed after it. The killed process is a real forked child that reports through a pipe once it
 * has tried to take the lock.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/DataFolderLock.h"

namespace {

using Outcome = eng::DataFolderLock::Outcome;

class DataFolderLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time apart. Clearing the folder
    // first removes what a run that died before TearDown may have left under the same id.
    folder = (std::filesystem::temp_directory_path() / ("mandala-lock-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string LockFile() const { return folder + "/" + eng::DataFolderLock::kFileName; }
  std::string folder;
  std::string reason;
};

TEST_F(DataFolderLockTest, ASecondHolderIsToldInOneLineUntilTheFirstLetsGo) {
  eng::DataFolderLock first, second;
  ASSERT_EQ(first.Acquire(folder, reason), Outcome::Held) << reason;
  // Both locks belong to one process, so the exclusion has to work between objects and not just
  // between processes.
  EXPECT_EQ(second.Acquire(folder, reason), Outcome::HeldByAnother);
  EXPECT_EQ(reason, "another mandala is running on the data folder " + folder);
  first.Release();
  EXPECT_EQ(second.Acquire(folder, reason), Outcome::Held) << reason;
}

// A killed app leaves its lock file behind; the lock itself went with the process.
TEST_F(DataFolderLockTest, TheLockOfAKilledProcessNeverBlocksAStart) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    eng::DataFolderLock lock;
    std::string ignored;
    char held = lock.Acquire(folder, ignored) == Outcome::Held ? 'y' : 'n';
    // The byte tells the parent that the attempt is over, so its blocking read replaces any guess
    // at a delay. The child leaves through _exit so that it never runs the parent's teardown, and
    // otherwise pauses with the lock held until it is killed.
    if (::write(ready[1], &held, 1) != 1) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  ASSERT_EQ(held, 'y');
  eng::DataFolderLock mine;
  EXPECT_EQ(mine.Acquire(folder, reason), Outcome::HeldByAnother);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  // waitpid has returned by now, so the child and its lock are gone for certain; kill alone does
  // not wait for that. The file that remains must not count as a held lock, and the same object
  // that was refused can try again.
  EXPECT_TRUE(std::filesystem::exists(LockFile()));
  EXPECT_EQ(mine.Acquire(folder, reason), Outcome::Held) << reason;
}

TEST_F(DataFolderLockTest, ALinkOrAFolderAtTheLocksNameIsNotUsed) {
  const std::string outside = folder + "-outside";
  std::filesystem::remove_all(outside);
  std::filesystem::create_directories(outside);
  // The target does not exist but its directory does, so opening through the link with creation
  // would make the file, and the check below would see it.
  std::filesystem::create_symlink(outside + "/target", LockFile());
  eng::DataFolderLock lock;
  EXPECT_EQ(lock.Acquire(folder, reason), Outcome::Failed);
  EXPECT_NE(reason.find("symbolic link"), std::string::npos) << reason;
  EXPECT_FALSE(std::filesystem::exists(outside + "/target")) << "the link was followed";
  // This removes the link itself, not what it points to, and frees the name for the directory
  // case.
  std::filesystem::remove(LockFile());
  std::filesystem::create_directory(LockFile());
  EXPECT_EQ(lock.Acquire(folder, reason), Outcome::Failed);
  std::filesystem::remove_all(outside);
}

}  // namespace
