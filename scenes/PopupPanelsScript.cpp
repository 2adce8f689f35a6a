#include "scenes/PopupPanelsScript.h"

#include <optional>
#include <string>
#include <vector>

#include "chrome/PopupManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Settings.h"
#include "platform/backend/Backend.h"
#include "platform/backend/ScriptCommands.h"
#include "platform/backend/StateReport.h"
#include "platform/ui/Button.h"
#include "scenes/PopupPanels.h"

namespace PopupPanels {

namespace {

// Never a new manager: before the main scene exists there is none.
PopupManager* ExistingPopups() {
  std::vector<PopupManager*> found = eng::Engine::Current()->FindComponents<PopupManager>(true);
  return found.empty() ? nullptr : found.front();
}

eng::ScriptOutcome OpenPopup(eng::ScriptHost&, const std::vector<eng::ScriptValue>& args) {
  std::optional<PopupType> type = PopupTypeFromName(args[0].text);
  if (!type || *type == PopupType::none)
    return eng::ScriptOutcome::Fail(eng::kExitBadInput, "no popup named \"" + args[0].text + "\"");
  PopupManager* popups = ExistingPopups();
  if (!popups) return eng::ScriptOutcome::Fail(eng::kExitFailure, "the popups are not in the scene");
  if (*type == PopupType::MysteryQuestion) ShowMysteryPopup(true);
  else if (*type == PopupType::ReviewClean) ShowReviewClean();
  else popups->OpenPopup(*type);
  return eng::ScriptOutcome::Ok();
}

// Like a user who meets them: Accept on the consent panel, then "Got it" on the zoom explanation,
// each only when it shows, so a run on a data folder that has seen them goes on unchanged.
eng::ScriptOutcome DismissFirstStartPanels(eng::ScriptHost&, const std::vector<eng::ScriptValue>&) {
  for (const char* name : {"AcceptPrivacyPolicy", "ZoomExplainOk"}) {
    eng::GameObject* object = eng::GameObject::Find(name);
    if (auto* button = object ? object->GetComponent<eng::Button>() : nullptr) button->Press();
  }
  return eng::ScriptOutcome::Ok();
}

std::string Json(bool value) { return value ? "true" : "false"; }

}  // namespace

void RegisterScriptCommands() {
  eng::ScriptCommands::Register("open-popup", {{{eng::ScriptArgKind::Word, "NAME"}}, 0}, OpenPopup);
  eng::ScriptCommands::Register("dismiss-first-start-panels", {}, DismissFirstStartPanels);
  eng::StateReport::Register("consentShown", [] {
    PopupManager* popups = ExistingPopups();
    return Json(popups && popups->PrivacyPolicyShown());
  });
  eng::StateReport::Register("zoomExplainShown",
                             [] { return Json(eng::Settings::GetInt(PopupManager::ZOOM_EXPLAIN_SHOWN_KEY) == 1); });
}

}  // namespace PopupPanels
