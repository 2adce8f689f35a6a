// Every write, fsync, rename and delete of a save failing in turn: the N-th call fails (ENOSPC or
// EIO) for N = 1, 2, 3, ... until a save gets through. After each failing N the previous save is
// there byte for byte, the canvas still holds the work, the user was told, and nothing else in the
// data folder changed. The same loop runs over the settings file, which holds the colour histories.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "chrome/LanguageManager.h"
#include "chrome/PopupManager.h"
#include "colour/ColorHistoryFormat.h"
#include "platform/Settings.h"
#include "tests/persistence/SaveLoadSceneFixture.h"
#include "tests/support/Files.h"

namespace saving_test {
namespace {

// Far past the calls a save or a settings write makes; reaching it means no attempt ever succeeded.
constexpr int kMaxN = 400;

struct Fault {
  eng::fs::FaultOp op;
  const char* name;
};
constexpr Fault kFaults[] = {{eng::fs::FaultOp::Write, "write"},
                             {eng::fs::FaultOp::Sync, "fsync"},
                             {eng::fs::FaultOp::Rename, "rename"},
                             {eng::fs::FaultOp::Remove, "delete"}};
constexpr int kErrors[] = {ENOSPC, EIO};

using Snapshot = std::map<std::string, std::string>;

// Every file below `folder` with its bytes, the log aside (it tells what happened).
Snapshot SnapshotOf(const std::filesystem::path& folder) {
  Snapshot files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name.starts_with("mandala.log")) continue;
    files[entry.path().lexically_relative(folder).string()] = test_support::ReadAll(entry.path().string());
  }
  return files;
}

// The names of the files that were added, removed or changed; empty when none was.
std::vector<std::string> Changes(const Snapshot& before, const Snapshot& after) {
  std::vector<std::string> changed;
  for (const auto& [name, bytes] : after) {
    auto it = before.find(name);
    if (it == before.end()) changed.push_back("added " + name);
    else if (it->second != bytes) changed.push_back("changed " + name);
  }
  for (const auto& [name, bytes] : before)
    if (!after.contains(name)) changed.push_back("removed " + name);
  return changed;
}

// A saved drawing reopened and coloured again, so a failed save has a previous one to keep.
class SaveFailureLoop : public SavingScene {
 protected:
  SaveFailureLoop() {
    OpenRing();
    FillPagePixel(100, 100, {1, 0, 0, 1});
    Seconds(1.2);
    Leave();
    name = OpenPage()->Name;
    Recolour();
  }
  // Each round's work differs from the save before it, so a file left half-replaced shows.
  void Recolour() {
    ++round;
    Reopen(name, ColoringPageTypes::LoadedColoringPage);
    FillPagePixel(20, 20, Colour());
    Seconds(1.2);
  }
  eng::Color Colour() const { return {0, static_cast<float>(round) / 10, 1, 1}; }
  std::string name;
  int round = 0;
};

TEST_F(SaveFailureLoop, EachFailingCallKeepsThePreviousSaveAndTheWork) {
  const std::string told = LanguageManager::GetTranslatedText("Popup_message_save_failed");
  for (const Fault& fault : kFaults) {
    for (int code : kErrors) {
      SCOPED_TRACE(std::string(fault.name) + " failing with " + std::strerror(code));
      const Snapshot before = SnapshotOf(Data());
      int n = 1;
      for (; n <= kMaxN; ++n) {
        SCOPED_TRACE("call " + std::to_string(n));
        eng::fs::InjectFault(fault.op, n, code);
        Leave();
        eng::fs::ClearFaults();
        if (!drawer->BoolSaveNecessary()) break;
        EXPECT_EQ(Changes(before, SnapshotOf(Data())), std::vector<std::string>());
        EXPECT_EQ(WindowManager::Instance()->ActiveScreen(), ScreenType::canvas);
        EXPECT_EQ(PopupManager::Instance()->CurrentlyOpenPopup(), PopupType::Notification);
        EXPECT_EQ(PopupManager::Instance()->NotificationText->text(), told);
        EXPECT_EQ(FillAreas(), 1) << "the new fill is gone from the canvas";
        PopupManager::Instance()->CloseAllPopups();
        if (HasFailure()) return;
      }
      ASSERT_LE(n, kMaxN) << "no save got through";
      std::printf("save: the %s fault (%s) failed saves for N = 1 to %d\n", fault.name, std::strerror(code), n - 1);
      EXPECT_NE(PopupManager::Instance()->CurrentlyOpenPopup(), PopupType::Notification);
      EXPECT_TRUE(canvas_test::Near(Picture(name + "_clean.raw")->GetPixel32(kPageLeft + 20, kPageBottom + 20),
                                    eng::Color32::From(Colour())));
      Recolour();
      if (HasFailure()) return;
    }
  }
}

class SettingsFailureLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("mandala-settings-loop-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    eng::Settings::Open((folder / "settings.txt").string());
  }
  void TearDown() override {
    eng::fs::ClearFaults();
    eng::Settings::Open("");
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
};

TEST_F(SettingsFailureLoop, EachFailingCallKeepsThePreviousFileAndTheValues) {
  const std::string history = ColorHistoryFormat::Key("mandala_simple_0126_12_25_10_11_12");
  int round = 0;
  for (const Fault& fault : kFaults) {
    for (int code : kErrors) {
      SCOPED_TRACE(std::string(fault.name) + " failing with " + std::strerror(code));
      eng::Settings::SetInt("SessionNr", ++round);
      eng::Settings::SetString(history, ColorHistoryFormat::Format({{1, 0, 0, 1}, {0, 0, 1, 1}}));
      ASSERT_TRUE(eng::Settings::Save());
      const Snapshot before = SnapshotOf(folder);
      eng::Settings::SetInt("SessionNr", ++round);
      eng::Settings::SetString(history, ColorHistoryFormat::Format({{0, 1, 0, 1}}));
      const std::string wanted = ColorHistoryFormat::Format({{0, 1, 0, 1}});
      int n = 1;
      for (; n <= kMaxN; ++n) {
        eng::fs::InjectFault(fault.op, n, code);
        bool saved = eng::Settings::Save();
        eng::fs::ClearFaults();
        if (saved) break;
        EXPECT_EQ(Changes(before, SnapshotOf(folder)), std::vector<std::string>()) << "call " << n;
        EXPECT_EQ(eng::Settings::GetInt("SessionNr"), round);
        EXPECT_EQ(eng::Settings::GetString(history), wanted);
        if (HasFailure()) return;
      }
      ASSERT_LE(n, kMaxN) << "no write got through";
      std::printf("settings: the %s fault (%s) failed writes for N = 1 to %d\n", fault.name, std::strerror(code),
                  n - 1);
      // What was written is what a start reads back.
      eng::Settings::Open((folder / "settings.txt").string());
      EXPECT_EQ(eng::Settings::GetInt("SessionNr"), round);
      EXPECT_EQ(eng::Settings::GetString(history), wanted);
    }
  }
}

}  // namespace
}  // namespace saving_test
