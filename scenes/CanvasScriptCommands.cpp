// Index: waiting for the canvas screen and its openings; the commands (open-page, open-saved,
// open-blank, select-colour, select-gradient, select-brush); the state keys of the canvas, the saved
// files and the bars, then those of the stamps and texts; registering both.
#include "scenes/CanvasScriptCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "canvas/DrawerMain.h"
#include "canvas/EraserDrawer.h"
#include "canvas/FillDrawer.h"
#include "canvas/LineDrawer.h"
#include "canvas/ZoomContainer.h"
#include "catalogue/ColoringPageModel.h"
#include "chrome/PopupManager.h"
#include "chrome/SettingsTheme.h"
#include "colour/LineSettingsButton.h"
#include "colour/ShowExtendBar.h"
#include "colour/ShowSelectBar.h"
#include "decorations/StampManager.h"
#include "decorations/StampObject.h"
#include "decorations/TextManager.h"
#include "decorations/TextObject.h"
#include "persistence/SaveLoad.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/backend/Backend.h"
#include "platform/backend/ScriptCommands.h"
#include "platform/backend/StateReport.h"
#include "platform/lines/LineRenderer.h"
#include "scenes/CanvasScreen.h"
#include "scenes/IndexScriptState.h"
#include "scenes/PerformanceScriptState.h"
#include "scenes/SplashScriptState.h"
#include "scenes/ToolSettingsBars.h"
#include "session/Coloring.h"
#include "session/WindowManager.h"

