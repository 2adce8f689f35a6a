// The dispatcher's tools, colour, flags and clearing; touches are in DrawerMainTouches.cpp and
// the undo history in DrawerMainUndo.cpp.
#include "canvas/DrawerMain.h"
#include "colour/MainColorBarController.h"
#include "colour/ShowExtendBar.h"

#include <cmath>

#include "canvas/CanvasBackground.h"
#include "canvas/FillDrawer.h"
#include "canvas/InputKeyManager.h"
#include "canvas/ZoomContainer.h"
#include "catalogue/ColoringPageModel.h"
#include "chrome/PopupManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Image.h"
#include "session/Coloring.h"
#include "session/WindowManager.h"

namespace {

IDrawer* FindDrawer(const char* objectName) {
  eng::GameObject* object = eng::GameObject::FindIncludingInactive(objectName);
  if (!object) return nullptr;
  for (const auto& component : object->components())
    if (auto* drawer = dynamic_cast<IDrawer*>(component.get())) return drawer;
  return nullptr;
}

void SetLayer(IDrawer* drawer, const char* layer) {
  if (drawer) drawer->SetSortingLayer(layer);
}

}  // namespace

void DrawerMain::Awake() { BindTools(); }

void DrawerMain::BindTools() {
  drawerSolidLine = FindDrawer("lineDrawerObject");
  drawerStampLine = FindDrawer("stampDrawerObject");
  drawerFloodfill = FindDrawer("fillDrawerObject");
  drawerEraserLine = FindDrawer("eraserDrawerObject");
  drawerText = FindDrawer("textDrawerObject");
  SetLayer(drawerSolidLine, "Background");
  SetLayer(drawerFloodfill, "Background");
  SetLayer(drawerEraserLine, "Background");
  SetLayer(drawerStampLine, "Stamps");
  SetLayer(drawerText, "Text");
}

void DrawerMain::Start() {
  activeDrawer = drawerSolidLine;
  activeDrawingMode = DrawingModes::line;
  curColor = eng::Color::White();
  minimumDragDistance = static_cast<float>(eng::Screen::height()) / PART_OF_SCREENHEIGHT_USED_FOR_DRAG_SHORT;
  for (IDrawer* drawer : {drawerFloodfill, drawerStampLine, drawerSolidLine, drawerEraserLine, drawerText})
    if (drawer) drawer->AppStart();
  WindowManager::OnBeforeScreenChange.Add(
      [this](WindowManager::ScreenType from, WindowManager::ScreenType to) { OnBeforeScreenChange(from, to); }, this);
  WindowManager::OnAfterScreenChange.Add(
      [this](WindowManager::ScreenType from, WindowManager::ScreenType to) { OnAfterScreenChange(from, to); }, this);
  WindowManager::OnAfterScreenChangeAnimation.Add(
      [this](WindowManager::ScreenName from, WindowManager::ScreenName to) { OnAfterScreenChangeAnimation(from, to); },
      this);
}

void DrawerMain::OnDestroy() {
  WindowManager::OnBeforeScreenChange.Remove(this);
  WindowManager::OnAfterScreenChange.Remove(this);
  WindowManager::OnAfterScreenChangeAnimation.Remove(this);
  Singleton<DrawerMain>::OnDestroy();
}

void DrawerMain::SetActiveDrawingMode(DrawingModes mode) {
  activeDrawingMode = mode;
  OnDrawingModeChange.Raise(mode);
}

void DrawerMain::SetDrawingEnabled(bool enabled) {
  drawingEnabled = enabled;
  if (enabled) OnDrawInputEnabled.Raise();
}

void DrawerMain::ActivateTool(IDrawer* drawer, bool becomesPrevious) {
  activeDrawer = drawer;
  if (becomesPrevious) prevDrawer = drawer;
  if (drawer) drawer->ActivateDrawer();
}

namespace {
void RebuildColourBar() {
  if (MainColorBarController* bar = MainColorBarController::Instance()) bar->RebuildColorBar();
}
void HideExtendBar() {
  if (ShowExtendBar* extendBar = ShowExtendBar::Instance()) extendBar->SetShown(false);
}
}  // namespace

// Ending stamp and text editing, the rainbow option and the tool settings buttons belong to the
// stamp, text, brush and settings bar pieces; the switches below call them once those exist.
void DrawerMain::ChangeDrawingModeToLine(bool on) {
  if (!on) return;
  eng::Log::Info("ChangeDrawingMode to Line");
  SetActiveDrawingMode(DrawingModes::line);
  ActivateTool(drawerSolidLine, true);
  RebuildColourBar();
  afterColorChange.Raise();
  InputKeyManager::Instance()->UserPressedButton(InputKeyManager::Buttons::FillSettingsSetInVisible);
}

void DrawerMain::ChangeDrawingModeToFill(bool on) {
  if (!on) return;
  SetActiveDrawingMode(DrawingModes::fill);
  ActivateTool(drawerFloodfill, true);
  HideExtendBar();
  RebuildColourBar();
  InputKeyManager::Instance()->UserPressedButton(InputKeyManager::Buttons::FillSettingsSetVisible);
}

