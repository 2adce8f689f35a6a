// The app killed in the middle of its saves, again and again on one data folder: after every kill
// each drawing saved before holds its last complete save or the one before, pixel for pixel, read
// through the app's own loader and gallery listing; none is missing, half-written or listed twice;
// and the temporaries a kill leaves are gone at the next start, which is also when a drawing whose
// save a kill cut is checked. RELIABILITY_KILLS sets the number
// of kills (20 here, 200 in tools/reliability.sh), RELIABILITY_SEED the kill moments.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "persistence/QuorvelIO.h"
#include "persistence/SaveLoad.h"
#include "platform/Application.h"
#include "platform/Texture.h"
#include "tests/reliability/AppProcess.h"

namespace reliability {
namespace {

namespace stdfs = std::filesystem;

constexpr const char* kPage = "mandala_simple_01";
constexpr const char* kSaveStarts = "SaveLoad: SaveTotalDrawing... Go!";
constexpr const char* kSaveEnds = "Saving ended...";
// A kill lands this long at most after a save starts: a save on the slowed storage below lasts
// about that long, so kills fall before, during and after its writes and renames.
constexpr int kMaxKillDelayMicroseconds = 40000;

// A tap becomes a fill over the next frames; each step saves a few frames later, at the same
// frame in every run, so its pictures are the same in every run.
constexpr const char* kStepWait = "0.2";

// One colouring step and the line that saves it: leaving the canvas (the drawing is reopened at
// once) or going to the background.
struct Step {
  const char* colour;
  const char* tap;
  const char* save;
};
constexpr Step kSteps[] = {
    {"242 107 91", "540 1072", "open-saved mandala_simple_01"},
    {"47 156 149", "454 1072", "pause\nresume"},
    {"165 139 224", "30 1072", "open-saved mandala_simple_01"},
    {"247 206 70", "540 1300", "pause\nresume"},
};
constexpr int kSaves = static_cast<int>(std::size(kSteps));

// A fresh drawing of the page saved `saves` times; `keepRunning` leaves the app running for the kill.
std::string Script(int saves, bool keepRunning) {
  std::string text = "slow-writes 15\nopen-page " + std::string(kPage) + "\ndismiss-first-start-panels\ndump start.json\n";
  for (int i = 0; i < saves; ++i)
    text += std::string("select-colour ") + kSteps[i].colour + "\ntap " + kSteps[i].tap + "\nwait " + kStepWait + "\n" +
            kSteps[i].save + "\n";
  if (keepRunning) text += "wait 600\n";
  return text;
}

std::string WriteScript(const stdfs::path& path, const std::string& text) {
  std::ofstream(path) << text;
  return path.string();
}

std::string ReadText(const stdfs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Version {
  std::vector<uint8_t> paint, finished;
  bool operator==(const Version&) const = default;
};

void PrintTo(const Version& version, std::ostream* out) {
  *out << version.paint.size() << " + " << version.finished.size() << " pixel bytes";
}

std::vector<uint8_t> PixelsOf(const std::shared_ptr<eng::Texture2D>& texture) {
  return {texture->RawData(), texture->RawData() + texture->RawSize()};
}

// The two pictures of a saved drawing as the app reads them back: the paint layer a reopening
// paints, the finished picture the gallery shows.
std::optional<Version> ReadDrawing(const std::string& base) {
  auto paint = QuorvelIO::ImportImageToTexture(base + "_clean", QuorvelIO::ImageEncoding::Any,
                                               eng::TextureFormat::RGB24, eng::FilterMode::Point);
  auto finished = QuorvelIO::ImportImageToTexture(base + "_share", QuorvelIO::ImageEncoding::Any,
                                                  eng::TextureFormat::RGB24, eng::FilterMode::Point);
  if (!paint || !finished) return std::nullopt;
  return Version{PixelsOf(paint), PixelsOf(finished)};
}

// The gallery's drawings by base name, counting how often each is listed.
std::map<std::string, int> GalleryOf(const stdfs::path& data) {
  eng::Application::SetDataPath(data.string());
  std::map<std::string, int> listed;
  for (const auto& [key, time] : SaveLoad::getSavedDrawingFileNames()) {
    std::string name = QuorvelIO::RemoveExtensionFromFilePath(key, true);
    ++listed[name.substr(0, name.size() - std::string("_share").size())];
  }
  return listed;
}

std::vector<std::string> Temporaries(const stdfs::path& data) {
  std::vector<std::string> found;
  for (const auto& entry : stdfs::recursive_directory_iterator(data))
    if (entry.path().filename().string().ends_with("_tmp")) found.push_back(entry.path().lexically_relative(data));
  return found;
}

// The drawings a state report's "savedFiles" lists in the data folder's root, by base name.
std::set<std::string> DrawingsIn(const std::string& report) {
  std::set<std::string> names;
  size_t line = report.find("\"savedFiles\":");
  if (line == std::string::npos) return names;
  std::string files = report.substr(line, report.find('\n', line) - line);
  for (size_t at = files.find("_share."); at != std::string::npos; at = files.find("_share.", at + 1)) {
    size_t begin = files.rfind('"', at) + 1;
    std::string name = files.substr(begin, at - begin);
    if (name.find('/') == std::string::npos) names.insert(name);
  }
  return names;
}

int EnvNumber(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : fallback;
}

class KillTest : public testing::Test {
 protected:
  void SetUp() override {
    root = stdfs::path(testing::TempDir()) / ("reliability_kill_" + std::to_string(::getpid()));
    stdfs::remove_all(root);
    stdfs::create_directories(root);
  }
  void TearDown() override {
    if (!HasFailure()) stdfs::remove_all(root);
    eng::Application::SetDataPath({});
  }

  // Version k (1 = after the first save) from a run saved k times and left alone.
  std::vector<Version> ReferenceVersions() {
    std::vector<std::unique_ptr<AppProcess>> runs;
    for (int k = 1; k <= kSaves; ++k) {
      stdfs::path folder = root / ("reference" + std::to_string(k));
      stdfs::create_directories(folder);
      runs.push_back(std::make_unique<AppProcess>(WriteScript(folder / "run.script", Script(k, false)),
                                                  (folder / "out").string(), (folder / "data").string()));
    }
    std::vector<Version> versions;
    for (int k = 1; k <= kSaves; ++k) {
      AppProcess& run = *runs[k - 1];
      EXPECT_EQ(run.Wait(), 0) << run.Tail();
      stdfs::path data = root / ("reference" + std::to_string(k)) / "data";
      std::map<std::string, int> gallery = GalleryOf(data);
      EXPECT_EQ(gallery.size(), 1u);
      std::optional<Version> version = gallery.empty() ? std::nullopt : ReadDrawing(gallery.begin()->first);
      EXPECT_TRUE(version) << "version " << k;
      versions.push_back(version.value_or(Version{}));
    }
    return versions;
  }

  stdfs::path root;
};

// 1-based version number of what the drawing holds, 0 when it is none of them.
int VersionNumber(const std::vector<Version>& versions, const Version& held) {
  for (size_t k = 0; k < versions.size(); ++k)
    if (versions[k] == held) return static_cast<int>(k) + 1;
  return 0;
}

TEST_F(KillTest, EveryDrawingSurvivesKillsDuringItsSaves) {
  const int kills = EnvNumber("RELIABILITY_KILLS", 20);
  const unsigned seed =
      static_cast<unsigned>(EnvNumber("RELIABILITY_SEED", static_cast<int>(std::random_device{}() >> 1)));
  std::printf("kill test: %d kills, seed %u (RELIABILITY_SEED=%u repeats them)\n", kills, seed, seed);
  std::fflush(stdout);
  std::mt19937 random(seed);

  std::vector<Version> versions = ReferenceVersions();
  ASSERT_FALSE(HasFailure());
  for (size_t k = 1; k < versions.size(); ++k)
    ASSERT_NE(versions[k], versions[k - 1]) << "steps " << k << " and " << k + 1 << " saved the same pictures";

  const stdfs::path data = root / "data", out = root / "out";
  const std::string script = WriteScript(root / "kill.script", Script(kSaves, true));
  std::map<std::string, int> kept;  // drawing -> the version it must hold
  // The drawing the run before made, with the saves it logged: checked once the next start has
  // done what a start does after a kill.
  std::optional<std::pair<std::string, int>> pending;
  int leftTemporaries = 0, committedUnlogged = 0;
  auto settle = [&](const std::set<std::string>& seenAtStart) {
    if (!pending) return;
    auto [name, logged] = *pending;
    pending.reset();
    if (name.empty()) return;
    EXPECT_TRUE(seenAtStart.contains(name)) << name << " was gone at the next start";
    std::optional<Version> held = ReadDrawing(name);
    ASSERT_TRUE(held) << name << " cannot be read back";
    int number = VersionNumber(versions, *held);
    // The save the kill cut may have been committed just before its log line.
    EXPECT_TRUE(number == logged || number == logged + 1)
        << name << " holds version " << number << ", " << logged << " saves ended";
    committedUnlogged += number == logged + 1 ? 1 : 0;
    kept[name] = number;
  };

  for (int kill = 1; kill <= kills; ++kill) {
    const int save = std::uniform_int_distribution<int>(1, kSaves)(random);
    const int delay = std::uniform_int_distribution<int>(0, kMaxKillDelayMicroseconds)(random);
    SCOPED_TRACE("kill " + std::to_string(kill) + " during save " + std::to_string(save) + " after " +
                 std::to_string(delay) + " us, seed " + std::to_string(seed));
    stdfs::remove(out / "start.json");

    AppProcess app(script, out.string(), data.string());
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(app.WaitForLine(kSaveStarts, save)) << app.Tail();
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    app.Kill();
    ASSERT_EQ(app.Wait(), 128 + SIGKILL) << app.Tail();

    // What this run's start made of the kill before: no temporary left, the settings readable,
    // and the drawing that kill cut holds one of its saves.
    std::string start = ReadText(out / "start.json");
    ASSERT_FALSE(start.empty()) << app.Tail();
    EXPECT_EQ(start.find("_tmp"), std::string::npos) << start;
    EXPECT_EQ(app.Count("Settings: could not use"), 0) << app.Tail();
    std::set<std::string> seenAtStart = DrawingsIn(start);
    settle(seenAtStart);

    leftTemporaries += Temporaries(data).empty() ? 0 : 1;
    std::map<std::string, int> gallery = GalleryOf(data);
    for (const auto& [name, times] : gallery) EXPECT_EQ(times, 1) << name << " is listed " << times << " times";
    for (const auto& [name, number] : kept) {
      ASSERT_TRUE(gallery.contains(name)) << name << " is missing";
      for (const char* suffix : {".xml", "_text.xml"})
        EXPECT_TRUE(stdfs::is_regular_file(data / (name + suffix))) << name << suffix << " is missing";
      std::optional<Version> held = ReadDrawing(name);
      ASSERT_TRUE(held) << name << " cannot be read back";
      EXPECT_EQ(VersionNumber(versions, *held), number) << name << " changed though it was not open";
    }
    std::set<std::string> fresh;
    for (const auto& [name, times] : gallery) {
      if (!kept.contains(name)) fresh.insert(name);
    }
    ASSERT_LE(fresh.size(), 1u);
    const int logged = app.Count(kSaveEnds);
    ASSERT_TRUE(logged == 0 || fresh.size() == 1) << "a save ended, yet no new drawing is listed";
    pending = {fresh.empty() ? std::string() : *fresh.begin(), logged};
    if (HasFailure()) return;
  }

  // One more start: the last kill is dealt with, its temporaries are swept away and nothing else
  // changed.
  stdfs::remove(out / "start.json");
  AppProcess last(WriteScript(root / "last.script", "open-page " + std::string(kPage) + "\ndump start.json\n"),
                  out.string(), data.string());
  EXPECT_EQ(last.Wait(), 0) << last.Tail();
  settle(DrawingsIn(ReadText(out / "start.json")));
  EXPECT_EQ(Temporaries(data), std::vector<std::string>());
  std::map<std::string, int> gallery = GalleryOf(data);
  EXPECT_EQ(gallery.size(), kept.size());
  for (const auto& [name, number] : kept) {
    std::optional<Version> held = ReadDrawing(name);
    EXPECT_TRUE(held && VersionNumber(versions, *held) == number) << name;
  }
  std::printf(
      "kill test: %d kills survived, %zu drawings kept, %d kills left temporaries, %d cut a save after its "
      "commit\n",
      kills, kept.size(), leftTemporaries, committedUnlogged);
}

}  // namespace
}  // namespace reliability
