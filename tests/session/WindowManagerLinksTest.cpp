/*
 * Checks which links and package names the app hands to the desktop, and which it refuses with a
 * warning. The fixture puts a small script named xdg-open in a temporary folder and makes that
 * folder the whole PATH, so an accepted link ends up as a line in a record file. Refused inputs
 * are tried first and accepted ones last, and the record is then compared as a whole, so a link
 * that should have been stopped would spoil the final comparison. Warnings are collected through a
 * log listener.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "chrome/PopupManager.h"
#include "chrome/SettingsTheme.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "session/WindowManager.h"
#include "tests/support/Files.h"
#include "tests/support/SceneSingletons.h"
#include "tests/support/ScopedEnv.h"

namespace {

namespace fs = std::filesystem;

// Links reach a stand-in for the desktop's handler that writes each one it gets on a line of its
// own, so a link that slipped through a check would show in the record.
class WindowManagerLinksTest : public ::testing::Test {
 protected:
  WindowManagerLinksTest() {
    ResetSceneSingletonsForTests();
    // The process id keeps test programs that run at the same time out of each other's folders.
    // Whatever an earlier process with the same id left there is removed first.
    folder = fs::temp_directory_path() / ("window-links-test-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "bin");
    {
      // The inner block closes the stream before the script is used: its text must be flushed, and
      // Linux refuses to execute a file that is still open for writing.
      std::ofstream handler(folder / "bin" / "xdg-open");
      // The quotes around $1 keep a link with spaces in one piece. The script works with the
      // narrowed PATH because sh is named by its full path and printf is built into the usual
      // shells.
      handler << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> " << Record().string() << "\n";
    }
    fs::permissions(folder / "bin" / "xdg-open", fs::perms::owner_all);
    path.emplace("PATH", (folder / "bin").c_str());

    windows = eng::GameObject::CreateIn(scene, "WindowManager")->AddComponent<WindowManager>();
    popup = eng::GameObject::CreateIn(scene, "OtherAppsPopup");
    PopupManager::Instance()->RegisterPopupScreen(PopupType::OtherApps, popup);
    listener = eng::Log::AddListener([this](eng::LogLevel level, std::string_view line) {
      if (level == eng::LogLevel::Warning) warnings.emplace_back(line);
    });
  }
  ~WindowManagerLinksTest() override {
    // The listener writes into this fixture, so it goes first, before the resets below can log
    // anything.
    eng::Log::RemoveListener(listener);
    ResetSceneSingletonsForTests();
    fs::remove_all(folder);
  }
  fs::path Record() const { return folder / "record.txt"; }
  // The handler runs detached, so its lines are waited for (bounded, so a broken handler fails).
  std::vector<std::string> RecordedLinks(size_t expected) const {
    std::vector<std::string> links;
    // Waits at most 500 times 10 ms, about five seconds, and returns what it has by then. Each
    // round reads the file from the start, so the list is cleared to avoid counting lines twice.
    for (int i = 0; i < 500; ++i) {
      links.clear();
      std::istringstream text(test_support::ReadAll(Record()));
      for (std::string line; std::getline(text, line);) links.push_back(line);
      if (links.size() >= expected) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Two detached handlers may finish in either order, so sorting makes the result comparable.
    std::sort(links.begin(), links.end());
    return links;
  }

  eng::Engine engine;
  eng::Scene& scene = engine.CreateScene("Test");
  WindowManager* windows = nullptr;
  eng::GameObject* popup = nullptr;
  fs::path folder;
  // Only our stand-in handler is reachable, and the real PATH comes back after the test.
  std::optional<test_support::ScopedEnv> path;
  std::vector<std::string> warnings;
  int listener = 0;
};

TEST_F(WindowManagerLinksTest, OnlyPlainHttpsLinksAndRealPackageIdsReachTheHandler) {
  using Open = std::function<bool(const std::string&)>;
  const Open url = [this](const std::string& link) { return windows->OpenUrl(link); };
  const Open store = [this](const std::string& name) { return windows->OpenAppStore(name); };
  // Goes straight to the engine, past the WindowManager, to show that the engine refuses plain
  // http by itself.
  const Open engineOpener = [](const std::string& link) { return eng::Application::OpenURL(link); };
  struct Refused {
    const char* what;
    // A pointer to one of the three openers above, so that the loop can tell by its address which
    // one a case uses.
    const Open* open;
    std::string input;
  };
  // Each entry breaks one rule of an otherwise ordinary input where possible, so a failure points
  // to the rule. The long package is valid in form, but its "com." prefix takes it four characters
  // over the limit.
  const Refused refused[] = {
      {"script", &url, "javascript:alert(1)"},
      {"file", &url, "file:///etc/passwd"},
      {"plain http", &url, "http://maker.example/page"},
      {"plain http, asked of the engine", &engineOpener, "http://maker.example/page"},
      {"store app link", &url, "market://details?id=com.example.app"},
      {"newline", &url, "https://maker.example/a\nrm -rf ~"},
      {"space", &url, "https://maker.example/a b"},
      {"quote", &url, "https://maker.example/\"a\""},
      {"leading dash", &url, "-https://maker.example"},
      {"option", &url, "--help"},
      {"no host", &url, "https:///etc/passwd"},
      {"host as an option", &url, "https://-x.example"},
      {"scheme alone", &url, "https://"},
      {"package with ;", &store, "com.example;rm"},
      {"package with /", &store, "com.example/../x"},
      {"package with a space", &store, "com.example app"},
      {"package with a newline", &store, "com.example\napp"},
      {"one segment", &store, "example"},
      {"empty segment", &store, "com..example"},
      {"segment from a digit", &store, "com.1example"},
      {"leading dash package", &store, "-com.example"},
      {"empty package", &store, ""},
      {"long package", &store, "com." + std::string(SettingsTheme::kMaxPackageIdLength, 'a')},
  };
  for (const Refused& r : refused) {
    warnings.clear();
    // Opened again for every case, because the call before it normally closed it, and the closing
    // is part of what is checked.
    PopupManager::Instance()->OpenPopup(PopupType::OtherApps);
    EXPECT_FALSE((*r.open)(r.input)) << r.what;
    // Has to stop the test on failure, since the next lines read warnings[0].
    ASSERT_EQ(warnings.size(), 1u) << r.what;
    EXPECT_NE(warnings[0].find("refused"), std::string::npos) << warnings[0];
    // A newline in the refused input must not reach the log as it is, or one refusal would look
    // like two log lines.
    EXPECT_EQ(warnings[0].find('\n'), std::string::npos) << r.what;
    // The engine's opener knows nothing of popups, so only calls through the WindowManager are
    // expected to close them.
    if (r.open != &engineOpener) {
      EXPECT_FALSE(popup->activeSelf()) << r.what << ": the popups close even so";
    }
  }

  warnings.clear();
  PopupManager::Instance()->OpenPopup(PopupType::OtherApps);
  EXPECT_TRUE(windows->OpenUrl("https://maker.example/page?a=1&b=%20"));
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_TRUE(windows->OpenAppStore("com.example.other_app2"));
  // Compares the complete list, so an extra line from a refused link fails as surely as a missing
  // one. The query and its %20 must arrive unchanged, and the store link is built from the package
  // name with the referrer added.
  EXPECT_EQ(RecordedLinks(2),
            (std::vector<std::string>{"https://maker.example/page?a=1&b=%20",
                                      "https://play.google.com/store/apps/details?id=com.example.other_app2"
                                      "&referrer=utm_source%3DMoreAppsPopup_com.tintrell.mandala"}));
  // The message is evaluated only when the check fails, and then there is at least one warning, so
  // front() is valid.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace
