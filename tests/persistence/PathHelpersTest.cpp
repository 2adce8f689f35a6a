/*
 * Fixes the text rules of the path helpers and the check that keeps resolved paths inside the data
 * folder. The helpers work on strings alone and use plain tests, while ResolvePath needs a data
 * folder and a captured log and so builds on PersistenceTest. Where cases are run in a loop, each
 * check prints its input on failure.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PersistenceTest.h"
#include "persistence/QuorvelIO.h"

namespace {

// An absent first part still leaves its slash (null and x give /x), whereas an absent second or
// third part adds nothing (root, null and b give root/b).
struct CombineCase {
  std::optional<std::string> first, second, third;
  std::string expected;
};

TEST(PathHelpers, GetCombinedPathJoinsTrimmedPartsWithOneSlash) {
  // Slashes are cut from the end of a part but not from its start: "a//" becomes a, while root and
  // "/x" give "root//x".
  const CombineCase cases[] = {
      {"root", "clear", std::nullopt, "root/clear"},
      {"root/", "  cache/ ", std::nullopt, "root/cache"},
      {"", "x", std::nullopt, "/x"},
      {std::nullopt, "x", std::nullopt, "/x"},
      {"root", "/x", std::nullopt, "root//x"},
      {"root", "", std::nullopt, "root/"},
      {"root", "a//", "b", "root/a/b"},
      {"root", std::nullopt, "b", "root/b"},
      {" root ", std::nullopt, std::nullopt, "root"},
  };
  for (const auto& c : cases) {
    // The views point into the strings of the case, which outlive the call. Taking s by reference
    // matters, since a view into a copy would dangle once the lambda returned.
    auto view = [](const std::optional<std::string>& s) {
      return s ? std::optional<std::string_view>(*s) : std::nullopt;
    };
    EXPECT_EQ(QuorvelIO::GetCombinedPath(view(c.first), view(c.second), view(c.third)), c.expected)
        << (c.first ? *c.first : "null") << " + " << (c.second ? *c.second : "null");
  }
}

TEST(PathHelpers, RemoveExtensionCutsShortExtensionsAndLongOnesOnlyWhenForced) {
  struct Case {
    std::string path;
    bool force;
    std::string expected;
  };
  // Three characters after the dot are cut, the four of jpeg only when forced. Forcing takes the
  // last dot wherever it stands, even in a folder name, so "folder.v2/page" shrinks to "folder".
  const Case cases[] = {
      {"clear/coloring_19_05_12_10_11_12_share.raw", false, "clear/coloring_19_05_12_10_11_12_share"},
      {"page.xml", false, "page"},
      {"photo.jpeg", false, "photo.jpeg"},
      {"photo.jpeg", true, "photo"},
      {"folder.v2/page", false, "folder.v2/page"},
      {"folder.v2/page", true, "folder"},
      {"noextension", true, "noextension"},
      {"trailingdot.", false, "trailingdot"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(QuorvelIO::RemoveExtensionFromFilePath(c.path, c.force), c.expected) << c.path << " force " << c.force;
}

TEST(PathHelpers, RemovePathKeepsTheTextAfterTheLastSlash) {
  EXPECT_EQ(QuorvelIO::RemovePathFromFilePath("clear/coloring_share.jpg"), "coloring_share.jpg");
  EXPECT_EQ(QuorvelIO::RemovePathFromFilePath("a/b/"), "");
  EXPECT_EQ(QuorvelIO::RemovePathFromFilePath("plain.png"), "plain.png");
}

TEST(PathHelpers, StripAndTrimDirectoryRemovesSpaceThenEveryTrailingSlash) {
  EXPECT_EQ(QuorvelIO::StripAndTrimDirectory("\t cache/// \n"), "cache");
  EXPECT_EQ(QuorvelIO::StripAndTrimDirectory("/"), "");
  // White space goes first, then the slashes, with no second trim: "a / " becomes "a /" and then
  // "a ", keeping its inner blank.
  EXPECT_EQ(QuorvelIO::StripAndTrimDirectory("a / "), "a ");
}

class ResolvePathTest : public PersistenceTest {};

TEST_F(ResolvePathTest, PathsThatWouldLeaveTheDataFolderAreRefusedWithALogLine) {
  // Backslashes count as separators here, and a drive letter is refused even behind a slash. The
  // length 9 keeps the zero byte and the y after it; without it the last entry would be the
  // ordinary name clear/x.
  for (const std::string& path : std::vector<std::string>{"../outside.png", "clear/../../etc/passwd", "..", "a\\..\\b",
                                                          "C:/drawings/x.png", "/d:x", std::string("clear/x\0y", 9)}) {
    log.Clear();
    std::string absolute;
    EXPECT_FALSE(QuorvelIO::ResolvePath(path, absolute)) << path;
    EXPECT_TRUE(log.Contains("QuorvelIO: Refused a path outside the data folder")) << path;
  }
}

TEST_F(ResolvePathTest, NamesWithDotsAndDoubledSlashesStayInside) {
  // Dots count as climbing only when a segment is exactly two of them, so "..." and "my..page.png"
  // pass. The colon in cache/a:b is accepted, though "/d:x" is refused above.
  for (std::string path : {"/page_01", "clear//coloring", "my..page.png", "...", "cache/a:b"}) {
    std::string absolute;
    EXPECT_TRUE(QuorvelIO::ResolvePath(path, absolute)) << path;
    // A prefix test that includes the slash, so a sibling folder whose name merely begins with
    // that of root would not pass.
    EXPECT_EQ(absolute.rfind(root + "/", 0), 0u) << absolute;
  }
}

}  // namespace
