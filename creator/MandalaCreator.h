// The mandala creator: the scene singleton behind the creator screen. It holds the number of
// symmetry segments and the guide lines that show them, binds the six symmetric tools and says which
// one receives the strokes, fixes the stroke width and the snapping reach, keeps the line-pixel map
// of finished strokes (so new strokes snap onto them and close regions for the fill) with the
// bookkeeping that lets undo unmark them, and runs the flows that save a design and make it a page.
// It never reads touches: the dispatcher hands every stroke to ActiveCreatorDrawingTool().
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "canvas/IDrawer.h"
#include "core/Singleton.h"
#include "creator/LinePixelMap.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace eng {
class GameObject;
class LineRenderer;
class Slider;
class Texture2D;
class Transform;
}  // namespace eng
class FreehandMandalaDrawer;

class MandalaCreator : public Singleton<MandalaCreator> {
 public:
  static constexpr float lineThicknessFactorOfScreenHieght = 0.0035f;
  static constexpr float MIN_LINE_THICKNESS = 3;
  static constexpr float LINE_SNAP_FACTOR_OF_SCREEN_HEIGHT = 0.008f;
  static constexpr int START_NUMBER_OF_SEGMENTS = 16;
  static constexpr const char* END_CAP = "RoundedEnd_Creator";
  static constexpr const char* LINE_TEXTURE = "LineTextures/Thickline";
  static constexpr const char* LINE_CAP_TEXTURE = "LinecapTextures/Thickline";
  // The scene layer of finished strokes, the only one a saved design captures.
  static constexpr const char* DESIGN_LAYER = "CreatedColoringPage";
  // The tools' scene objects.
  static constexpr const char* FREEHAND_OBJECT = "FreehandMandalaDrawer";
  static constexpr const char* STRAIGHT_OBJECT = "StraightLineMandalaDrawer";
  static constexpr const char* ELLIPSE_OBJECT = "EllipseMandalaDrawer";
  static constexpr const char* DIAMOND_OBJECT = "DiamondMandalaDrawer";
  static constexpr const char* TRIANGLE_OBJECT = "TriangleMandalaDrawer";
  static constexpr const char* MIRROR_OBJECT = "MirroredDrawer";

  // Raised when a segment count is committed and whenever a tool is chosen.
  eng::Event<int> OnChangeNumberOfSegements;

  // Scene values; absent ones are skipped.
  eng::Slider* segmentSlider = nullptr;
  // Makes one guide line under the given parent: a line from the centre up, coloured as a whole.
  std::function<eng::GameObject*(eng::Transform*)> helperLineMaster;
  eng::Transform* helperLinesParent = nullptr;
  eng::Color higlightedHelperlineColor{0.13f, 0.47f, 0.44f, 0.9f};
  eng::Color passiveHelperLineColor{0.42f, 0.37f, 0.46f, 0.35f};
  eng::GameObject* activeOkButton = nullptr;
  eng::GameObject* inactiveOkButton = nullptr;
  // The surface under the zoom container that every stroke line hangs under.
  eng::Transform* creatorCanvas = nullptr;
  // Finished strokes lie in a group of their own under the creator canvas, so the compositor keeps
  // their picture while the running stroke's lines change around them.
  eng::Transform* FinishedStrokes();

  // The scene's creator, or null: unlike Instance() it never makes one.
  static MandalaCreator* InScene();

  void Start() override;
  bool WantsUpdate() const override { return false; }

  int NumberOfSegments() const { return numberOfSegments; }
  void SetNumberOfSegments(int number);
  void SetNumberOfSegmentsFromSlider(float number);
  void SetNumberOfSegmentsFromSliderEndDrag();
  void ShowHelperLines(bool doshow);
  void highlightHelperlines(bool highlighted);
  const std::vector<eng::Ref<eng::GameObject>>& HelperLines() const { return helperLines; }

  // The tool toggles; each acts only when switched on.
  void setDrawerToFreehand(bool on);
  void setDrawerToStraight(bool on);
  void setDrawerToEllipse(bool on);
  void setDrawerToSquare(bool on);
  void setDrawerToTriangle(bool on);
  void setDrawerToSymmetry(bool on);
  IDrawer* ActiveCreatorDrawingTool() const { return activeCreatorDrawingTool; }
  const FreehandMandalaDrawer* MirrorPencil() const { return mirrorPencil; }
  void SetMirrorPencil(const FreehandMandalaDrawer* pencil) { mirrorPencil = pencil; }

