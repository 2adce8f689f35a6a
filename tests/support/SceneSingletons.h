// Every test builds a new engine, so the scene singletons must forget the previous one (whose
// destruction marked them as quitting).
#pragma once

#include "canvas/CanvasBackground.h"
#include "canvas/DrawerMain.h"
#include "canvas/FillDrawer.h"
#include "canvas/InputKeyManager.h"
#include "canvas/ZoomContainer.h"
#include "catalogue/InitColoringpageIndex.h"
#include "chrome/PopupManager.h"
#include "colour/ColorPickerManager.h"
#include "colour/ComplexColorbar.h"
#include "colour/MainColorBarController.h"
#include "colour/ShowExtendBar.h"
#include "decorations/StampManager.h"
#include "decorations/TextManager.h"
#include "persistence/DayTool.h"
#include "persistence/SaveLoad.h"
#include "session/Coloring.h"
#include "session/WindowManager.h"

// The calls are static, so no engine or instance has to exist when this runs. A singleton missing
// from the list keeps what it held from one test to the next, so a new one that scene tests use
// needs its line here; SocialManager is not among them, and its own fixture resets it. Being
// inline, the function can be included by several sources of one program.
inline void ResetSceneSingletonsForTests() {
  StampManager::ResetForTests();
  TextManager::ResetForTests();
  FillDrawer::ResetForTests();
  DrawerMain::ResetForTests();
  ZoomContainer::ResetForTests();
  CanvasBackground::ResetForTests();
  Coloring::ResetForTests();
  WindowManager::ResetForTests();
  InputKeyManager::ResetForTests();
  PopupManager::ResetForTests();
  ComplexColorbar::ResetForTests();
  ColorPickerManager::ResetForTests();
  MainColorBarController::ResetForTests();
  ShowExtendBar::ResetForTests();
  DayTool::ResetForTests();
  SaveLoad::ResetForTests();
  InitColoringpageIndex::ResetForTests();
}