namespace {

using eng::ScriptArgKind;
using eng::ScriptHost;
using eng::ScriptOutcome;
using eng::ScriptValue;
using eng::StateReport;

// Frames an opening may take before the script gives up waiting for it.
constexpr int kMaxOpeningFrames = 600;

// Readers may run before the main scene exists (a dump in the first frames); they never create a
// manager, they answer null.
template <class T>
T* Existing() {
  std::vector<T*> found = eng::Engine::Current()->FindComponents<T>();
  return found.empty() ? nullptr : found.front();
}

bool IsCataloguePage(const std::string& name) {
  const auto& pages = SettingsTheme::ColoringPagesInCategory();
  return std::any_of(pages.begin(), pages.end(), [&](const auto& page) { return page.first == name; }) ||
         eng::Resources::Exists("ColoringPages/1024/" + name);
}

// The commands act on the canvas screen, which starts a few frames into the run.
bool WaitForCanvasScreen(ScriptHost& host) {
  if (CanvasScreen::Started()) return true;
  for (int i = 0; i < kMaxOpeningFrames && !CanvasScreen::Started(); ++i) host.RunFrames(1);
  // The screen's own opening at start was this frame's; a second one waits for the next.
  host.RunFrames(1);
  return CanvasScreen::Started();
}

// Like the user: leave the canvas for the index, then open from there.
void LeaveCanvas() {
  WindowManager* windows = WindowManager::Instance();
  if (windows->ActiveScreen() != WindowManager::ScreenType::index)
    windows->SwitchToPage(WindowManager::ScreenType::index);
}

// Like a user, who waits until the opening, or the save on leaving, has ended and its wait panel
// has gone.
void WaitForOpening(ScriptHost& host) {
  auto busy = [] {
    SaveLoad* saving = Existing<SaveLoad>();
    PopupManager* popups = Existing<PopupManager>();
    return Coloring::Instance()->BusyLoadingColoringPage() || (saving && saving->BusySaving()) ||
           (popups && popups->WaitPanelShown());
  };
  for (int i = 0; i < kMaxOpeningFrames && busy(); ++i) {
    host.RunFrames(1);
    // Virtual frames outrun the background writes of a save; the user's clock would not.
    QuorvelIO::WaitForPendingWrites();
  }
}

ScriptOutcome NoCanvasScreen() { return ScriptOutcome::Fail(eng::kExitFailure, "the canvas screen did not start"); }

ScriptOutcome OpenPage(ScriptHost& host, const std::vector<ScriptValue>& args) {
  const std::string& name = args.at(0).text;
  if (!IsCataloguePage(name)) {
    eng::Log::Warning("open-page: no catalogue page is named " + name);
    return ScriptOutcome::Fail(eng::kExitFailure, NoPageNamed(name));
  }
  if (!WaitForCanvasScreen(host)) return NoCanvasScreen();
  WaitForOpening(host);
  LeaveCanvas();
  WaitForOpening(host);
  std::shared_ptr<ColoringPageModel> page = CanvasScreen::CataloguePage(name);
  if (!page) page = std::make_shared<ColoringPageModel>(name, ColoringPageTypes::CleanColoringPage);
  Coloring::Instance()->StartNormalColoring(page, true, true);
  WaitForOpening(host);
  return ScriptOutcome::Ok();
}

// A saved drawing's listed name ("mystery/page_share.raw") gives its base name ("page").
std::string SavedDrawingName(const std::string& listed) {
  std::string name = QuorvelIO::RemovePathFromFilePath(QuorvelIO::RemoveExtensionFromFilePath(listed, true));
  return name.ends_with("_share") ? name.substr(0, name.size() - 6) : name;
}

// As a gallery tile would: the saved drawing of that base name, else the newest whose name without
// its time stamp is NAME.
std::shared_ptr<ColoringPageModel> FindSavedDrawing(const std::string& name) {
  const SaveLoad::FileListing listing = SaveLoad::getSavedDrawingFileNames();
  const std::pair<std::string, QuorvelIO::Clock::time_point>* found = nullptr;
  for (const auto& entry : listing) {
    std::string base = SavedDrawingName(entry.first);
    if (base == name) {
      found = &entry;
      break;
    }
    if (SaveLoad::RemoveTimestampFromFilename(base) == name && (!found || entry.second > found->second)) found = &entry;
  }
  if (!found) return nullptr;
  return std::make_shared<ColoringPageModel>(SavedDrawingName(found->first),
                                             SaveLoad::GetTypeOfSavedColoringPageByFolder(found->first));
}

ScriptOutcome OpenSaved(ScriptHost& host, const std::vector<ScriptValue>& args) {
  if (!WaitForCanvasScreen(host)) return NoCanvasScreen();
  WaitForOpening(host);
  LeaveCanvas();
  WaitForOpening(host);
  std::shared_ptr<ColoringPageModel> page = FindSavedDrawing(args.at(0).text);
  if (!page) {
    eng::Log::Warning("open-saved: no saved drawing is named " + args.at(0).text);
    return ScriptOutcome::Fail(eng::kExitFailure, "no saved drawing named \"" + args.at(0).text + "\"");
  }
  Coloring::Instance()->StartNormalColoring(page, true, true);
  WaitForOpening(host);
  return ScriptOutcome::Ok();
}

ScriptOutcome OpenBlank(ScriptHost& host, const std::vector<ScriptValue>&) {
  if (!WaitForCanvasScreen(host)) return NoCanvasScreen();
  WaitForOpening(host);
  LeaveCanvas();
  WaitForOpening(host);
  Coloring::Instance()->ShowClearCanvas();
  WaitForOpening(host);
  return ScriptOutcome::Ok();
}

ScriptOutcome SelectColour(ScriptHost& host, const std::vector<ScriptValue>& args) {
  if (!WaitForCanvasScreen(host)) return NoCanvasScreen();
  DrawerMain::Instance()->ChangeCurColor({args[0].Float() / 255, args[1].Float() / 255, args[2].Float() / 255, 1});
  return ScriptOutcome::Ok();
}

ScriptOutcome SelectGradient(ScriptHost& host, const std::vector<ScriptValue>& args) {
  static const std::pair<const char*, GradientType> kTypes[] = {{"none", GradientType::none},
                                                                {"radial", GradientType::radial},
                                                                {"diagonal", GradientType::diagonal},
                                                                {"ripple", GradientType::ripple}};
  if (!WaitForCanvasScreen(host)) return NoCanvasScreen();
  for (const auto& [name, type] : kTypes) {
    if (args[0].text != name) continue;
    FillDrawer* fill = FillDrawer::Instance();
    fill->gradientType = type;
    fill->intensity = args[1].Float();
    return ScriptOutcome::Ok();
  }
  return ScriptOutcome::Fail(eng::kExitBadInput,
                             "'" + args[0].text + "' is not a gradient (none, radial, diagonal, ripple)");
}

constexpr const char* kBrushNames = "glow, ThickLine, spray, stripes, hearts, stars, circles, slingers";

ScriptOutcome SelectBrush(ScriptHost& host, const std::vector<ScriptValue>& args) {
  if (!WaitForCanvasScreen(host)) return NoCanvasScreen();
  LineDrawer* line = Existing<LineDrawer>();
  if (!line) return ScriptOutcome::Fail(eng::kExitFailure, "the canvas has no line tool");
  const std::string& name = args[0].text;
  line->SetMaterial(name);
  if (line->Material() == name) return ScriptOutcome::Ok();
  return ScriptOutcome::Fail(eng::kExitBadInput, "'" + name + "' is not a brush (" + kBrushNames + ")");
}

std::string Number(double value) { return StateReport::JsonNumber(std::round(value * 100) / 100); }

template <class T>
StateReport::Reader Read(std::string (*reader)(T&)) {
  return [reader] {
    T* manager = Existing<T>();
    return manager ? reader(*manager) : std::string("null");
  };
}

const char* ModeName(DrawingModes mode) {
  switch (mode) {
    case DrawingModes::line: return "line";
    case DrawingModes::stamp: return "stamp";
    case DrawingModes::fill: return "fill";
    case DrawingModes::erase: return "erase";
    case DrawingModes::text: return "text";
  }
  return "line";
}

std::string Screen(WindowManager& windows) {
  return StateReport::JsonString(WindowManager::Name(windows.ActiveScreen()));
}
std::string Mode(DrawerMain& drawer) { return StateReport::JsonString(ModeName(drawer.ActiveDrawingMode())); }
std::string Colour(DrawerMain& drawer) {
  eng::Color32 c = eng::Color32::From(drawer.CurColor());
  return StateReport::JsonString(std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b));
}
std::string UndoCount(DrawerMain& drawer) { return std::to_string(drawer.UndoStack().size()); }
std::string CanvasSize(Coloring& coloring) {
  eng::Vec2Int size = coloring.CurrentDrawing()->DrawingSizeInt;
  return StateReport::JsonString(std::to_string(size.x) + "x" + std::to_string(size.y));
}
std::string DrawingRect(ZoomContainer& zoom) {
  auto corners = zoom.transform()->GetWorldCorners();
  return "[" + Number(corners[0].x) + "," + Number(corners[0].y) + "," + Number(corners[2].x - corners[0].x) + "," +
         Number(corners[2].y - corners[0].y) + "]";
}
std::string Zoom(ZoomContainer& zoom) { return Number(zoom.CurrentZoomFactor().x); }
std::string Fills(FillDrawer& fill) {
  const auto& areas = fill.FillObjects();
  return std::to_string(
      std::count_if(areas.begin(), areas.end(), [](const auto& area) { return area.get() != nullptr; }));
}
template <class Tool>
bool IsBeingDrawn(const eng::LineRenderer* line) {
  Tool* tool = Existing<Tool>();
  return tool && tool->CurrentLine() == line;
}

