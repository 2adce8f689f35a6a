/*
 * Checks the path of a shared picture: it is staged as a numbered JPEG in the private tempshare
 * folder and then copied to the Pictures folder. The sources are a texture in memory and a raw
 * file saved earlier. Further tests cover a delivery that fails, the choice of the puzzle app, the
 * detection of installed targets and the words for share modes. The fixture gives each test its
 * own folders and a fresh run, so numbering begins at 1 every time.
 */
#include <sys/stat.h>

#include "persistence/RawContainer.h"
#include "platform/ImageCodec.h"
#include "tests/sharing/SharingTestFixture.h"

namespace {

// The call only hands out a name and creates no file, so the test writes the first one itself. The
// second call then has to delete it and count on to 2; the extension is accepted with or without
// its dot.
TEST_F(SharingTest, EachShareFileReplacesThePreviousOneOfTheRun) {
  EXPECT_EQ(Sharing::getNewFileNameAndDeleteOldFile("jpg"), "my-artwork-1.jpg");
  std::filesystem::create_directories(root / "data" / "tempshare");
  std::ofstream(root / "data" / "tempshare" / "my-artwork-1.jpg") << "first";
  EXPECT_EQ(Sharing::getNewFileNameAndDeleteOldFile(".png"), "my-artwork-2.png");
  EXPECT_TRUE(Staged().empty()) << "the first file is gone";
}

TEST_F(SharingTest, TheCanvasPictureGoesThroughThePrivateFolderIntoPictures) {
  std::filesystem::create_directories(root / "data" / "tempshare");
  // This number was not handed out in the current run, yet the file has to be gone after sharing:
  // the staged list below holds only the last of the two shares.
  std::ofstream(root / "data" / "tempshare" / "my-artwork-7.jpg") << "left by an earlier run";
  std::string delivered;
  Sharing::OnDelivered.Add([&](const std::string& path) { delivered = path; });

  ASSERT_TRUE(Sharing::ShareImageTextureWithMethod("Try this app: ", *Drawing(), sharingMethods::General));
  ASSERT_TRUE(Sharing::ShareImageTextureWithMethod("Try this app: ", *Drawing(), sharingMethods::Email));

  EXPECT_EQ(Staged(), std::vector<std::string>{"my-artwork-2.jpg"});
  struct stat st;
  ASSERT_EQ(::stat((root / "data" / "tempshare").c_str(), &st), 0);
  // The mask keeps just the permission bits; 0700 leaves the staging folder to its owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  std::vector<std::string> pictures = Delivered();
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(delivered, Sharing::LastDelivered());
  std::string bytes = test_support::ReadAll(delivered);
  std::shared_ptr<eng::Texture2D> decoded =
      eng::ImageCodec::DecodeJpeg(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  ASSERT_TRUE(decoded);
  // Only the size is compared, because JPEG is lossy and the colours may come back slightly
  // changed.
  EXPECT_EQ(decoded->width(), 2);
  EXPECT_EQ(decoded->height(), 2);
}

TEST_F(SharingTest, ASavedRawPictureIsConvertedIntoThePrivateFolderOnly) {
  QuorvelIO::RawTexture raw;
  raw.Width = 2;
  raw.Height = 2;
  raw.RawTextureFormat = 3;
  // Two by two pixels with three bytes each make the 12 bytes.
  raw.TextureRaw = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  std::vector<uint8_t> container = EncodeRawContainer(raw);
  std::filesystem::create_directories(root / "data" / "clear");
  std::ofstream(root / "data" / "clear" / "page_share.raw", std::ios::binary)
      .write(reinterpret_cast<const char*>(container.data()), static_cast<std::streamsize>(container.size()));

  ASSERT_TRUE(Sharing::ShareImageFileWithMethod("Try this app: ", "clear/page_share.raw", sharingMethods::General));
  EXPECT_TRUE(log.Contains("Convert RAW to JPG: sharing: tempshare/my-artwork-1.jpg"));
  EXPECT_EQ(Staged(), std::vector<std::string>{"my-artwork-1.jpg"});
  // The folder of the source must still hold the raw file and nothing else, so the converted JPEG
  // was written to tempshare and not beside it.
  EXPECT_EQ(Names(root / "data" / "clear"), std::vector<std::string>{"page_share.raw"});
  ASSERT_EQ(Delivered().size(), 1u);
  EXPECT_TRUE(Delivered()[0].ends_with(".jpg"));
}

TEST_F(SharingTest, AFailedDeliveryIsReportedAndLeavesNoPicture) {
  // Points the Pictures folder at a place under /proc, where no folder can be created, so the
  // delivery fails after the picture itself was fine.
  std::ofstream(root / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"/proc/mandala-no-pictures\"\n";
  EXPECT_FALSE(Sharing::ShareImageTextureWithMethod("", *Drawing(), sharingMethods::General));
  EXPECT_TRUE(log.Contains("Share: the picture was not delivered"));
  EXPECT_TRUE(Sharing::LastDelivered().empty());
  EXPECT_FALSE(Sharing::ShareImageFileWithMethod("", "clear/missing_share.jpg", sharingMethods::General));
}

TEST_F(SharingTest, OnlyThePuzzleAppsOfTheAllowListReceiveDrawings) {
  struct Case {
    const char* remote;
    const char* expected;
  };
  // The order of the cases matters, because a name that is not accepted leaves the last accepted
  // one in place. After the first case that is com.jigmora.puzzles, so the next two still expect
  // it; falling back to the built-in app would give com.jigmora.jigsaw.
  const Case cases[] = {
      {"com.jigmora.puzzles", "com.jigmora.puzzles"},
      {"com.stranger.harvester", "com.jigmora.puzzles"},
      {"", "com.jigmora.puzzles"},
      {"com.jigmora.jigsaw", "com.jigmora.jigsaw"},
  };
  // An unlisted name already sits in the live settings when Sharing starts, and it must not
  // displace the built-in app.
  RemoteSettings::Settings().puzzle_package_name = "com.stranger.cached";
  Sharing::Initialize();
  EXPECT_EQ(Sharing::Packagenames().at(sharingMethods::Puzzle), "com.jigmora.jigsaw") << "the built-in app";
  for (const Case& c : cases) {
    RemoteSettings::LoadRemoteToLiveSettings({{"puzzle_package_name", {eng::RemoteConfig::Value::Kind::Text, c.remote}}});
    EXPECT_EQ(Sharing::Packagenames().at(sharingMethods::Puzzle), c.expected) << c.remote;
  }
  // The unlisted app is now installed and also named by the remote settings. The answer stays
  // false because the app asked for is still com.jigmora.jigsaw from the last case, which is not
  // in the list.
  eng::Settings::SetString("InstalledApps", "com.stranger.harvester");
  RemoteSettings::LoadRemoteToLiveSettings(
      {{"puzzle_package_name", {eng::RemoteConfig::Value::Kind::Text, "com.stranger.harvester"}}});
  EXPECT_FALSE(Sharing::IsPackageInstalled(sharingMethods::Puzzle)) << "the stranger's app is never asked for";
}

TEST_F(SharingTest, EmailAndTheChooserAreAlwaysThereOtherTargetsWhenInstalled) {
  EXPECT_TRUE(Sharing::IsPackageInstalled(sharingMethods::Email));
  EXPECT_TRUE(Sharing::IsPackageInstalled(sharingMethods::General));
  EXPECT_FALSE(Sharing::IsPackageInstalled(sharingMethods::Whatsapp));
  // The setting holds several package names, with a comma and a space between them. Both must be
  // recognised, while a target that is not listed stays unavailable.
  eng::Settings::SetString("InstalledApps", "com.facebook.katana, com.whatsapp");
  EXPECT_TRUE(Sharing::IsPackageInstalled(sharingMethods::Whatsapp));
  EXPECT_TRUE(Sharing::IsPackageInstalled(sharingMethods::Facebook));
  EXPECT_FALSE(Sharing::IsPackageInstalled(sharingMethods::Twitter));
}

// Going from method to word and back must return the same method for all six, so no two of them
// can share a word. Near misses such as "email" have to give no method at all, not a default.
TEST(ShareModeTest, EveryModeWordNamesItsMethodAndNothingElseDoes) {
  for (sharingMethods method : {sharingMethods::General, sharingMethods::Facebook, sharingMethods::Email,
                                sharingMethods::Twitter, sharingMethods::Whatsapp, sharingMethods::Puzzle})
    EXPECT_EQ(share_mode::MethodOf(share_mode::WordOf(method)), method) << share_mode::Name(method);
  EXPECT_EQ(share_mode::MethodOf("All"), std::nullopt);
  EXPECT_EQ(share_mode::MethodOf("email"), std::nullopt);
  EXPECT_EQ(share_mode::MethodOf(""), std::nullopt);
}

}  // namespace
