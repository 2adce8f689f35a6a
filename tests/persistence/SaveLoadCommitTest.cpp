#include <gtest/gtest.h>

#include <cerrno>

#include "PersistenceTest.h"
#include "persistence/RawContainer.h"
#include "persistence/SaveLoad.h"
#include "persistence/SaveLoadCommit.h"
#include "platform/FileSystem.h"

namespace {

class SaveCommitTest : public PersistenceTest {
 protected:
  void TearDown() override {
    eng::fs::ClearFaults();
    PersistenceTest::TearDown();
  }
  // A drawing saved earlier, in the RAW form.
  void PutOldDrawing(const std::string& p) {
    for (const char* suffix : {".xml", "_text.xml", "_clean.raw", "_share.raw"}) PutFile(p + suffix, "old" + std::string(suffix));
  }
  // Stages the four files of a RAW save.
  static void StageDrawing(SaveCommit& commit) {
    auto picture = MakePicture(2, 1, eng::TextureFormat::RGB24, {kRed, kBlue});
    commit.StageText(".xml", "new stamps");
    commit.StageText("_text.xml", "new texts");
    commit.StageRawPicture("_clean.raw", CopyRawTexture(*picture, true));
    commit.StageRawPicture("_share.raw", CopyRawTexture(*picture, true));
  }
  std::vector<std::string> Listing(const std::string& folder = "") const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Abs(folder))) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(SaveCommitTest, AllFilesMoveIntoPlaceAndTheOtherFormGoes) {
  PutFile("clear/coloring_1_share.jpg", "picture form");
  PutFile("clear/coloring_1_clean.png", "picture form");
  SaveCommit commit("clear/coloring_1");
  StageDrawing(commit);
  EXPECT_TRUE(commit.Commit(SaveLoad::FilesRemovedBeforeRawForm()));
  EXPECT_EQ(Listing("clear"), (std::vector<std::string>{"coloring_1.xml", "coloring_1_clean.raw", "coloring_1_share.raw",
                                                        "coloring_1_text.xml"}));
  EXPECT_EQ(FileText("clear/coloring_1.xml"), "new stamps");
  EXPECT_TRUE(QuorvelIO::GetBinaryTexture("clear/coloring_1_share.raw"));
}

// Whichever write fails, the drawing's files stay as they were and nothing staged is left.
TEST_F(SaveCommitTest, AFailedWriteLeavesThePreviousFilesAndNoTemporary) {
  for (int writesBeforeTheFault = 0; writesBeforeTheFault < 4; ++writesBeforeTheFault) {
    PutOldDrawing("page");
    eng::fs::FailWritesAfter(writesBeforeTheFault);
    SaveCommit commit("page");
    StageDrawing(commit);
    EXPECT_FALSE(commit.Commit(SaveLoad::FilesRemovedBeforeRawForm())) << writesBeforeTheFault;
    eng::fs::ClearFaults();
    EXPECT_EQ(Listing(), (std::vector<std::string>{"page.xml", "page_clean.raw", "page_share.raw", "page_text.xml"}));
    EXPECT_EQ(FileText("page_share.raw"), "old_share.raw") << writesBeforeTheFault;
    EXPECT_EQ(FileText("page.xml"), "old.xml") << writesBeforeTheFault;
  }
}

// The gallery lists a drawing by its "_share" picture, so a fresh drawing whose renames stop
// midway is not listed with files missing.
TEST_F(SaveCommitTest, TheSharePictureMovesInLast) {
  SaveCommit commit("page");
  commit.StageRawPicture("_share.raw", CopyRawTexture(*MakePicture(1, 1, eng::TextureFormat::RGB24, {kRed}), true));
  commit.StageText(".xml", "stamps");
  commit.StageText("_text.xml", "texts");
  commit.StageRawPicture("_clean.raw", CopyRawTexture(*MakePicture(1, 1, eng::TextureFormat::RGB24, {kRed}), true));
  commit.WaitForWrites();  // the background writes rename their own temporaries first
  eng::fs::InjectFault(eng::fs::FaultOp::Rename, 4, EIO);
  EXPECT_FALSE(commit.Commit({}));
  EXPECT_FALSE(Has("page_share.raw"));
  EXPECT_TRUE(SaveLoad::getSavedDrawingFileNames().empty());
  for (const std::string& name : Listing()) EXPECT_FALSE(name.ends_with("_tmp")) << name;
}

