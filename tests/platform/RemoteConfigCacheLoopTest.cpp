// The remote settings' cache under failing writes: the N-th write, fsync, rename or delete fails
// (ENOSPC or EIO) for N = 1, 2, 3, ... until the cache is written. After each failing N the
// previous cache is there byte for byte, the fetched values are still delivered, and nothing else
// in the folder changed.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "platform/FileSystem.h"
#include "platform/RemoteConfig.h"
#include "tests/support/Files.h"

namespace {

namespace stdfs = std::filesystem;

constexpr int kMaxN = 100;

std::map<std::string, std::string> SnapshotOf(const stdfs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : stdfs::directory_iterator(folder))
    files[entry.path().filename().string()] = test_support::ReadAll(entry.path().string());
  return files;
}

// Fetches once and waits for the result; the wait only guards against a hang.
std::optional<eng::RemoteConfig::Result> FetchOnce(eng::RemoteConfig& config) {
  if (!config.Fetch()) return std::nullopt;
  for (int i = 0; i < 100000; ++i) {
    if (std::optional<eng::RemoteConfig::Result> result = config.Poll()) return result;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return std::nullopt;
}

class RemoteConfigCacheLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = stdfs::temp_directory_path() / ("mandala-remote-loop-" + std::to_string(::getpid()));
    stdfs::remove_all(folder);
    stdfs::create_directories(folder / "source");
  }
  void TearDown() override {
    eng::fs::ClearFaults();
    stdfs::remove_all(folder);
  }
  void Publish(const std::string& document) const { std::ofstream(folder / "source" / "remote.json") << document; }
  std::string Source() const { return (folder / "source" / "remote.json").string(); }
  std::string Cache() const { return (folder / eng::RemoteConfig::kCacheFileName).string(); }
  stdfs::path folder;
};

TEST_F(RemoteConfigCacheLoop, EachFailingCallKeepsThePreviousCacheAndTheValues) {
  struct Fault {
    eng::fs::FaultOp op;
    const char* name;
  };
  const Fault faults[] = {{eng::fs::FaultOp::Write, "write"},
                          {eng::fs::FaultOp::Sync, "fsync"},
                          {eng::fs::FaultOp::Rename, "rename"},
                          {eng::fs::FaultOp::Remove, "delete"}};
  int round = 0;
  for (const Fault& fault : faults) {
    for (int code : {ENOSPC, EIO}) {
      SCOPED_TRACE(std::string(fault.name) + " failing with " + std::strerror(code));
      Publish("{\"round\": " + std::to_string(++round) + "}");
      eng::RemoteConfig first(Source(), Cache());
      ASSERT_TRUE(FetchOnce(first).value_or(eng::RemoteConfig::Result{}).ok);
      const std::map<std::string, std::string> before = SnapshotOf(folder);
      const std::string wanted = std::to_string(++round);
      Publish("{\"round\": " + wanted + "}");
      int n = 1;
      for (; n <= kMaxN; ++n) {
        eng::RemoteConfig config(Source(), Cache());
        eng::fs::InjectFault(fault.op, n, code);
        std::optional<eng::RemoteConfig::Result> result = FetchOnce(config);
        eng::fs::ClearFaults();
        ASSERT_TRUE(result && result->ok) << "call " << n;
        EXPECT_EQ(result->values["round"].text, wanted) << "the fetched values are delivered all the same";
        if (SnapshotOf(folder) != before) break;
      }
      ASSERT_LE(n, kMaxN) << "the cache was never written";
      std::printf("remote settings cache: the %s fault (%s) failed writes for N = 1 to %d\n", fault.name,
                  std::strerror(code), n - 1);
      // What changed is the cache, and it now holds the new document whole.
      std::map<std::string, std::string> after = SnapshotOf(folder);
      after.erase(eng::RemoteConfig::kCacheFileName);
      std::map<std::string, std::string> rest = before;
      rest.erase(eng::RemoteConfig::kCacheFileName);
      EXPECT_EQ(after, rest);
      eng::RemoteConfig next(Source(), Cache());
      EXPECT_EQ(next.activated().at("round").text, wanted);
    }
  }
}

}  // namespace
