// The fill tool: a tap on an unfilled region floods it over the canvas's per-pixel work map (line
// art, the left and right edge columns and every region filled so far are blocked), turns it into
// a fill area of its own and paints it; a tap on a filled region re-colours that area.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "canvas/FloodFill.h"
#include "canvas/FloodLine.h"
#include "canvas/GradientType.h"
#include "canvas/IDrawer.h"
#include "core/Singleton.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Object.h"

class FillDrawer : public Singleton<FillDrawer>, public IDrawer {
 public:
  static constexpr int MIN_FILL_AREA_SIZE_FOR_RESIZING = 50;
  // Area numbers are 16-bit; a drawing can tell this many areas apart.
  static constexpr int MAX_FILL_AREAS = 32767;

  // Gradient settings for new fills and re-colouring, set by the gradient settings bar.
  GradientType gradientType = GradientType::none;
  float intensity = 0;
  bool useInverse = false;
  float rotation = 0;
  eng::Color gradientColor = eng::Color::White();

  // Scene data: builds a fill area under the given parent (the template); the object fill areas are
  // placed under, centred on the canvas with one local unit per canvas pixel.
  std::function<eng::GameObject*(eng::Transform*)> fillObjectTemplate;
  eng::Transform* fillObjectParent = nullptr;

  FillDrawer();
  bool WantsUpdate() const override { return false; }

  const std::string& SortingLayer() const override { return sortingLayer; }
  void SetSortingLayer(const std::string& layer) override { sortingLayer = layer; }
  void AppStart() override;
  void InitObject() override {}
  void ActivateDrawer() override;
  void ClearObjects() override;
  void DrawBegin(eng::Vec2 touchPositionIn, int sortingOrderIn) override;
  void DrawMove(eng::Vec2 touchPositionIn) override;
  void DrawEnd() override;
  void CancelCurrentDrawingAction() override {}
  void ChangeColor() override;

  // Clears the work map and the area numbers, or allocates them anew for a new canvas size; the
  // line map is the open drawing's (one flag per canvas pixel).
  void ResetFillArrays(const std::vector<uint8_t>& lineMap, eng::Vec2Int drawingSize);
  // The work map becomes the line map with the first and last pixel of every row blocked.
  void initProcessColor(const std::vector<uint8_t>& lineMap);

  // Every area shows its final colour now, as a fade would end: a picture taken of the canvas
  // (a save) holds what the user sees once the fades are over.
  void FinishFades();

  const std::vector<int16_t>& FillObjectIDForPixel() const { return fillObjectIDForPixel; }
  const std::vector<eng::Ref<eng::GameObject>>& FillObjects() const { return fillObjects; }
  const std::vector<uint8_t>& BoolProcessColor() const { return boolProcessColor; }
  const std::vector<uint8_t>& FillCanvasColors() const { return fillCanvasColors; }
  int ObjectWidth() const { return objectWidth; }
  int ObjectHeight() const { return objectHeight; }

 private:
  FillMap Map();
  // The canvas pixel under a screen position; false outside the canvas.
  bool CanvasPixelAt(eng::Vec2 screenPosition, int& pixel, int& x, int& y) const;
  // Makes an area from the template, floods it from `pixel` and paints it; false without an area.
  bool CreateFillArea(int pixel, int tapX, int tapY);

  std::string sortingLayer = "Background";
  int canvasWidth = 0;
  int canvasHeight = 0;
  std::vector<uint8_t> boolProcessColor;               // 1 = blocked
  std::vector<uint8_t> fillCanvasColors;               // 1 = flooded by the fill in progress
  std::vector<int16_t> fillObjectIDForPixel;           // area number, 0 = none
  std::vector<eng::Ref<eng::GameObject>> fillObjects;  // entry 0 stays empty: numbers start at 1
  std::vector<FloodLine> floodStack;
  eng::Vec2 touchPosition;
  int sortingOrder = 0;
  eng::Color curColor = eng::Color::White();
  int objectWidth = 0;
  int objectHeight = 0;
};
