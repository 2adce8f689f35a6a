// One entry of the undo history: the affected object, the kind of change and what is needed to put
// the previous state back. Entries are plain values copied onto the history.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "canvas/GradientType.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Object.h"

enum class UndoAction : int32_t {
  CreateObject = 0,
  CreateFloodfillObject = 1,
  MoveObject = 2,
  ChangeGradient = 3,
  CreateStamp = 4,
  ChangeStamp = 5,
  RemoveStamp = 6,
  CreateText = 7,
  ChangeText = 8,
  RemoveText = 9,
  RemoveSymmetryLines = 10,
};

namespace eng {
class Component;
}

struct UndoStackObject {
  eng::Ref<eng::GameObject> undoObject;
  UndoAction action = UndoAction::CreateObject;
  eng::Color prevColor = eng::Color::White();
  std::string firstPartOfLineName;
  int numberOffLines = 0;
  int mandalaPointsUndoCounter = 0;
  bool isMirrorPencil = false;
  eng::Vec3 prevPosition;
  eng::Vec3 containerScale;
  eng::Vec2 containerSize;
  eng::Vec3 flipXY{1, 1, 0};
  float prevRotationZ = 0;
  int sortingOrder = 0;
  std::string font;
  int fontStyle = -1;
  std::string text;
  int isNonLatin = 0;
  eng::Ref<eng::Component> chosenFontMotherBackgroundImage;
  eng::Color gradientColor = eng::Color::White();
  float intensity = 0;
  bool useInverse = false;
  float rotation = 0;
  GradientType gradientType = GradientType::none;
  eng::Vec2 focalPoint;

  UndoStackObject() = default;
  UndoStackObject(eng::GameObject* object, UndoAction act) : undoObject(object), action(act) {}
  UndoStackObject(eng::GameObject* object, UndoAction act, eng::Vec3 previousPosition)
      : undoObject(object), action(act), prevPosition(previousPosition) {}
  UndoStackObject(eng::GameObject* object, UndoAction act, eng::Color baseColor, eng::Color gradColor,
                  eng::Vec2 focal, GradientType type, float gradIntensity, bool inverse, float gradRotation,
                  int order)
      : undoObject(object),
        action(act),
        prevColor(baseColor),
        sortingOrder(order),
        gradientColor(gradColor),
        intensity(gradIntensity),
        useInverse(inverse),
        rotation(gradRotation),
        gradientType(type),
        focalPoint(focal) {}
  UndoStackObject(UndoAction act, std::string firstPartOfName, int lines, int pointsUndoCounter, bool mirrored)
      : action(act),
        firstPartOfLineName(std::move(firstPartOfName)),
        numberOffLines(lines),
        mandalaPointsUndoCounter(pointsUndoCounter),
        isMirrorPencil(mirrored) {}
};

// One undone step on the redo list: the entries undo took back (bottom first; two for the mirror
// pencil), the state to return to for a change, and the lines the creator's undo hid.
struct RedoStackObject {
  std::vector<UndoStackObject> undone;
  std::optional<UndoStackObject> again;
  std::vector<eng::Ref<eng::GameObject>> hiddenLines;
};