TEST_F(SaveCommitTest, NamesLeavingTheDataFolderAreRefusedBeforeAnyWrite) {
  SaveCommit commit("../outside");
  EXPECT_FALSE(commit.StageText(".xml", "stamps"));
  EXPECT_FALSE(commit.Commit({}));
  EXPECT_FALSE(std::filesystem::exists(root + "/../outside.xml" + SaveCommit::STAGED_SUFFIX));
}

TEST_F(SaveCommitTest, StaleTemporariesAreSweptAtStartAndNothingElse) {
  PutFile("page_clean.raw" + SaveCommit::STAGED_SUFFIX, "cut off");
  PutFile("mystery/page_share.raw_tmp", "cut off");
  PutFile("cache/thumb.raw_tmp", "cut off");
  PutFile("page_clean.raw", "kept");
  PutFile("settings.txt.tmp", "not ours");
  EXPECT_EQ(SaveCommit::RemoveStaleTemporaries(SaveLoad::SavingFolders()), 3);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"cache", "mystery", "page_clean.raw", "settings.txt.tmp"}));
  EXPECT_TRUE(Listing("mystery").empty());
}

// What a kill between a commit's renames leaves: some files new, the rest and the second names of
// all of them old. While the "_share" picture's second name is there, the start puts every file
// back; once it is gone the renames had all been made, so the new files stay.
TEST_F(SaveCommitTest, AKillAmidTheRenamesLeavesThePreviousSaveWhole) {
  struct Case {
    const char* what;
    bool shareKept;
    const char* expected;
  };
  const Case cases[] = {{"renames cut off", true, "old"}, {"renames all made", false, "new"}};
  for (const Case& c : cases) {
    for (const char* suffix : {".xml", "_text.xml", "_clean.raw", "_share.raw"}) {
      bool renamed = std::string(suffix) != "_share.raw";
      PutFile(std::string("page") + suffix, std::string(renamed ? "new" : "old") + suffix);
      if (c.shareKept || renamed) PutFile(std::string("page") + suffix + SaveCommit::PREVIOUS_SUFFIX, std::string("old") + suffix);
    }
    if (!c.shareKept) PutFile("page_share.raw", "new_share.raw");
    SaveCommit::RemoveStaleTemporaries(SaveLoad::SavingFolders());
    for (const char* suffix : {".xml", "_text.xml", "_clean.raw", "_share.raw"})
      EXPECT_EQ(FileText(std::string("page") + suffix), c.expected + std::string(suffix)) << c.what;
    for (const std::string& name : Listing()) EXPECT_FALSE(name.ends_with("_tmp")) << c.what << ": " << name;
  }
}

// A rename failing midway puts back the files already replaced.
TEST_F(SaveCommitTest, ARenameFailingMidwayPutsBackTheReplacedFiles) {
  PutOldDrawing("page");
  SaveCommit commit("page");
  StageDrawing(commit);
  commit.WaitForWrites();
  eng::fs::InjectFault(eng::fs::FaultOp::Rename, 4, EIO);  // the "_share" picture's, the last one
  EXPECT_FALSE(commit.Commit({}));
  for (const char* suffix : {".xml", "_text.xml", "_clean.raw", "_share.raw"})
    EXPECT_EQ(FileText(std::string("page") + suffix), "old" + std::string(suffix));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"page.xml", "page_clean.raw", "page_share.raw", "page_text.xml"}));
}

}  // namespace
