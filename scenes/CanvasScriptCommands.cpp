#include "scenes/CanvasScriptCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "canvas/DrawerMain.h"
#include "canvas/FillDrawer.h"
#include "canvas/ZoomContainer.h"
#include "catalogue/ColoringPageModel.h"
#include "chrome/PopupManager.h"
#include "chrome/SettingsTheme.h"
#include "persistence/SaveLoad.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/backend/Backend.h"
#include "platform/backend/ScriptCommands.h"
#include "platform/backend/StateReport.h"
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

bool IsCataloguePage(const std::string& name) {
  const auto& pages = SettingsTheme::ColoringPagesInCategory();
  return std::any_of(pages.begin(), pages.end(), [&](const auto& page) { return page.first == name; }) ||
         eng::Resources::Exists("ColoringPages/1024/" + name);
}

// Like the user: leave the canvas for the index, then open from there.
void LeaveCanvas() {
  WindowManager* windows = WindowManager::Instance();
  if (windows->ActiveScreen() != WindowManager::ScreenType::index) windows->SwitchToPage(WindowManager::ScreenType::index);
}

void WaitForOpening(ScriptHost& host) {
  for (int i = 0; i < kMaxOpeningFrames && Coloring::Instance()->BusyLoadingColoringPage(); ++i) host.RunFrames(1);
}

ScriptOutcome OpenPage(ScriptHost& host, const std::vector<ScriptValue>& args) {
  const std::string& name = args.at(0).text;
  if (!IsCataloguePage(name)) {
    eng::Log::Warning("open-page: no catalogue page is named " + name);
    return ScriptOutcome::Fail(eng::kExitFailure, "no catalogue page is named '" + name + "'");
  }
  LeaveCanvas();
  Coloring::Instance()->StartNormalColoring(std::make_shared<ColoringPageModel>(name, ColoringPageTypes::CleanColoringPage),
                                            true, true);
  WaitForOpening(host);
  return ScriptOutcome::Ok();
}

ScriptOutcome OpenBlank(ScriptHost& host, const std::vector<ScriptValue>&) {
  LeaveCanvas();
  Coloring::Instance()->ShowClearCanvas();
  WaitForOpening(host);
  return ScriptOutcome::Ok();
}

ScriptOutcome SelectColour(ScriptHost&, const std::vector<ScriptValue>& args) {
  DrawerMain::Instance()->ChangeCurColor({args[0].Float() / 255, args[1].Float() / 255, args[2].Float() / 255, 1});
  return ScriptOutcome::Ok();
}

std::string Number(double value) { return StateReport::JsonNumber(std::round(value * 100) / 100); }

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

std::string ColourText(eng::Color colour) {
  eng::Color32 c = eng::Color32::From(colour);
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

std::string DrawingRect() {
  ZoomContainer* zoom = ZoomContainer::Instance();
  auto corners = zoom->transform()->GetWorldCorners();
  eng::Log::Info("DBG " + zoom->gameObject()->name() + " " + std::to_string(zoom->transform()->sizeDelta().x) + " rect " + std::to_string(zoom->transform()->isRect()));
  return "[" + Number(corners[0].x) + "," + Number(corners[0].y) + "," + Number(corners[2].x - corners[0].x) + "," +
         Number(corners[2].y - corners[0].y) + "]";
}

int LiveFillAreas() {
  const auto& areas = FillDrawer::Instance()->FillObjects();
  return static_cast<int>(std::count_if(areas.begin(), areas.end(), [](const auto& area) { return area.get() != nullptr; }));
}

std::string SavedFiles() {
  std::string out = "[";
  for (const auto& [name, time] : SaveLoad::getSavedDrawingFileNames())
    out += (out.size() > 1 ? "," : "") + StateReport::JsonString(name);
  return out + "]";
}

void RegisterStateKeys() {
  StateReport::Register("screen",
                        [] { return StateReport::JsonString(WindowManager::Name(WindowManager::Instance()->ActiveScreen())); });
  StateReport::Register("drawingMode",
                        [] { return StateReport::JsonString(ModeName(DrawerMain::Instance()->ActiveDrawingMode())); });
  StateReport::Register("colour", [] { return StateReport::JsonString(ColourText(DrawerMain::Instance()->CurColor())); });
  StateReport::Register("canvasSize", [] {
    eng::Vec2Int size = Coloring::Instance()->CurrentDrawing()->DrawingSizeInt;
    return StateReport::JsonString(std::to_string(size.x) + "x" + std::to_string(size.y));
  });
  StateReport::Register("drawingRect", DrawingRect);
  StateReport::Register("zoom", [] { return Number(ZoomContainer::Instance()->CurrentZoomFactor().x); });
  StateReport::Register("undoCount",
                        [] { return std::to_string(DrawerMain::Instance()->UndoStack().size()); });
  StateReport::Register("fills", [] { return std::to_string(LiveFillAreas()); });
  // Lines, stamps and texts arrive with their tools.
  for (const char* key : {"lines", "stamps", "texts"}) StateReport::Register(key, [] { return std::string("0"); });
  StateReport::Register("popup",
                        [] { return StateReport::JsonString(PopupManager::Name(PopupManager::Instance()->CurrentlyOpenPopup())); });
  StateReport::Register("savedFiles", SavedFiles);
}

}  // namespace

void CanvasScriptCommands::Register() {
  eng::ScriptCommands::Register("open-page", {{{ScriptArgKind::Word, "NAME"}}}, OpenPage);
  eng::ScriptCommands::Register("open-blank", {}, OpenBlank);
  eng::ScriptCommands::Register(
      "select-colour", {{{ScriptArgKind::Channel, "R"}, {ScriptArgKind::Channel, "G"}, {ScriptArgKind::Channel, "B"}}},
      SelectColour);
  RegisterStateKeys();
}