// The finished pieces lie under the zoom container; the piece being drawn joins them when its stroke
// ends. The line prepared for the next stroke has drawn nothing yet.
std::string Lines(ZoomContainer& zoom) {
  int count = 0;
  for (eng::LineRenderer* line : eng::Engine::Current()->FindComponents<eng::LineRenderer>(true)) {
    const std::string& name = line->gameObject()->name();
    bool stroke = name.starts_with(LineDrawer::LINE_NAME_PREFIX) || name.starts_with(EraserDrawer::LINE_NAME_PREFIX);
    if (!stroke || line->gameObject()->IsDestroyRequested() || !line->gameObject()->activeSelf() ||
        line->drawEnd() == 0)
      continue;
    if (line->transform()->IsChildOf(zoom.transform()) || IsBeingDrawn<LineDrawer>(line) ||
        IsBeingDrawn<EraserDrawer>(line))
      ++count;
  }
  return std::to_string(count);
}

std::string Popup(PopupManager& popups) {
  return StateReport::JsonString(PopupManager::Name(popups.CurrentlyOpenPopup()));
}

std::string JsonList(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (const std::string& text : texts) out += (out.size() > 1 ? "," : "") + StateReport::JsonString(text);
  return out + "]";
}

// The root holds the settings and the log beside the drawings; only a drawing's files and
// temporaries are listed there.
bool IsDrawingFile(const std::string& name) {
  if (name.ends_with("_tmp")) return true;
  const auto& suffixes = SaveLoad::FilesOfSavedDrawing();
  return std::any_of(suffixes.begin(), suffixes.end(), [&](const std::string& s) { return name.ends_with(s); });
}

