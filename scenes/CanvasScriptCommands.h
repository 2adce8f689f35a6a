// The canvas's direct script commands (open-page NAME, open-blank, select-colour R G B) and the
// state keys that dump and expect read (screen, drawing mode, colour, canvas size, the drawing's
// rectangle on screen, zoom, undo count, counts of fills, lines, stamps and texts, open popup,
// saved files), for headless checks.
#pragma once

class CanvasScriptCommands {
 public:
  static void Register();
};
