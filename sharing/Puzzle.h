// The hand-off to the maker's jigsaw app. With the app installed the drawing is sent as a puzzle
// picture (the canvas's square, or the saved drawing's share picture); without it the user is
// asked to get it from the store, and when the app next regains focus with the puzzle app now
// installed, the drawing waiting for it is sent.
#pragma once

#include <memory>

#include "core/Singleton.h"

class ColoringPageModel;

class Puzzle : public Singleton<Puzzle> {
 public:
  static constexpr const char* MESSAGE = "Puzzle";

  bool busyWithPuzzleFromCanvas = false;
  bool busyWithSharingFromGallery = false;
  bool directedToPlayStore = false;

  bool WantsUpdate() const override { return false; }
  void OnApplicationFocus(bool focused) override;

  void puzzleFromCanvas();
  // The drawing asked for is the one sent after a detour to the store.
  void puzzleFromGallery(std::shared_ptr<ColoringPageModel> thumb);
  // The gallery's current drawing.
  void puzzleFromGallery();
  // The download button of the popup that asks for the app.
  void GoToPuzzleAppDownloadPage();

  static bool PuzzleAppInstalled();

 private:
  void ClearFlags();

  std::shared_ptr<ColoringPageModel> galleryDrawing;
};
