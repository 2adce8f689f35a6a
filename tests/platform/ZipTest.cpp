/*
 * Runs eng::ExtractZip on archives built with libzip and checks its result, the files on disk and
 * the log together. MakeZip stores entry names unchanged, so paths that climb out or are absolute
 * reach the extractor as written. The fixture gives each process its own folder and gathers log
 * lines through a listener, since a skipped entry shows itself only by its line and by a lower
 * count. Injected faults and the listener outlive a test's body, so TearDown takes both away.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <cerrno>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Zip.h"
#include "tests/support/Files.h"

namespace {

namespace fs = std::filesystem;

struct Entry {
  std::string name;
  std::string content;
  // For S_IFLNK the content is the link's target; for S_IFDIR it is not used.
  mode_t unixType = S_IFREG;
};

using test_support::ReadAll;

// Builds the archive with libzip, names exactly as given.
void MakeZip(const fs::path& path, const std::vector<Entry>& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const Entry& e : entries) {
    zip_int64_t index;
    if (e.unixType == S_IFDIR) {
      index = zip_dir_add(archive, e.name.c_str(), ZIP_FL_ENC_RAW);
    } else {
      // libzip neither copies nor frees this buffer (the last argument is 0) and reads it in
      // zip_close, so entries must live until then.
      zip_source_t* source = zip_source_buffer(archive, e.content.data(), e.content.size(), 0);
      index = zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_RAW);
    }
    ASSERT_GE(index, 0) << e.name;
    // Zip keeps the Unix mode in the upper half of the external attributes: a link's 0120644 is
    // 0xA1A4 and becomes 0xA1A40000.
    zip_uint32_t mode = static_cast<zip_uint32_t>(e.unixType | 0644) << 16;
    zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX, mode);
  }
  ASSERT_EQ(zip_close(archive), 0);
}

class ZipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("zip-test-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    // Two levels down, so that an entry climbing out by one still lands inside folder, where the
    // tests can look for it and TearDown removes it.
    target = folder / "target" / "inner";
    fs::create_directories(folder / "outside");
    eng::Log::SetStderr(false);
    listener = eng::Log::AddListener([this](eng::LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    eng::fs::ClearFaults();
    eng::Log::RemoveListener(listener);
    eng::Log::SetStderr(true);
    fs::remove_all(folder);
  }

  fs::path folder;
  fs::path target;
  std::vector<std::string> lines;
  int listener = 0;
};

TEST_F(ZipTest, WritesTheSafeEntriesAndSkipsEveryEscapeWithALogLine) {
  // Names a place outside the test folder, where the file would turn up if the absolute name were
  // honoured.
  std::string absoluteName = "/tmp/zip-test-abs-" + std::to_string(::getpid()) + ".txt";
  fs::path zip = folder / "pages.zip";
  MakeZip(zip, {{"a.txt", "alpha"},
                {"sub/dir/b.txt", "beta"},
                {"empty/", "", S_IFDIR},
                {"../evil.txt", "evil"},
                {"/abs.txt", "abs"},
                {absoluteName, "abs"},
                {"sub/../../climb.txt", "climb"},
                {"sub\\..\\..\\windows.txt", "windows"},
                {"C:/drive.txt", "drive"},
                {"link", "/etc/passwd", S_IFLNK}});

  int written = eng::ExtractZip(zip.string(), target.string());

  // Only files count: the folder entry is made but neither counted nor logged, and the other seven
  // of the ten entries give a line each.
  EXPECT_EQ(written, 2);
  EXPECT_EQ(ReadAll(target / "a.txt"), "alpha");
  EXPECT_EQ(ReadAll(target / "sub" / "dir" / "b.txt"), "beta");
  EXPECT_TRUE(fs::is_directory(target / "empty"));
  EXPECT_FALSE(fs::exists(folder / "target" / "evil.txt"));
  EXPECT_FALSE(fs::exists(folder / "target" / "climb.txt"));
  EXPECT_FALSE(fs::exists(folder / "target" / "windows.txt"));
  EXPECT_FALSE(fs::exists(absoluteName));
  // symlink_status looks at the link itself, where a plain exists would follow it.
  EXPECT_FALSE(fs::exists(fs::symlink_status(target / "link")));
  EXPECT_EQ(lines.size(), 7u);
  for (const std::string& line : lines) EXPECT_NE(line.find("Zip: skipped"), std::string::npos) << line;
}

TEST_F(ZipTest, ALinkAlreadyInTheTargetIsNeverFollowed) {
  fs::create_directories(target);
  fs::create_directory_symlink(folder / "outside", target / "pages");
  std::ofstream(folder / "outside" / "victim.txt") << "original";
  fs::create_symlink(folder / "outside" / "victim.txt", target / "victim.txt");
  fs::path zip = folder / "links.zip";
  MakeZip(zip, {{"pages/x.txt", "through a folder link"}, {"victim.txt", "replaced"}});

  int written = eng::ExtractZip(zip.string(), target.string());

  // The entry under the linked folder is refused, while victim.txt takes the place of the link
  // itself and leaves the file it pointed to alone.
  EXPECT_EQ(written, 1);
  EXPECT_FALSE(fs::exists(folder / "outside" / "x.txt"));
  EXPECT_EQ(ReadAll(folder / "outside" / "victim.txt"), "original");
  EXPECT_FALSE(fs::is_symlink(target / "victim.txt"));
  EXPECT_EQ(ReadAll(target / "victim.txt"), "replaced");
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(ZipTest, AnArchiveThatCannotBeReadGivesMinusOne) {
  std::ofstream(folder / "garbage.zip") << "PK this is not an archive at all";
  for (fs::path zip : {folder / "garbage.zip", folder / "missing.zip"}) {
    lines.clear();
    EXPECT_EQ(eng::ExtractZip(zip.string(), target.string()), -1) << zip;
    EXPECT_EQ(lines.size(), 1u) << zip;
  }
}

TEST_F(ZipTest, AnEntryWhoseWriteOrRenameFailsLeavesNoPartialFile) {
  fs::path zip = folder / "pages.zip";
  MakeZip(zip, {{"a.txt", "alpha"}});
  for (eng::fs::FaultOp op : {eng::fs::FaultOp::Write, eng::fs::FaultOp::Rename}) {
    lines.clear();
    eng::fs::InjectFault(op, 1, ENOSPC);

    // A failed entry is skipped like a refused one, so the result is 0; -1 is for an archive that
    // cannot be read.
    EXPECT_EQ(eng::ExtractZip(zip.string(), target.string()), 0);

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Zip: skipped \"a.txt\""), std::string::npos) << lines[0];
    EXPECT_TRUE(fs::is_empty(target)) << "a partial or temporary file was left";
  }
  // With the faults gone the same archive extracts, so the failed tries left nothing in its way.
  eng::fs::ClearFaults();
  EXPECT_EQ(eng::ExtractZip(zip.string(), target.string()), 1);
  EXPECT_EQ(ReadAll(target / "a.txt"), "alpha");
}

}  // namespace
