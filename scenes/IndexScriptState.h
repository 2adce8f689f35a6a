// The index's keys of the state report: the screen name, the open category, the overview's category
// tiles, the open panel's page tiles and the large buttons, so scripts find and tap them as a user
// would; and the command `wait-daily-page`, which runs frames until the day's mandala has landed.
#pragma once

namespace IndexScriptState {

void Register();

}  // namespace IndexScriptState
