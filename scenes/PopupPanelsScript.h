// The popups' script commands and state keys: `open-popup NAME` opens the popup of that PopupType
// name as its button would ("Review", "SpecificApp", "MysteryQuestion", ...);
// `dismiss-first-start-panels` presses Accept on the consent panel and "Got it" on the zoom
// explanation where they show (for runs that repeat on one data folder); `consentShown` tells
// whether the consent panel shows, `zoomExplainShown` whether the zoom explanation has ever been
// shown. Register before the script is parsed.
#pragma once

namespace PopupPanels {

void RegisterScriptCommands();

}  // namespace PopupPanels
