/*
 * Fills the region under a finger when it lifts, or recolours the area that already claims it.
 * Three arrays with one element per canvas pixel carry the state: where filling is blocked, the
 * fill colours, and the number of the area owning the pixel. That number is also the index into
 * fillObjects, so both must change together. ResetFillArrays sizes the arrays and initProcessColor
 * then copies the line art in; both have to run before a touch can fill.
 */
#include "canvas/FillDrawer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>

#include "canvas/DrawerMain.h"
#include "canvas/ZoomContainer.h"
#include "canvas/fillArea.h"
#include "core/SceneHelper.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Transform.h"

FillDrawer::FillDrawer() : fillObjectTemplate(fillArea::CreateFromTemplate) {}

// Slot 0 stays empty, because 0 in fillObjectIDForPixel means that no area owns the pixel. The
// first area gets number 1.
void FillDrawer::AppStart() { fillObjects.assign(1, nullptr); }

void FillDrawer::ActivateDrawer() { curColor = DrawerMain::Instance()->CurColor(); }

void FillDrawer::ChangeColor() { curColor = DrawerMain::Instance()->CurColor(); }

void FillDrawer::FinishFades() {
  for (const eng::Ref<eng::GameObject>& area : fillObjects)
    if (eng::GameObject* object = area.get())
      if (fillArea* fill = object->GetComponent<fillArea>()) fill->FinishRunningFade();
}

void FillDrawer::ClearObjects() {
  eng::Log::Info("Fill: clearobjects");
  for (const eng::Ref<eng::GameObject>& area : fillObjects)
    if (eng::GameObject* object = area.get()) eng::GameObject::Destroy(object);
  // Numbering starts again at 1, while the numbers stored per pixel are cleared by ResetFillArrays
  // and not here.
  fillObjects.assign(1, nullptr);
}

void FillDrawer::DrawBegin(eng::Vec2 touchPositionIn, int sortingOrderIn) {
  touchPosition = touchPositionIn;
  sortingOrder = sortingOrderIn;
}

// Moving just updates the point; the fill happens in DrawEnd, at the last position received.
void FillDrawer::DrawMove(eng::Vec2 touchPositionIn) { touchPosition = touchPositionIn; }

void FillDrawer::ResetFillArrays(const std::vector<uint8_t>& lineMap, eng::Vec2Int size) {
  // The length alone could match a canvas of another shape.
  bool sameCanvas = size.x == canvasWidth && size.y == canvasHeight;
  // Both sides are compared: 100 by 200 and 200 by 100 have 20000 pixels each but different rows.
  if (!boolProcessColor.empty() && !lineMap.empty() && boolProcessColor.size() == lineMap.size() && sameCanvas) {
    std::fill(boolProcessColor.begin(), boolProcessColor.end(), 0);
    std::fill(fillObjectIDForPixel.begin(), fillObjectIDForPixel.end(), 0);
    return;
  }
  eng::Log::Info("Fill: handleCanvasSizeChange??");
  canvasWidth = std::max(size.x, 0);
  canvasHeight = std::max(size.y, 0);
  const size_t count = static_cast<size_t>(canvasWidth) * canvasHeight;
  boolProcessColor.assign(count, 0);
  fillCanvasColors.assign(count, 0);
  fillObjectIDForPixel.assign(count, 0);
}

void FillDrawer::initProcessColor(const std::vector<uint8_t>& lineMap) {
  if (lineMap.size() == boolProcessColor.size()) {
    std::copy(lineMap.begin(), lineMap.end(), boolProcessColor.begin());
  } else {
    eng::Log::Warning("Fill: the line map does not match the canvas; filling without line art.");
    std::fill(boolProcessColor.begin(), boolProcessColor.end(), 0);
  }
  // Blocks the first and last column of each row. In the flat array the pixel before column 0 is
  // the end of the previous row, so a fill stepping sideways could otherwise leak into it.
  for (int y = 0; y < canvasHeight; ++y) {
    boolProcessColor[static_cast<size_t>(y) * canvasWidth] = 1;
    boolProcessColor[static_cast<size_t>(y) * canvasWidth + canvasWidth - 1] = 1;
  }
}

// The map holds raw pointers into the arrays, so it must be built anew after ResetFillArrays may
// have reallocated them.
FillMap FillDrawer::Map() {
  return {canvasWidth, canvasHeight, boolProcessColor.data(), fillCanvasColors.data(), fillObjectIDForPixel.data()};
}