// Every file of the drawing folders (the root and the saving folders but the thumbnail cache).
std::vector<std::string> FilesOfDrawingFolders() {
  std::vector<std::string> files;
  for (const std::string& folder : SaveLoad::SavingFolders()) {
    if (folder == SaveLoad::SUB_DIRECTORY_CACHE) continue;
    std::optional<std::vector<std::string>> names = QuorvelIO::GetFileList(folder);
    if (!names) continue;
    for (const std::string& name : *names)
      if (!folder.empty() || IsDrawingFile(name)) files.push_back(folder.empty() ? name : folder + "/" + name);
  }
  return files;
}

// The saving folders are made with the main scene, so the listings wait for it.
std::string SavedFiles(SaveLoad&) { return JsonList(FilesOfDrawingFolders()); }

// The files on disk of the drawing that is open, temporaries included, as one text a script can
// compare whatever else the data folder holds: "page (Kind): .xml _clean.raw ...", the page being
// the drawing's name without its time stamp.
std::string DrawingFiles(Coloring& coloring) {
  const CurrentDrawingModel* drawing = coloring.CurrentDrawing();
  if (!drawing || !drawing->ColoringPage) return "null";
  const ColoringPageModel& page = *drawing->ColoringPage;
  std::string base = SaveLoad::GetOriginalFolderBasedOnColoringType(page.ColoringPageType) + page.Name;
  std::string out =
      SaveLoad::RemoveTimestampFromFilename(page.Name) + " (" + ColoringPageTypeName(page.ColoringPageType) + "):";
  for (const std::string& file : FilesOfDrawingFolders())
    if (file.starts_with(base) && file.size() > base.size() && (file[base.size()] == '_' || file[base.size()] == '.'))
      out += " " + file.substr(base.size());
  return StateReport::JsonString(out);
}

const char* ExtendBarModeName(ExtendBarModes mode) {
  switch (mode) {
    case ExtendBarModes::line: return "line";
    case ExtendBarModes::stamp: return "stamp";
    case ExtendBarModes::color: return "color";
    case ExtendBarModes::gradient: return "gradient";
  }
  return "color";
}

std::string ExtendBarMode(ShowExtendBar& bar) { return StateReport::JsonString(ExtendBarModeName(bar.CurrentMode())); }

// The preset button whose values the fill uses, or "custom" (a script's select-gradient).
std::string GradientPreset(FillDrawer& fill) {
  const ToolSettingsBars::GradientPreset* preset =
      ToolSettingsBars::PresetOf(fill.gradientType, fill.intensity, fill.rotation, fill.useInverse);
  return StateReport::JsonString(preset ? preset->name : "custom");
}

