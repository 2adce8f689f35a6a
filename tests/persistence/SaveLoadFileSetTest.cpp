/*
 * Pins down how saved drawings are named, assigned to folders, listed and deleted. The
 * SavedDrawingNames tests run without the fixture and feed in a fixed time and a fixed fraction,
 * so the expected names can be written out in full. The SavedDrawingFiles tests fill the saving
 * folders with small dummy files, call SaveLoad and often compare a whole folder listing, which
 * shows a file left behind as well as one removed by mistake. Designs marked as deleted live in a
 * settings string instead, and the last tests check that string and the lookups in it.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "PersistenceTest.h"
#include "catalogue/InitColoringpageIndex.h"
#include "persistence/AppSettings.h"
#include "persistence/RawFileWriter.h"
#include "persistence/SaveLoad.h"
#include "platform/FileSystem.h"
#include "platform/Settings.h"
#include "platform/Texture.h"

namespace {

using Kind = ColoringPageTypes;

// std::tm counts years from 1900 and months from 0, so 119 and 4 mean May 2019. The stamp made
// from it is 19_05_12_10_11_12.
std::tm May12th2019At101112() {
  std::tm t{};
  t.tm_year = 119;
  t.tm_mon = 4;
  t.tm_mday = 12;
  t.tm_hour = 10;
  t.tm_min = 11;
  t.tm_sec = 12;
  return t;
}

TEST(SavedDrawingNames, EachKindHasItsFolderPrefix) {
  // Fresh and saved clear pages share a folder, but a mystery page gets mystery/ only as a saved
  // drawing; the fresh one has no prefix.
  const std::pair<Kind, std::string> cases[] = {
      {Kind::None, ""},
      {Kind::CleanColoringPage, ""},
      {Kind::LoadedColoringPage, ""},
      {Kind::CleanClearPage, "clear/"},
      {Kind::LoadedClearPage, "clear/"},
      {Kind::CleanMysteryPage, ""},
      {Kind::LoadedMysteryPage, "mystery/"},
      {Kind::CleanCreatedMandala, "createdMandala/"},
      {Kind::CleanLoadedMandala, "createdMandala/"},
      {Kind::ColoredLoadedMandala, "coloredMandala/"},
  };
  for (const auto& [kind, prefix] : cases)
    EXPECT_EQ(SaveLoad::GetOriginalFolderBasedOnColoringType(kind), prefix) << static_cast<int>(kind);
}

TEST(SavedDrawingNames, TheKindOfASavedFileComesFromItsPath) {
  // This is not the inverse of the folder table: createdMandala/ belongs to two clean kinds there,
  // yet a path in it gives ColoredLoadedMandala here. A path with none of the known words counts
  // as LoadedColoringPage.
  const std::pair<std::string, Kind> cases[] = {
      {"mystery/page_01_share.raw", Kind::LoadedMysteryPage},
      {"clear/coloring_19_05_12_10_11_12_share.jpg", Kind::LoadedClearPage},
      {"coloredMandala/mandala_5_share.raw", Kind::ColoredLoadedMandala},
      {"createdMandala/mandala_5.png", Kind::ColoredLoadedMandala},
      {"clear/mystery_x", Kind::LoadedMysteryPage},  // "mystery" is tested first
      {"page_01_share.raw", Kind::LoadedColoringPage},
  };
  for (const auto& [path, kind] : cases) EXPECT_EQ(SaveLoad::GetTypeOfSavedColoringPageByFolder(path), kind) << path;
}

TEST(SavedDrawingNames, BaseNamesCarryTheTimeStampOfTheFirstSave) {
  const std::tm t = May12th2019At101112();
  struct Case {
    Kind kind;
    std::string page, expected;
  };
  // The stamp is joined on without a separator, so mandala_012 becomes
  // mandala_01219_05_12_10_11_12. A clear page drops its page name for "coloring_", and a created
  // design takes its number from the fraction: 0.25 gives 250000000. Saved kinds keep their name
  // unchanged, so saving again does not add a second stamp.
  const Case cases[] = {
      {Kind::CleanColoringPage, "mandala_012", "mandala_01219_05_12_10_11_12"},
      {Kind::CleanMysteryPage, "page_7", "page_719_05_12_10_11_12"},
      {Kind::CleanLoadedMandala, "mandala_42", "mandala_4219_05_12_10_11_12"},
      {Kind::CleanClearPage, "blank", "coloring_19_05_12_10_11_12"},
      {Kind::CleanCreatedMandala, "", "mandala_25000000019_05_12_10_11_12"},
      {Kind::LoadedColoringPage, "mandala_01219_05_12_10_11_12", "mandala_01219_05_12_10_11_12"},
      {Kind::ColoredLoadedMandala, "mandala_4219_05_12_10_11_12", "mandala_4219_05_12_10_11_12"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SaveLoad::GetColoringFileName(c.kind, c.page, t, 0.25), c.expected) << static_cast<int>(c.kind);
}

TEST(SavedDrawingNames, CreatedDesignNumbersRoundHalvesToEven) {
  // The fraction is scaled by 1000000000 and rounded: 2.5 goes to 2, where rounding halves up
  // would give 3, and 3.5 goes to 4, where cutting off would give 3.
  EXPECT_EQ(SaveLoad::GetNameForCreatedMandala(0.0000000025), "mandala_2");
  EXPECT_EQ(SaveLoad::GetNameForCreatedMandala(0.0000000035), "mandala_4");
  EXPECT_EQ(SaveLoad::GetNameForCreatedMandala(1.0), "mandala_1000000000");
  EXPECT_EQ(SaveLoad::GetNameForCreatedMandala(0.0), "mandala_0");
}

TEST(SavedDrawingNames, TimeStampRemovalFindsTheCatalogueName) {
  // The digits of a page name run straight into the year, so the stamp has to be recognised by its
  // shape at the end: in mandala_01219_05_12_10_11_12 the last 17 characters go and mandala_012
  // stays. A folder in front is kept, and a name without a stamp comes back as it was.
  const std::pair<std::string, std::string> cases[] = {
      {"mandala_01219_05_12_10_11_12", "mandala_012"},  // no "_" before the stamp
      {"coloring_19_05_12_10_11_12", "coloring"},       // "_" before the stamp
      {"page19_05_12_10_11", "page"},                   // an old stamp without seconds
      {"mandala_012", "mandala_012"},
      {"mystery/flower_0419_05_12_10_11_12", "mystery/flower_04"},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(SaveLoad::RemoveTimestampFromFilename(name), expected) << name;
}

TEST(SavedDrawingNames, AFirstSaveTurnsAFreshKindIntoItsSavedKind) {
  EXPECT_EQ(SaveLoad::SavedKindOf(Kind::CleanColoringPage), Kind::LoadedColoringPage);
  EXPECT_EQ(SaveLoad::SavedKindOf(Kind::CleanClearPage), Kind::LoadedClearPage);
  EXPECT_EQ(SaveLoad::SavedKindOf(Kind::CleanMysteryPage), Kind::LoadedMysteryPage);
  EXPECT_EQ(SaveLoad::SavedKindOf(Kind::CleanCreatedMandala), Kind::ColoredLoadedMandala);
  EXPECT_EQ(SaveLoad::SavedKindOf(Kind::CleanLoadedMandala), Kind::ColoredLoadedMandala);
  // A kind that is already saved maps to itself, so the mapping can be applied again on later
  // saves.
  EXPECT_EQ(SaveLoad::SavedKindOf(Kind::LoadedClearPage), Kind::LoadedClearPage);
}

TEST(SavedDrawingNames, ThisBuildSavesRawPicturesUnlessTheRemoteSettingSaysNo) {
  // The expectations below are for a build that is not a beta, so the test stops here on any
  // other.
  ASSERT_FALSE(AppSettings::IsRunningAsBeta());
  EXPECT_TRUE(SaveLoad::UseRawPictureForm(true));
  EXPECT_FALSE(SaveLoad::UseRawPictureForm(false));
}

class SavedDrawingFiles : public PersistenceTest {
 protected:
  void SetUp() override {
    PersistenceTest::SetUp();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without its
    // folders.
    ASSERT_TRUE(SaveLoad::CreateSavingFolders());
  }
  void PutAll(const std::string& p, const std::vector<std::string>& suffixes) {
    for (const auto& s : suffixes) PutFile(p + s, "x");
  }
  std::vector<std::string> Left(const std::string& folder) { return *QuorvelIO::GetFileList(folder); }
};

TEST_F(SavedDrawingFiles, TheFiveFoldersAreCreated) {
  for (std::string folder : {"clear", "mystery", "createdMandala", "coloredMandala", "cache"})
    EXPECT_TRUE(QuorvelIO::DirectoryExists(folder)) << folder;
}

TEST_F(SavedDrawingFiles, SwitchingTheFormRemovesTheFilesOfTheOtherForm) {
  const std::string p = "clear/coloring_19_05_12_10_11_12";
  PutAll(p, {"_clean.png", "_share.jpg", "_share.png", "_total.jpg", "_total.png", ".xml", "_text.xml"});
  SaveLoad::DeleteFiles(p, SaveLoad::FilesRemovedBeforeRawForm());
  EXPECT_EQ(Left("clear"),
            (std::vector<std::string>{"coloring_19_05_12_10_11_12.xml", "coloring_19_05_12_10_11_12_text.xml"}));
  PutAll(p, {"_clean.raw", "_share.raw", "_total.raw", "_share.png", "_total.png", "_share.jpg"});
  // This pass takes away the .raw files and the two .png files but leaves _share.jpg. The .xml and
  // _text.xml files are still there from the first pass, as neither list contains them.
  SaveLoad::DeleteFiles(p, SaveLoad::FilesRemovedBeforePictureForm());
  EXPECT_EQ(Left("clear"),
            (std::vector<std::string>{"coloring_19_05_12_10_11_12.xml", "coloring_19_05_12_10_11_12_share.jpg",
                                      "coloring_19_05_12_10_11_12_text.xml"}));
}

TEST_F(SavedDrawingFiles, DeletingASavedDrawingRemovesEveryFileOfItAndNoOther) {
  // The files come from the same suffix list that describes a saved drawing, so a suffix added
  // there is covered here too. The neighbour below differs only in the last second of its stamp.
  PutAll("mystery/page_0719_05_12_10_11_12", SaveLoad::FilesOfSavedDrawing());
  PutFile("mystery/page_0719_05_12_10_11_13_share.raw", "another drawing");
  EXPECT_TRUE(SaveLoad::DeleteSavedDrawing(Kind::LoadedMysteryPage, "page_0719_05_12_10_11_12"));
  EXPECT_EQ(Left("mystery"), std::vector<std::string>{"page_0719_05_12_10_11_13_share.raw"});
}

TEST_F(SavedDrawingFiles, AShareFileThatCannotBeDeletedKeepsEveryFileOfTheDrawing) {
  const std::string p = "clear/coloring_19_05_12_10_11_12";
  PutAll(p, {"_clean.raw", "_share.raw", ".xml", "_text.xml"});
  std::vector<std::string> before = Left("clear");
  // The very first removal fails. Since the listing must then be unchanged, deletion has to stop
  // at that point instead of going on with the other files.
  eng::fs::InjectFault(eng::fs::FaultOp::Remove, 1, EACCES);
  EXPECT_FALSE(SaveLoad::DeleteSavedDrawing(Kind::LoadedClearPage, "coloring_19_05_12_10_11_12"));
  EXPECT_EQ(Left("clear"), before) << "the drawing is still listed, so none of its files may go";
  eng::fs::ClearFaults();
}

TEST_F(SavedDrawingFiles, ADrawingCountsAsBeingWrittenUntilItsBackgroundWritesEnd) {
  // The delay keeps the write unfinished while the two checks below run; without it the write
  // could end first. It is set back to 0 afterwards so that later tests are not slowed down.
  eng::fs::SlowBackgroundWrites(std::chrono::milliseconds(200));
  auto picture = eng::Texture2D::Create(8, 8, eng::TextureFormat::RGB24);
  eng::fs::PendingWrite write = QuorvelIO::SaveTextureBinary(*picture, "clear/coloring_1_clean.raw_saving_tmp", true);
  // The drawing is given as an absolute path without suffix, and the pending file counts because
  // its path begins with it.
  std::string drawing = Abs("clear/coloring_1");
  EXPECT_TRUE(RawFileWriter::HasPendingWriteUnder(drawing));
  EXPECT_FALSE(RawFileWriter::HasPendingWriteUnder(Abs("clear/coloring_2")));
  write.Wait();
  eng::fs::SlowBackgroundWrites(std::chrono::milliseconds(0));
  EXPECT_FALSE(RawFileWriter::HasPendingWriteUnder(drawing));
}

TEST_F(SavedDrawingFiles, AFailedSaveIsCleanedUpIncludingTheDesignPictureNames) {
  // The doubled slash still names the same folder, and the cleanup has to find the files through
  // it.
  const std::string n = "coloredMandala//mandala_519_05_12_10_11_12";
  PutAll(n, {".xml", "_text.xml", "_clean.raw", "_share.raw", ".png", "_thumb.jpg"});
  SaveLoad::cleanupFailedSave(n, n);
  EXPECT_TRUE(Left("coloredMandala").empty());
}

TEST_F(SavedDrawingFiles, NamesThatReachOutsideAreRefused) {
  PutFile("keep_share.raw", "x");
  // Covers a parent step, a leading slash, a drive letter, a parent step hidden behind a valid
  // folder, and the empty name. Both the deletion and the deleted list must refuse each one,
  // leaving the file and the setting untouched.
  for (std::string name : {"../keep", "/keep", "C:keep", "clear/../../x", ""}) {
    log.Clear();
    EXPECT_FALSE(SaveLoad::DeleteSavedDrawing(Kind::LoadedColoringPage, name)) << name;
    EXPECT_TRUE(log.Contains("SaveLoad: Refused the name")) << name;
    EXPECT_FALSE(InitColoringpageIndex::AddColoringPageToDeletedItems(name)) << name;
  }
  EXPECT_TRUE(Has("keep_share.raw"));
  EXPECT_EQ(eng::Settings::GetString(SaveLoad::DELETED_COLORING_PAGES_KEY), "");
}

TEST_F(SavedDrawingFiles, TheGalleryListingReadsShareFilesFolderByFolder) {
  PutFile("mystery/m1_share.raw", "x");
  PutFile("page_0119_05_12_10_11_12_share.jpg", "x");
  PutFile("page_0119_05_12_10_11_12_clean.png", "x");
  PutFile("coloredMandala/mandala_3_share.raw", "x");
  PutFile("clear/coloring_19_05_12_10_11_12_share.raw", "x");
  PutFile("clear/coloring_19_05_12_10_11_13_share.raw_tmp", "a write still running");
  std::vector<std::string> keys;
  for (const auto& [key, time] : SaveLoad::getSavedDrawingFileNames()) {
    keys.push_back(key);
    EXPECT_GT(time, QuorvelIO::Clock::time_point::min()) << key;
  }
  // The order is by folder, with the top folder between coloredMandala and mystery, and not
  // alphabetical over the whole key. The _clean.png file and the unfinished _share.raw_tmp do not
  // appear.
  EXPECT_EQ(keys, (std::vector<std::string>{"clear/coloring_19_05_12_10_11_12_share.raw",
                                            "coloredMandala/mandala_3_share.raw", "page_0119_05_12_10_11_12_share.jpg",
                                            "mystery/m1_share.raw"}));
}

TEST_F(SavedDrawingFiles, ADeletedDesignKeepsItsFileAndOnlyItsExactNameCountsAsDeleted) {
  PutFile("createdMandala/mandala_123.png", "x");
  PutFile("createdMandala/mandala_12.png", "x");
  PutFile("createdMandala/mandala_9.png", "x");
  ASSERT_TRUE(InitColoringpageIndex::AddColoringPageToDeletedItems("mandala_123"));
  // Adding the name again must not store it twice: the setting stays ";mandala_123", with a
  // semicolon in front of the entry.
  ASSERT_TRUE(InitColoringpageIndex::AddColoringPageToDeletedItems("mandala_123"));
  EXPECT_EQ(eng::Settings::GetString(SaveLoad::DELETED_COLORING_PAGES_KEY), ";mandala_123");
  EXPECT_EQ(SaveLoad::GetCreatedMandalaColoringpageFileNames().size(), 3u);
  EXPECT_TRUE(InitColoringpageIndex::IsColoringPageDeleted("mandala_123"));
  // mandala_12 is the beginning of the stored mandala_123, so a plain substring search would
  // wrongly report it as deleted.
  EXPECT_FALSE(InitColoringpageIndex::IsColoringPageDeleted("mandala_12"));
  EXPECT_FALSE(InitColoringpageIndex::IsColoringPageDeleted("mandala_9"));
}

TEST_F(SavedDrawingFiles, JunkInTheDeletedListIsLoggedAndMatchesNothing) {
  // Empty entries, a blank and a path are mixed in with two proper names. The names after the junk
  // must still be found, and the empty entries must not make the empty name count as deleted.
  eng::Settings::SetString(SaveLoad::DELETED_COLORING_PAGES_KEY, ";;mandala_5;../mandala_6; ;;mandala_7;");
  EXPECT_TRUE(InitColoringpageIndex::IsColoringPageDeleted("mandala_5"));
  EXPECT_TRUE(InitColoringpageIndex::IsColoringPageDeleted("mandala_7"));
  EXPECT_FALSE(InitColoringpageIndex::IsColoringPageDeleted("mandala_6"));
  EXPECT_FALSE(InitColoringpageIndex::IsColoringPageDeleted(""));
  EXPECT_TRUE(log.Contains("no design name: \"../mandala_6\""));
}

}  // namespace
