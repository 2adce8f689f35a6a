// A saved drawing as a PNG at two or four times its canvas size, for printing. The line art is
// drawn again at that size from the page picture (a smooth resampling whose edges are then made
// as sharp as a line drawn at the larger size), over the paint layer scaled nearest-neighbour; the
// paint under a line's soft edge takes the colour of the region on that side of the line, so no
// halo or staircase of another colour shows along the lines. The file goes into the Pictures
// folder's "Mandala" subfolder under a name that never replaces a file.
#pragma once

#include <future>
#include <memory>
#include <string>
#include <string_view>

#include "catalogue/ColoringPageModel.h"
#include "platform/Texture.h"

namespace print_export {

inline constexpr int kScales[] = {2, 4};
inline constexpr std::string_view kSubfolder = "Mandala";
// Names tried for one export before giving up.
inline constexpr int kMaxNameAttempts = 1000;

bool IsScale(int scale);

// The line art as it lies on the canvas: the page picture centred (as the canvas places it), drawn
// in black, or in the picture's own colours for a mystery page.
struct LineArt {
  const eng::Texture2D* picture = nullptr;  // null: a blank page, without line art
  bool ownColours = false;
};

// The print picture (RGB24, rows from the bottom) of `paint` (the canvas-sized paint layer) and its
// line art at `scale`; null for a scale that IsScale refuses or a picture too large for a texture.
std::shared_ptr<eng::Texture2D> Compose(const eng::Texture2D& paint, const LineArt& lineArt, int scale);

// The line art alone at `scale`, premultiplied RGBA in canvas coordinates of the larger size, rows
// from the bottom: what Compose draws over the paint.
std::shared_ptr<eng::Texture2D> LineArtAtScale(const LineArt& lineArt, int canvasWidth, int canvasHeight, int scale);

// "<drawing>-print-2x.png", then "<drawing>-print-2x-2.png", ... for later attempts.
std::string FileName(std::string_view drawingName, int scale, int attempt);

struct Result {
  bool ok = false;
  std::string path;    // the file written
  int width = 0, height = 0;
  std::string reason;  // why not, for the log
};

// Exports the saved drawing `page` (its kind and base name as the gallery lists it) into `folder`,
// made when missing, under the first free FileName.
Result ExportSavedDrawing(const ColoringPageModel& page, int scale, const std::string& folder);
// The same into the Pictures folder's kSubfolder.
Result ExportToPictures(const ColoringPageModel& page, int scale);
// The same, with only the reading done now: the picture (about 0.2 s at 2x and 0.6 s at 4x for a
// 1100x1732 drawing) is made, encoded and written on a thread of its own, so the screen goes on. A
// caller waits for the result in a routine, e.g. until `wait_for(0s)` says it is ready.
std::shared_future<Result> ExportToPicturesInBackground(const ColoringPageModel& page, int scale);

// `export-print NAME SCALE` (into the output folder's "print" subfolder; NAME as `open-saved` takes
// it) and the `printExports` state key: the size of each PNG it wrote, read from the file.
void RegisterScriptCommands();

}  // namespace print_export