void DrawerMain::ChangeDrawingModeToStamp(bool on) {
  if (!on) return;
  SetActiveDrawingMode(DrawingModes::stamp);
  ActivateTool(drawerStampLine, true);
  HideExtendBar();
}

void DrawerMain::ChangeDrawingModeToText(bool on) {
  if (!on) return;
  SetActiveDrawingMode(DrawingModes::text);
  ActivateTool(drawerText, true);
  HideExtendBar();
  InputKeyManager::Instance()->UserPressedButton(InputKeyManager::Buttons::FillSettingsSetInVisible);
}

void DrawerMain::ChangeDrawingModeToEraser(bool on) {
  if (!on) return;
  SetActiveDrawingMode(DrawingModes::erase);
  ActivateTool(drawerEraserLine, false);
  HideExtendBar();
}

void DrawerMain::SetFloodfillEnabled(bool status) {
  if (fillToolButton) fillToolButton->SetActive(status);
  if (!status && activeDrawer && activeDrawer == drawerFloodfill) {
    ChangeDrawingModeToLine(true);
    WindowManager::Instance()->ActivateDrawingToolButton("Line", false);
  }
}

void DrawerMain::ChangeCurColor(eng::Color newColor) {
  curColor = newColor;
  MainColorBarController* bar = MainColorBarController::Instance();
  if (bar) bar->RegisterColorScrollPosition();
  if (activeDrawer) activeDrawer->ChangeColor();
  for (eng::Image* image : coloredImages)
    if (image) image->SetColor(curColor);
  afterColorChange.Raise();
  // Button backgrounds that turn grey for near-white colours come with the tool settings bars.
  if (activeDrawingMode == DrawingModes::erase) {
    bool fill = prevDrawer && prevDrawer == drawerFloodfill;
    if (fill)
      ChangeDrawingModeToFill(true);
    else
      ChangeDrawingModeToLine(true);
    WindowManager::Instance()->ActivateDrawingToolButton(fill ? "Fill" : "Line", false);
  }
  if (bar) bar->RebuildColorBar();
}

void DrawerMain::ChangeCurColor(const eng::Image* newColorObject) {
  if (newColorObject) ChangeCurColor(newColorObject->color());
}

void DrawerMain::askClear() {
  if (boolCanvasClear) return;
  PopupManager::Instance()->OpenPopup(PopupType::ClearDrawing, {},
                                      [] { DrawerMain::Instance()->BtnConfirmedClearTheCanvas(); });
}

void DrawerMain::BtnConfirmedClearTheCanvas() {
  eng::Log::Info("User confirmed clearing the canvas. Here we go!");
  ClearCanvas();
  ZoomContainer::Instance()->ZoomOut();
  const auto& page = Coloring::Instance()->CurrentDrawing()->ColoringPage;
  if (WindowManager::Instance()->ActiveScreen() == WindowManager::ScreenType::canvas && page &&
      page->IsNormalColoringPage()) {
    FillDrawer::Instance()->ResetFillArrays();
    FillDrawer::Instance()->initProcessColor();
  }
}

void DrawerMain::ClearCanvas() {
  eng::Log::Info("DrawerMain: Clear Canvas");
  if (MainColorBarController* bar = MainColorBarController::Instance()) bar->ResetColorBar();
  ClearObjects();
  CanvasBackground::Instance()->SetVisibilityLoadedColoringPage(false);
}

void DrawerMain::ClearObjects() {
  for (IDrawer* drawer : {drawerFloodfill, drawerSolidLine, drawerStampLine, drawerEraserLine, drawerText})
    if (drawer) drawer->ClearObjects();
  clearUndoStack();
  sortingOrder["Background"] = 0;
  sortingOrder["Stamps"] = 0;
  boolCanvasClear = true;
  boolSaveNecessary = false;
}

void DrawerMain::OnBeforeScreenChange(WindowManager::ScreenType /*from*/, WindowManager::ScreenType to) {
  if (bottomToolBar && (to == WindowManager::ScreenType::canvas || to == WindowManager::ScreenType::MandalCreator))
    bottomToolBar->SetActive(true);
}

void DrawerMain::OnAfterScreenChange(WindowManager::ScreenType /*from*/, WindowManager::ScreenType to) {
  if (bottomToolBar && to != WindowManager::ScreenType::canvas && to != WindowManager::ScreenType::MandalCreator)
    bottomToolBar->SetActive(false);
}

void DrawerMain::OnAfterScreenChangeAnimation(WindowManager::ScreenName from, WindowManager::ScreenName to) {
  using Name = WindowManager::ScreenName;
  if (to != Name::Index) return;
  if (from != Name::Mystery && from != Name::EmptyColoringPage && from != Name::NormalColoring) return;
  eng::Log::Info("OnAfterScreenchange try to clear the canvas...");
  // Saving, which may still be busy here, comes with the saving piece.
  ClearCanvas();
}
