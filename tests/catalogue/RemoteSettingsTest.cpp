/*
 * Checks how a remote document changes the live settings: which values are taken, which are
 * refused with a warning, when listeners are told, and what a later start gets from the cache.
 * Some tests hand parsed values straight to LoadRemoteToLiveSettings; others go through Start,
 * where the settings component fetches its source while engine frames run. The live settings are
 * static and outlast an engine, so tests call Reset where they need the defaults back. The data
 * folder stays in place between two starts of one test and carries the cache.
 */
#include "catalogue/RemoteSettings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <set>
#include <thread>
#include <vector>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace {

using eng::RemoteConfig;

// Uses EXPECT because the ASSERT macros cannot be used in a function that returns a value; after a
// failed parse the test goes on with whatever values holds.
RemoteConfig::Values Delivered(const std::string& document) {
  RemoteConfig::Values values;
  std::string reason;
  EXPECT_TRUE(RemoteConfig::Parse(document, values, reason)) << reason;
  return values;
}

class RemoteSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RemoteSettings::Reset();
    // The listener stays registered through the Reset calls inside the tests, which go on counting
    // raised afterwards. The second argument is the key by which TearDown removes it.
    RemoteSettings::OnRemoteSettingsRetrieved.Add([this] { ++raised; }, this);
    // Collects every level but Info, so errors count as warnings too. The line arrives as a view
    // and is copied into a string to keep it.
    listener = eng::Log::AddListener([this](eng::LogLevel level, std::string_view line) {
      if (level != eng::LogLevel::Info) warnings.emplace_back(line);
    });
    // mkdtemp writes the final name into this buffer, so it has to be a writable array and not a
    // string literal.
    char name[] = "/tmp/remote-settings-XXXXXX";
    folder = mkdtemp(name);
    // The data folder lies beside remote.json, so a test can delete the source and leave the cache
    // alone.
    eng::Application::SetDataPath((folder / "data").string());
  }
  void TearDown() override {
    // Both callbacks capture this, so they have to go before the fixture does.
    RemoteSettings::OnRemoteSettingsRetrieved.Remove(this);
    eng::Log::RemoveListener(listener);
    RemoteSettings::Reset();
    eng::Application::SetDataPath("");
    std::filesystem::remove_all(folder);
  }

  std::string Write(const std::string& text) {
    std::filesystem::path path = folder / "remote.json";
    // The temporary stream closes at the end of the statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  // One app start: the settings object in a fresh engine, frames until its fetch has ended.
  void Start(const std::string& source) {
    // The engine is local, so only the static settings and the data folder carry over to the next
    // call.
    eng::Engine engine;
    eng::Scene& scene = engine.CreateScene("Main");
    auto* settings = eng::GameObject::CreateIn(scene, "RemoteSettings")->AddComponent<RemoteSettings>();
    // Set before the first frame, so the component knows its source when the engine first runs it.
    settings->source = source;
    // Two frames run before fetching() is believed, since it may be false only because the fetch
    // has not begun. A fetch that hangs is given up after 2000 frames, about four seconds of
    // sleeping.
    for (int i = 0; i < 2000 && (i < 2 || settings->fetching()); ++i) {
      engine.Frame(1.0 / 60);
      if (settings->fetching()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    engine.Frame(1.0 / 60);
  }

  int raised = 0;
  std::vector<std::string> warnings;
  int listener = 0;
  std::filesystem::path folder;
};

// Text that converts as a whole is taken ("12" gives 12), but "12abc" is refused and not read as
// 12. An unknown key neither warns nor raises the event. With save_as_raw 1 and start_delay 30,
// the first is refused with one warning, the second is applied, and the event is raised once.
TEST_F(RemoteSettingsTest, DeliveredValuesReplaceOnlyTheirKeys) {
  struct Case {
    const char* document;
    int raised;
    size_t warnings;
    bool saveAsRaw;
    int64_t startDelay;
    const char* package;
  } cases[] = {
      {R"({"save_as_raw": false})", 1, 0, false, 2, "com.jigmora.animals"},
      {R"({"save_as_raw": "false", "start_delay": "12"})", 1, 0, false, 12, "com.jigmora.animals"},
      {R"({"unknown_key": 1, "another": "x"})", 0, 0, true, 2, "com.jigmora.animals"},
      {R"({"save_as_raw": "yes"})", 0, 1, true, 2, "com.jigmora.animals"},
      {R"({"start_delay": "12abc"})", 0, 1, true, 2, "com.jigmora.animals"},
      {R"({"start_delay": 2.5})", 0, 1, true, 2, "com.jigmora.animals"},
      {R"({"save_as_raw": 1, "start_delay": 30})", 1, 1, true, 30, "com.jigmora.animals"},
      {R"({"specific_app_packagename": "com.a.b,org.c.d"})", 1, 0, true, 2, "com.a.b,org.c.d"},
      {R"({"specific_app_packagename": "com.a.b; rm -rf ~"})", 0, 1, true, 2, "com.jigmora.animals"},
      {R"({"specific_app_packagename": "https://evil.example/x"})", 0, 1, true, 2, "com.jigmora.animals"},
  };
  for (const Case& c : cases) {
    RemoteSettings::Reset();
    raised = 0;
    warnings.clear();
    RemoteSettings::LoadRemoteToLiveSettings(Delivered(c.document));
    const RemoteDefinitions& live = RemoteSettings::Settings();
    EXPECT_EQ(raised, c.raised) << c.document;
    EXPECT_EQ(warnings.size(), c.warnings) << c.document;
    EXPECT_EQ(live.save_as_raw, c.saveAsRaw) << c.document;
    EXPECT_EQ(live.start_delay, c.startDelay) << c.document;
    EXPECT_EQ(live.specific_app_packagename, c.package) << c.document;
    // No document above names this key, so it has to keep its default in each case.
    EXPECT_EQ(live.colorbar_version, "ComplexPencils") << c.document;
  }
}

// An unconvertible value keeps what an earlier delivery set, not the type's default.
TEST_F(RemoteSettingsTest, AnUnconvertibleValueKeepsTheCurrentValue) {
  // Both values differ from the defaults (true and 2), so a fall back to the defaults would show.
  RemoteSettings::LoadRemoteToLiveSettings(Delivered(R"({"save_as_raw": false, "start_delay": 9})"));
  RemoteSettings::LoadRemoteToLiveSettings(Delivered(R"({"save_as_raw": "yes", "start_delay": "12abc"})"));
  EXPECT_FALSE(RemoteSettings::Settings().save_as_raw);
  EXPECT_EQ(RemoteSettings::Settings().start_delay, 9);
}

TEST_F(RemoteSettingsTest, EveryFieldIsListedOnceUnderItsOwnName) {
  RemoteDefinitions definitions;
  std::set<std::string> keys;
  for (const RemoteDefinitions::Field& field : RemoteDefinitions::Fields()) {
    EXPECT_TRUE(keys.insert(field.key).second) << field.key;
    std::string reason;
    // Each field takes its own text back: the table points every key at a field of its type.
    EXPECT_TRUE(definitions.Store(field, definitions.Text(field), reason)) << field.key << ": " << reason;
  }
  // Has to follow when a key is added to the field table or dropped from it.
  EXPECT_EQ(keys.size(), 30u);
}

TEST_F(RemoteSettingsTest, AFetchedFileIsAppliedOnceAndCachedForTheNextStart) {
  Start(Write(R"({"save_as_raw": false})"));
  EXPECT_FALSE(RemoteSettings::Settings().save_as_raw);
  EXPECT_TRUE(RemoteSettings::IsDataRetrieved());
  EXPECT_EQ(raised, 1);

  // The next start cannot reach the source: the cached values apply, but nothing was retrieved.
  RemoteSettings::Reset();
  raised = 0;
  std::filesystem::remove(folder / "remote.json");
  Start((folder / "remote.json").string());
  EXPECT_FALSE(RemoteSettings::Settings().save_as_raw);
  EXPECT_FALSE(RemoteSettings::IsDataRetrieved());
  // Cached values raise the event just as fetched ones do; IsDataRetrieved is what tells them
  // apart.
  EXPECT_EQ(raised, 1);
}

// SetUp made a new data folder, so there is no cached copy to fall back on.
TEST_F(RemoteSettingsTest, NoSourceOrNoNetworkLeavesTheDefaults) {
  for (std::string source : {"", "/no/such/remote.json", "http://example.org/remote.json"}) {
    RemoteSettings::Reset();
    Start(source);
    EXPECT_TRUE(RemoteSettings::Settings().save_as_raw) << source;
    EXPECT_FALSE(RemoteSettings::IsDataRetrieved()) << source;
    EXPECT_EQ(raised, 0) << source;
  }
}

TEST_F(RemoteSettingsTest, ADamagedDocumentChangesNothing) {
  // The closing brace is missing. The pair before it is complete, yet nothing of the document is
  // applied, and one warning is logged.
  Start(Write(R"({"save_as_raw": false)"));
  EXPECT_TRUE(RemoteSettings::Settings().save_as_raw);
  EXPECT_FALSE(RemoteSettings::IsDataRetrieved());
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
