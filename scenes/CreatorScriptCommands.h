// The creator's script command `open-creator` (the creator opened from the index, as its button
// does) and its keys of the state report: the segment count, the active tool and the count it draws
// with, its last finished stroke's places and their centre, the guide lines, the finished stroke
// lines shown, the marked line pixels and whether the make-page button is on.
#pragma once

namespace CreatorScriptCommands {

void Register();

}  // namespace CreatorScriptCommands
