// Two apps on one data folder would overwrite each other's drawings: the second says so in one
// line and exits with code 1, and the lock of a killed app never blocks the next start.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/reliability/AppProcess.h"

namespace reliability {
namespace {

namespace stdfs = std::filesystem;

TEST(SecondInstance, IsToldInOneLineAndTheKilledFirstNeverBlocksAStart) {
  const stdfs::path root = stdfs::path(testing::TempDir()) / ("reliability_second_" + std::to_string(::getpid()));
  stdfs::remove_all(root);
  stdfs::create_directories(root);
  const std::string data = (root / "data").string(), out = (root / "out").string();
  std::ofstream(root / "long.script") << "wait 600\n";
  std::ofstream(root / "short.script") << "frames 1\n";

  AppProcess first((root / "long.script").string(), out, data);
  // Its first log line comes after the lock is taken.
  ASSERT_TRUE(first.WaitForLine("IsRunningAsBeta?")) << first.Tail();

  AppProcess second((root / "short.script").string(), out, data);
  EXPECT_EQ(second.Wait(), 1);
  EXPECT_EQ(second.lines(), std::vector<std::string>{"mandala: another mandala is running on the data folder " + data});

  first.Kill();
  EXPECT_EQ(first.Wait(), 128 + SIGKILL);
  AppProcess third((root / "short.script").string(), out, data);
  EXPECT_EQ(third.Wait(), 0) << third.Tail();
  if (!testing::Test::HasFailure()) stdfs::remove_all(root);
}

}  // namespace
}  // namespace reliability
