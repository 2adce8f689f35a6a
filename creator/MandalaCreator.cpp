/*
 * Runs the screen on which a mandala is drawn: it binds the tools found in the scene, keeps the
 * symmetry segment count with its guide lines, and tracks strokes for snapping, undo and redo. For
 * a stroke, addLineToUndoStackBeforeAddingPoints must come before adLinePoints, because points are
 * filed under the number in undoCounterForPointsInLines. The pixel map holds what snapping
 * searches, while markedPointsOfGroup keeps the source points for a redo. The closing methods lead
 * from the design through saving to colouring it or back to the index.
 */
#include "creator/MandalaCreator.h"

#include <algorithm>
#include <cmath>

#include "canvas/DrawerMain.h"
#include "canvas/UndoStackObject.h"
#include "canvas/ZoomContainer.h"
#include "catalogue/CategoryModel.h"
#include "catalogue/ColoringPageCategoryType.h"
#include "catalogue/ColoringPageModel.h"
#include "catalogue/InitColoringpageIndex.h"
#include "chrome/Analytics.h"
#include "chrome/PopupManager.h"
#include "creator/FreehandMandalaDrawer.h"
#include "creator/MasterMandalaDrawer.h"
#include "persistence/SaveLoad.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "platform/lines/LineRenderer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"
#include "session/Coloring.h"
#include "session/WindowManager.h"

using eng::Vec2;

