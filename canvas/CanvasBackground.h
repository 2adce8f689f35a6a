// The canvas layers and their fit to the device: measures the largest drawing viewport the screen
// offers, sizes the page layers and the zoom container to the canvas the colouring session chose,
// fits the frame around the page, shows and hides the layers, and frees the page pictures when the
// user leaves the canvas.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace eng {
class SpriteRenderer;
class Texture2D;
class Transform;
}  // namespace eng
// The screen manager's (session/WindowManager.h).
enum class ScreenType : int32_t;
enum class ScreenName : int32_t;

class CanvasBackground : public Singleton<CanvasBackground> {
 public:
  // Scene references, set by the scene builder.
  eng::Transform* coloringPageGUIFrame = nullptr;
  eng::SpriteRenderer* cleanColoringPage = nullptr;
  eng::SpriteRenderer* cleanColoringPageOffsetOverlay1 = nullptr;
  eng::SpriteRenderer* cleanColoringPageOffsetOverlay2 = nullptr;
  eng::SpriteRenderer* loadedColoringPage = nullptr;
  eng::Transform* zoomContainer = nullptr;
  eng::Transform* safeNotchArea = nullptr;
  eng::Transform* borderLeft = nullptr;
  eng::Transform* borderRight = nullptr;
  eng::Transform* borderTop = nullptr;
  eng::Transform* borderTopLeft = nullptr;
  eng::Transform* borderTopRight = nullptr;
  eng::Transform* bottomBackground = nullptr;
  eng::GameObject* textAndStampContainer = nullptr;
  std::vector<eng::GameObject*> canvasOnlyObjects;
  // The screen's UI rectangle, which leaves the advert banner its strip at the bottom.
  eng::Transform* uiContainer = nullptr;

  // Measured values.
  eng::Vec2 DeviceMaxDrawingViewPortSize;
  eng::Vec2Int DeviceMaxDrawingViewPortSizeInt;
  eng::Vec3 DeviceMaxDrawingViewPortPosition;
  std::array<eng::Vec3, 4> DeviceMaxDrawingViewPortScreenSpaceCorners{};

  eng::SpriteRenderer* CleanColoringPageRenderer() const { return cleanColoringPage; }
  eng::SpriteRenderer* LoadedColoringPage() const { return loadedColoringPage; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

  void SetupDefaultCanvas();
  void SetupCanvasSizesCurrentColoringPage(eng::Transform* currentColoringPage, eng::Vec2 currentColoringPageTextureSize);
  void SetLoadedColoringPage(std::shared_ptr<eng::Texture2D> loadedColoring, eng::Vec3 localPosition);
  void SetVisibilityLoadedColoringPage(bool isVisible);
  void SetVisibilityCleanColoringPage(bool isVisible);
  void SetVisibilityStampTextContainer(bool isVisible);
  void SetVisibiltyCleanColoringPageOffsetOverlay(bool isVisible);
  void SetColoringPageAsMysteryPageOrNot(bool isMystery);
  void StitchFrameBorderToColoringPage(const eng::Transform* refImage);
  void SetGUIFrameBorderWidth(float offset);
  void SetGUIFrameBorderHeight(float offset);
  static int NotchSafeAreaHeight();
  // Shows a new line-art picture in the line-art layer (null removes it).
  void SetCleanColoringPageTexture(std::shared_ptr<eng::Texture2D> lineArt);

  // Rounds to the nearest integer, halves to even.
  static float RoundHalfToEven(float value);

 private:
  void CalculateDeviceMaxDrawingViewPortSize();
  void SetLayoutSize(eng::Transform* layer, eng::Vec2 worldSize);
  void SetZoomContainerSize(eng::Vec2 size);
  void SetCanvasOnlyObjectsActive(bool active);
  static bool DrawingStillNeeded();
  eng::Routine RemoveUnUsedTextures();
  void OnBeforeScreenChange(ScreenType from, ScreenType to);
  void OnAfterScreenChangeAnimation(ScreenName from, ScreenName to);
};
