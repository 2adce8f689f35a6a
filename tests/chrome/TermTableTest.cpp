// The shipped table of terms: complete in every language, every text fitting the box it is drawn
// in at the box's smallest size or above, and drawable in its fonts without a missing glyph.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chrome/LanguageManager.h"
#include "platform/Resources.h"
#include "platform/text/TextLayout.h"

namespace {

// Compared as a whole with the table's own language list, so the order counts as well as the
// codes.
const std::vector<std::string> kLanguages = {"en", "de", "fr", "es", "it", "nl", "pt", "ru", "ja", "zh", "ar"};

// The term table is reached through static calls, so it outlives a single test. Each test
// therefore sets the resource root and resets the manager before it, and undoes both afterwards.
class TermTableTest : public ::testing::Test {
 protected:
  TermTableTest() {
    eng::Resources::SetRoot(MANDALA_RESOURCES);
    LanguageManager::ResetForTests();
  }
  ~TermTableTest() override {
    LanguageManager::ResetForTests();
    eng::Resources::SetRoot("");
  }

  static const eng::LocalizationTable& Table() { return LanguageManager::table(); }
  // Gives an empty string when the term or its language is missing, so callers see a failed check
  // instead of a null pointer.
  static std::string TextOf(const std::string& key, const std::string& code) {
    const std::string* text = Table().Find(key, Table().LanguageIndex(code));
    return text ? *text : std::string();
  }
};

// Laid out as the scenes' labels are: wrapped in the box when it holds more than one line, auto-sized
// from the designed size down.
eng::TextExtents LayOut(const std::string& text, const TermBox& box, std::string_view font, float largest) {
  eng::TextLayout layout;
  eng::TextStyle style;
  style.fontName = std::string(font);
  style.bold = box.bold;
  style.lineSpacing = 1.25f;
  style.alignment = eng::TextAlignment::Center;
  // A box for one line never wraps: a long text has to shrink instead of moving on to a second
  // line.
  style.wrap = box.lines > 1 ? eng::TextWrap::Word : eng::TextWrap::None;
  // A box without a width sets no limit: the size is then fixed, because minimum and maximum both
  // stay at the largest size.
  style.autoSize = box.width > 0;
  style.size = largest;
  style.maxSize = largest;
  style.minSize = largest;
  // The floor is 1 and not the box's own minimum, so a text that is too long shrinks below that
  // minimum and the caller can see it. With the box's minimum as floor, the size check could not
  // catch it.
  if (box.width > 0) style.minSize = 1;
  layout.SetStyle(style);
  layout.SetBoxSize({box.width, box.height});
  layout.SetText(text);
  return layout.Measure();
}

TEST_F(TermTableTest, EveryTermHasEveryLanguageAndAKnownBox) {
  // An empty table would let the loops below pass without checking a single term.
  ASSERT_GT(Table().size(), 0u);
  EXPECT_EQ(Table().skippedLines(), 0);
  EXPECT_EQ(Table().languages(), kLanguages);
  for (const std::string& key : Table().keys()) {
    EXPECT_NE(LanguageManager::Box(Table().BoxOf(key)), nullptr) << key << " has box " << Table().BoxOf(key);
    for (const std::string& code : kLanguages) EXPECT_FALSE(TextOf(key, code).empty()) << key << " in " << code;
  }
}

TEST_F(TermTableTest, TheTermsTheAppAsksForAreThere) {
  std::vector<std::string> terms = {"Popup_message_save_failed",
                                    "Popup_message_share_failed",
                                    "Sharing_Message",
                                    "Popup_text_jigsaw",
                                    "Popup_text_other_color_app",
                                    "Index_coloring_header",
                                    "TextTool.InitialText",
                                    "MyDesign.CreateTitle",
                                    "Language.Name",
                                    "Popup.Clear.Title",
                                    "Popup.Clear.Message",
                                    "Popup.Clear.Cancel",
                                    "Popup.Clear.Confirm",
                                    "Simple",
                                    "Medium",
                                    "Complex",
                                    "Flowers",
                                    "Animals"};
  for (const char* special : {"All", "Popular", "OwnDesign", "Daily", "New", "Saved", "Empty"})
    terms.push_back(std::string("SpecialCategory.") + special);
  // Each prefix is joined with each of its keys, so the first row asks for
  // Notification.general.title.color, Notification.general.title.relax and so on.
  struct Reminders {
    const char* prefix;
    std::vector<const char*> keys;
  };
  const Reminders reminders[] = {
      {"Notification.general.title.", {"color", "relax", "whitespace", "coloringbook"}},
      {"Notification.general.text.", {"color", "doctor", "whitespace"}},
      {"Notification.daily.title.", {"gift", "coloringpage", "design", "relax"}},
      {"Notification.daily.text.", {"coloringpage.gone", "curious", "dayover", "paint"}},
      {"Notification.new.title.", {"new", "surprise", "present"}},
      {"Notification.new.text.", {"brighter", "designs", "beautiful", "color"}},
  };
  for (const Reminders& kind : reminders)
    for (const char* key : kind.keys) terms.push_back(std::string(kind.prefix) + key);
  for (const std::string& term : terms) EXPECT_TRUE(Table().Has(term)) << term;
  // Each language names itself differently, so the language button always shows a change.
  std::vector<std::string> names;
  // Sorting brings equal names side by side, which std::unique needs to find them; it returns the
  // end only if there were none. Two missing names would both be empty and so count as equal.
  for (const std::string& code : kLanguages) names.push_back(TextOf("Language.Name", code));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
}

TEST_F(TermTableTest, EveryTextFitsItsBoxAndHasEveryGlyph) {
  for (const std::string& key : Table().keys()) {
    const TermBox* box = LanguageManager::Box(Table().BoxOf(key));
    // Stops the whole test here, because the box is dereferenced in the loops below.
    ASSERT_NE(box, nullptr) << key;
    for (const std::string& code : kLanguages) {
      // A text has to fit in each font its box may be drawn with, since glyph widths and coverage
      // differ between fonts.
      for (std::string_view font : box->fonts) {
        eng::TextExtents drawn = LayOut(TextOf(key, code), *box, font, box->size);
        std::string where = key + " in " + code + " (" + std::string(font) + ")";
        EXPECT_EQ(drawn.unknownGlyphs, 0) << where;
        // Without a width there is nothing to fit into, so only the glyph check applies to such a
        // box.
        if (box->width <= 0) continue;
        EXPECT_GE(drawn.fontSize, box->minSize) << where;
        EXPECT_LE(drawn.lineCount, box->lines) << where;
        // Half a unit of tolerance: a box 100 high accepts a text up to 100.5.
        EXPECT_LE(drawn.logical.height, box->height + 0.5f) << where;
      }
    }
  }
}

TEST_F(TermTableTest, EnglishTextsFitAtTheirDesignedSize) {
  // The boxes were drawn for the English texts: they look as designed, not shrunk.
  for (const std::string& key : Table().keys()) {
    const TermBox* box = LanguageManager::Box(Table().BoxOf(key));
    // A term with an unknown box is already reported by the tests above, so it is passed over
    // here.
    if (!box || box->width <= 0) continue;
    eng::TextExtents drawn = LayOut(TextOf(key, "en"), *box, box->fonts.front(), box->size);
    // The small margin allows for rounding in the size search: for a designed size of 40, 39.99
    // still counts as not shrunk.
    EXPECT_GE(drawn.fontSize, box->size - 0.01f) << key;
  }
}

}  // namespace
