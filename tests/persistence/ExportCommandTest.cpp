/*
 * Runs the "mandala export IN OUT" command inside the test process and checks its exit code, its
 * line on stderr and the file it leaves. Run builds the arguments as main would receive them and
 * captures both output streams, while PutRawDrawing supplies a picture of two pixels. Code 0 means
 * the picture was written, 2 a usage error and 1 a failure with the files themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PersistenceTest.h"
#include "persistence/ExportCommand.h"
#include "persistence/RawContainer.h"
#include "platform/ImageCodec.h"

namespace {

class ExportCommand : public PersistenceTest {
 protected:
  void SetUp() override {
    PersistenceTest::SetUp();
    std::filesystem::create_directories(root);
  }
  // The exit code; `reason` gets what the command wrote to stderr.
  int Run(std::vector<std::string> args, std::string& reason) {
    // Must come before the pointers are taken, since inserting moves the strings. The vector then
    // keeps them alive during the call.
    args.insert(args.begin(), {"mandala", "export"});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    int code = RunExportCommand(static_cast<int>(argv.size()), argv.data());
    // The text is dropped, but the capture has to end here because GoogleTest allows one capture
    // per stream at a time.
    testing::internal::GetCapturedStdout();
    reason = testing::internal::GetCapturedStderr();
    return code;
  }
  void PutRawDrawing(const std::string& name) {
    auto picture = MakePicture(2, 1, eng::TextureFormat::RGB24, {kRed, kBlue});
    PutFile(name, EncodeRawFile(CopyRawTexture(*picture, true)));
  }
};

TEST_F(ExportCommand, ARawDrawingBecomesAPngWithTheSamePixels) {
  PutRawDrawing("drawing_share.raw");
  std::string reason;
  ASSERT_EQ(Run({Abs("drawing_share.raw"), Abs("out.png")}, reason), 0) << reason;
  std::string file = FileText("out.png");
  auto picture = eng::ImageCodec::DecodePng(std::vector<uint8_t>(file.begin(), file.end()));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->GetPixel32(0, 0), kRed);
  EXPECT_EQ(picture->GetPixel32(1, 0), kBlue);
  EXPECT_TRUE(reason.empty());
}

TEST_F(ExportCommand, PngAndJpegConvertToEitherFormatByTheOutputExtension) {
  PutRawDrawing("drawing_share.raw");
  std::string reason;
  ASSERT_EQ(Run({Abs("drawing_share.raw"), Abs("a.JPEG")}, reason), 0) << reason;
  ASSERT_EQ(Run({Abs("a.JPEG"), Abs("b.png")}, reason), 0) << reason;
  ASSERT_EQ(Run({Abs("b.png"), Abs("c.jpg")}, reason), 0) << reason;
  std::string jpeg = FileText("c.jpg");
  // Looks at the bytes, as the name proves nothing. Colours are not compared because JPEG is
  // lossy.
  EXPECT_EQ(eng::ImageCodec::Sniff(std::vector<uint8_t>(jpeg.begin(), jpeg.end())), eng::ImageKind::Jpeg);
}

TEST_F(ExportCommand, FailuresExitWithTheirCodeAndOneLineOfReason) {
  PutFile("broken.raw", Fixture("bad/raw_bitflip.raw"));
  PutRawDrawing("fine.raw");
  std::filesystem::create_directories(Abs("folder.raw"));
  // On Linux this opens as a regular file but fails when read from its start, which reaches the
  // read error. /dev/zero in the table would never end, so it must be refused before it is read.
  std::filesystem::create_symlink("/proc/self/mem", Abs("memory.raw"));
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string reasonPart;
  };
  const Case cases[] = {
      {{}, 2, "usage: mandala export IN OUT"},
      {{Abs("fine.raw")}, 2, "usage: mandala export IN OUT"},
      {{Abs("fine.raw"), Abs("out.bmp")}, 2, "OUT must end in .png or .jpg"},
      {{Abs("none.raw"), Abs("out.png")}, 1, "cannot open"},
      {{Abs("broken.raw"), Abs("out.png")}, 1, "not a readable RAW, PNG or JPEG picture"},
      {{Abs("fine.raw"), Abs("no/such/folder/out.png")}, 1, "cannot write"},
      {{Abs("folder.raw"), Abs("out.png")}, 1, "is a folder"},
      {{"/dev/zero", Abs("out.png")}, 1, "not a regular file"},
      {{Abs("memory.raw"), Abs("out.png")}, 1, "cannot read"},
  };
  for (const auto& c : cases) {
    std::string reason;
    EXPECT_EQ(Run(c.args, reason), c.code) << c.reasonPart;
    // A search from the end limited to position 0 matches only at the start, so this checks the
    // prefix.
    EXPECT_EQ(reason.rfind("mandala: ", 0), 0u) << reason;
    EXPECT_NE(reason.find(c.reasonPart), std::string::npos) << reason;
    EXPECT_EQ(std::count(reason.begin(), reason.end(), '\n'), 1) << reason;
  }
  EXPECT_FALSE(Has("out.png"));
}

TEST_F(ExportCommand, ThePictureIsNeverWrittenOverItself) {
  PutRawDrawing("drawing.raw");
  std::string reason;
  ASSERT_EQ(Run({Abs("drawing.raw"), Abs("same.png")}, reason), 0) << reason;
  std::filesystem::create_symlink(Abs("same.png"), Abs("alias.png"));
  const std::string before = FileText("same.png");
  // Three spellings of one file: its own path, a symbolic link and a path with "/./". Comparing
  // the texts would miss the last two.
  for (const std::string& out : {Abs("same.png"), Abs("alias.png"), root + "/./same.png"}) {
    EXPECT_EQ(Run({Abs("same.png"), out}, reason), 1) << out;
    EXPECT_NE(reason.find("same file"), std::string::npos) << reason;
    EXPECT_EQ(std::count(reason.begin(), reason.end(), '\n'), 1) << reason;
  }
  EXPECT_EQ(FileText("same.png"), before);
  // The link must also survive, not be replaced by a new file.
  EXPECT_TRUE(std::filesystem::is_symlink(Abs("alias.png")));
}

}  // namespace
