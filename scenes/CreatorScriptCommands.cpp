/*
 * Drives the mandala creator from scripts and reports its state. Register ties one command and a
 * set of report keys to the functions here. The command steps the host frame by frame until
 * nothing is loading, saving or waiting, brings the index to the front and opens the creator
 * through a hook the index holds. The readers look the creator up anew at each read and turn what
 * they find into JSON text, with null standing for a creator, tool or stroke that does not exist
 * yet.
 */
#include "scenes/CreatorScriptCommands.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "catalogue/InitColoringpageIndex.h"
#include "chrome/PopupManager.h"
#include "creator/FreehandMandalaDrawer.h"
#include "creator/MandalaCreator.h"
#include "creator/MirroredMandalaDrawer.h"
#include "creator/ShapeMandalaDrawers.h"
#include "persistence/SaveLoad.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/lines/LineRenderer.h"
#include "platform/Layers.h"
#include "platform/backend/Backend.h"
#include "platform/backend/ScriptCommands.h"
#include "platform/backend/StateReport.h"
#include "scenes/CanvasScreen.h"
#include "session/Coloring.h"
#include "session/WindowManager.h"

namespace {

using eng::ScriptHost;
using eng::ScriptOutcome;
using eng::ScriptValue;
using eng::StateReport;

// The cap holds for one wait, not for the whole command: OpenCreator waits four times and runs one
// frame besides, so it can take up to 4 x 600 + 1 = 2401 frames.
constexpr int kMaxOpeningFrames = 600;

// Readers never create a manager: before the main scene exists they answer null.
template <class T>
T* Existing() {
  std::vector<T*> found = eng::Engine::Current()->FindComponents<T>();
  return found.empty() ? nullptr : found.front();
}

// Tests busy before each frame, so an idle app runs none, and returns without a sign when the cap
// is reached. busy is a plain function pointer, so a lambda passed here cannot capture.
void RunWhile(ScriptHost& host, bool (*busy)()) {
  for (int i = 0; i < kMaxOpeningFrames && busy(); ++i) host.RunFrames(1);
}

// A manager that does not exist counts as idle, so a missing one cannot hold the wait up to its
// cap.
bool Opening() {
  SaveLoad* saving = Existing<SaveLoad>();
  PopupManager* popups = Existing<PopupManager>();
  Coloring* coloring = Existing<Coloring>();
  return (coloring && coloring->BusyLoadingColoringPage()) || (saving && saving->BusySaving()) ||
         (popups && popups->WaitPanelShown());
}

ScriptOutcome OpenCreator(ScriptHost& host, const std::vector<ScriptValue>&) {
  RunWhile(host, [] { return !CanvasScreen::Started(); });
  host.RunFrames(1);
  InitColoringpageIndex* index = Existing<InitColoringpageIndex>();
  // The first wait may have ended at its cap, so Started is asked again. The hook is a function
  // object that the index screen fills in; it is tested here because calling an empty one would
  // throw.
  if (!CanvasScreen::Started() || !index || !index->ShowCreatorCanvas)
    return ScriptOutcome::Fail(eng::kExitFailure, "the mandala creator is not in the scene");
  RunWhile(host, Opening);
  WindowManager* windows = WindowManager::Instance();
  if (windows->ActiveScreen() != WindowManager::ScreenType::index) windows->SwitchToPage(WindowManager::ScreenType::index);
  // Switching the screen can itself start saving or loading, so the wait is repeated before the
  // creator opens.
  RunWhile(host, Opening);
  index->ShowCreatorCanvas();
  RunWhile(host, Opening);
  return ScriptOutcome::Ok();
}

// A cast of a null tool gives null, so having no active tool ends at "none" just as an unlisted
// tool does.
const char* ToolName(const MandalaCreator& creator) {
  const IDrawer* tool = creator.ActiveCreatorDrawingTool();
  if (dynamic_cast<const MirroredMandalaDrawer*>(tool)) return "mirror";
  if (dynamic_cast<const FreehandMandalaDrawer*>(tool)) return "freehand";
  if (dynamic_cast<const StraightLineMandalaDrawer*>(tool)) return "line";
  if (dynamic_cast<const EllipseMandalaDrawer*>(tool)) return "ellipse";
  if (dynamic_cast<const DiamondMandalaDrawer*>(tool)) return "diamond";
  if (dynamic_cast<const TriangleMandalaDrawer*>(tool)) return "triangle";
  return "none";
}

int MarkedPixels(const MandalaCreator& creator) {
  const LinePixelMap& map = creator.AllPointsInLines();
  int count = 0;
  for (int y = 0; y < map.Size().y; ++y)
    for (int x = 0; x < map.Size().x; ++x) count += map.IsLine(x, y) ? 1 : 0;
  return count;
}

// Finished stroke lines still shown (undone ones are hidden).
int ShownStrokeLines(const MandalaCreator& creator) {
  int count = 0;
  if (!creator.creatorCanvas) return 0;
  // The canvas also carries line renderers on other layers; the layer test keeps them out of the
  // count.
  for (eng::LineRenderer* line : creator.creatorCanvas->gameObject()->GetComponentsInChildren<eng::LineRenderer>(false))
    if (line->gameObject()->layer() == eng::Layers::NameToLayer(MandalaCreator::DESIGN_LAYER)) ++count;
  return count;
}

// The mirror tool wraps a normal drawer that holds the lines, so that one is returned. creatorTool
// can therefore say "mirror" while the points and segment count come from the wrapped drawer. Null
// when the tool is neither kind.
const MasterMandalaDrawer* ActiveDrawer(const MandalaCreator& creator) {
  const IDrawer* tool = creator.ActiveCreatorDrawingTool();
  if (const auto* mirror = dynamic_cast<const MirroredMandalaDrawer*>(tool)) return mirror->NormalDrawer();
  return dynamic_cast<const MasterMandalaDrawer*>(tool);
}

// The active tool's last finished line index: its drawn places, or their mean (the shape's centre).
const std::vector<eng::Vec2>* LastPoints(const MandalaCreator& creator) {
  const MasterMandalaDrawer* drawer = ActiveDrawer(creator);
  if (!drawer || drawer->LineCounter() < 1) return nullptr;
  // LineCounter is one past the last finished line: at 3 the last index is 2. The pointer leads
  // into the drawer's own list, so use it at once and do not keep it.
  return &drawer->DrawnPoints(drawer->LineCounter() - 1);
}

std::string Rounded(float v) {
  char text[32];
  // Values that would round to zero are set to plain zero first, so -0.003 gives "0.00" and not
  // "-0.00", and reports compare equal as text.
  std::snprintf(text, sizeof text, "%.2f", std::fabs(v) < 0.005f ? 0.0f : v);
  return text;
}

// Places are joined by spaces: (1, 2) and (3.5, -1) give "1.00,2.00 3.50,-1.00". No finished line
// gives null, a line without places an empty string.
std::string PointsText(const MandalaCreator& creator) {
  const std::vector<eng::Vec2>* points = LastPoints(creator);
  if (!points) return "null";
  std::string out;
  for (eng::Vec2 p : *points) out += (out.empty() ? "" : " ") + Rounded(p.x) + "," + Rounded(p.y);
  return StateReport::JsonString(out);
}

// The mean of a closed shape's places, its last place (equal to the first) left out.
std::string CentreText(const MandalaCreator& creator) {
  const std::vector<eng::Vec2>* points = LastPoints(creator);
  // Fewer than two places would leave nothing to average and divide by zero. For the square (0,0)
  // (2,0) (2,2) (0,2) (0,0) the first four sum to (4,4), giving the centre (1,1); counting the
  // repeated corner would pull it to 0.8.
  if (!points || points->size() < 2) return "null";
  eng::Vec2 sum;
  for (size_t i = 0; i + 1 < points->size(); ++i) sum += (*points)[i];
  eng::Vec2 mean = sum / static_cast<float>(points->size() - 1);
  return StateReport::JsonString(Rounded(mean.x) + "," + Rounded(mean.y));
}

// Wraps a reader so that the creator is found at the time of the read. The keys can thus be
// registered before a scene exists, and no pointer to a creator is held between reads.
template <class F>
std::function<std::string()> ReadCreator(F read) {
  return [read] {
    MandalaCreator* creator = Existing<MandalaCreator>();
    return creator ? read(*creator) : std::string("null");
  };
}

}  // namespace

