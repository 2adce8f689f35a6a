// The language's command and key for headless scripts: "next-language" steps to the next in-app
// language as the title bar's button does; the state key "language" reports the code the language
// was chosen by ("de-AT", "nl"), "languageShown" the table's language its texts come from ("de").
#pragma once

namespace LanguageScriptState {

void Register();

}  // namespace LanguageScriptState