namespace {

// Accepts null, so a scene may leave a button unassigned.
void SetActiveIfPresent(eng::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

// A guide line is coloured through whichever picture it carries.
void Colour(eng::GameObject* object, eng::Color color) {
  if (!object) return;
  if (auto* line = object->GetComponent<eng::LineRenderer>()) line->SetColor(color);
  if (auto* graphic = object->GetComponent<eng::Graphic>()) graphic->SetColor(color);
}

}  // namespace

float MandalaCreator::LineThicknessFor(int screenHeight) {
  // The minimum takes over on low screens, where the proportional width would fall below it.
  return std::max(lineThicknessFactorOfScreenHieght * static_cast<float>(screenHeight), MIN_LINE_THICKNESS);
}

int MandalaCreator::SnapDistanceFor(int screenHeight) {
  return static_cast<int>(std::nearbyint(static_cast<double>(screenHeight) * LINE_SNAP_FACTOR_OF_SCREEN_HEIGHT));
}

Vec2 MandalaCreator::ZoomPosition() {
  ZoomContainer* zoom = ZoomContainer::Instance();
  if (!zoom) return {};
  eng::Vec3 p = zoom->transform()->position();
  return {p.x, p.y};
}

float MandalaCreator::ZoomScale() {
  ZoomContainer* zoom = ZoomContainer::Instance();
  float scale = zoom ? zoom->CurrentZoomFactor().x : 1;
  // The result is above zero in every case, which matters because callers divide by it; 1 stands
  // in for a missing container and for an unusable scale.
  return scale > 0 ? scale : 1;
}

// Searches inactive objects too and creates nothing, unlike a scene singleton's Instance(); null
// means there is no creator or no engine.
MandalaCreator* MandalaCreator::InScene() {
  eng::Engine* engine = eng::Engine::Current();
  if (!engine) return nullptr;
  std::vector<MandalaCreator*> found = engine->FindComponents<MandalaCreator>(true);
  return found.empty() ? nullptr : found.front();
}

void MandalaCreator::Start() {
  SetNumberOfSegments(START_NUMBER_OF_SEGMENTS);
  highlightHelperlines(false);
  unzoomedLineThickness = LineThicknessFor(eng::Screen::height());
  lineTexture = eng::Resources::LoadTexture(LINE_TEXTURE);
  lineCap = eng::Resources::LoadTexture(LINE_CAP_TEXTURE);
  if (!lineTexture || !lineCap) eng::Log::Warning("MandalaCreator: the creator's line pictures are missing");
  eng::RegisterEndCap(END_CAP, lineTexture, lineCap);
  // Segment count, line thickness and end cap are set before this call, because it runs each
  // tool's AppStart, which may already make lines.
  BindTools();
  distanceForLineSnap = SnapDistanceFor(eng::Screen::height());
  SetOkButtonStatus(false);
}

// Creates the container on first use and returns it afterwards; without a creator canvas the
// answer is null.
eng::Transform* MandalaCreator::FinishedStrokes() {
  if (!creatorCanvas) return nullptr;
  if (!finishedStrokes) {
    finishedStrokes = eng::GameObject::Create("FinishedStrokes", creatorCanvas);
    finishedStrokes->transform()->MakeRect();
  }
  return finishedStrokes->transform();
}

// Takes the first component that implements IDrawer, on an inactive object too. A missing object
// or one without a drawer gives null, and the code below treats that tool as absent.
IDrawer* MandalaCreator::FindTool(const char* objectName) {
  eng::GameObject* object = eng::GameObject::FindIncludingInactive(objectName);
  if (!object) return nullptr;
  for (const auto& component : object->components())
    if (auto* drawer = dynamic_cast<IDrawer*>(component.get())) return drawer;
  return nullptr;
}

void MandalaCreator::BindTools() {
  freehandMandalaDrawer = FindTool(FREEHAND_OBJECT);
  straightLineMandalaDrawer = FindTool(STRAIGHT_OBJECT);
  ellipseMandalaDrawer = FindTool(ELLIPSE_OBJECT);
  diamondMandalaDrawer = FindTool(DIAMOND_OBJECT);
  triangleMandalaDrawer = FindTool(TRIANGLE_OBJECT);
  mirroredMandalaDrawer = FindTool(MIRROR_OBJECT);
  // The mirror tool is the initial choice, so drawing has no active tool if the scene lacks it.
  activeCreatorDrawingTool = mirroredMandalaDrawer;
  for (IDrawer* tool : {freehandMandalaDrawer, straightLineMandalaDrawer, ellipseMandalaDrawer, triangleMandalaDrawer,
                        diamondMandalaDrawer, mirroredMandalaDrawer}) {
    if (!tool) continue;
    tool->AppStart();
    tool->SetSortingLayer("Background");
  }
}

// Leaves out absent tools, so callers can use each entry without a null check.
std::vector<IDrawer*> MandalaCreator::Tools() const {
  std::vector<IDrawer*> tools;
  for (IDrawer* tool : {freehandMandalaDrawer, straightLineMandalaDrawer, ellipseMandalaDrawer, diamondMandalaDrawer,
                        triangleMandalaDrawer, mirroredMandalaDrawer})
    if (tool) tools.push_back(tool);
  return tools;
}

void MandalaCreator::SetNumberOfSegments(int number) {
  numberOfSegments = number;
  // The slider is touched only when it shows another number, and without notifying, so a value
  // that came from the slider does not call back into this method.
  if (segmentSlider && static_cast<int>(std::nearbyint(segmentSlider->value())) != number)
    segmentSlider->SetValueWithoutNotify(static_cast<float>(number));
  setHelperLines();
}

// While the slider moves, only the guide lines follow, highlighted. Listeners hear the number from
// SetNumberOfSegmentsFromSliderEndDrag, once the drag is over.
void MandalaCreator::SetNumberOfSegmentsFromSlider(float number) {
  SetNumberOfSegments(static_cast<int>(std::nearbyint(number)));
  highlightHelperlines(true);
}

void MandalaCreator::SetNumberOfSegmentsFromSliderEndDrag() {
  OnChangeNumberOfSegements.Raise(numberOfSegments);
  highlightHelperlines(false);
  Analytics::LogEvent("creator_segments", {"count", numberOfSegments});
  eng::Log::Info("MandalaCreator: segments " + std::to_string(numberOfSegments));
}

void MandalaCreator::setHelperLines() {
  for (const eng::Ref<eng::GameObject>& line : helperLines)
    if (line) eng::GameObject::Destroy(line.get());
  // The old lines go before the check below, so choosing a single segment leaves no guide lines on
  // screen.
  helperLines.clear();
  if (numberOfSegments < 2 || !helperLineMaster || !helperLinesParent) return;
  for (int i = 0; i < numberOfSegments; ++i) {
    eng::GameObject* line = helperLineMaster(helperLinesParent);
    if (!line) continue;
    eng::Transform* t = line->transform();
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalScale({1, 1, 1});
    t->SetLocalRotation(static_cast<float>(i) * 360.0f / static_cast<float>(numberOfSegments));
    line->SetActive(true);
    helperLines.emplace_back(line);
  }
  highlightHelperlines(false);
}

void MandalaCreator::ShowHelperLines(bool doshow) {
  if (helperLinesParent) helperLinesParent->gameObject()->SetActive(doshow);
}

void MandalaCreator::highlightHelperlines(bool highlighted) {
  if (numberOfSegments < 2) return;
  for (const eng::Ref<eng::GameObject>& line : helperLines)
    Colour(line.get(), highlighted ? higlightedHelperlineColor : passiveHelperLineColor);
}

void MandalaCreator::ChooseTool(IDrawer* tool, const char* name) {
  // A tool the scene lacks leaves the current choice as it is.
  if (!tool) return;
  activeCreatorDrawingTool = tool;
  Analytics::LogEvent("creator_tool", {"name", name});
  // Raised although the number is unchanged, so listeners receive the current count whenever a
  // tool is chosen.
  OnChangeNumberOfSegements.Raise(numberOfSegments);
  if (DrawerMain* drawer = DrawerMain::Instance()) drawer->ChangeDrawingModeToMandalaCreator(true);
  eng::Log::Info(std::string("MandalaCreator: tool ") + name);
}

// Acts only on true, so a control reporting that it was switched off cannot replace the tool just
// chosen. The five methods below follow the same rule.
void MandalaCreator::setDrawerToFreehand(bool on) {
  if (on) ChooseTool(freehandMandalaDrawer, "freehand");
}
void MandalaCreator::setDrawerToStraight(bool on) {
  if (on) ChooseTool(straightLineMandalaDrawer, "straight");
}
void MandalaCreator::setDrawerToEllipse(bool on) {
  if (on) ChooseTool(ellipseMandalaDrawer, "ellipse");
}
void MandalaCreator::setDrawerToSquare(bool on) {
  if (on) ChooseTool(diamondMandalaDrawer, "diamond");
}
void MandalaCreator::setDrawerToTriangle(bool on) {
  if (on) ChooseTool(triangleMandalaDrawer, "triangle");
}
void MandalaCreator::setDrawerToSymmetry(bool on) {
  if (on) ChooseTool(mirroredMandalaDrawer, "mirror");
}

void MandalaCreator::addLineToUndoStackBeforeAddingPoints(const std::string& baseLineName, int numberOffSymSegments,
                                                          const void* caller) {
  // A stroke from mirrorPencil joins the newest group instead of opening one, so it shares a
  // number with the stroke before it. If an ordinary stroke opens group 5, a mirrored one
  // following it is also recorded under 5, with the mirrored flag set. A null caller counts as
  // ordinary.
  const bool mirrored = caller && caller == mirrorPencil;
  if (!mirrored) {
    pointsInLines.OpenGroup(++undoCounterForPointsInLines);
    // Drops points still stored under a number that is used again, or a redo would mark them with
    // the new stroke.
    markedPointsOfGroup[undoCounterForPointsInLines].clear();
  }
  if (DrawerMain* drawer = DrawerMain::Instance())
    drawer->addToUndoStack(
        {UndoAction::RemoveSymmetryLines, baseLineName, numberOffSymSegments, undoCounterForPointsInLines, mirrored});
}

void MandalaCreator::adLinePoints(const std::vector<Vec2>& linePoints) {
  adLinePoints(linePoints, 0, static_cast<int>(linePoints.size()));
}

// Marks the range up to, but not including, endIndex and stores a copy of the same points. The
// segment count and zoom of this moment go with the copy, so a redo sets the right pixels even
// after either has changed.
void MandalaCreator::adLinePoints(const std::vector<Vec2>& linePoints, int startIndex, int endIndex) {
  const float zoom = ZoomScale();
  pointsInLines.Mark(linePoints, startIndex, endIndex, numberOfSegments, zoom, undoCounterForPointsInLines);
  const int size = static_cast<int>(linePoints.size());
  if (startIndex < 0 || startIndex >= std::min(endIndex, size)) return;
  const int from = startIndex, to = std::min(endIndex, size);
  markedPointsOfGroup[undoCounterForPointsInLines].push_back(
      {{linePoints.begin() + from, linePoints.begin() + to}, numberOfSegments, zoom});
}

Vec2 MandalaCreator::NearestLinePointInDirection(Vec2 point, Vec2 direction) const {
  // The point is in screen pixels while the snap distance counts canvas pixels, so the zoom is
  // passed along to convert between them.
  return pointsInLines.Nearest(point, direction, distanceForLineSnap, ZoomScale());
}

// Clears only the pixels. The stored points stay, because redoLastLinePoints draws the group again
// from them.
void MandalaCreator::undoLastLinePoints(int undoPointer) { pointsInLines.Unmark(undoPointer); }

void MandalaCreator::redoLastLinePoints(int undoPointer) {
  // Starts with an empty pixel list, which the marking below fills again. Pixels of older strokes
  // are skipped, so a later undo still leaves those strokes whole.
  pointsInLines.OpenGroup(undoPointer);
  auto found = markedPointsOfGroup.find(undoPointer);
  if (found == markedPointsOfGroup.end()) return;
  for (const MarkedPoints& marked : found->second)
    pointsInLines.Mark(marked.points, 0, static_cast<int>(marked.points.size()), marked.segments, marked.zoom,
                       undoPointer);
}

void MandalaCreator::CreateAllPointsInLines() {
  Coloring* coloring = Coloring::Instance();
  const CurrentDrawingModel* drawing = coloring ? coloring->CurrentDrawing() : nullptr;
  // Without a drawing the map is 0 by 0 and snapping finds nothing.
  CreateAllPointsInLines(drawing ? drawing->DrawingSizeInt : eng::Vec2Int{0, 0});
}

void MandalaCreator::CreateAllPointsInLines(eng::Vec2Int size) { pointsInLines.Allocate(size); }

void MandalaCreator::registerNewMandalaLines(const std::vector<eng::LineRenderer*>& lines) {
  // The width at this moment becomes the line's default; registering the same line again replaces
  // it.
  for (eng::LineRenderer* line : lines)
    if (line) allMandalaLines[line] = {line, line->width()};
}

// A line's mesh keeps its shape in its own space, so only its width is restyled.
void MandalaCreator::setAllLinesToSmallerWidth() {
  // Works from the registered width, so repeated calls do not shrink a line further. With an
  // unzoomed thickness of 3, a line of 3 becomes max(2.2, 1.8) = 2.2; with 5, a line of 5 becomes
  // max(2.2, 3) = 3. Lines destroyed since their registration are passed over.
  for (auto& [key, entry] : allMandalaLines)
    if (eng::LineRenderer* line = entry.line.get())
      line->SetWidth(std::max(entry.width / unzoomedLineThickness * 2.2f, entry.width * 0.6f));
}

void MandalaCreator::setAllLinesToDefaultWidth() {
  for (auto& [key, entry] : allMandalaLines)
    if (eng::LineRenderer* line = entry.line.get()) line->SetWidth(entry.width);
}

// Sets the flag and both buttons together, so what the user sees agrees with the flag that the
// colouring page methods test.
void MandalaCreator::SetOkButtonStatus(bool active) {
  isMandalaAvailableForColoring = active;
  SetActiveIfPresent(activeOkButton, active);
  SetActiveIfPresent(inactiveOkButton, !active);
}

void MandalaCreator::ClearObjects() {
  WindowManager* windows = WindowManager::Instance();
  // Leaves the strokes alone while the canvas is the active screen.
  if (windows && windows->ActiveScreen() == ScreenType::canvas) return;
  eng::Log::Info("TT2 cleanobjects mandala");
  for (IDrawer* tool : Tools()) tool->ClearObjects();
  pointsInLines.ClearAll();
  pointsInLines.ForgetGroups();
  markedPointsOfGroup.clear();
  allMandalaLines.clear();
  // Numbering starts over, which is why the pixel groups and stored points are dropped above: a
  // new stroke would otherwise meet old entries under its own number.
  undoCounterForPointsInLines = 0;
  SetOkButtonStatus(false);
}

// An empty name means nothing was saved, and callers stop on it. After a successful save the own
// designs are loaded into the index, so the new page can be looked up there by name.
std::string MandalaCreator::SaveDesign() {
  SaveLoad* saving = SaveLoad::Instance();
  if (!saving) return {};
  std::string name = saving->SaveCreatedMandala();
  if (name.empty()) return name;
  if (InitColoringpageIndex* index = InitColoringpageIndex::Instance()) index->LoadOwnCreatedMandalasIntoIndex();
  return name;
}

void MandalaCreator::BtnMakeColoringPage() {
  if (ZoomContainer* zoom = ZoomContainer::Instance()) zoom->ZoomOut();
  // Comes after zooming out, so the button resets the view even when there is nothing to colour
  // yet.
  if (!isMandalaAvailableForColoring) return;
  // The callback captures nothing and asks for the creator only when the user confirms.
  PopupManager::Instance()->OpenPopup(PopupType::MakeColoringpageOfMandala, {},
                                      [] { MandalaCreator::Instance()->BtnCreateMandalaColoringPage(); });
}

// The confirmation closes first, so that a failed save's notification stays up.
void MandalaCreator::BtnCreateMandalaColoringPage() {
  if (ZoomContainer* zoom = ZoomContainer::Instance()) zoom->ResetZoom();
  InitColoringpageIndex* index = InitColoringpageIndex::Instance();
  if (index)
    if (auto category = index->GetCategoryByType(ColoringPageCategoryType::OwnDesign))
      category->SetPreferredVisibility(true);
  PopupManager* popups = PopupManager::Instance();
  popups->CloseAllPopups();
  // Tested again because the status may have changed while the popup was open.
  if (!isMandalaAvailableForColoring) return;
  const std::string name = SaveDesign();
  if (name.empty()) return;
  std::shared_ptr<ColoringPageModel> page;
  // The category is compared as well as the name, since a page elsewhere in the index may carry
  // the same name. The loop does not stop at a match, so the last one counts.
  if (index)
    for (const auto& candidate : index->ColoringPagesIndex)
      if (candidate->Name == name && candidate->Category &&
          candidate->Category->IndexCatType == ColoringPageCategoryType::OwnDesign)
        page = candidate;
  if (!page) {
    eng::Log::Warning("MandalaCreator: the new page " + name + " is not in the index");
    // Takes the wait display down, as no colouring follows on this path.
    popups->ShowWait(false);
    return;
  }
  Coloring::Instance()->StartNormalColoring(page, true, false);
}

// An empty canvas, or no drawer at all, goes straight to the index. Otherwise the popup decides,
// and the yes and no handlers below make the switch.
void MandalaCreator::handleHomeButtonWhenCreating() {
  DrawerMain* drawer = DrawerMain::Instance();
  if (!drawer || drawer->BoolCanvasClear()) {
    WindowManager::Instance()->SwitchToPage(ScreenType::index);
    return;
  }
  PopupManager::Instance()->OpenPopup(PopupType::SaveMandalaGoingHome);
}

// The design is kept in the creator when it could not be written.
void MandalaCreator::handleYesButtonOnSavePopup() {
  PopupManager* popups = PopupManager::Instance();
  popups->CloseAllPopups();
  if (SaveDesign().empty()) return;
  WindowManager::Instance()->SwitchToPage(ScreenType::index);
  // Reached only after a successful save; a failed one returns above with the mark unchanged.
  if (DrawerMain* drawer = DrawerMain::Instance()) drawer->SetBoolSaveNecessary(false);
  popups->ShowWait(false);
}

// Goes to the index without saving and leaves the save mark as it was.
void MandalaCreator::handleNoButtonOnSavePopup() {
  PopupManager::Instance()->CloseAllPopups();
  WindowManager::Instance()->SwitchToPage(ScreenType::index);
}
