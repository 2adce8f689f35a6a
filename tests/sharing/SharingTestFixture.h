// A fresh data folder and Pictures folder per test (user-dirs.dirs of a test configuration folder
// points into it), settings in memory, and a new run of the sharing state.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/RemoteSettings.h"
#include "persistence/QuorvelIO.h"
#include "platform/Application.h"
#include "platform/Settings.h"
#include "platform/Texture.h"
#include "sharing/Sharing.h"
#include "tests/persistence/PersistenceTest.h"
#include "tests/support/ScopedEnv.h"

class SharingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests that run at the same time apart. The folder is still
    // emptied first, since a broken-off run may have left one with the same name.
    root = std::filesystem::temp_directory_path() /
           ("mandala-sharing-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "config");
    // Only the configuration folder exists after this; "Pictures" and "data" are just paths, so
    // the code under test or the test itself has to create them.
    std::ofstream(root / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"" << (root / "Pictures").string() << "\"\n";
    config.emplace("XDG_CONFIG_HOME", (root / "config").c_str());
    eng::Application::SetDataPath((root / "data").string());
    eng::Settings::Open("");
    eng::Settings::DeleteAll();
    RemoteSettings::Reset();
    Sharing::ResetForTests();
  }
  void TearDown() override {
    // Writes still under way have to finish before the folder is removed, or they could run into
    // the deletion or leave files behind.
    QuorvelIO::WaitForPendingWrites();
    Sharing::ResetForTests();
    RemoteSettings::Reset();
    config.reset();
    std::filesystem::remove_all(root);
  }

  // A missing folder counts as empty, so tests can list a place nothing was ever written to.
  // Sorting makes the result comparable with a fixed list.
  static std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    if (std::filesystem::exists(folder))
      for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> Delivered() const { return Names(root / "Pictures" / "Mandala"); }
  std::vector<std::string> Staged() const { return Names(root / "data" / "tempshare"); }

  // A new two by two picture for each call, small enough to check by its size after decoding.
  static std::shared_ptr<eng::Texture2D> Drawing() {
    return MakePicture(2, 2, eng::TextureFormat::RGB24, {kRed, kGreen, kBlue, kWhite});
  }

  std::filesystem::path root;
  // Optional because the value depends on `root`, which is known only in SetUp; TearDown ends the
  // override before the folder goes.
  std::optional<test_support::ScopedEnv> config;
  LogCapture log;
};
