/*
 * Exercises the file layer against real files, links, pipes and proc entries in a temporary folder
 * of each test's own. Failures a disk seldom gives on demand come from injected faults, which are
 * shared by the whole process and so are cleared around each test. The tests check both the
 * reported error and what is left on disk. The background tests hold one write inside its producer
 * with a gate, which makes the order of queued writes certain without sleeping.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "tests/support/Files.h"

namespace {

namespace stdfs = std::filesystem;
using namespace eng;

using test_support::ReadAll;

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Names of parameterised tests contain a slash, as in
    // "KeepsTheOldFileAndLeavesNoTemporary/RenameIoError", which would otherwise be taken as a
    // nested folder.
    for (char& c : test)
      if (c == '/') c = '-';
    folder = (stdfs::temp_directory_path() / ("filesystem-test-" + std::to_string(::getpid()) + "-" + test)).string();
    stdfs::remove_all(folder);
    stdfs::create_directories(folder);
    Log::SetFile("");  // log lines must not use up the fault seam's counts
    fs::ClearFaults();
  }
  void TearDown() override {
    // Must come first: a write still running could put files back into the folder while it is
    // being removed, or use up a fault meant for another test.
    fs::WaitForBackgroundWrites();
    fs::ClearFaults();
    stdfs::remove_all(folder);
  }
  std::string At(const std::string& name) const { return folder + "/" + name; }
  void Put(const std::string& name, const std::string& content) const {
    std::ofstream(At(name), std::ios::binary) << content;
  }

  std::string folder;
};

// One failing system operation: the first call of `op` fails with `errnoValue`, and the write must
// report `step` as the place where it stopped.
struct AtomicFault {
  const char* name;
  fs::FaultOp op;
  int errnoValue;
  fs::WriteStep step;
};

class AtomicWriteFaultTest : public FileSystemTest, public ::testing::WithParamInterface<AtomicFault> {};

TEST_P(AtomicWriteFaultTest, KeepsTheOldFileAndLeavesNoTemporary) {
  Put("page.xml", "old");
  fs::InjectFault(GetParam().op, 1, GetParam().errnoValue);

  fs::WriteResult result = fs::WriteAtomically(At("page.xml"), std::string_view("new"), "_tmp");

  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.step, GetParam().step);
  EXPECT_EQ(result.error.code, GetParam().errnoValue);
  EXPECT_FALSE(result.error.message.empty());
  EXPECT_EQ(ReadAll(At("page.xml")), "old");
  // Asks about the name itself, without following a link, so even a dangling link left there would
  // be seen.
  EXPECT_FALSE(stdfs::exists(stdfs::symlink_status(At("page.xml_tmp"))));
}

// The step names a phase of the write, not the failing call: a failed sync counts as Write, and a
// failure to remove an old temporary counts as Create, since that happens before the new one is
// made.
INSTANTIATE_TEST_SUITE_P(
    Faults, AtomicWriteFaultTest,
    ::testing::Values(AtomicFault{"RenameIoError", fs::FaultOp::Rename, EIO, fs::WriteStep::Rename},
                      AtomicFault{"RenameDiskFull", fs::FaultOp::Rename, ENOSPC, fs::WriteStep::Rename},
                      AtomicFault{"WriteDiskFull", fs::FaultOp::Write, ENOSPC, fs::WriteStep::Write},
                      AtomicFault{"SyncIoError", fs::FaultOp::Sync, EIO, fs::WriteStep::Write},
                      AtomicFault{"StaleTemporaryNotRemovable", fs::FaultOp::Remove, EACCES, fs::WriteStep::Create}),
    [](const ::testing::TestParamInfo<AtomicFault>& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(FileSystemTest, AnAtomicWriteReplacesTheFileWholeAndLeavesNoTemporary) {
  Put("page.xml", "old");
  // The write below passes no suffix, so this is the name its own temporary takes by default. A
  // leftover there must neither block the write nor end up in the result.
  Put("page.xml.tmp", "a stale half write");
  ASSERT_TRUE(fs::WriteAtomically(At("page.xml"), std::string_view("new")).ok());
  EXPECT_EQ(ReadAll(At("page.xml")), "new");
  EXPECT_FALSE(stdfs::exists(At("page.xml.tmp")));
  // No bytes is a valid content: the result is an empty file, not a failure.
  ASSERT_TRUE(fs::WriteAtomically(At("empty.bin"), std::span<const uint8_t>()).ok());
  EXPECT_TRUE(stdfs::is_regular_file(At("empty.bin")));
  EXPECT_EQ(stdfs::file_size(At("empty.bin")), 0u);
}

TEST_F(FileSystemTest, TheFaultSeamFailsOnlyTheNthCall) {
  // The count starts here: "a" is call 1 and passes, "b" is call 2 and fails, and "c" passes
  // because the fault fires once.
  fs::InjectFault(fs::FaultOp::Write, 2, EIO);
  fs::FileError error;
  EXPECT_TRUE(fs::WriteFile(At("a"), Bytes("1"), false, error));
  EXPECT_FALSE(fs::WriteFile(At("b"), Bytes("2"), false, error));
  EXPECT_EQ(error.code, EIO);
  EXPECT_TRUE(fs::WriteFile(At("c"), Bytes("3"), false, error));
  fs::InjectFault(fs::FaultOp::Write, 1, EIO);
  fs::ClearFaults();
  EXPECT_TRUE(fs::WriteFile(At("d"), Bytes("4"), false, error));
}

TEST_F(FileSystemTest, FailWritesAfterLetsTheNextWritesRunThenFailsEveryOneUntilCleared) {
  Put("page.xml", "old");
  // Unlike a single injected fault this one stays: one write passes, then both rounds of the loop
  // fail, with ENOSPC when no code is given.
  fs::FailWritesAfter(1);
  ASSERT_TRUE(fs::WriteAtomically(At("page.xml"), std::string_view("first")).ok());
  for (int i = 0; i < 2; ++i) {
    fs::WriteResult failed = fs::WriteAtomically(At("page.xml"), std::string_view("second"));
    EXPECT_EQ(failed.step, fs::WriteStep::Write);
    EXPECT_EQ(failed.error.code, ENOSPC);
  }
  EXPECT_EQ(ReadAll(At("page.xml")), "first");
  EXPECT_FALSE(stdfs::exists(At("page.xml.tmp")));
  fs::FileError error;
  EXPECT_FALSE(fs::WriteFile(At("plain"), Bytes("x"), false, error));
  EXPECT_EQ(error.code, ENOSPC);
  // Background writes meet the same fault as direct ones, so the failure shows up in the result of
  // the wait.
  EXPECT_FALSE(fs::WriteInBackground(At("page.raw"), [](std::string&) { return Bytes("raw"); }).Wait().ok());

  int log = fs::OpenForAppend(At("log.txt"), error);
  ASSERT_GE(log, 0) << error.message;
  EXPECT_TRUE(fs::Append(log, "the log still works\n", error)) << "appends neither count nor fail";
  fs::Close(log);

  fs::ClearFaults();
  EXPECT_TRUE(fs::WriteFile(At("plain"), Bytes("x"), false, error)) << error.message;
  // Zero lets no write through, so the very next one fails, here with the code given instead of
  // the default.
  fs::FailWritesAfter(0, EIO);
  EXPECT_FALSE(fs::WriteFile(At("plain"), Bytes("y"), false, error));
  EXPECT_EQ(error.code, EIO);
  EXPECT_EQ(ReadAll(At("log.txt")), "the log still works\n");
}

TEST_F(FileSystemTest, ALinkAtTheTemporaryNameIsNotFollowed) {
  Put("victim.txt", "untouched");
  Put("page.xml", "old");
  // If the temporary were opened through this link, "new" would land in the victim file. The write
  // has to replace the link itself.
  stdfs::create_symlink(At("victim.txt"), At("page.xml_tmp"));

  ASSERT_TRUE(fs::WriteAtomically(At("page.xml"), std::string_view("new"), "_tmp").ok());

  EXPECT_EQ(ReadAll(At("victim.txt")), "untouched");
  EXPECT_EQ(ReadAll(At("page.xml")), "new");
  EXPECT_FALSE(stdfs::exists(stdfs::symlink_status(At("page.xml_tmp"))));
}

TEST_F(FileSystemTest, APlainWriteRefusesALinkAndAnythingButAFile) {
  Put("victim.txt", "untouched");
  stdfs::create_symlink(At("victim.txt"), At("link.txt"));
  // Nobody reads from this pipe, so a plain blocking open for writing would hang the test instead
  // of failing.
  ASSERT_EQ(::mkfifo(At("pipe").c_str(), 0600), 0);
  for (const char* name : {"link.txt", "pipe"}) {
    fs::FileError error;
    EXPECT_FALSE(fs::WriteFile(At(name), Bytes("new"), false, error)) << name;
    EXPECT_FALSE(error.message.empty()) << name;
  }
  EXPECT_EQ(ReadAll(At("victim.txt")), "untouched");
  EXPECT_TRUE(stdfs::is_fifo(At("pipe")));
}

struct ReadCase {
  const char* name;
  std::string path;  // relative to the test folder unless absolute
  // The largest size accepted. A file of 100 bytes fails at 99 here and passes at 100 in the next
  // test.
  uint64_t maxBytes;
  int code;
};

TEST_F(FileSystemTest, ReadRefusesAnythingButARegularFileWithinTheCap) {
  stdfs::create_directory(At("folder"));
  ASSERT_EQ(::mkfifo(At("pipe").c_str(), 0600), 0);  // with no writer: blocking would hang here
  Put("big.bin", std::string(100, 'x'));
  // The kernel shows this as a regular file, so it passes the check of its kind and fails only
  // when read, since nothing is mapped at address 0. Reading follows the link, whereas a plain
  // write refuses one.
  stdfs::create_symlink("/proc/self/mem", At("mem.png"));
  // The maps entry reports size 0, so its cap of 16 can only be enforced while the bytes arrive,
  // not from the size beforehand.
  const ReadCase cases[] = {
      {"folder", "folder", fs::kMaxReadBytes, EISDIR},
      {"named pipe", "pipe", fs::kMaxReadBytes, EINVAL},
      {"device", "/dev/zero", fs::kMaxReadBytes, EINVAL},
      {"over the cap", "big.bin", 99, EFBIG},
      {"proc file over the cap while reading", "/proc/self/maps", 16, EFBIG},
      {"unreadable memory through a link", "mem.png", fs::kMaxReadBytes, EIO},
      {"missing", "none.bin", fs::kMaxReadBytes, ENOENT},
  };
  for (const ReadCase& c : cases) {
    std::string path = c.path[0] == '/' ? c.path : At(c.path);
    // Filled beforehand to show that a failed read empties the buffer, so a caller can't mistake
    // old bytes for the file's.
    std::vector<uint8_t> bytes{1, 2, 3};
    fs::FileError error;
    EXPECT_FALSE(fs::ReadFile(path, bytes, error, c.maxBytes)) << c.name;
    EXPECT_EQ(error.code, c.code) << c.name << ": " << error.message;
    EXPECT_FALSE(error.message.empty()) << c.name;
    EXPECT_TRUE(bytes.empty()) << c.name;
  }
}

TEST_F(FileSystemTest, ReadGetsEmptyFilesExactCapsAndFilesStatCallsEmpty) {
  Put("empty.bin", "");
  Put("cap.bin", std::string(100, 'x'));
  std::vector<uint8_t> bytes{1};
  fs::FileError error;
  ASSERT_TRUE(fs::ReadFile(At("empty.bin"), bytes, error));
  EXPECT_TRUE(bytes.empty());
  ASSERT_TRUE(fs::ReadFile(At("cap.bin"), bytes, error, 100));
  EXPECT_EQ(bytes.size(), 100u);
  std::string status;
  // Proc files report size 0 but have content, so the reader must go on to the end of the file and
  // not stop at the reported size.
  ASSERT_TRUE(fs::ReadTextFile("/proc/self/status", status, error)) << error.message;
  EXPECT_NE(status.find("Pid:"), std::string::npos);
}

TEST_F(FileSystemTest, AppendRefusesAPipeAndALinkWithoutWaiting) {
  Put("victim.log", "untouched");
  stdfs::create_symlink(At("victim.log"), At("link.log"));
  ASSERT_EQ(::mkfifo(At("pipe.log").c_str(), 0600), 0);
  // The pipe has no reader and the link leads to a real file. Both must be refused at once, with
  // -1 and a message, and the link's target stays as it was.
  for (const char* name : {"pipe.log", "link.log"}) {
    fs::FileError error;
    EXPECT_EQ(fs::OpenForAppend(At(name), error), -1) << name;
    EXPECT_FALSE(error.message.empty()) << name;
  }
  EXPECT_EQ(ReadAll(At("victim.log")), "untouched");

  fs::FileError error;
  Put("app.log", "one\n");
  int fd = fs::OpenForAppend(At("app.log"), error);
  ASSERT_GE(fd, 0) << error.message;
  EXPECT_TRUE(fs::Append(fd, "two\n", error));
  fs::Close(fd);
  EXPECT_EQ(ReadAll(At("app.log")), "one\ntwo\n");
}

TEST_F(FileSystemTest, RenameReplacesOnlyWhenAskedAndRemoveSparesFolders) {
  Put("from.txt", "new");
  Put("taken.txt", "old");
  fs::FileError error;
  EXPECT_FALSE(fs::Rename(At("from.txt"), At("taken.txt"), false, error));
  EXPECT_EQ(error.code, EEXIST);
  EXPECT_EQ(ReadAll(At("taken.txt")), "old");
  EXPECT_TRUE(fs::Rename(At("from.txt"), At("taken.txt"), true, error));
  EXPECT_EQ(ReadAll(At("taken.txt")), "new");
  EXPECT_FALSE(stdfs::exists(At("from.txt")));

  EXPECT_TRUE(fs::Remove(At("taken.txt"), error));
  EXPECT_TRUE(fs::Remove(At("taken.txt"), error));  // already gone counts as removed
  stdfs::create_directory(At("folder"));
  // The folder is empty, so a general remove call would have deleted it. The refusal is about its
  // kind, not its content.
  EXPECT_FALSE(fs::Remove(At("folder"), error));
  EXPECT_TRUE(stdfs::is_directory(At("folder")));
}

TEST_F(FileSystemTest, MakeFoldersMakesParentsButNotThroughAFile) {
  fs::FileError error;
  EXPECT_TRUE(fs::MakeFolders(At("a/b/c"), error)) << error.message;
  EXPECT_TRUE(fs::IsFolder(At("a/b/c")));
  // Folders that already exist count as success, but a file standing at the path or at one of its
  // parents is a failure.
  EXPECT_TRUE(fs::MakeFolders(At("a/b/c"), error));
  Put("file", "x");
  EXPECT_FALSE(fs::MakeFolders(At("file"), error));
  EXPECT_FALSE(fs::MakeFolders(At("file/sub"), error));
  EXPECT_FALSE(error.message.empty());
}

TEST_F(FileSystemTest, ListGivesSortedFilesAndNeverEntersALinkedFolder) {
  stdfs::create_directories(At("top/sub"));
  stdfs::create_directories(At("elsewhere"));
  Put("top/b.png", "b");
  Put("top/a.png", "a");
  Put("top/sub/c.png", "c");
  Put("elsewhere/hidden.png", "x");
  // The linked folder holds hidden.png, which would turn up in the recursive list if the walk
  // entered it.
  stdfs::create_directory_symlink(At("elsewhere"), At("top/linked"));
  stdfs::create_symlink(At("top/a.png"), At("top/alias.png"));
  ASSERT_EQ(::mkfifo(At("top/pipe").c_str(), 0600), 0);
  fs::FileError error;

  auto top = fs::List(At("top"), error);
  auto all = fs::List(At("top"), error, {.recursive = true});
  auto withFolders = fs::List(At("top"), error, {.recursive = false, .filesOnly = false});

  ASSERT_TRUE(top && all && withFolders);
  // By default only the folder itself is listed and only files are given. A link to a file counts
  // as one, while the linked folder and the pipe are left out.
  EXPECT_EQ(*top, (std::vector<std::string>{At("top/a.png"), At("top/alias.png"), At("top/b.png")}));
  EXPECT_EQ(*all,
            (std::vector<std::string>{At("top/a.png"), At("top/alias.png"), At("top/b.png"), At("top/sub/c.png")}));
  // With folders allowed, the link to a folder is listed by its own name. The pipe is still
  // missing, being neither file nor folder.
  EXPECT_EQ(*withFolders, (std::vector<std::string>{At("top/a.png"), At("top/alias.png"), At("top/b.png"),
                                                    At("top/linked"), At("top/sub")}));
  EXPECT_FALSE(fs::List(At("none"), error).has_value());
  EXPECT_EQ(error.code, ENOENT);
}

TEST_F(FileSystemTest, KindsSizesAndSameFiles) {
  Put("a.png", "four");
  Put("b.png", "four");
  stdfs::create_symlink(At("a.png"), At("link.png"));
  EXPECT_EQ(fs::KindOf(At("a.png")), fs::Kind::File);
  EXPECT_EQ(fs::KindOf(folder), fs::Kind::Folder);
  EXPECT_EQ(fs::KindOf("/dev/null"), fs::Kind::Other);
  EXPECT_EQ(fs::KindOf(At("none")), fs::Kind::Missing);
  // With false the link itself is judged instead of the file it points at, so it is neither File
  // nor Folder.
  EXPECT_EQ(fs::KindOf(At("link.png"), false), fs::Kind::Other);
  EXPECT_EQ(fs::SizeOf(At("a.png")), 4u);
  EXPECT_FALSE(fs::SizeOf(folder).has_value());
  EXPECT_TRUE(fs::LastWriteTime(At("a.png")).has_value());
  EXPECT_TRUE(fs::SameFile(At("a.png"), At("link.png")));
  EXPECT_TRUE(fs::SameFile(At("a.png"), folder + "/./a.png"));
  // Both files hold "four", so the comparison goes by the identity of the file, not by its bytes.
  EXPECT_FALSE(fs::SameFile(At("a.png"), At("b.png")));
  // A missing path is not the same file even as itself, so callers can't take true from two absent
  // files.
  EXPECT_FALSE(fs::SameFile(At("none"), At("none")));
  EXPECT_EQ(fs::FolderOf("/a/b.png"), "/a");
  EXPECT_EQ(fs::FolderOf("/b.png"), "/");
  EXPECT_EQ(fs::FolderOf("b.png"), ".");
}

// Holds the first background write inside `produce` until released, so later ones queue behind it.
class Gate {
 public:
  // The returned function keeps a pointer to this gate, so the gate must outlive the write. The
  // content is copied into it.
  fs::ProduceBytes Produce(std::string content) {
    return [this, content](std::string&) {
      std::unique_lock lock(mutex_);
      entered_ = true;
      changed_.notify_all();
      // Waiting releases the mutex, which lets the test thread see `entered_` and later open the
      // gate. The condition guards against an open that came first and against spurious wake-ups.
      changed_.wait(lock, [&] { return open_; });
      return Bytes(content);
    };
  }
  void WaitUntilEntered() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return entered_; });
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  // Both go from false to true once and stay there, so after opening, a later producer passes
  // straight through.
  bool entered_ = false, open_ = false;
};

fs::ProduceBytes Content(std::string content) {
  return [content](std::string&) { return Bytes(content); };
}

TEST_F(FileSystemTest, ABusyPathKeepsOnlyTheLastWaitingWrite) {
  Gate gate;
  int endedCalls = 0;
  std::mutex endedMutex;
  // May be called away from the test's thread, hence the mutex around the count.
  fs::WriteEnded countEnded = [&](const fs::BackgroundResult&) {
    std::lock_guard lock(endedMutex);
    ++endedCalls;
  };
  fs::PendingWrite first = fs::WriteInBackground(At("page.raw"), gate.Produce("first"), "_tmp", countEnded);
  // Without this the first write might still be queued, and the second would then replace it
  // instead of waiting behind it.
  gate.WaitUntilEntered();
  fs::PendingWrite second = fs::WriteInBackground(At("page.raw"), Content("second"), "_tmp", countEnded);
  fs::PendingWrite third = fs::WriteInBackground(At("page.raw"), Content("third"), "_tmp", countEnded);

  // The third write took its place while the gate was still shut, so the second is done at once
  // and the wait doesn't block. It counts as ok because newer content for the same path follows
  // it.
  EXPECT_TRUE(second.done());
  EXPECT_TRUE(second.Wait().superseded);
  EXPECT_TRUE(second.Wait().ok());
  gate.Open();
  fs::WaitForBackgroundWrites();

  EXPECT_TRUE(first.done() && third.done());
  EXPECT_TRUE(first.Wait().ok());
  EXPECT_FALSE(first.Wait().superseded);
  EXPECT_TRUE(third.Wait().ok());
  EXPECT_FALSE(third.Wait().superseded);
  EXPECT_EQ(ReadAll(At("page.raw")), "third");
  // The first and third writes report their end. The superseded one never ran and makes no call.
  EXPECT_EQ(endedCalls, 2);
}

TEST_F(FileSystemTest, ABackgroundWriteReportsItsFailureThroughWait) {
  Put("page.raw", "old");
  fs::InjectFault(fs::FaultOp::Rename, 1, ENOSPC);
  fs::PendingWrite write = fs::WriteInBackground(At("page.raw"), Content("new"), "_tmp");
  const fs::BackgroundResult& renameFailed = write.Wait();
  EXPECT_FALSE(renameFailed.ok());
  EXPECT_EQ(renameFailed.write.step, fs::WriteStep::Rename);
  EXPECT_EQ(renameFailed.write.error.code, ENOSPC);

  // Returning no bytes with a reason set means that producing failed. The reason comes back in the
  // result, and the file on disk keeps its old bytes.
  fs::PendingWrite nothing = fs::WriteInBackground(At("page.raw"), [](std::string& reason) {
    reason = "compression failed";
    return std::vector<uint8_t>();
  });
  EXPECT_FALSE(nothing.Wait().ok());
  EXPECT_EQ(nothing.Wait().produceError, "compression failed");

  EXPECT_EQ(ReadAll(At("page.raw")), "old");
  EXPECT_FALSE(stdfs::exists(At("page.raw_tmp")));
  // A handle that belongs to no write returns from the wait with a failure instead of blocking.
  EXPECT_FALSE(fs::PendingWrite().Wait().ok());
}

TEST_F(FileSystemTest, BackgroundWritesArePendingUntilTheLastOneEnds) {
  Gate gate;
  fs::PendingWrite write = fs::WriteInBackground(At("page.raw"), gate.Produce("late"));
  // From here the write is surely inside its producer and can't end before the gate opens, so the
  // pending check can't race with it.
  gate.WaitUntilEntered();
  EXPECT_TRUE(fs::BackgroundWritesPending());
  gate.Open();
  fs::WaitForBackgroundWrites();
  EXPECT_FALSE(fs::BackgroundWritesPending());
  EXPECT_TRUE(write.Wait().ok());
}

TEST_F(FileSystemTest, WaitForBackgroundWritesEndsWhenEveryPathIsWritten) {
  std::vector<fs::PendingWrite> writes;
  // Queues 60 writes over three paths, faster than they may be written, so some can be superseded.
  // Those still count as done and ok, and each path must end with the content of its last round,
  // 19.
  for (int round = 0; round < 20; ++round)
    for (const char* name : {"a.raw", "b.raw", "c.raw"})
      writes.push_back(fs::WriteInBackground(At(name), Content(name + std::to_string(round))));
  fs::WaitForBackgroundWrites();
  for (const fs::PendingWrite& write : writes) EXPECT_TRUE(write.done() && write.Wait().ok());
  EXPECT_EQ(ReadAll(At("a.raw")), "a.raw19");
  EXPECT_EQ(ReadAll(At("c.raw")), "c.raw19");
}

}  // namespace
