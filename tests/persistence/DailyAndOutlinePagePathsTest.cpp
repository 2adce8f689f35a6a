/*
 * Checks the names and files behind saved drawings. The first test builds saved names with
 * GetColoringFileName and requires RemoveTimestampFromFilename to give the page back, while the
 * folder decides the type. The other tests load the original page of a saved daily drawing: a
 * readable file in the daily folder is used as it is, and a missing or damaged one is drawn again
 * from its name, stored and logged.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "PersistenceTest.h"
#include "catalogue/DailyMandala.h"
#include "catalogue/mandalagen/PngFile.h"
#include "persistence/SaveLoad.h"

namespace {

using Kind = ColoringPageTypes;

std::tm At(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

// Page names full of digits and underscores, saved at moments whose stamps look like them.
TEST(PagePathRules, ASavedDrawingOfADailyOrOutlinePageMapsBackToItsPage) {
  // The stamp follows the name with no separator and a two-digit year: flower_16 saved on 31
  // December 2026 becomes flower_1626_12_31_23_59_59. The cut must therefore go by the stamp's
  // shape at the end, not by where the digits begin.
  const char* pages[] = {"daily_20260302", "daily_20261231", "daily_20200101", "flower_01",
                         "flower_16",      "animal_01",      "animal_21"};
  const std::tm moments[] = {At(2026, 3, 2, 10, 11, 12), At(2026, 12, 31, 23, 59, 59), At(2020, 1, 1, 0, 0, 0)};
  for (const char* page : pages) {
    for (const std::tm& moment : moments) {
      std::string base = SaveLoad::GetColoringFileName(Kind::CleanColoringPage, page, moment, 0);
      SCOPED_TRACE(base);
      EXPECT_EQ(SaveLoad::RemoveTimestampFromFilename(base), page);
      EXPECT_EQ(SaveLoad::GetTypeOfSavedColoringPageByFolder(base + "_share.raw"), Kind::LoadedColoringPage);
      std::string mystery = SaveLoad::GetOriginalFolderBasedOnColoringType(Kind::LoadedMysteryPage) +
                            SaveLoad::GetColoringFileName(Kind::CleanMysteryPage, page, moment, 0);
      EXPECT_EQ(SaveLoad::GetTypeOfSavedColoringPageByFolder(mystery + "_share.raw"), Kind::LoadedMysteryPage);
      EXPECT_EQ(SaveLoad::RemoveTimestampFromFilename(mystery), std::string("mystery/") + page);
    }
    // Unsaved, the name is left as it is.
    EXPECT_EQ(SaveLoad::RemoveTimestampFromFilename(page), page);
  }
}

class DailyPageLoading : public PersistenceTest {
 protected:
  static constexpr const char* kSaved = "daily_2026030226_03_02_10_11_12";
  static constexpr const char* kFile = "daily/daily_20260302.png";

  // A page with one line pixel in its top left corner, unlike any the generator draws.
  static std::vector<uint8_t> MarkedPage() {
    // Because no drawn page looks like this, finding its pixel or its bytes after a load proves
    // that the stored file was used and not replaced.
    pagegen::AlphaImage image{pagegen::kPageSize, pagegen::kPageSize,
                              std::vector<uint8_t>(static_cast<size_t>(pagegen::kPageSize) * pagegen::kPageSize, 0)};
    image.alpha[0] = 255;
    return pagegen::EncodeLineArtPng(image);
  }
  static std::vector<uint8_t> Drawn() {
    std::string reason;
    return daily_mandala::DrawPage("daily_20260302", reason);
  }
  std::vector<uint8_t> Bytes(const std::string& relative) const {
    std::string text = FileText(relative);
    return {text.begin(), text.end()};
  }
  std::shared_ptr<eng::Texture2D> LoadSaved() const {
    return SaveLoad::GetTextureOfOriginalColoringPage(kSaved, false, true);
  }
};

TEST_F(DailyPageLoading, ASavedDrawingKeepsTheLinesOfItsDailyFile) {
  PutFile(kFile, MarkedPage());
  std::shared_ptr<eng::Texture2D> texture = LoadSaved();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), pagegen::kPageSize);
  EXPECT_EQ(texture->GetPixel32(0, pagegen::kPageSize - 1).a, 255);  // rows kept from the bottom
  EXPECT_EQ(Bytes(kFile), MarkedPage());
}

TEST_F(DailyPageLoading, AMissingOrDamagedDailyFileIsDrawnAgainAndLogged) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;  // empty: no file
    const char* logged;
  };
  std::vector<uint8_t> page = MarkedPage();
  // The third file is a well-formed PNG, but 64 by 64 pixels and not a page, and it counts as
  // damaged too.
  const Case cases[] = {
      {"missing", {}, "daily/daily_20260302.png is missing, so it is drawn again"},
      {"cut short", std::vector<uint8_t>(page.begin(), page.begin() + 100), "is damaged, so it is drawn again"},
      {"another picture", pagegen::EncodeGreyPng(std::vector<uint8_t>(64 * 64, 128), 64, 64), "is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before left a redrawn file here, which would hide the missing one. The log is
    // cleared for a like reason: "is damaged" would match the earlier case's line.
    std::filesystem::remove_all(root + "/daily");
    if (!c.file.empty()) PutFile(kFile, c.file);
    log.Clear();
    std::shared_ptr<eng::Texture2D> texture = LoadSaved();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), pagegen::kPageSize);
    EXPECT_TRUE(log.Contains(c.logged));
    // Drawn() makes the page anew from its name, so equal bytes also show that one name gives the
    // same picture each time.
    EXPECT_EQ(Bytes(kFile), Drawn());
  }
}

}  // namespace