std::string LineStyle(LineDrawer& line) {
  return StateReport::JsonString(line.UseRainbow() ? SetExampleLineTexture::RAINBOW_CHOICE : line.Material());
}
std::string LineWidth(LineDrawer& line) { return Number(line.LineThicknessRelativePercentage()); }
std::string LineThickness(LineDrawer& line) { return Number(line.LineThickness()); }
std::string SelectBar(ShowSelectBar& bar) { return StateReport::JsonString(bar.BarUp()); }

std::string Whole(float value) { return std::to_string(static_cast<long>(std::lround(value))); }

// Where a stamp or text shows on screen: its centre, its size, its turn.
struct OnScreen {
  eng::Vec2 centre, size;
  float rotation;
};
OnScreen ScreenPlaceOf(const eng::Transform& box) {
  eng::Vec3 p = box.position();
  eng::Vec3 scale = box.lossyScale();
  return {{p.x, p.y}, {box.sizeDelta().x * std::abs(scale.x), box.sizeDelta().y * std::abs(scale.y)}, box.rotation()};
}

std::string PlaceJson(const OnScreen& place) {
  return "\"centre\": [" + Number(place.centre.x) + ", " + Number(place.centre.y) + "], \"size\": [" +
         Number(place.size.x) + ", " + Number(place.size.y) + "], \"rotation\": " + Number(place.rotation);
}

template <class T>
std::string IndexOf(const std::vector<T*>& shown, const T* edited) {
  auto it = std::find(shown.begin(), shown.end(), edited);
  return edited && it != shown.end() ? std::to_string(it - shown.begin()) : "null";
}

// [{"name": "General stamps_flowers_1", "centre": [348, 1472], "size": [384, 384], "rotation": 0,
// "flip": [1, 1]}, ...] in stacking order, the topmost last.
std::string Stamps(StampManager& manager) {
  std::string out = "[";
  for (StampObject* stamp : manager.VisibleStamps()) {
    if (out.size() > 1) out += ", ";
    out += "{\"name\": " + StateReport::JsonString(stamp->SpriteName()) + ", " +
           PlaceJson(ScreenPlaceOf(*stamp->transform())) + ", \"flip\": [" + Number(stamp->FlipX()) + ", " +
           Number(stamp->FlipY()) + "]}";
  }
  return out + "]";
}
// "348,1472 540,1472": the centres on screen in stacking order, for one-line comparisons.
std::string StampPlaces(StampManager& manager) {
  std::string out;
  for (StampObject* stamp : manager.VisibleStamps()) {
    OnScreen place = ScreenPlaceOf(*stamp->transform());
    out += (out.empty() ? "" : " ") + Whole(place.centre.x) + "," + Whole(place.centre.y);
  }
  return StateReport::JsonString(out);
}
// "384x384/0/1,1": size on screen, turn in degrees and flips of each stamp in stacking order.
std::string StampLooks(StampManager& manager) {
  std::string out;
  for (StampObject* stamp : manager.VisibleStamps()) {
    OnScreen place = ScreenPlaceOf(*stamp->transform());
    float turn = std::fmod(std::fmod(place.rotation, 360.0f) + 360.0f, 360.0f);
    out += (out.empty() ? "" : " ") + Whole(place.size.x) + "x" + Whole(place.size.y) + "/" + Whole(turn) + "/" +
           Whole(stamp->FlipX()) + "," + Whole(stamp->FlipY());
  }
  return StateReport::JsonString(out);
}
std::string EditedStamp(StampManager& manager) { return IndexOf(manager.VisibleStamps(), manager.StampInEditMode()); }

