/*
 * Runs the file calls of QuorvelIO against a real temporary folder: reading, writing, listing,
 * renaming, deleting and replacing whole files. The tests pass relative paths to QuorvelIO and
 * look at the disk through the fixture's own helpers, so that a mistake in the write path cannot
 * be hidden by a matching one in the read path. Failures are often checked twice, by the return
 * value and by the text of a log line, which makes the wording of those lines part of what is
 * fixed here. Where a log check must cover one call alone, the log is cleared just before it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <cerrno>

#include "PersistenceTest.h"
#include "persistence/QuorvelIO.h"
#include "platform/FileSystem.h"

namespace {

namespace fs = std::filesystem;

class FileOperations : public PersistenceTest {};

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST_F(FileOperations, BytesAndTextRoundTripBelowTheDataFolder) {
  ASSERT_TRUE(QuorvelIO::CreateDirectory("clear/sub"));
  // The explicit length 3 is needed: without it the string constructor would stop at the leading
  // zero byte and the file would be empty.
  ASSERT_TRUE(QuorvelIO::WriteBytes("clear/sub/a.bin", Bytes(std::string("\0\1\2", 3))));
  ASSERT_TRUE(QuorvelIO::WriteText("clear/b.txt", "h\xC3\xA9llo"));
  EXPECT_EQ(FileText("clear/sub/a.bin"), std::string("\0\1\2", 3));
  EXPECT_EQ(*QuorvelIO::ReadBytes("clear/sub/a.bin"), Bytes(std::string("\0\1\2", 3)));
  EXPECT_EQ(*QuorvelIO::ReadText("clear/b.txt"), "h\xC3\xA9llo");
  EXPECT_TRUE(QuorvelIO::DirectoryExists("clear"));
  EXPECT_TRUE(QuorvelIO::Exists("clear/b.txt"));
  EXPECT_FALSE(QuorvelIO::Exists("clear"));  // a folder is not a file
}

TEST_F(FileOperations, ReadTextDropsAByteOrderMark) {
  // The three bytes of the UTF-8 mark precede the markup, and ReadText hands back only the four
  // characters after them.
  PutFile("bom.xml", "\xEF\xBB\xBF<a/>");
  EXPECT_EQ(*QuorvelIO::ReadText("bom.xml"), "<a/>");
}

TEST_F(FileOperations, ReadingAMissingFileGivesNullAndTheTwoLogLines) {
  EXPECT_FALSE(QuorvelIO::ReadBytes("missing.bin").has_value());
  EXPECT_TRUE(log.Contains("QuorvelIO: Error reading file: " + Abs("missing.bin")));
  EXPECT_TRUE(log.Contains("QuorvelIO: Error reading file msg: "));
}

TEST_F(FileOperations, DeletingAMissingFileIsTrueAndSilent) {
  QuorvelIO::CreateDirectory("");
  // Cleared so that the count of 0 below covers Delete alone, whatever the setup logged.
  log.Clear();
  EXPECT_TRUE(QuorvelIO::Delete("never_there.png"));
  EXPECT_EQ(log.Count(), 0u);
}

TEST_F(FileOperations, DeleteRemovesAFileButRefusesAFolder) {
  PutFile("clear/x.png", "x");
  EXPECT_TRUE(QuorvelIO::Delete("clear/x.png"));
  EXPECT_FALSE(Has("clear/x.png"));
  // The folder is empty by now, so std::filesystem::remove would take it away; the refusal has to
  // come from the target not being a file.
  EXPECT_FALSE(QuorvelIO::Delete("clear"));
  EXPECT_TRUE(log.Contains("QuorvelIO: Deleting file failed: " + Abs("clear")));
  EXPECT_TRUE(Has("clear"));
}

TEST_F(FileOperations, GetFileListMatchesTheWildcardPatternInTheTopFolderOnly) {
  // Four files lie at the top and one a level below. c_share has no dot, so "*_share.*" passes it
  // by, and sub/d_share.jpg is left out because this listing does not descend.
  for (std::string name : {"a_share.jpg", "b_share.raw", "b_clean.raw", "c_share", "sub/d_share.jpg"})
    PutFile("clear/" + name, "x");
  // The vectors are compared in order, so the names must come back sorted rather than in the order
  // the directory yields them.
  EXPECT_EQ(*QuorvelIO::GetFileList("clear", "*_share.*"), (std::vector<std::string>{"a_share.jpg", "b_share.raw"}));
  EXPECT_EQ(QuorvelIO::GetFileList("clear", "")->size(), 4u);
  EXPECT_EQ(*QuorvelIO::GetFileList("clear", "?_clean.raw"), std::vector<std::string>{"b_clean.raw"});
  // Unlike GetFileList, this call returns absolute paths and, with AllDirectories, goes into
  // subfolders.
  EXPECT_EQ(QuorvelIO::GetFilesList("clear", "*_share.jpg", QuorvelIO::SearchOption::AllDirectories),
            (std::vector<std::string>{Abs("clear/a_share.jpg"), Abs("clear/sub/d_share.jpg")}));
}

TEST_F(FileOperations, GetFileListOfAMissingFolderIsNullWithTheGivenPathInTheLog) {
  EXPECT_FALSE(QuorvelIO::GetFileList("nowhere", "*").has_value());
  EXPECT_TRUE(log.Contains("QuorvelIO: Error getting filelist from: nowhere"));
}

TEST_F(FileOperations, DeleteFilesRemovesOnlyTheMatchingOnes) {
  PutFile("createdMandala/a.jpg", "x");
  PutFile("createdMandala/b.jpg", "x");
  PutFile("createdMandala/a.png", "x");
  QuorvelIO::DeleteFiles("createdMandala", "*.jpg");
  EXPECT_EQ(*QuorvelIO::GetFileList("createdMandala"), std::vector<std::string>{"a.png"});
}

TEST_F(FileOperations, LastWriteTimeIsTheFileTimeOrTheSmallestValue) {
  PutFile("t.txt", "x");
  // The file was written before this clock reading, so its time lies slightly in the past. Going
  // back a minute gives a bound that is older than the file, yet far above the smallest value
  // returned for an absent one.
  auto before = QuorvelIO::Clock::now() - std::chrono::minutes(1);
  EXPECT_GT(QuorvelIO::GetLastWriteTime("t.txt"), before);
  EXPECT_EQ(QuorvelIO::GetLastWriteTime("absent.txt"), QuorvelIO::Clock::time_point::min());
  EXPECT_TRUE(log.Contains("QuorvelIO: Error getting the lastWriteFile time of: " + Abs("absent.txt")));
}

TEST_F(FileOperations, RenameMovesAFileButNeverOverAnother) {
  PutFile("from.txt", "new");
  PutFile("taken.txt", "old");
  EXPECT_FALSE(QuorvelIO::Rename("from.txt", "taken.txt"));
  EXPECT_TRUE(log.Contains("QuorvelIO: Renaming To: taken.txt"));
  EXPECT_EQ(FileText("taken.txt"), "old");
  // This second rename also shows that the refused one left from.txt in place.
  EXPECT_TRUE(QuorvelIO::Rename("from.txt", "moved.txt"));
  EXPECT_EQ(FileText("moved.txt"), "new");
  EXPECT_FALSE(Has("from.txt"));
}

TEST_F(FileOperations, SecureWriteReplacesTheOldFileAndLeavesNoTemporaryFile) {
  PutFile("page.xml", "old");
  ASSERT_TRUE(QuorvelIO::SecureWriteText("page.xml", "new"));
  EXPECT_EQ(FileText("page.xml"), "new");
  // The new text goes to page.xml_tmp first and is then renamed over page.xml, so a leftover would
  // mean the last step did not happen.
  EXPECT_FALSE(Has("page.xml_tmp"));
}

TEST_F(FileOperations, AFailedSecureWriteKeepsTheOldFile) {
  PutFile("page.xml", "old");
  fs::create_directories(Abs("page.xml_tmp"));  // the temporary file cannot be made
  EXPECT_FALSE(QuorvelIO::SecureWriteText("page.xml", "new"));
  EXPECT_EQ(FileText("page.xml"), "old");
  // The log names the temporary path: the write stopped there, before page.xml was touched.
  EXPECT_TRUE(log.Contains("QuorvelIO: Error writing file: " + Abs("page.xml_tmp")));
}

TEST_F(FileOperations, OperationsRefuseNamesThatLeaveTheDataFolder) {
  PutFile("inside.txt", "x");
  fs::path outside = fs::path(root).parent_path() / "mandala-outside-probe.txt";
  EXPECT_FALSE(QuorvelIO::WriteText("../mandala-outside-probe.txt", "x"));
  EXPECT_FALSE(fs::exists(outside));
  // This path climbs above the data folder and comes back in by the folder's own name, ending at a
  // file that exists. It is refused for leaving on the way, not for where it ends.
  EXPECT_FALSE(QuorvelIO::ReadBytes("clear/../../" + fs::path(root).filename().string() + "/inside.txt"));
  EXPECT_FALSE(QuorvelIO::Delete("../" + fs::path(root).filename().string() + "/inside.txt"));
  EXPECT_TRUE(Has("inside.txt"));
  EXPECT_TRUE(log.Contains("QuorvelIO: Refused a path outside the data folder: ../mandala-outside-probe.txt"));
}

TEST_F(FileOperations, ReadingAPipeOrAFolderIsRefusedWithTheTwoLogLines) {
  QuorvelIO::CreateDirectory("clear/sub.xml");
  ASSERT_EQ(::mkfifo(Abs("pipe.xml").c_str(), 0600), 0);  // with no writer: a blocking read would hang here
  for (const char* name : {"pipe.xml", "clear/sub.xml"}) {
    // The msg text checked below carries no file name, so a line left from the previous pass would
    // satisfy it.
    log.Clear();
    EXPECT_FALSE(QuorvelIO::ReadText(name).has_value()) << name;
    EXPECT_TRUE(log.Contains("QuorvelIO: Error reading file: " + Abs(name))) << name;
    EXPECT_TRUE(log.Contains("QuorvelIO: Error reading file msg: ")) << name;
  }
}

TEST_F(FileOperations, AFailedRenameOfASecureWriteKeepsTheOldFileAndRemovesTheTemporary) {
  PutFile("page.xml", "old");
  eng::fs::InjectFault(eng::fs::FaultOp::Rename, 1, EIO);
  EXPECT_FALSE(QuorvelIO::SecureWriteText("page.xml", "new"));
  // The check above is an EXPECT, which lets the test go on after a failure, so the fault is
  // cleared either way.
  eng::fs::ClearFaults();
  EXPECT_EQ(FileText("page.xml"), "old");
  EXPECT_FALSE(Has("page.xml_tmp"));
  EXPECT_TRUE(log.Contains("QuorvelIO: Renaming From: page.xml_tmp"));
}

TEST_F(FileOperations, CreateEmptyFileTruncates) {
  PutFile("e.txt", "content");
  EXPECT_TRUE(QuorvelIO::CreateEmptyFile("e.txt"));
  EXPECT_EQ(FileText("e.txt"), "");
}

}  // namespace