void CreatorScriptCommands::Register() {
  eng::ScriptCommands::Register("open-creator", {}, OpenCreator);
  StateReport::Register("creatorSegments", ReadCreator([](MandalaCreator& c) { return std::to_string(c.NumberOfSegments()); }));
  StateReport::Register("creatorTool", ReadCreator([](MandalaCreator& c) { return StateReport::JsonString(ToolName(c)); }));
  StateReport::Register("creatorToolSegments", ReadCreator([](MandalaCreator& c) {
                          const MasterMandalaDrawer* drawer = ActiveDrawer(c);
                          return drawer ? std::to_string(drawer->NumberOfSymmetrySegments()) : std::string("null");
                        }));
  StateReport::Register("creatorLastPoints", ReadCreator(PointsText));
  StateReport::Register("creatorLastCentre", ReadCreator(CentreText));
  StateReport::Register("guideLines",
                        ReadCreator([](MandalaCreator& c) { return std::to_string(c.HelperLines().size()); }));
  StateReport::Register("creatorLines", ReadCreator([](MandalaCreator& c) { return std::to_string(ShownStrokeLines(c)); }));
  StateReport::Register("creatorMarked", ReadCreator([](MandalaCreator& c) { return std::to_string(MarkedPixels(c)); }));
  StateReport::Register("makePage", ReadCreator([](MandalaCreator& c) {
                          return StateReport::JsonString(c.IsMandalaAvailableForColoring() ? "on" : "off");
                        }));
}
