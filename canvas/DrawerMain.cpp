// The dispatcher's tools, colour, flags and clearing; touches are in DrawerMainTouches.cpp and
// the undo history in DrawerMainUndo.cpp.
#include "canvas/DrawerMain.h"

#include "canvas/CanvasBackground.h"
#include "canvas/FillDrawer.h"
#include "canvas/InputKeyManager.h"
#include "canvas/ZoomContainer.h"
#include "catalogue/ColoringPageModel.h"
#include "chrome/PopupManager.h"
#include "creator/MandalaCreator.h"
#include "decorations/DecorationEditing.h"
#include "persistence/SaveLoad.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "session/Coloring.h"
#include "session/WindowManager.h"

namespace {

// Searches the named object, inactive ones included, and returns the first of its components that
// implements IDrawer. The result is null when the object or such a component is missing, so each
// use of a bound drawer has to allow for null. The pointer is borrowed: the component still
// belongs to its object.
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

void SetActiveIfPresent(eng::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

// Binding is done here, ahead of Start, because Start already picks the line drawer and calls
// AppStart on the bound drawers.
void DrawerMain::Awake() { BindTools(); }

void DrawerMain::BindTools() {
  drawerSolidLine = FindDrawer("lineDrawerObject");
  drawerStampLine = FindDrawer("stampDrawerObject");
  drawerFloodfill = FindDrawer("fillDrawerObject");
  drawerEraserLine = FindDrawer("eraserDrawerObject");
  drawerText = FindDrawer("textDrawerObject");
  // Line, fill and eraser share one layer, so among these three the stacking order within the
  // layer decides what covers what. "Background" and "Stamps" are also the keys of the counters
  // that ClearObjects resets.
  SetLayer(drawerSolidLine, "Background");
  SetLayer(drawerFloodfill, "Background");
  SetLayer(drawerEraserLine, "Background");
  SetLayer(drawerStampLine, "Stamps");
  SetLayer(drawerText, "Text");
}

void DrawerMain::Start() {
  // The starting tool is set directly, without ActivateTool or SetActiveDrawingMode: no mode event
  // is raised, ActivateDrawer is not called and prevDrawer stays null, which ChangeCurColor treats
  // as the line tool.
  activeDrawer = drawerSolidLine;
  activeDrawingMode = DrawingModes::line;
  curColor = eng::Color::White();
  // The threshold grows with the screen: a height of 1600 pixels gives 1600 / 80 = 20 pixels. The
  // cast keeps the division in floating point.
  minimumDragDistance = static_cast<float>(eng::Screen::height()) / PART_OF_SCREENHEIGHT_USED_FOR_DRAG_SHORT;
  for (IDrawer* drawer : {drawerFloodfill, drawerStampLine, drawerSolidLine, drawerEraserLine, drawerText})
    if (drawer) drawer->AppStart();
  // The screen events are static and the lambdas capture this object, so each subscription carries
  // `this` as its key and OnDestroy must remove all three by the same key.
  WindowManager::OnBeforeScreenChange.Add([this](ScreenType from, ScreenType to) { OnBeforeScreenChange(from, to); },
                                          this);
  WindowManager::OnAfterScreenChange.Add([this](ScreenType from, ScreenType to) { OnAfterScreenChange(from, to); },
                                         this);
  WindowManager::OnAfterScreenChangeAnimation.Add(
      [this](ScreenName from, ScreenName to) { OnAfterScreenChangeAnimation(from, to); }, this);
}

void DrawerMain::OnDestroy() {
  WindowManager::OnBeforeScreenChange.Remove(this);
  WindowManager::OnAfterScreenChange.Remove(this);
  WindowManager::OnAfterScreenChangeAnimation.Remove(this);
  Singleton<DrawerMain>::OnDestroy();
}

// Records and announces the mode only; choosing the tool is ActivateTool's part. The
// ChangeDrawingMode methods call this first, so listeners run while activeDrawer is still the tool
// being left.
void DrawerMain::SetActiveDrawingMode(DrawingModes mode) {
  activeDrawingMode = mode;
  OnDrawingModeChange.Raise(mode);
}

// The event is raised at every call with true, even if drawing was already enabled; disabling
// raises nothing.
void DrawerMain::SetDrawingEnabled(bool enabled) {
  drawingEnabled = enabled;
  if (enabled) OnDrawInputEnabled.Raise();
}

// The eraser and the mandala tools pass false for becomesPrevious, so prevDrawer keeps the tool
// that a new colour returns to. A null drawer is accepted and leaves no tool active.
void DrawerMain::ActivateTool(IDrawer* drawer, bool becomesPrevious) {
  activeDrawer = drawer;
  if (becomesPrevious) prevDrawer = drawer;
  if (drawer) drawer->ActivateDrawer();
}

void DrawerMain::EndStampAndTextEditing() {
  DecorationEditing::EndStampEditing();
  DecorationEditing::EndTextEditing();
}

void DrawerMain::ShowSettingsButtons(bool fill, bool line) {
  SetActiveIfPresent(fillSettingsButton, fill);
  SetActiveIfPresent(lineSettingsButton, line);
}

// The colour bar follows each switch through OnDrawingModeChange.
void DrawerMain::ChangeDrawingModeToLine(bool on) {
  if (!on) return;
  eng::Log::Info("ChangeDrawingMode to Line");
  DecorationEditing::EndTextEditing();
  DecorationEditing::EndStampEditing();
  SetActiveDrawingMode(DrawingModes::line);
  ActivateTool(drawerSolidLine, true);
  ShowSettingsButtons(false, true);
  if (WindowManager* windows = WindowManager::Instance()) windows->DoShowBar("colorbar");
  // When ChangeCurColor leads here from erasing, listeners hear this event twice for one colour:
  // once from there and once from this line.
  afterColorChange.Raise();
  InputKeyManager::Instance()->UserPressedButton(InputKeyManager::Buttons::FillSettingsSetInVisible);
}

void DrawerMain::ChangeDrawingModeToFill(bool on) {
  if (!on) return;
  EndStampAndTextEditing();
  SetActiveDrawingMode(DrawingModes::fill);
  ActivateTool(drawerFloodfill, true);
  if (WindowManager* windows = WindowManager::Instance()) {
    windows->HideExtendBar();
    windows->DoShowBar("colorbar");
  }
  ShowSettingsButtons(true, false);
  InputKeyManager::Instance()->UserPressedButton(InputKeyManager::Buttons::FillSettingsSetVisible);
}

// A switch that does not come from the tool's toggle turns the toggle on, whose change comes back here.
void DrawerMain::ChangeDrawingModeToStamp(bool on) {
  if (!on) return;
  WindowManager* windows = WindowManager::Instance();
  // Nothing has been changed before this early return, so the whole switch is carried out by the
  // later call, when the toggle reads as on. Without a window manager or a toggle the switch goes
  // straight on.
  if (windows && windows->StampButton && !windows->StampButton->isOn()) {
    windows->ActivateDrawingToolButton("Stamp", false);
    return;
  }
  // Only text editing ends here; a stamp being edited stays so as the stamp tool takes over.
  // ChangeDrawingModeToText does the reverse.
  DecorationEditing::EndTextEditing();
  SetActiveDrawingMode(DrawingModes::stamp);
  ActivateTool(drawerStampLine, true);
  if (!windows) return;
  windows->StartStampBarScrollHint();
  windows->DoShowBar("stampbar");
  windows->HideExtendBar();
}

void DrawerMain::ChangeDrawingModeToText(bool on) {
  if (!on) return;
  WindowManager* windows = WindowManager::Instance();
  if (windows && windows->TextButton && !windows->TextButton->isOn()) {
    windows->ActivateDrawingToolButton("Text", false);
    return;
  }
  DecorationEditing::EndStampEditing();
  SetActiveDrawingMode(DrawingModes::text);
  ActivateTool(drawerText, true);
  if (windows) {
    windows->StartTextBarScrollHint();
    windows->DoShowBar("fontbar");
    windows->HideExtendBar();
  }
  ShowSettingsButtons(false, false);
  InputKeyManager::Instance()->UserPressedButton(InputKeyManager::Buttons::FillSettingsSetInVisible);
}

void DrawerMain::ChangeDrawingModeToEraser(bool on) {
  if (!on) return;
  DecorationEditing::EndTextEditing();
  DecorationEditing::EndStampEditing();
  SetActiveDrawingMode(DrawingModes::erase);
  // prevDrawer is left alone. Fill, then eraser, then a new colour leads back to fill.
  ActivateTool(drawerEraserLine, false);
  if (WindowManager* windows = WindowManager::Instance()) {
    windows->HideExtendBar();
    windows->DoShowBar("colorbar");
  }
}

void DrawerMain::ChangeDrawingModeToMandalaCreator(bool on) {
  if (!on) return;
  SetActiveDrawingMode(DrawingModes::erase);
  MandalaCreator* creator = MandalaCreator::InScene();
  // Without a creator in the scene the active tool becomes null, which ChangeCurColor and
  // SetFloodfillEnabled check for.
  ActivateTool(creator ? creator->ActiveCreatorDrawingTool() : nullptr, false);
  if (WindowManager* windows = WindowManager::Instance()) windows->HideExtendBar();
}

void DrawerMain::SetFloodfillEnabled(bool status) {
  if (fillToolButton) fillToolButton->SetActive(status);
  // The test for a non-null activeDrawer matters: with no active tool and no bound fill drawer,
  // two nulls would compare equal and force a switch to the line tool.
  if (!status && activeDrawer && activeDrawer == drawerFloodfill) {
    ChangeDrawingModeToLine(true);
    WindowManager::Instance()->ActivateDrawingToolButton("Line", false);
  }
}

void DrawerMain::ActivateRainbow() {
  if (activeDrawingMode != DrawingModes::erase) return;
  ChangeDrawingModeToLine(true);
  WindowManager::Instance()->ActivateDrawingToolButton("Line", false);
}

// A new colour while erasing goes back to the tool used before the eraser.
void DrawerMain::ChangeCurColor(eng::Color newColor) {
  // ChangeColor takes no argument, so the new colour has to be stored before the tool is told.
  curColor = newColor;
  if (activeDrawer) activeDrawer->ChangeColor();
  for (eng::Image* image : coloredImages)
    if (image) image->SetColor(curColor);
  afterColorChange.Raise();
  if (WindowManager* windows = WindowManager::Instance())
    windows->SetButtonbackgroundsOnWhiteColor(IsNearWhite(curColor));
  if (activeDrawingMode != DrawingModes::erase) return;
  // Only fill is returned to as such. A previous stamp or text tool, or none at all, gives the
  // line tool, since a colour was just picked.
  bool fill = prevDrawer && prevDrawer == drawerFloodfill;
  if (fill) ChangeDrawingModeToFill(true);
  else ChangeDrawingModeToLine(true);
  WindowManager::Instance()->ActivateDrawingToolButton(fill ? "Fill" : "Line", false);
}

bool DrawerMain::IsNearWhite(eng::Color color) {
  // Full yellow (1, 1, 0) gives 0.299 + 0.587 = 0.886 and counts as near white; a grey of 0.8
  // gives 0.8 and does not. Alpha plays no part.
  return 0.299f * color.r + 0.587f * color.g + 0.114f * color.b > NEAR_WHITE_GREY;
}

void DrawerMain::ChangeCurColor(const eng::Image* newColorObject) {
  if (newColorObject) ChangeCurColor(newColorObject->color());
}

void DrawerMain::askClear() {
  // An already clear canvas opens no popup and leaves stamp and text editing as it was.
  if (boolCanvasClear) return;
  EndStampAndTextEditing();
  // The callback asks for the instance when the user confirms, so it holds no pointer to this
  // object while the popup is open.
  PopupManager::Instance()->OpenPopup(PopupType::ClearDrawing, {},
                                      [] { DrawerMain::Instance()->BtnConfirmedClearTheCanvas(); });
}

void DrawerMain::BtnConfirmedClearTheCanvas() {
  eng::Log::Info("User confirmed clearing the canvas. Here we go!");
  ClearCanvas();
  ZoomContainer::Instance()->ZoomOut();
  Coloring* coloring = Coloring::Instance();
  const CurrentDrawingModel* drawing = coloring ? coloring->CurrentDrawing() : nullptr;
  if (!drawing) return;
  const auto& page = drawing->ColoringPage;
  // The fill arrays are reset to the drawing's size only for a normal colouring page on the canvas
  // screen. In other cases the work ends with the cleared canvas and the zoom-out.
  if (WindowManager::Instance()->ActiveScreen() == ScreenType::canvas && page && page->IsNormalColoringPage()) {
    FillDrawer* fill = FillDrawer::Instance();
    fill->ResetFillArrays(coloring->BoolReadingColor(), drawing->DrawingSizeInt);
    fill->initProcessColor(coloring->BoolReadingColor());
  }
}

void DrawerMain::ClearCanvas() {
  eng::Log::Info("DrawerMain: Clear Canvas");
  OnClearCanvas.Raise();
  ClearObjects();
  CanvasBackground::Instance()->SetVisibilityLoadedColoringPage(false);
  DecorationEditing::ResetStampSpawnGrid();
}

void DrawerMain::ClearObjects() {
  for (IDrawer* drawer : {drawerFloodfill, drawerSolidLine, drawerStampLine, drawerEraserLine, drawerText})
    if (drawer) drawer->ClearObjects();
  if (MandalaCreator* creator = MandalaCreator::InScene()) creator->ClearObjects();
  // The history goes with the objects it describes, so afterwards there is nothing to undo or
  // redo.
  clearUndoStack();
  sortingOrder["Background"] = 0;
  sortingOrder["Stamps"] = 0;
  // With this flag set askClear returns at once, until SetBoolCanvasClear or other code of the
  // class lowers it. An emptied canvas also leaves nothing to save.
  boolCanvasClear = true;
  boolSaveNecessary = false;
}

void DrawerMain::OnBeforeScreenChange(ScreenType /*from*/, ScreenType to) {
  // The bar appears before the change to a drawing screen and is hidden only after the change away
  // from one, so it is present throughout both transitions. Moving between the two drawing screens
  // leaves it shown.
  if (bottomToolBar && (to == ScreenType::canvas || to == ScreenType::MandalCreator)) bottomToolBar->SetActive(true);
}

void DrawerMain::OnAfterScreenChange(ScreenType /*from*/, ScreenType to) {
  if (bottomToolBar && to != ScreenType::canvas && to != ScreenType::MandalCreator) bottomToolBar->SetActive(false);
}

// A drawing still being saved, or brought back because its save failed, is not cleared.
void DrawerMain::OnAfterScreenChangeAnimation(ScreenName from, ScreenName to) {
  if (to != ScreenName::Index) return;
  if (from != ScreenName::Mystery && from != ScreenName::EmptyColoringPage && from != ScreenName::NormalColoring)
    return;
  eng::Log::Info("OnAfterScreenchange try to clear the canvas...");
  SaveLoad* saving = SaveLoad::Instance();
  // The active screen is asked for again instead of relying on `to`, because the canvas may be
  // back in front by the time the animation has ended.
  if ((saving && saving->BusySaving()) || WindowManager::Instance()->ActiveScreen() == ScreenType::canvas) return;
  ClearCanvas();
}
