// The canvas's script commands (open-page NAME, open-blank, open-saved NAME, select-colour R G B,
// select-gradient TYPE INTENSITY, select-brush NAME) and the state keys that dump and expect read (screen, drawing
// mode, colour, canvas size, the drawing's rectangle on screen, zoom, undo count, counts of fills,
// lines, stamps and texts, open popup, saved files, the open drawing's files), for headless checks.
// Register before the script is parsed.
#pragma once

#include <string>
#include <string_view>

class CanvasScriptCommands {
 public:
  static void Register();
};

// The reason given wherever a page is asked for by a name the catalogue does not have.
std::string NoPageNamed(std::string_view name);
