// Which layout a device's colour bar gets, and what each layout shows.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "chrome/TutorialManager.h"
#include "persistence/DayTool.h"
#include "tests/colour/ColourBarFixture.h"

namespace colour_test {
namespace {

using Version = ComplexColorbar::SelectionBarVersion;

// Settings keys and the bar's remote word are the inputs, and GetActiveSelectionBarVersion turns
// them into a layout. The build at first install is weighed first, then the stored word, then the
// remote one, with ComplexPencils as the answer to an unknown word. RemoteSettingsRetrieved stores
// the word and applies it, while SetColorBarSelectionVersion applies a layout directly, as the
// last cases do to see what it hides, widens or marks finished. Settings outlive a single call, so
// the table cases wipe them before each row.
class SelectionBarVersionTest : public ColourBarFixture {};

TEST_F(SelectionBarVersionTest, TheStoredWordWinsThenTheRemoteOneAndOldInstallationsKeepTheSingleTouchBar) {
  // Builds up to 19 get the single touch bar whatever is stored, and 20 goes on to the words.
  // "complexonly" shows that case is ignored. "Crayons" is unknown, so the result is
  // ComplexPencils, not the remote PencilsOnly, and the stored key is removed.
  struct Case {
    int buildAtFirstInstall;
    // Empty means the key is not written at all.
    std::optional<std::string> stored;
    std::string remote;
    Version expected;
    bool storedKept;
  } cases[] = {
      {20, std::nullopt, "ComplexPencils", Version::ComplexPencils, false},
      {20, std::nullopt, "PencilsOnly", Version::PencilsOnly, false},
      {20, "complexonly", "PencilsOnly", Version::ComplexOnly, true},
      {20, "Crayons", "PencilsOnly", Version::ComplexPencils, false},
      {20, std::nullopt, "crayons", Version::ComplexPencils, false},
      {19, "PencilsOnly", "PencilsOnly", Version::ComplexSingleTouchPencils, true},
      {1, std::nullopt, "ComplexPencils", Version::ComplexSingleTouchPencils, false},
  };
  for (const Case& k : cases) {
    eng::Settings::DeleteAll();
    eng::Settings::SetInt("BuildVersionFirstInstall", k.buildAtFirstInstall);
    if (k.stored) eng::Settings::SetString("ColorBarSelectionVersion", *k.stored);
    bar->remoteColorbarVersion = k.remote;
    EXPECT_EQ(bar->GetActiveSelectionBarVersion(), k.expected) << k.stored.value_or("-") << " / " << k.remote;
    // Asking for the version does not store the remote word: the first two rows still have no key
    // afterwards.
    EXPECT_EQ(eng::Settings::HasKey("ColorBarSelectionVersion"), k.storedKept) << k.stored.value_or("-");
  }
}

TEST_F(SelectionBarVersionTest, ADeviceWithoutAFirstInstallRecordGetsOneFromItsFirstStartDay) {
  struct Case {
    // A stored day of 0 differs from no stored day: 0 marks an old installation and gives record
    // 1, a missing day gives 20.
    std::optional<float> firstAppStartDay;
    Version expected;
    int recorded;
  } cases[] = {
      {0.0f, Version::ComplexSingleTouchPencils, 1},  // started on 31 March 2016 by a build before the record
      {std::nullopt, Version::PencilsOnly, 20},
  };
  DayTool::ResetForTests();
  for (const Case& k : cases) {
    eng::Settings::DeleteAll();
    if (k.firstAppStartDay) eng::Settings::SetFloat("firstAppStartDay", *k.firstAppStartDay);
    DayTool::Instance()->SetCurrentDay();  // as on a return from the background, the stored day is read again
    bar->remoteColorbarVersion = "PencilsOnly";
    EXPECT_EQ(bar->GetActiveSelectionBarVersion(), k.expected) << k.recorded;
    // The record has been written by now, though the row never set it.
    EXPECT_EQ(eng::Settings::GetInt("BuildVersionFirstInstall"), k.recorded);
  }
}

TEST_F(SelectionBarVersionTest, RemoteSettingsAreStoredOnceAndApplied) {
  bar->RemoteSettingsRetrieved("PencilsOnly");
  EXPECT_EQ(bar->currentSelectionBarVersion, Version::PencilsOnly);
  EXPECT_EQ(eng::Settings::GetString("ColorBarSelectionVersion"), "PencilsOnly");
  bar->RemoteSettingsRetrieved("ComplexOnly");
  EXPECT_EQ(bar->currentSelectionBarVersion, Version::PencilsOnly) << "a device keeps its first remote value";
}

TEST_F(SelectionBarVersionTest, OnlyCustomColoursHidesTheDefaultPencils) {
  bar->SetColorBarSelectionVersion(Version::ComplexOnly);
  for (GameObject* pencil : defaults) EXPECT_FALSE(pencil->activeSelf());
  EXPECT_TRUE(bar->ActivePencils().empty());
}

TEST_F(SelectionBarVersionTest, PencilsOnlyHidesTheButtonsBesideTheStripAndWidensIt) {
  GameObject* palette = MakeRect("Palette", container->transform()->parent()->parent(), {200, 20, 40, 40});
  bar->_complexPaletteButton = palette;
  GameObject* stripView = bar->_scrollrectPencilBar.get();
  ASSERT_NE(stripView, nullptr);
  // A left offset other than 0, so that the 0 expected below must come from the widening.
  stripView->transform()->SetOffsetMin({10, 20});
  bar->SetColorBarSelectionVersion(Version::PencilsOnly);
  EXPECT_FALSE(palette->activeSelf());
  EXPECT_FLOAT_EQ(stripView->transform()->offsetMin().x, 0);
}

TEST_F(SelectionBarVersionTest, PencilsOnlyMarksEveryHintFinished) {
  bar->SetColorBarSelectionVersion(Version::ComplexPencils);
  // The hints must be unfinished before the switch, or the check after it would prove nothing.
  EXPECT_FALSE(TutorialManager::AllTutorialsAreFinished());
  bar->SetColorBarSelectionVersion(Version::PencilsOnly);
  EXPECT_TRUE(TutorialManager::AllTutorialsAreFinished());
}

}  // namespace
}  // namespace colour_test
