// What the long fuzz runs found, replayed from the damaged files they left in tests/fixtures/bad/:
// each is read the way the app reads it and must give the sound result.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Zip.h"

namespace reliability {
namespace {

namespace stdfs = std::filesystem;

std::string Read(const stdfs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class FuzzFindingsTest : public testing::Test {
 protected:
  void SetUp() override {
    root = stdfs::path(testing::TempDir()) / ("reliability_findings_" + std::to_string(::getpid()));
    stdfs::remove_all(root);
    eng::Log::SetStderr(false);
    listener = eng::Log::AddListener([this](eng::LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    eng::Log::RemoveListener(listener);
    eng::Log::SetStderr(true);
    stdfs::remove_all(root);
  }

  static std::string Fixture(const std::string& name) {
    return (stdfs::path(MANDALA_TEST_FIXTURES) / "bad" / name).string();
  }

  stdfs::path root;
  std::vector<std::string> lines;
  int listener = 0;
};

// An entry named as the temporary of a later entry: that entry's write removed it after it was
// counted as written. It is refused instead, and the later entry is written.
TEST_F(FuzzFindingsTest, AZipEntryNamedAsATemporaryIsRefusedAndTheOthersAreWritten) {
  int written = eng::ExtractZip(Fixture("zip_temporary_name.zip"), root.string());

  EXPECT_EQ(written, 1);
  EXPECT_EQ(Read(root / "b.txt"), "second");
  EXPECT_FALSE(stdfs::exists(root / ".unzipping-1"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Zip: skipped \".unzipping-1\" (the name of a temporary)"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace reliability
