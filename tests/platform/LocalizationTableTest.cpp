// The localisation table reader: good lines are kept, each bad one is logged by its line number
// and skipped, a bad header reads as an empty table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/LocalizationTable.h"
#include "platform/Log.h"
#include "tests/support/Files.h"

namespace {

using eng::LocalizationTable;

std::string Fixture(const std::string& name) {
  return test_support::ReadAll(std::string(MANDALA_TEST_FIXTURES) + "/localization/" + name);
}

// Collects the error lines logged while a test runs, so tests can count them and look inside them.
// The listener captures `this`, so it has to be removed before `errors` is destroyed; the
// destructor body runs early enough for that.
class LocalizationTableTest : public ::testing::Test {
 protected:
  LocalizationTableTest() {
    listener = eng::Log::AddListener([this](eng::LogLevel level, std::string_view line) {
      if (level == eng::LogLevel::Error) errors.emplace_back(line);
    });
  }
  ~LocalizationTableTest() override { eng::Log::RemoveListener(listener); }

  int listener = 0;
  std::vector<std::string> errors;
};

// Turns the null that Find gives for a text it does not have into a visible word, so a failed
// comparison prints something readable and a missing text differs from an empty one.
std::string Text(const LocalizationTable& table, std::string_view key, std::string_view code) {
  const std::string* text = table.Find(key, table.LanguageIndex(code));
  return text ? *text : "<none>";
}

TEST_F(LocalizationTableTest, DamagedLinesAreLoggedByNumberAndSkippedAndTheRestStands) {
  LocalizationTable table = LocalizationTable::Parse(Fixture("damaged.tsv"), "damaged.tsv");

  EXPECT_EQ(table.keys(), (std::vector<std::string>{"Greeting", "Farewell"}));
  EXPECT_EQ(table.languages(), (std::vector<std::string>{"en", "de", "ar"}));
  // The first of two lines with one term wins; CRLF line ends leave no '\r' in a text.
  EXPECT_EQ(Text(table, "Greeting", "en"), "Hello");
  EXPECT_EQ(Text(table, "Greeting", "ar"), "مرحبا");
  // A term stays in the table with a language missing: Find gives null for the German text while
  // the Arabic one is still there.
  EXPECT_EQ(Text(table, "Farewell", "de"), "<none>");
  EXPECT_EQ(Text(table, "Farewell", "ar"), "وداعا");
  EXPECT_EQ(table.BoxOf("Farewell"), "Title");
  EXPECT_EQ(table.skippedLines(), 5);
  ASSERT_EQ(errors.size(), 5u);
  const char* expected[] = {"line 3 ", "line 4 ", "line 5 ", "line 6 ", "line 7 "};
  for (size_t i = 0; i < errors.size(); ++i) {
    EXPECT_NE(errors[i].find("damaged.tsv"), std::string::npos) << errors[i];
    EXPECT_NE(errors[i].find(expected[i]), std::string::npos) << errors[i];
  }
}

TEST_F(LocalizationTableTest, ABadHeaderReadsAsAnEmptyTable) {
  struct Case {
    const char* name;
    std::string text;
  };
  // Every case must give exactly one error, also where a data line follows the header: the term
  // line under a refused header is not reported on top of it.
  const Case cases[] = {
      {"second column not Box", Fixture("bad_header.tsv")},
      {"no language column", "Key\tBox\nA\tTitle\n"},
      {"bad language code", "Key\tBox\ten\tGerman\nA\tTitle\tx\ty\n"},
      {"language twice", "Key\tBox\ten\ten\nA\tTitle\tx\ty\n"},
      {"nothing but comments", "# only a comment\n\n"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    // The listener keeps adding to one list, so each case starts from an empty one to make the
    // count its own.
    errors.clear();
    LocalizationTable table = LocalizationTable::Parse(c.text, "t.tsv");
    EXPECT_EQ(table.size(), 0u) << c.name;
    EXPECT_TRUE(table.languages().empty()) << c.name;
    EXPECT_EQ(errors.size(), 1u) << c.name;
  }
}

TEST_F(LocalizationTableTest, CellsAreTakenLiterally) {
  // The byte order mark, the comment and the blank line must all be passed over without an error.
  // Spaces at the end of a cell belong to the text, and the last cell holds a backslash and an n
  // as two characters, which must not become a line break.
  std::string text =
      "\xEF\xBB\xBF# a comment before the header\n"
      "Key\tBox\ten\tpt-BR\n"
      "\n"
      "Share\tSystem\tTry this app: \tExperimente: \n"
      "Markup\tTitle\t<b>bold</b> & \"quotes\"\t\\n stays\n";
  LocalizationTable table = LocalizationTable::Parse(text, "t.tsv");
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Text(table, "Share", "en"), "Try this app: ");
  EXPECT_EQ(Text(table, "Share", "pt-BR"), "Experimente: ");
  EXPECT_EQ(Text(table, "Markup", "en"), "<b>bold</b> & \"quotes\"");
  EXPECT_EQ(Text(table, "Markup", "pt-BR"), "\\n stays");
  // The table has two languages, so 7 is past the end and -1 before the start. Both give null, as
  // an unknown term does.
  EXPECT_EQ(table.Find("Share", 7), nullptr);
  EXPECT_EQ(table.Find("Share", -1), nullptr);
  EXPECT_EQ(table.Find("Unknown", 0), nullptr);
}

TEST_F(LocalizationTableTest, CellsThatCouldHurtTheTextLayerAreRefused) {
  // Each line is wrong in one way only. The first encodes 0x2F in two bytes where one is enough,
  // 0xE2 opens a three-byte sequence of which two bytes are present, and the last has four cells
  // under a three-column header.
  const std::string bad[] = {
      "A\tTitle\tover\xC0\xAFlong",        // an overlong '/'
      "A\tTitle\tsurrogate \xED\xA0\x80",  // U+D800
      "A\tTitle\tcut \xE2\x82",            // a sequence cut short
      "A\tTitle\tbell\x07",                // a control character
      "A\tTitle\tx\ty",                    // one cell too many
  };
  for (const std::string& line : bad) {
    errors.clear();
    LocalizationTable table = LocalizationTable::Parse("Key\tBox\ten\n" + line + "\nB\tTitle\tfine\n", "t.tsv");
    EXPECT_FALSE(table.Has("A")) << line;
    EXPECT_EQ(Text(table, "B", "en"), "fine") << line;
    ASSERT_EQ(errors.size(), 1u) << line;
    EXPECT_NE(errors[0].find("line 2 "), std::string::npos) << errors[0];
  }
}

TEST_F(LocalizationTableTest, AFurtherFileAddsItsTermsButNeverReplacesOne) {
  LocalizationTable table = LocalizationTable::Parse("Key\tBox\ten\tde\nA\tTitle\tone\teins\n", "main.tsv");
  errors.clear();
  // The name is given twice: Parse uses it for errors about lines, Merge for errors about terms
  // that are already there.
  table.Merge(LocalizationTable::Parse("Key\tBox\ten\tde\nA\tTitle\tother\tanders\nB\tTitle\ttwo\tzwei\n", "more.tsv"),
              "more.tsv");
  // The term loaded first keeps its text, and new terms follow the old ones in key order.
  EXPECT_EQ(Text(table, "A", "de"), "eins");
  EXPECT_EQ(Text(table, "B", "de"), "zwei");
  EXPECT_EQ(table.keys(), (std::vector<std::string>{"A", "B"}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("more.tsv repeats the term A"), std::string::npos) << errors[0];

  errors.clear();
  // Merging by column position would file "drei" as English. The file is refused as a whole, with
  // one error and no term added.
  table.Merge(LocalizationTable::Parse("Key\tBox\tde\ten\nC\tTitle\tdrei\tthree\n", "swapped.tsv"), "swapped.tsv");
  EXPECT_FALSE(table.Has("C"));  // columns in another order would put texts under the wrong language
  EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
