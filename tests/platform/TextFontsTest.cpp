/*
 * Checks which fonts the catalogue finds on the machine, which characters a named font holds and
 * which family a requested name resolves to. The results depend on the installed fonts, so a
 * missing package fails here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/text/FontCatalog.h"

namespace {

using eng::FontCatalog;

struct CharacterCase {
  const char* font;
  char32_t codepoint;
  bool has;
};

class TextHasCharacterTest : public ::testing::TestWithParam<CharacterCase> {};

TEST_P(TextHasCharacterTest, AnswersForTheNamedFontItselfNotItsFallback) {
  const CharacterCase& c = GetParam();
  EXPECT_EQ(FontCatalog::HasCharacter(c.font, c.codepoint), c.has)
      << c.font << " U+" << std::hex << static_cast<uint32_t>(c.codepoint);
}

// The lower-case "lato" shows that lookup ignores case. An unknown font answers false instead of
// speaking for its fallback, and 0x110000 is one past the last Unicode code point.
INSTANTIATE_TEST_SUITE_P(Fonts, TextHasCharacterTest,
                         ::testing::Values(CharacterCase{"Lato", U'A', true}, CharacterCase{"lato", U'é', true},
                                           CharacterCase{"Lato", U'你', false},
                                           CharacterCase{"Noto Sans CJK SC", U'你', true},
                                           CharacterCase{"Lato", U'م', false},
                                           CharacterCase{"Noto Sans Arabic", U'م', true},
                                           CharacterCase{"Comic Neue", U'Q', true},
                                           CharacterCase{"No Such Font", U'A', false},
                                           CharacterCase{"Lato", char32_t{0x110000}, false}));

TEST(TextFontsTest, TheAppsFontsAreInstalled) {
  for (const char* font : {"Comic Neue", "Comfortaa", "Dancing Script", "Quicksand", "Lato", "Noto Sans",
                           "Noto Sans Arabic", "Noto Sans CJK SC"})
    EXPECT_TRUE(FontCatalog::IsInstalled(font)) << font;
  EXPECT_FALSE(FontCatalog::IsInstalled("No Such Font"));
}

TEST(TextFontsTest, ResolveFindsASiblingFamilyOrFallsBackOnceWithAWarning) {
  EXPECT_EQ(FontCatalog::Resolve("lato"), "Lato");
  EXPECT_EQ(FontCatalog::Resolve("Lobster"), "Lobster Two");  // Debian ships Lobster under this name

  std::vector<std::string> warnings;
  // The listener writes to a local vector, so it is removed before the test ends.
  int listener = eng::Log::AddListener([&](eng::LogLevel level, std::string_view line) {
    if (level == eng::LogLevel::Warning) warnings.emplace_back(line);
  });
  // Both lookups give the fallback, but the second adds no warning. The name differs from the
  // missing font used above, so those tests cannot use up its warning.
  EXPECT_EQ(FontCatalog::Resolve("Missing Family"), FontCatalog::kFallbackFamily);
  EXPECT_EQ(FontCatalog::Resolve("Missing Family"), FontCatalog::kFallbackFamily);
  eng::Log::RemoveListener(listener);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Missing Family"), std::string::npos);
}

}  // namespace
