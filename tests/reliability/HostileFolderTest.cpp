// A data folder someone tampered with, met by the real app: links planted to files and folders
// outside it, names with control characters, a folder where a drawing's file should be, a picture
// whose size fields lie. Each is refused with a log line; nothing outside the folder is written or
// deleted; the rest of the gallery is shown and still saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "persistence/QuorvelIO.h"
#include "persistence/RawContainer.h"
#include "persistence/SaveLoad.h"
#include "platform/Application.h"
#include "tests/reliability/AppProcess.h"

namespace reliability {
namespace {

namespace stdfs = std::filesystem;

std::string Read(const stdfs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void Write(const stdfs::path& path, const std::string& bytes) {
  stdfs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string WriteScript(const stdfs::path& path, const std::string& text) {
  std::ofstream(path) << text;
  return path.string();
}

// The same picture with size fields that claim far more pixels than its data holds.
std::string Lying(const std::string& raw) {
  std::string reason;
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(raw.data()), raw.size());
  std::optional<QuorvelIO::RawTexture> picture = DecodeRawContainer(bytes, reason);
  if (!picture) return {};
  picture->Width = picture->Height = 9000;
  std::vector<uint8_t> out = EncodeRawContainer(*picture);
  return {out.begin(), out.end()};
}

class HostileFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    root = stdfs::path(testing::TempDir()) / ("reliability_hostile_" + std::to_string(::getpid()));
    stdfs::remove_all(root);
    stdfs::create_directories(root);
    data = root / "data";
  }
  void TearDown() override {
    if (!HasFailure()) stdfs::remove_all(root);
    eng::Application::SetDataPath({});
  }
  // Runs the app on the data folder; its exit code.
  int Run(const std::string& name, const std::string& script) {
    AppProcess app(WriteScript(root / (name + ".script"), script), (root / "out").string(), data.string());
    int code = app.Wait();
    log = app.lines();
    EXPECT_EQ(code, 0) << app.Tail();
    return code;
  }
  bool Logged(const std::string& text) const {
    for (const std::string& line : log)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  stdfs::path root, data;
  std::vector<std::string> log;
};

TEST_F(HostileFolderTest, EachPlantIsRefusedAndTheRestOfTheGalleryWorks) {
  Run("first", "open-page mandala_simple_01\ndismiss-first-start-panels\nselect-colour 242 107 91\ntap 540 1072\nwait 1.2\nkey back\nwait 1\n");
  eng::Application::SetDataPath(data.string());
  SaveLoad::FileListing listing = SaveLoad::getSavedDrawingFileNames();
  ASSERT_EQ(listing.size(), 1u);
  const std::string good = listing[0].first.substr(0, listing[0].first.size() - std::string("_share.raw").size());
  const std::string share = Read(data / (good + "_share.raw")), clean = Read(data / (good + "_clean.raw"));

  const stdfs::path outside = root / "outside";
  Write(outside / "secret.raw", share);
  Write(outside / "records.xml", "outside");
  Write(outside / "clear" / "victim_tmp", "kept");
  Write(outside / "clear" / "victim_share.raw", share);
  stdfs::create_symlink(outside / "secret.raw", data / "linked_share.raw");
  stdfs::create_symlink(outside / "secret.raw", data / "linked_clean.raw");
  stdfs::remove(data / (good + "_text.xml"));
  stdfs::create_symlink(outside / "records.xml", data / (good + "_text.xml"));
  stdfs::remove_all(data / "clear");
  stdfs::create_directory_symlink(outside / "clear", data / "clear");
  Write(data / "bad\x01name_share.raw", share);
  Write(data / "bad\x01name_clean.raw", clean);
  stdfs::create_directory(data / "folder_share.raw");
  Write(data / "liar_share.raw", Lying(share));
  Write(data / "liar_clean.raw", Lying(clean));
  ASSERT_FALSE(Read(data / "liar_share.raw").empty());

  // The gallery, then the good drawing coloured and saved over its planted link.
  Run("second", "frames 30\ntap-button Gallery\nwait 2\ndump gallery.json\nkey back\nwait 1\nopen-saved " + good +
                    "\nselect-colour 91 181 232\ntap 540 800\nwait 1.2\nkey back\nwait 1\n");

  EXPECT_EQ(Read(outside / "secret.raw"), share);
  EXPECT_EQ(Read(outside / "records.xml"), "outside") << "written through a planted link";
  EXPECT_FALSE(stdfs::is_symlink(data / (good + "_text.xml"))) << "the save replaces the link, not its target";
  EXPECT_EQ(Read(outside / "clear" / "victim_tmp"), "kept") << "deleted through a planted folder link";
  EXPECT_TRUE(stdfs::exists(outside / "clear" / "victim_share.raw"));
  EXPECT_TRUE(Logged("Refused the symbolic link"));
  EXPECT_TRUE(Logged("it holds control characters"));
  EXPECT_TRUE(Logged("the compressed pixels expand to")) << "the lying picture is refused by its own data";

  std::string dump = Read(root / "out" / "gallery.json");
  size_t at = dump.find("\"tiles\":");
  ASSERT_NE(at, std::string::npos) << dump;
  std::string tiles = dump.substr(at, dump.find('\n', at) - at);
  EXPECT_NE(tiles.find("\"name\":\"" + good + "\""), std::string::npos) << tiles;
  for (const char* refused : {"victim", "linked", "folder", "bad"})
    EXPECT_EQ(tiles.find(refused), std::string::npos) << refused << " is shown: " << tiles;
  EXPECT_NE(Read(data / (good + "_clean.raw")), clean) << "the good drawing took its new colour";
}

}  // namespace
}  // namespace reliability
