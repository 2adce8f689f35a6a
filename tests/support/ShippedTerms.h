// The shipped table of terms, read in English, for a test's scope: texts the test compares with
// come from resources/Localization/terms.tsv whatever the machine's locale.
#pragma once

#include "chrome/LanguageManager.h"
#include "platform/Resources.h"

namespace test_support {

class ShippedTerms {
 public:
  ShippedTerms() {
    eng::Resources::SetRoot(MANDALA_RESOURCES);
    LanguageManager::ResetForTests();
    LanguageManager::SetLanguage("en");
  }
  ~ShippedTerms() {
    LanguageManager::ResetForTests();
    eng::Resources::SetRoot("");
  }
  ShippedTerms(const ShippedTerms&) = delete;
  ShippedTerms& operator=(const ShippedTerms&) = delete;
};

}  // namespace test_support
