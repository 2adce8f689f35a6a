/*
 * Ties the in-app language to headless scripts: one command steps LanguageManager to its next
 * language, and two state keys read the result back through callbacks, so a script can step and
 * then compare.
 */
#include "scenes/LanguageScriptState.h"

#include "chrome/LanguageManager.h"
#include "platform/backend/ScriptCommands.h"
#include "platform/backend/StateReport.h"

void LanguageScriptState::Register() {
  eng::ScriptCommands::Register("next-language", {}, [](eng::ScriptHost&, const std::vector<eng::ScriptValue>&) {
    LanguageManager::SelectNextLanguage();
    return eng::ScriptOutcome::Ok();
  });
  eng::StateReport::Register("language", [] { return eng::StateReport::JsonString(LanguageManager::languageCode()); });
  eng::StateReport::Register("languageShown",
                             [] { return eng::StateReport::JsonString(LanguageManager::shownLanguage()); });
}
