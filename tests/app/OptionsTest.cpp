/*
 * Checks the command-line parser, the start page check, the usage text and the search for the
 * resources folder. Parse turns a list of strings into the argc and argv that ParseOptions takes,
 * and the tests then compare the filled options or the exact error text. The limits are tested
 * from both sides: the values just outside them among the refusals, the values just inside in a
 * test of their own. The page and folder tests call their functions directly, without parsing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// app/ is linked only into the program, so the option parser is compiled into this test directly.
#include "app/Options.h"

namespace options_test {
namespace {

// ParseOptions takes writable char pointers, so args is a copy whose strings stay in place until
// the call returns. The program name fills argv[0], which is not an option.
bool Parse(std::vector<std::string> args, AppOptions& options, std::string& error) {
  std::string program = "mandala";
  std::vector<char*> argv{program.data()};
  for (std::string& a : args) argv.push_back(a.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

TEST(OptionsTest, ReadsEveryOptionInBothSpellings) {
  AppOptions o;
  std::string error;
  // --page and --dpi use the equals sign, the other values stand as separate arguments. --headless
  // has to be there because --script is refused without it, and --resources must name an existing
  // folder.
  ASSERT_TRUE(Parse(
      {"--headless", "--script", "a.script", "--page=mandala_01", "--out", "shots", "--size", "540x960", "--dpi=320",
       "--data", "/tmp/d", "--resources", MANDALA_RESOURCES, "--seed", "42", "--log-level", "warning"},
      o, error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.script, "a.script");
  EXPECT_EQ(o.page, "mandala_01");
  EXPECT_EQ(o.out, "shots");
  EXPECT_EQ(o.width, 540);
  EXPECT_EQ(o.height, 960);
  EXPECT_EQ(o.dpi, 320);
  EXPECT_EQ(o.data, "/tmp/d");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.logLevel, eng::LogLevel::Warning);
  EXPECT_FALSE(o.help);
}

TEST(OptionsTest, RefusesBadOptionsWithAOneLineReason) {
  // Shared by the four size cases, which differ only in the value quoted at the end. 16384x6104
  // has both sides in range but makes 100007936 pixels, so it alone tests the limit on the total.
  const std::string kSizeReason =
      "--size wants WIDTHxHEIGHT in pixels (each 1 to 16384, at most 100000000 pixels in all), found ";
  // A value that is absent ("--out" as the last argument) and one that is empty ("--out=" or a
  // separate "") have different reasons, so both forms are listed.
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus' (see --help)"},
      {{"extra"}, "unexpected argument 'extra' (see --help)"},
      {{"--out"}, "--out wants a value (see --help)"},
      {{"--size", "540"}, kSizeReason + "'540'"},
      {{"--size", "0x960"}, kSizeReason + "'0x960'"},
      {{"--size", "16385x64"}, kSizeReason + "'16385x64'"},
      {{"--size", "16384x6104"}, kSizeReason + "'16384x6104'"},
      {{"--dpi", "-3"}, "--dpi wants a number above 0 and at most 10000, found '-3'"},
      {{"--dpi", "10001"}, "--dpi wants a number above 0 and at most 10000, found '10001'"},
      {{"--seed", "x"}, "--seed wants a whole number from 0, found 'x'"},
      {{"--log-level", "loud"}, "--log-level wants info, warning, error or none, found 'loud'"},
      {{"--script", "a.script"}, "--script runs only with --headless"},
      {{"--resources", "/no/such/folder"}, "the resources folder /no/such/folder does not exist"},
      {{"--out="}, "--out wants a folder"},
      {{"--data", ""}, "--data wants a folder"},
      {{"--data="}, "--data wants a folder"},
  };
  for (const Case& c : cases) {
    // Fresh options for each case, so nothing set before a refusal carries over to the next.
    AppOptions o;
    std::string error;
    EXPECT_FALSE(Parse(c.args, o, error)) << c.args[0];
    EXPECT_EQ(error, c.error);
  }
}

TEST(OptionsTest, TheLimitsInTheReasonsAreTheLimitsApplied) {
  // 16384x6103 makes 99991552 pixels, the most rows that fit at full width, since one more row
  // passes 100000000. The turned size shows that neither side has a tighter limit of its own.
  for (const char* size : {"1x1", "16384x6103", "6103x16384"}) {
    AppOptions o;
    std::string error;
    EXPECT_TRUE(Parse({"--size", size}, o, error)) << size << ": " << error;
  }
  // 0.5 shows that fractions count as above 0, and 10000 that the upper limit itself is allowed.
  for (const char* dpi : {"0.5", "10000"}) {
    AppOptions o;
    std::string error;
    EXPECT_TRUE(Parse({"--dpi", dpi}, o, error)) << dpi << ": " << error;
  }
}

TEST(OptionsTest, AStartPageMustBeOneTheAppCanOpen) {
  struct Case {
    const char* page;
    bool opens;
  } cases[] = {{"", true},
               {"mandala_simple_01", true},
               {"Mandala_Simple_01", true},  // not in the table, but its picture is found ignoring case
               {"mandala_nope", false}};
  for (const Case& c : cases) {
    AppOptions o;
    o.page = c.page;
    o.resources = MANDALA_RESOURCES;
    std::string error;
    EXPECT_EQ(CheckStartPage(o, error), c.opens) << c.page;
    // Success must also leave the error empty. An empty page name means no start page was asked
    // for and passes.
    EXPECT_EQ(error, c.opens ? "" : "no page named \"" + std::string(c.page) + "\"") << c.page;
  }
}

TEST(OptionsTest, HelpStopsParsingAndTheUsageNamesEveryOption) {
  AppOptions o;
  std::string error;
  // --bogus alone is refused, so success here proves that nothing after --help is read.
  ASSERT_TRUE(Parse({"--help", "--bogus"}, o, error));
  EXPECT_TRUE(o.help);
  std::string usage = UsageText();
  // The option names are matched together with their value words, so renaming a placeholder in the
  // usage text fails here as well.
  for (const char* name : {"--headless", "--script FILE", "--page NAME", "--out DIR", "--size WxH", "--dpi N",
                           "--data DIR", "--resources DIR", "--seed N", "--log-level LEVEL", "--help",
                           "mandala export IN OUT", "mandala --version", "Exit codes: 0 success, 1 failure, 2 bad options or script, 3"})
    EXPECT_NE(usage.find(name), std::string::npos) << name;
}

TEST(OptionsTest, ResourcesDefaultToTheBuildsFolderWithoutOneBesideTheProgram) {
  EXPECT_EQ(DefaultResourcesFolder("/build/resources"), "/build/resources");
}

// An installed program lies in <prefix>/bin with its resources in <prefix>/share/mandala/resources;
// a program with a resources folder of its own keeps using that one.
TEST(OptionsTest, ResourcesAreFoundBesideAnInstalledProgram) {
  namespace fs = std::filesystem;
  fs::path prefix = fs::path(testing::TempDir()) / "options-prefix";
  // Clears what a run that stopped early may have left; a leftover folder would make the first
  // check find resources too soon.
  fs::remove_all(prefix);
  fs::create_directories(prefix / "bin");
  // The three checks build on one another: nothing there yet, then the shared folder, then one
  // beside the program. The shared folder still exists at the last check, which therefore proves
  // which of the two wins.
  EXPECT_EQ(ResourcesBesideProgram(prefix / "bin", "/build/resources"), "/build/resources");
  fs::create_directories(prefix / "share" / "mandala" / "resources");
  EXPECT_EQ(ResourcesBesideProgram(prefix / "bin", "/build/resources"),
            (prefix / "share" / "mandala" / "resources").string());
  fs::create_directories(prefix / "bin" / "resources");
  EXPECT_EQ(ResourcesBesideProgram(prefix / "bin", "/build/resources"), (prefix / "bin" / "resources").string());
  fs::remove_all(prefix);
}

}  // namespace
}  // namespace options_test