  float UnzoomedLineThickness() const { return unzoomedLineThickness; }
  int DistanceForLineSnap() const { return distanceForLineSnap; }
  // The width and reach the start-up gives a screen this many pixels high.
  static float LineThicknessFor(int screenHeight);
  static int SnapDistanceFor(int screenHeight);
  const std::shared_ptr<eng::Texture2D>& LineTexture() const { return lineTexture; }

  // Stroke groups, the line-pixel map and snapping.
  void addLineToUndoStackBeforeAddingPoints(const std::string& baseLineName, int numberOffSymSegments,
                                            const void* caller = nullptr);
  void adLinePoints(const std::vector<eng::Vec2>& linePoints);
  void adLinePoints(const std::vector<eng::Vec2>& linePoints, int startIndex, int endIndex);
  eng::Vec2 NearestLinePointInDirection(eng::Vec2 point, eng::Vec2 direction) const;
  eng::Vec2 RotationToCanvasSpace(eng::Vec2 point) const { return pointsInLines.RotationToCanvasSpace(point); }
  eng::Vec2 CanvasToRotationSpace(eng::Vec2 point) const { return pointsInLines.CanvasToRotationSpace(point); }
  void undoLastLinePoints(int undoPointer);
  // Marks the group's strokes again as they were marked, for redo after undoLastLinePoints.
  void redoLastLinePoints(int undoPointer);
  // Allocates the map for the open drawing's size (the second form for a given one).
  void CreateAllPointsInLines();
  void CreateAllPointsInLines(eng::Vec2Int size);
  const LinePixelMap& AllPointsInLines() const { return pointsInLines; }
  int UndoCounterForPointsInLines() const { return undoCounterForPointsInLines; }

  // Finished strokes.
  void registerNewMandalaLines(const std::vector<eng::LineRenderer*>& lines);
  void setAllLinesToSmallerWidth();
  void setAllLinesToDefaultWidth();
  size_t MandalaLineCount() const { return allMandalaLines.size(); }

  void SetOkButtonStatus(bool active);
  bool IsMandalaAvailableForColoring() const { return isMandalaAvailableForColoring; }
  void ClearObjects();

  // A design becomes a page; leaving asks to keep it.
  void BtnMakeColoringPage();
  void BtnCreateMandalaColoringPage();
  void handleHomeButtonWhenCreating();
  void handleYesButtonOnSavePopup();
  void handleNoButtonOnSavePopup();

  // The zoom container's position (the symmetry centre) and x scale.
  static eng::Vec2 ZoomPosition();
  static float ZoomScale();

 private:
  void setHelperLines();
  void BindTools();
  void ChooseTool(IDrawer* tool, const char* name);
  static IDrawer* FindTool(const char* objectName);
  std::vector<IDrawer*> Tools() const;
  // The design under a new name, the own designs reloaded; empty when it could not be written.
  std::string SaveDesign();

  int numberOfSegments = 0;
  float unzoomedLineThickness = MIN_LINE_THICKNESS;
  int distanceForLineSnap = 0;
  std::vector<eng::Ref<eng::GameObject>> helperLines;
  bool isMandalaAvailableForColoring = false;
  std::shared_ptr<eng::Texture2D> lineTexture;
  std::shared_ptr<eng::Texture2D> lineCap;

  IDrawer* freehandMandalaDrawer = nullptr;
  IDrawer* straightLineMandalaDrawer = nullptr;
  IDrawer* ellipseMandalaDrawer = nullptr;
  IDrawer* triangleMandalaDrawer = nullptr;
  IDrawer* diamondMandalaDrawer = nullptr;
  IDrawer* mirroredMandalaDrawer = nullptr;
  IDrawer* activeCreatorDrawingTool = nullptr;
  const FreehandMandalaDrawer* mirrorPencil = nullptr;

  LinePixelMap pointsInLines;
  int undoCounterForPointsInLines = 0;
  // What each stroke group marked, as marked: replayed on the map as it was then, it sets the same
  // pixels again.
  struct MarkedPoints {
    std::vector<eng::Vec2> points;
    int segments = 0;
    float zoom = 1;
  };
  std::map<int, std::vector<MarkedPoints>> markedPointsOfGroup;
  struct MandalaLine {
    eng::Ref<eng::LineRenderer> line;
    float width = 0;
  };
  std::map<const eng::LineRenderer*, MandalaLine> allMandalaLines;
  eng::Ref<eng::GameObject> finishedStrokes;
};