std::string Texts(TextManager& manager) {
  std::string out = "[";
  for (TextObject* text : manager.VisibleTexts()) {
    if (out.size() > 1) out += ", ";
    out += "{\"text\": " + StateReport::JsonString(text->Text()) + ", \"font\": " +
           StateReport::JsonString(text->Font()) + ", \"style\": " + std::to_string(text->FontStyleBits()) + ", " +
           PlaceJson(ScreenPlaceOf(*text->transform())) + "}";
  }
  return out + "]";
}
std::string EditedText(TextManager& manager) { return IndexOf(manager.VisibleTexts(), manager.TextInEditMode()); }
std::string Keyboard(TextManager& manager) { return manager.IsKeyboardOpen() ? "true" : "false"; }

void RegisterStateKeys() {
  StateReport::Register("screen", Read<WindowManager>(Screen));
  StateReport::Register("drawingMode", Read<DrawerMain>(Mode));
  StateReport::Register("colour", Read<DrawerMain>(Colour));
  StateReport::Register("canvasSize", Read<Coloring>(CanvasSize));
  StateReport::Register("drawingRect", Read<ZoomContainer>(DrawingRect));
  StateReport::Register("zoom", Read<ZoomContainer>(Zoom));
  StateReport::Register("undoCount", Read<DrawerMain>(UndoCount));
  StateReport::Register("fills", Read<FillDrawer>(Fills));
  StateReport::Register("lines", Read<ZoomContainer>(Lines));
  StateReport::Register("stamps", Read<StampManager>(Stamps));
  StateReport::Register("stampPlaces", Read<StampManager>(StampPlaces));
  StateReport::Register("stampLooks", Read<StampManager>(StampLooks));
  StateReport::Register("editedStamp", Read<StampManager>(EditedStamp));
  StateReport::Register("texts", Read<TextManager>(Texts));
  StateReport::Register("editedText", Read<TextManager>(EditedText));
  StateReport::Register("keyboard", Read<TextManager>(Keyboard));
  StateReport::Register("popup", Read<PopupManager>(Popup));
  StateReport::Register("savedFiles", Read<SaveLoad>(SavedFiles));
  StateReport::Register("drawingFiles", Read<Coloring>(DrawingFiles));
  StateReport::Register("extendBarMode", Read<ShowExtendBar>(ExtendBarMode));
  StateReport::Register("gradientPreset", Read<FillDrawer>(GradientPreset));
  StateReport::Register("lineStyle", Read<LineDrawer>(LineStyle));
  StateReport::Register("lineWidth", Read<LineDrawer>(LineWidth));
  StateReport::Register("lineThickness", Read<LineDrawer>(LineThickness));
  StateReport::Register("selectBar", Read<ShowSelectBar>(SelectBar));
  IndexScriptState::Register();
  SplashScriptState::Register();
  PerformanceScriptState::Register();
}

}  // namespace

std::string NoPageNamed(std::string_view name) { return "no page named \"" + std::string(name) + "\""; }

void CanvasScriptCommands::Register() {
  using K = ScriptArgKind;
  struct Command {
    const char* name;
    eng::ScriptSignature signature;
    eng::ScriptHandler action;
  };
  static const Command kCommands[] = {
      {"open-page", {{{K::Word, "NAME"}}}, OpenPage},
      {"open-blank", {}, OpenBlank},
      {"open-saved", {{{K::Word, "NAME"}}}, OpenSaved},
      {"select-colour", {{{K::Channel, "R"}, {K::Channel, "G"}, {K::Channel, "B"}}}, SelectColour},
      // A gradient beside the presets, for focused checks of the painter.
      {"select-gradient", {{{K::Word, "TYPE"}, {K::Number, "INTENSITY"}}}, SelectGradient},
      // A brush by name, for focused checks of the line tool.
      {"select-brush", {{{K::Word, "NAME"}}}, SelectBrush},
  };
  for (const Command& command : kCommands)
    eng::ScriptCommands::Register(command.name, command.signature, command.action);
  RegisterStateKeys();
}