bool FillDrawer::CanvasPixelAt(eng::Vec2 screenPosition, int& pixel, int& x, int& y) const {
  eng::Camera* camera = eng::Camera::main();
  ZoomContainer* zoom = ZoomContainer::Instance();
  if (!camera || !zoom || canvasWidth <= 0 || canvasHeight <= 0) return false;
  eng::Vec3 world = camera->ScreenToWorldPoint(eng::Vec3(screenPosition));
  SceneHelper::Corners corners = SceneHelper::GetWorldCorners(zoom->transform());
  const eng::Vec3 bottomLeft = corners[0], topRight = corners[2];
  const float width = topRight.x - bottomLeft.x, height = topRight.y - bottomLeft.y;
  if (width <= 0 || height <= 0) return false;
  // The share of the canvas's world width, scaled to pixels: with the left edge at -5, a width of
  // 10 and 1000 pixels, a world x of 0 gives 500.
  const float canvasX = (world.x - bottomLeft.x) / width * static_cast<float>(canvasWidth);
  const float canvasY = (world.y - bottomLeft.y) / height * static_cast<float>(canvasHeight);
  // Outside the canvas a row's index would wrap into the next row.
  if (!(canvasX >= 0 && canvasY >= 0 && canvasX < static_cast<float>(canvasWidth) &&
        canvasY < static_cast<float>(canvasHeight)))
    return false;
  x = static_cast<int>(canvasX);
  y = static_cast<int>(canvasY);
  pixel = x + canvasWidth * y;
  return pixel >= 1 && pixel <= canvasWidth * canvasHeight - 1;
}

void FillDrawer::DrawEnd() {
  const auto started = std::chrono::steady_clock::now();
  int startPixel = 0, tapX = 0, tapY = 0;
  if (!CanvasPixelAt(touchPosition, startPixel, tapX, tapY)) return;
  const int pixel = FloodFill::SeekStartPixel(Map(), startPixel);
  // The seek may have moved off the tapped pixel, so the owner is looked up at the pixel it
  // returned.
  const int16_t number = fillObjectIDForPixel[static_cast<size_t>(pixel)];
  if (number > 0) {
    eng::GameObject* object =
        static_cast<size_t>(number) < fillObjects.size() ? fillObjects[static_cast<size_t>(number)].get() : nullptr;
    if (fillArea* area = object ? object->GetComponent<fillArea>() : nullptr)
      area->updateGradient(touchPosition, DrawerMain::Instance()->CurColor(), sortingOrder, gradientType, intensity,
                           useInverse, rotation, false);
    // Returns even if the area's object is gone: a claimed region is never given a second area.
    return;
  }
  if (boolProcessColor[static_cast<size_t>(pixel)]) return;
  // The size includes the empty slot 0, so with a limit of 3 the list may grow to 4 entries, and
  // the next new area is refused.
  if (fillObjects.size() > static_cast<size_t>(MAX_FILL_AREAS)) {
    eng::Log::Warning("Fill: the drawing has " + std::to_string(MAX_FILL_AREAS) +
                      " fill areas, the most it can tell apart; no new area is made.");
    return;
  }
  if (!CreateFillArea(pixel, tapX, tapY)) return;
  std::ostringstream took;
  took << std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count() << " ms";
  eng::Log::Info("Filltime: " + took.str());
}

bool FillDrawer::CreateFillArea(int pixel, int tapX, int tapY) {
  eng::GameObject* object = fillObjectTemplate ? fillObjectTemplate(fillObjectParent) : nullptr;
  fillArea* area = object ? object->GetComponent<fillArea>() : nullptr;
  if (!area) {
    eng::Log::Warning("Fill: the fill area template made no fill area.");
    if (object) eng::GameObject::Destroy(object);
    return false;
  }
  // Taken before the push, so the number equals the index the object gets.
  const int16_t number = static_cast<int16_t>(fillObjects.size());
  object->SetName("fillObject_" + std::to_string(number));
  object->SetTag("FillObject");
  fillObjects.push_back(object);

  const FillMap map = Map();
  // The bounds start as the single tapped pixel and come back enlarged to what was flooded.
  const FillBounds bounds = FloodFill::calculateFillArea(map, pixel, {tapX, tapX, tapY, tapY}, floodStack);
  objectWidth = bounds.Width();
  objectHeight = bounds.Height();
  // Areas large enough in both directions get a mask at half resolution; a long but narrow one
  // keeps full resolution.
  const int f =
      objectWidth >= MIN_FILL_AREA_SIZE_FOR_RESIZING && objectHeight >= MIN_FILL_AREA_SIZE_FOR_RESIZING ? 2 : 1;
  eng::Log::Info("WW1 filltest: resizefactor = " + std::to_string(f));

  std::vector<uint8_t> mask;
  const AreaMaskSize size = FloodFill::BuildMaskAndRegister(map, bounds, f, number, mask);
  // Places the area's centre relative to the canvas centre. With f 2, a mask width of 50, minX 200
  // and a canvas width of 1000, x is 50 + 200 - 500 = -250.
  object->transform()->SetLocalPosition(
      {static_cast<float>(f * size.width) / 2 + static_cast<float>(bounds.minX) - static_cast<float>(canvasWidth) / 2,
       static_cast<float>(f * size.height) / 2 + static_cast<float>(bounds.minY) - static_cast<float>(canvasHeight) / 2,
       0});
  area->SetInitialSprite(size.width, size.height, std::move(mask), sortingLayer, sortingOrder, f);
  area->SetInitialGradient(touchPosition, curColor, gradientType, intensity, useInverse, rotation);
  // Comes last because the mask is built from the flooded pixels; by now the pixels carry the
  // area's number.
  FloodFill::ClearFlooded(map, bounds);
  return true;
}
