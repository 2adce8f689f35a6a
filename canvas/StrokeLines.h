// The line objects of a stroke tool: the finished pieces and the prepared line, named after the
// tool's prefix and a counter, with the undo entries and the placing every piece gets.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/lines/LineRenderer.h"

namespace eng {
class GameObject;
class Texture2D;
class Transform;
}  // namespace eng

class StrokeLines {
 public:
  explicit StrokeLines(std::string namePrefix) : prefix(std::move(namePrefix)) {}

  // A new line "<prefix><counter + 1>" under `parent` (the drawing's content, where finished lines
  // lie, so a stroke never splits the drawing's cached layer), or at the scene root; it becomes the
  // current line.
  eng::LineRenderer* Prepare(int pointCount, float width, eng::LineJoins joins, eng::Transform* parent = nullptr);
  // The prepared line or the line being drawn; null once it is gone or being destroyed.
  eng::LineRenderer* Current() const;
  void DestroyCurrent();
  // Destroys every line and starts the counter over.
  void DestroyAll();
  int Counter() const { return counter; }
  // The live lines, the current one last.
  std::vector<eng::LineRenderer*> Live() const;
  int FinishedCount() const;

  // Loads a brush's pictures and registers its end cap; each picture that cannot be loaded is
  // logged once. A missing cap picture is replaced by a plain round end, so dots and stroke ends
  // still show. The line picture, or null.
  static std::shared_ptr<eng::Texture2D> LoadBrush(const std::string& endCap, const std::string& linePicture,
                                                   const std::string& capPicture);
  // Pushes the `CreateObject` entry a new line piece records.
  static void RecordCreated(eng::GameObject* line);
  // Takes a cancelled piece's entry back off the history while it is the newest, so the next undo
  // does not spend itself on a line that is already gone.
  static void ForgetCreated(eng::GameObject* line);
  // Puts a line on the tool's render layer with the stroke's stacking number.
  static void SetOrder(eng::LineRenderer* line, const std::string& sortingLayer, int sortingOrder);

 private:
  std::string prefix;
  std::vector<eng::Ref<eng::LineRenderer>> lines;
  eng::Ref<eng::LineRenderer> current;
  int counter = -1;
};
