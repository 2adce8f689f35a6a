// The base of the creator's symmetric tools: one stroke shown n times, turned about the symmetry
// centre in steps of 360 / n degrees. It owns each stroke's point list (fixed length, all zero until
// written, in rotation space) and the n line objects built on it, names them
// "<stem>-<line index>-<segment>" (undo finds them by name), places and turns them, gives them the
// creator look, follows zoom and segment-count changes, and runs the stroke cycle every tool shares:
// begin, start (lines placed, undo group opened), moves, end (black, on the design layer, pixels
// marked, the next line index prepared) or cancel.
#pragma once

#include <string>
#include <vector>

#include "canvas/IDrawer.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace eng {
class GameObject;
class LineRenderer;
class Transform;
}  // namespace eng
class MandalaCreator;
class ZoomContainer;

class MasterMandalaDrawer : public eng::Component, public IDrawer {
 public:
  static constexpr eng::Color RUNNING_COLOR{0, 0, 1, 1};
  static constexpr eng::Color FINISHED_COLOR{0, 0, 0, 1};
  static constexpr const char* RENDER_LAYER = "ColoringPage";
  static constexpr int RUNNING_ORDER = 2;
  static constexpr int FINISHED_ORDER = 1;

  bool WantsUpdate() const override { return false; }
  void OnDestroy() override;

  const std::string& SortingLayer() const override { return sortingLayer; }
  void SetSortingLayer(const std::string& layer) override { sortingLayer = layer; }
  void AppStart() override;
  void InitObject() override {}
  void ActivateDrawer() override {}
  void ClearObjects() override;
  void ChangeColor() override {}
  virtual void ChangeNumberOfSegments(int number);
  virtual void InitDrawer();

  void HandleChangeInNumberOfSegments(int number);
  void HandleonZoomChanged();

  float LineThickness() const;
  int LineCounter() const { return lineCounter; }
  int PointCounter() const { return pointCounter; }
  bool StartLineDrawn() const { return startLineDrawn; }
  int NumberOfSymmetrySegments() const { return numberOfSymmetrySegments; }
  const std::string& BaseLineName() const { return baseLineName; }
  std::string LinePrefix(int lineIndex) const;
  // The n lines of a line index (live ones only).
  std::vector<eng::LineRenderer*> LinesOf(int lineIndex) const;
  // The list the lines of a line index are drawn from.
  virtual const std::vector<eng::Vec2>& DrawnPoints(int lineIndex) const;

 protected:
  // The fixed length of a line index's point list.
  virtual int PointListLength() const = 0;
  virtual std::vector<eng::Vec2>& DrawnPointsOf(int lineIndex);

  // The generic preparation: the next line index with a zero list of PointListLength() places.
  void InitLineIndex();
  void CreateLines(int lineIndex, int count);
  void SetPropertiesOffCurrentLine();
  void SetLineToDefaultPosition(eng::LineRenderer* line) const;
  // Starts the running stroke: lines looked up (prepared first when gone), placed and turned;
  // `storeFirstPoint` then stores the tool's first point before the undo group opens.
  template <class StoreFirstPoint>
  void DrawStartLine(StoreFirstPoint storeFirstPoint, const void* caller) {
    StartLines();
    storeFirstPoint();
    OpenUndoGroup(caller);
    startLineDrawn = true;
  }
  void StartLines();
  void OpenUndoGroup(const void* caller);
  // Takes the running stroke's undo record back off the history while it is the newest.
  void ForgetUndoGroup();
  // Each line of the current index draws places 0 .. drawEnd of the list; `whole` re-meshes all.
  void RedrawCurrent(int drawEnd, bool whole = false);
  void RedrawLines(int lineIndex, int drawEnd, bool whole);
  void SetRunningLook();
  void SetFinishedLook(bool dot);
  // Ends the stroke: counters back, lines registered, the next line index, the button enabled.
  void FinishStroke();
  void DestroyLines(int lineIndex);
  void DestroyAllLines();

  eng::Vec2 ToRotationSpace(eng::Vec2 touchPosition) const;
  MandalaCreator* Creator() const;

  std::string baseLineName;
  std::string sortingLayer = "Background";
  int lineCounter = -1;
  int pointCounter = 0;
  std::vector<std::vector<eng::Vec2>> linePoints;
  std::vector<std::vector<eng::Ref<eng::LineRenderer>>> vectroLines;
  eng::Vec2 pointStartTouch;
  bool startLineDrawn = false;
  std::vector<eng::Ref<eng::LineRenderer>> runningObjects;
  int numberOfSymmetrySegments = 0;
  eng::Transform* creatorCanvas = nullptr;

  // Who the drawer listens to, so it can stop without asking for singletons while the scene ends.
  eng::Ref<eng::Component> zoomSource;
  eng::Ref<eng::Component> segmentSource;
};
