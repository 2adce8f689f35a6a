// Texts the user sees, looked up by term. The table holds the English texts of the terms in use;
// a term without a text reads as the term itself.
#pragma once

#include <string>
#include <string_view>

class LanguageManager {
 public:
  static std::string GetTranslatedText(std::string_view term);
  // The term's text, or `defaultText` when the table has none.
  static std::string GetTranslatedText(std::string_view term, std::string_view defaultText);
  static bool HasTerm(std::string_view term);
};
