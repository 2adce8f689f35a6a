// Texts the user sees, looked up by term in the localisation table (resources/Localization/
// terms.tsv) in the current language. A lookup walks the language's chain: the exact code, its
// base language ("de" for "de-AT"), then "en". The device language comes from the locale
// variables; `SelectNextLanguage` steps through the in-app languages. Texts bound to a term follow
// every change of language. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Event.h"
#include "platform/LocalizationTable.h"

namespace eng {
class Text;
}

// The kind of box a term is drawn in, named in the table's Box column: its font and the size range
// auto-sizing may use, in pixels at a 1920-pixel-high screen. A box of width 0 is not drawn in the
// app (desktop notifications, the share message): only its glyphs are checked.
struct TermBox {
  std::string_view kind;
  std::vector<std::string_view> fonts;  // every font the term may be drawn in
  bool bold = false;
  float size = 0;     // the designed size
  float minSize = 0;  // the smallest size auto-sizing may reach
  float width = 0, height = 0;
  int lines = 1;  // more than one: a paragraph, aligned to the reading direction's start
};

class LanguageManager {
 public:
  static constexpr std::string_view kTablePath = "Localization/terms.tsv";
  // Further term files ("*.tsv") in this folder are read after the main one, in name order.
  static constexpr std::string_view kTableFolder = "Localization";
  static constexpr std::string_view kFallbackLanguage = "en";
  // The languages `SelectNextLanguage` steps through, in order.
  static const std::vector<std::string>& inAppLanguages();

  // The term's text; the term itself when the table has none.
  static std::string GetTranslatedText(std::string_view term);
  // The term's text, or `defaultText` when the table has none.
  static std::string GetTranslatedText(std::string_view term, std::string_view defaultText);
  static bool HasTerm(std::string_view term);
  // The term's text in one language's chain, without changing the current one; null when none.
  static const std::string* TextIn(std::string_view term, std::string_view code);

  // The code the language was chosen by ("de-AT", "pt-BR", "sv"): the device's, or an in-app one.
  static const std::string& languageCode();
  // The table's column the texts are read from first ("de" for "de-AT", "en" for "sv").
  static const std::string& shownLanguage();
  static bool IsRightToLeft();
  // Makes `code` current; texts bound to terms are set anew.
  static void SetLanguage(std::string_view code);
  // The in-app language after the current one, wrapping; a code outside the list continues from
  // its base language's place, else from the start.
  static void SelectNextLanguage();
  // Raised after every change of language.
  static eng::Event<>& OnLanguageChanged();

  // The locale variables' language as a code: the first entry of LANGUAGE, else LC_ALL,
  // LC_MESSAGES, LANG; "de_AT.UTF-8@euro" gives "de-AT"; "C", "POSIX" and nothing give "en".
  static std::string DeviceLanguage(const std::function<const char*(const char*)>& getenv);
  static std::string LocaleToCode(std::string_view locale);
  // The code's chain of table columns, most specific first, "en" last.
  static std::vector<std::string> LanguageChain(std::string_view code);

  // Shows the term's text in `text` now and after every change of language; its style gets the
  // term's box size range, and right-to-left languages align its wrapping paragraphs right.
  static void BindText(eng::Text* text, std::string term);

  static const eng::LocalizationTable& table();
  static const TermBox* Box(std::string_view kind);
  static const std::vector<TermBox>& Boxes();

  // Replaces the table (tests), and chooses the device language again on the next use.
  static void UseTable(eng::LocalizationTable table);
  static void ResetForTests();
};
