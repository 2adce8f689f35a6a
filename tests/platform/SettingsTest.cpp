/*
 * Checks that settings survive restarts, damaged files and failed writes, working on real files in
 * a temporary folder. A typical test opens the file, sets values and saves, then opens the empty
 * path and the file again so that values come from disk and not from memory. eng::Settings and
 * eng::Log are global state shared by the tests, so the fixture must close the file and remove its
 * log listener after each one. Captured log lines, set-aside copies and the raw bytes show how a
 * problem was handled, and some tests call SettingsFile directly to check the format.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>
#include <zlib.h>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "tests/support/Files.h"

namespace {

namespace fs = std::filesystem;

using test_support::ReadAll;

void WriteAll(const fs::path& path, const std::string& bytes) {
  // Binary mode keeps line ends as given. The stream is a temporary that closes at the end of this
  // statement, so the bytes are in the file before the caller goes on.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<fs::path> CorruptCopies(const fs::path& folder) {
  std::vector<fs::path> found;
  // Looks at names that start with the prefix, directly in this folder; an untouched settings.txt
  // does not count.
  for (auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().find("settings.txt.corrupt-") == 0) found.push_back(entry.path());
  return found;
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Parameterized tests have names such as "Test/Empty", and the slash would otherwise make a
    // nested folder.
    std::replace(test.begin(), test.end(), '/', '-');
    // The process id keeps test programs running side by side out of each other's folders.
    folder = fs::temp_directory_path() / ("settings-test-" + std::to_string(::getpid()) + "-" + test);
    fs::remove_all(folder);
    fs::create_directories(folder);
    file = (folder / "settings.txt").string();
    eng::Log::SetStderr(false);
    // The callback holds this, so it must be removed before the fixture is destroyed.
    listener = eng::Log::AddListener([this](eng::LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    // Faults go first because opening another path saves pending changes, and a leftover fault
    // could hit that save or the next test. For the same reason the folder is deleted last, once
    // nothing has it open.
    eng::fs::ClearFaults();
    eng::Log::RemoveListener(listener);
    eng::Log::SetStderr(true);
    eng::Settings::Open("");
    fs::remove_all(folder);
  }

  // Writes a good file with a few values, then opens nothing so the next Open reads it fresh.
  void StoreGoodSettings() {
    eng::Settings::Open(file);
    eng::Settings::SetInt("sessions", 7);
    eng::Settings::SetString("name", "kept");
    ASSERT_TRUE(eng::Settings::Save());
    eng::Settings::Open("");
    // Tests count the log lines, so those from the setup must not be among them.
    lines.clear();
  }

  fs::path folder;
  std::string file;
  std::vector<std::string> lines;
  // The id that RemoveListener needs.
  int listener = 0;
};

// The odd key and value hold the characters the file uses as structure, tab, newline and
// backslash, besides control bytes and UTF-8. A present but empty value must come back as empty,
// not as the caller's default.
TEST_F(SettingsTest, EveryTypeAndOddKeysSurviveARestart) {
  const std::string oddKey = "tab\there\nnew line \\ back=slash \x01\x7f";
  // The length 21 is the literal's exact byte count, so its terminator is left out and the NUL
  // comes from the explicit '\0'. The literal ends in a real backslash and n, which must not come
  // back as a newline.
  const std::string oddValue = std::string("caf\xc3\xa9 \xe6\xbc\xa2\xe5\xad\x97\r\n\t end\\n", 21) + '\0' + "after nul";
  eng::Settings::Open(file);
  // Written as a subtraction because 2147483648 does not fit in an int, so the smallest int has no
  // plain literal.
  eng::Settings::SetInt("count", -2147483647 - 1);
  eng::Settings::SetFloat("ratio", 0.1f);
  eng::Settings::SetString("", "empty key");
  eng::Settings::SetString(oddKey, oddValue);
  eng::Settings::SetString("empty value", "");
  EXPECT_TRUE(eng::Settings::dirty());
  ASSERT_TRUE(eng::Settings::Save());
  EXPECT_FALSE(eng::Settings::dirty());

  eng::Settings::Open("");
  eng::Settings::Open(file);
  EXPECT_EQ(eng::Settings::GetInt("count"), -2147483647 - 1);
  EXPECT_EQ(eng::Settings::GetFloat("ratio"), 0.1f);
  EXPECT_EQ(eng::Settings::GetString(""), "empty key");
  EXPECT_EQ(eng::Settings::GetString(oddKey), oddValue);
  EXPECT_TRUE(eng::Settings::HasKey("empty value"));
  EXPECT_EQ(eng::Settings::GetString("empty value", "default"), "");
  EXPECT_TRUE(lines.empty());
}

// Comparing bits catches what == would miss, such as -0.0f coming back as 0.0f. NaN is checked
// with isnan because its exact bits are not part of the promise.
TEST_F(SettingsTest, FloatsReadBackBitExactly) {
  const std::vector<float> values = {0.1f,
                                     -0.0f,
                                     1.0f / 3.0f,
                                     16777217.0f,
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::lowest(),
                                     std::numeric_limits<float>::min(),
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::epsilon(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity()};
  eng::Settings::Open(file);
  for (size_t i = 0; i < values.size(); ++i) eng::Settings::SetFloat("f" + std::to_string(i), values[i]);
  eng::Settings::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  ASSERT_TRUE(eng::Settings::Save());
  eng::Settings::Open("");
  eng::Settings::Open(file);
  for (size_t i = 0; i < values.size(); ++i)
    EXPECT_EQ(std::bit_cast<uint32_t>(eng::Settings::GetFloat("f" + std::to_string(i))),
              std::bit_cast<uint32_t>(values[i]))
        << "value " << values[i];
  EXPECT_TRUE(std::isnan(eng::Settings::GetFloat("nan")));
}

TEST_F(SettingsTest, FloatsAreWrittenWithADotWhateverTheLocale) {
  eng::SettingsEntries entries{{"f", 1.5f}};
  std::string bytes = eng::SettingsFile::Encode(entries);
  // An entry line is type letter, key and value with tabs between, so the first f is the type and
  // the second the key. A decimal comma would write 1,5 and fail the search.
  EXPECT_NE(bytes.find("f\tf\t1.5\n"), std::string::npos);
}

// Reads do not convert: the string "3" asked for as an int gives the default -1, not 3.
TEST_F(SettingsTest, AKeyReadsAsTheDefaultUnderAnotherTypeOrWhenDeleted) {
  eng::Settings::Open(file);
  eng::Settings::SetString("level", "3");
  eng::Settings::SetInt("gone", 1);
  eng::Settings::DeleteKey("gone");
  EXPECT_EQ(eng::Settings::GetInt("level", -1), -1);
  EXPECT_EQ(eng::Settings::GetFloat("level", 2.5f), 2.5f);
  EXPECT_FALSE(eng::Settings::HasKey("gone"));
  EXPECT_EQ(eng::Settings::GetInt("gone", 9), 9);
  eng::Settings::DeleteAll();
  EXPECT_FALSE(eng::Settings::HasKey("level"));
}

// A change of type counts as a change even when the number is equal, so storing 1 as a float over
// the int 1 makes the settings dirty. Deleting a missing key does not.
TEST_F(SettingsTest, SettingTheSameValueAgainLeavesNothingToSave) {
  eng::Settings::Open(file);
  eng::Settings::SetInt("a", 1);
  ASSERT_TRUE(eng::Settings::Save());
  eng::Settings::SetInt("a", 1);
  eng::Settings::DeleteKey("missing");
  EXPECT_FALSE(eng::Settings::dirty());
  eng::Settings::SetFloat("a", 1);
  EXPECT_TRUE(eng::Settings::dirty());
}

// Open writes pending changes to the old path before it loads the new one, with no explicit Save,
// and values do not carry over to the new file.
TEST_F(SettingsTest, SwitchingFilesSavesThePendingChangesFirst) {
  eng::Settings::Open(file);
  eng::Settings::SetInt("unsaved", 5);
  eng::Settings::Open((folder / "other.txt").string());
  EXPECT_FALSE(eng::Settings::HasKey("unsaved"));
  eng::Settings::Open(file);
  EXPECT_EQ(eng::Settings::GetInt("unsaved"), 5);
}

TEST_F(SettingsTest, AMissingFileIsAnEmptySetWithoutALogLine) {
  eng::Settings::Open(file);
  EXPECT_FALSE(eng::Settings::HasKey("anything"));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(lines.empty());
}

// Imitates a crash halfway through writing the temporary. The real file was not touched yet, so
// Open reads 7 from it, deletes the partial file and keeps no corrupt copy, since nothing of value
// was damaged.
TEST_F(SettingsTest, ATornWriteLeavesTheOldSettingsReadableAndTheTemporaryRemoved) {
  StoreGoodSettings();
  std::string newer = eng::SettingsFile::Encode({{"sessions", 8}, {"name", std::string("newer")}});
  WriteAll(file + ".tmp", newer.substr(0, newer.size() / 2));

  eng::Settings::Open(file);

  EXPECT_EQ(eng::Settings::GetInt("sessions"), 7);
  EXPECT_EQ(eng::Settings::GetString("name"), "kept");
  EXPECT_FALSE(fs::exists(file + ".tmp"));
  EXPECT_TRUE(CorruptCopies(folder).empty());
}

TEST_F(SettingsTest, SaveLeavesNoTemporaryAndReplacesTheOldFileWhole) {
  StoreGoodSettings();
  eng::Settings::Open(file);
  eng::Settings::SetInt("sessions", 8);
  ASSERT_TRUE(eng::Settings::Save());
  EXPECT_FALSE(fs::exists(file + ".tmp"));
  eng::SettingsEntries entries;
  std::string reason;
  // Decoding the bytes on disk proves what was written, whatever the open settings hold in memory.
  ASSERT_TRUE(eng::SettingsFile::Decode(ReadAll(file), entries, reason)) << reason;
  EXPECT_EQ(std::get<int>(entries.at("sessions")), 8);
}

// A damage step as a plain function pointer, so the lambdas that make the cases cannot capture
// anything.
struct DamagedCase {
  const char* name;
  std::string (*damage)(const std::string& good);
};

class DamagedSettingsTest : public SettingsTest, public ::testing::WithParamInterface<DamagedCase> {};

// Damage refuses the file as a whole: no entry is salvaged, even when just the last byte is
// missing. The original bytes are moved aside unchanged, which leaves the path free, and saving
// works again at once.
TEST_P(DamagedSettingsTest, IsReportedOnceKeptAsideAndReplacedByDefaults) {
  StoreGoodSettings();
  std::string good = ReadAll(file);
  std::string damaged = GetParam().damage(good);
  WriteAll(file, damaged);

  eng::Settings::Open(file);

  EXPECT_FALSE(eng::Settings::HasKey("sessions"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(file), std::string::npos) << lines[0];
  auto copies = CorruptCopies(folder);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(ReadAll(copies[0]), damaged);
  EXPECT_FALSE(fs::exists(file));
  eng::Settings::SetInt("fresh", 1);
  ASSERT_TRUE(eng::Settings::Save());
  eng::Settings::Open(file);
  EXPECT_EQ(eng::Settings::GetInt("fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedSettingsTest,
    ::testing::Values(
        DamagedCase{"TruncatedHalfWay", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
        DamagedCase{"LastByteMissing", [](const std::string& good) { return good.substr(0, good.size() - 1); }},
        DamagedCase{"Empty", [](const std::string&) { return std::string(); }},
        DamagedCase{"OneByteChanged",
                    [](const std::string& good) {
                      std::string bad = good;
                      // Same length and still a well-formed value, so the checksum has to catch
                      // it.
                      bad[good.find("kept")] = 'K';
                      return bad;
                    }},
        DamagedCase{"BytesAfterTheEnd", [](const std::string& good) { return good + "i\tx\t1\n"; }},
        DamagedCase{"NotASettingsFile", [](const std::string&) { return std::string("<xml>settings</xml>\n"); }},
        DamagedCase{"EntryCountDisagreesWithAGoodChecksum",
                    [](const std::string&) {
                      // The body holds one entry while the end line claims two. The checksum is
                      // computed correctly over the body, so the count is the one thing wrong and
                      // must be checked separately.
                      std::string body = "mandala-settings 1\ni\ta\t1\n";
                      uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
                      // Room to spare: a 32-bit checksum prints as 8 hex digits, so the line takes
                      // 15 characters and the terminator.
                      char end[32];
                      std::snprintf(end, sizeof end, "end\t2\t%08lx\n", crc);
                      return body + end;
                    }}),
    [](const ::testing::TestParamInfo<DamagedCase>& paramInfo) { return std::string(paramInfo.param.name); });

// A refusal must give a reason and leave no partly read entries with the caller.
TEST_F(SettingsTest, DamagedFixturesAreRefused) {
  for (const char* name : {"settings_truncated.txt", "settings_bad_checksum.txt", "settings_bad_escape.txt",
                           "settings_duplicate_key.txt", "settings_bad_integer.txt"}) {
    std::string bytes = ReadAll(fs::path(MANDALA_TEST_FIXTURES) / "bad" / name);
    // An empty file is refused too, so a fixture that could not be read would otherwise seem to
    // pass.
    ASSERT_FALSE(bytes.empty()) << name;
    eng::SettingsEntries entries;
    std::string reason;
    EXPECT_FALSE(eng::SettingsFile::Decode(bytes, entries, reason)) << name;
    EXPECT_FALSE(reason.empty()) << name;
    EXPECT_TRUE(entries.empty()) << name;
  }
}

// Two failures in a row log one line, so a lasting problem does not flood the log. Once the
// obstacle is gone, the change still held in memory can be saved. The directory is made after Open
// because Open clears a leftover temporary.
TEST_F(SettingsTest, AFailedSaveKeepsTheOldFileAndTheUnsavedChanges) {
  StoreGoodSettings();
  eng::Settings::Open(file);
  eng::Settings::SetInt("sessions", 8);
  fs::create_directory(file + ".tmp");  // the temporary cannot be created

  EXPECT_FALSE(eng::Settings::Save());
  EXPECT_FALSE(eng::Settings::Save());

  EXPECT_TRUE(eng::Settings::unsaved());
  EXPECT_EQ(lines.size(), 1u);
  eng::SettingsEntries entries;
  std::string reason;
  ASSERT_TRUE(eng::SettingsFile::Decode(ReadAll(file), entries, reason)) << reason;
  EXPECT_EQ(std::get<int>(entries.at("sessions")), 7);
  fs::remove(file + ".tmp");
  EXPECT_TRUE(eng::Settings::Save());
}

}  // namespace

namespace {

// Like DamagedCase, but for changes to the file that must still load.
struct EditedCase {
  const char* name;
  std::string (*edit)(const std::string& good);
};

// Expects plain \n line ends: "a\nb\n" becomes "a\r\nb\r\n", while text that already had \r\n
// would get a second \r.
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

class EditedSettingsTest : public SettingsTest, public ::testing::WithParamInterface<EditedCase> {};

// These are changes a text editor makes by itself. The checksum is made over plain \n line ends,
// so \r\n has to be read as \n before it is compared.
TEST_P(EditedSettingsTest, StillLoadsWithoutALogLine) {
  StoreGoodSettings();
  WriteAll(file, GetParam().edit(ReadAll(file)));

  eng::Settings::Open(file);

  EXPECT_EQ(eng::Settings::GetInt("sessions"), 7);
  EXPECT_EQ(eng::Settings::GetString("name"), "kept");
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(CorruptCopies(folder).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Edits, EditedSettingsTest,
    ::testing::Values(EditedCase{"CrLfLineEnds", [](const std::string& good) { return WithCrLf(good); }},
                      EditedCase{"OneExtraFinalNewline", [](const std::string& good) { return good + "\n"; }},
                      EditedCase{"CrLfAndAnExtraFinalNewline",
                                 [](const std::string& good) { return WithCrLf(good + "\n"); }}),
    [](const ::testing::TestParamInfo<EditedCase>& paramInfo) { return std::string(paramInfo.param.name); });

// The allowance for \r covers line ends only. Here it lands in front of "kept", in the middle of a
// line, so the file counts as damaged and is set aside.
TEST_F(SettingsTest, ACrInsideAValueIsStillAChangedByte) {
  StoreGoodSettings();
  std::string good = ReadAll(file);
  std::string bad = good;
  bad.insert(good.find("kept"), "\r");
  WriteAll(file, bad);
  eng::Settings::Open(file);
  EXPECT_FALSE(eng::Settings::HasKey("name"));
  EXPECT_EQ(CorruptCopies(folder).size(), 1u);
}

// Something that is not a regular file is reported but neither moved nor read. The next Save puts
// a regular file in its place, and the last Open reads the value back from that.
TEST_F(SettingsTest, ANamedPipeInPlaceOfTheFileIsReportedAndLeftAlone) {
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);  // with no writer: a blocking read would hang here

  eng::Settings::Open(file);

  EXPECT_FALSE(eng::Settings::HasKey("sessions"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(file), std::string::npos) << lines[0];
  EXPECT_TRUE(fs::is_fifo(file));
  EXPECT_TRUE(CorruptCopies(folder).empty());
  eng::Settings::SetInt("fresh", 1);
  ASSERT_TRUE(eng::Settings::Save());
  eng::Settings::Open("");
  eng::Settings::Open(file);
  EXPECT_EQ(eng::Settings::GetInt("fresh"), 1);
}

// After a failed save dirty() turns false while unsaved() stays true. A loop that saves when dirty
// therefore stops retrying on each frame, yet the app can still tell that changes are not on disk.
TEST_F(SettingsTest, AfterAFailedSaveTheFrameLoopWaitsForAChange) {
  StoreGoodSettings();
  eng::Settings::Open(file);
  eng::Settings::SetInt("sessions", 8);
  // Makes the first write fail as if the disk were full; writes after it go through.
  eng::fs::InjectFault(eng::fs::FaultOp::Write, 1, ENOSPC);
  auto frames = [](int n) {
    for (int i = 0; i < n; ++i)
      if (eng::Settings::dirty()) eng::Settings::Save();
  };

  frames(10);

  // Only the first frame tried: a retry would have found the seam spent and written 8.
  eng::SettingsEntries entries;
  std::string reason;
  ASSERT_TRUE(eng::SettingsFile::Decode(ReadAll(file), entries, reason)) << reason;
  EXPECT_EQ(std::get<int>(entries.at("sessions")), 7);
  EXPECT_TRUE(eng::Settings::unsaved());
  EXPECT_EQ(lines.size(), 1u);

  // A new change makes the settings dirty again, so a single frame is enough to save, and the 8
  // that never reached the disk is replaced by 9.
  eng::Settings::SetInt("sessions", 9);
  frames(1);
  ASSERT_TRUE(eng::SettingsFile::Decode(ReadAll(file), entries, reason)) << reason;
  EXPECT_EQ(std::get<int>(entries.at("sessions")), 9);
  EXPECT_FALSE(eng::Settings::unsaved());
}

// Save called directly tries again even though dirty() is false, unlike the frame loop above. The
// fault hits the rename, after the temporary was written, so the failed attempt also has to delete
// that file.
TEST_F(SettingsTest, AnExplicitSaveRetriesAfterAFailure) {
  eng::Settings::Open(file);
  eng::Settings::SetInt("sessions", 8);
  eng::fs::InjectFault(eng::fs::FaultOp::Rename, 1, EIO);
  EXPECT_FALSE(eng::Settings::Save());
  EXPECT_FALSE(eng::Settings::dirty());
  EXPECT_FALSE(fs::exists(file + ".tmp"));

  EXPECT_TRUE(eng::Settings::Save());
  // Closes and reopens so that the 8 is read from disk, not from memory.
  eng::Settings::Open("");
  eng::Settings::Open(file);
  EXPECT_EQ(eng::Settings::GetInt("sessions"), 8);
}

}  // namespace
