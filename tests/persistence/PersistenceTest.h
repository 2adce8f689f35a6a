// Shared arrangement for the persistence tests: a fresh data folder per test, settings in memory,
// and the log lines a test produced.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "persistence/QuorvelIO.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Settings.h"
#include "platform/Texture.h"
#include "tests/support/Files.h"

// Background writers log from their own threads, so the lines are guarded.
class LogCapture {
 public:
  LogCapture() {
    // The listener keeps a pointer to this object, so the object must not move and must unregister
    // in its destructor, before the lines are destroyed. The mutex member already rules out
    // copying and moving.
    id_ = eng::Log::AddListener([this](eng::LogLevel, std::string_view line) {
      std::lock_guard lock(mutex_);
      lines_.emplace_back(line);
    });
  }
  ~LogCapture() { eng::Log::RemoveListener(id_); }
  // The text must lie within a single line; matches across two lines are not found.
  bool Contains(const std::string& text) const {
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  size_t Count() const {
    std::lock_guard lock(mutex_);
    return lines_.size();
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }

 private:
  int id_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// A file below tests/fixtures.
inline std::vector<uint8_t> Fixture(const std::string& name) {
  const std::string text = test_support::ReadAll(std::string(MANDALA_TEST_FIXTURES) + "/" + name);
  return {text.begin(), text.end()};
}

// A fixture that overrides SetUp calls this one first, because it chooses root, and one that
// overrides TearDown calls this one last.
class PersistenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id, suite and test name together keep tests that run at the same time, in one
    // process or several, out of each other's folders.
    root = (std::filesystem::temp_directory_path() /
            ("mandala-persistence-" + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" + info->name()))
               .string();
    std::filesystem::remove_all(root);
    eng::Application::SetDataPath(root);
    eng::Settings::Open("");
    eng::Settings::DeleteAll();
  }
  void TearDown() override {
    // Waits before removing the folder, or a background writer could still be creating files in it
    // during the removal.
    QuorvelIO::WaitForPendingWrites();
    std::filesystem::remove_all(root);
  }

  // Plain joining without normalising. The log checks compare against this exact form, so a change
  // here changes the texts they expect.
  std::string Abs(const std::string& relative) const { return root + "/" + relative; }
  void PutFile(const std::string& relative, const std::string& content) const {
    std::filesystem::create_directories(std::filesystem::path(Abs(relative)).parent_path());
    // The temporary stream closes at the end of this statement, so the content can be read as soon
    // as the method returns.
    std::ofstream(Abs(relative), std::ios::binary) << content;
  }
  void PutFile(const std::string& relative, const std::vector<uint8_t>& content) const {
    PutFile(relative, std::string(content.begin(), content.end()));
  }
  std::string FileText(const std::string& relative) const { return test_support::ReadAll(Abs(relative)); }
  bool Has(const std::string& relative) const { return std::filesystem::exists(Abs(relative)); }

  std::string root;
  // Built with the fixture, before SetUp, so it also holds lines logged during setup. It outlives
  // TearDown and still catches what late writers log there.
  LogCapture log;
};

// A picture from rows listed bottom row first.
inline std::shared_ptr<eng::Texture2D> MakePicture(int width, int height, eng::TextureFormat format,
                                                   std::initializer_list<eng::Color32> pixels) {
  // In a picture two pixels wide, the third colour listed lands at x 0, y 1, above the first.
  auto texture = eng::Texture2D::Create(width, height, format);
  texture->SetPixels32(std::vector<eng::Color32>(pixels));
  return texture;
}

constexpr eng::Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
