/*
 * Lays out the drawing area of the canvas screen and holds the pictures shown in it: the line art,
 * its two overlays and the loaded paint. At start it measures the GUI frame in world units and
 * sizes the page layers and the zoom container from that; once a page is open, the sizes come from
 * its texture and the frame's borders are fitted around the page. Screen change events switch the
 * canvas-only objects on before the canvas appears and off after the way back to the index. The
 * pictures are then released over several frames, and each step first checks that no drawing needs
 * them again.
 */
#include "canvas/CanvasBackground.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <string>

#include "canvas/ZoomContainer.h"
#include "chrome/AdvertisingManager.h"
#include "chrome/SettingsTheme.h"
#include "core/SceneHelper.h"
#include "persistence/SaveLoad.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "platform/Texture.h"
#include "platform/Transform.h"
#include "session/Coloring.h"
#include "session/WindowManager.h"

using eng::Vec2;
using eng::Vec3;

namespace {

// Both overloads accept null, so callers can pass scene references that are not set.
void SetActive(eng::Component* component, bool active) {
  if (component) component->gameObject()->SetActive(active);
}

void SetActive(eng::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

// Without a main camera the point comes back unchanged, still in screen coordinates.
Vec3 ScreenToWorld(Vec3 screen) {
  eng::Camera* camera = eng::Camera::main();
  return camera ? camera->ScreenToWorldPoint(screen) : screen;
}

// Drops this renderer's hold on the sprite only. The line art and its overlays share one sprite,
// so its memory can go only after all three have let go.
void ReleaseSprite(eng::SpriteRenderer* renderer) {
  if (renderer) renderer->SetSprite(nullptr);
}

}  // namespace

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where std::round would give 3 and 4.
// nearbyint follows the thread's rounding mode, so the mode is set for the call and put back
// afterwards.
float CanvasBackground::RoundHalfToEven(float value) {
  int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  float rounded = std::nearbyint(value);
  std::fesetround(mode);
  return rounded;
}

// The canvas-only objects stay hidden until a screen change asks for them. Both handlers are
// registered under this object as the key, which OnDestroy uses to remove them.
void CanvasBackground::Awake() {
  SetCanvasOnlyObjectsActive(false);
  WindowManager::OnBeforeScreenChange.Add([this](ScreenType from, ScreenType to) { OnBeforeScreenChange(from, to); },
                                          this);
  WindowManager::OnAfterScreenChangeAnimation.Add(
      [this](ScreenName from, ScreenName to) { OnAfterScreenChangeAnimation(from, to); }, this);
}

// The handlers capture this, so they must be gone before the object is; an event fired later would
// call into freed memory.
void CanvasBackground::OnDestroy() {
  WindowManager::OnBeforeScreenChange.Remove(this);
  WindowManager::OnAfterScreenChangeAnimation.Remove(this);
  Singleton<CanvasBackground>::OnDestroy();
}

// NotchSafeAreaHeight is zero or negative, so subtracting it moves the object up. When there is a
// GUI frame, SetupDefaultCanvas then sets the position from that frame.
void CanvasBackground::Start() {
  Vec3 local = transform()->localPosition();
  transform()->SetLocalPosition({local.x, local.y - static_cast<float>(NotchSafeAreaHeight()), local.z});
  SetupDefaultCanvas();
}

// The height lost to the safe area, in thousandths of the screen height and negated: a safe area
// of 1820 on a 1920 screen gives -1000 x 100 / 1920, rounded to -52. A screen without height gives
// 0, which avoids the division.
int CanvasBackground::NotchSafeAreaHeight() {
  float height = static_cast<float>(eng::Screen::height());
  if (height <= 0) return 0;
  return static_cast<int>(std::lround(-1000.0f * (height - eng::Screen::safeArea().height) / height));
}

// The banner's room and the frame's zero offsets are set first, because the measurement that
// follows reads the frame as it stands. Without a GUI frame nothing is laid out and the zoom is
// not reset either.
void CanvasBackground::SetupDefaultCanvas() {
  if (!coloringPageGUIFrame) return;
  if (uiContainer) uiContainer->SetOffsetMin({uiContainer->offsetMin().x, AdvertisingManager::BannerHeight()});
  coloringPageGUIFrame->SetOffsetMin({0, 0});
  coloringPageGUIFrame->SetOffsetMax({0, 0});
  CalculateDeviceMaxDrawingViewPortSize();

  transform()->SetPosition(DeviceMaxDrawingViewPortPosition);
  SetLayoutSize(cleanColoringPage ? cleanColoringPage->transform() : nullptr, DeviceMaxDrawingViewPortSize);
  SetLayoutSize(loadedColoringPage ? loadedColoringPage->transform() : nullptr, DeviceMaxDrawingViewPortSize);
  if (zoomContainer) {
    Vec3 scale = zoomContainer->lossyScale();
    SetZoomContainerSize({DeviceMaxDrawingViewPortSize.x / scale.x, DeviceMaxDrawingViewPortSize.y / scale.y});
    zoomContainer->SetPosition(DeviceMaxDrawingViewPortPosition);
  }
  if (loadedColoringPage) loadedColoringPage->transform()->SetPosition(DeviceMaxDrawingViewPortPosition);

  if (safeNotchArea && safeNotchArea->parent()) {
    Vec3 p = safeNotchArea->position();
    // Corner 1 is the top left one, so the notch area moves to the top edge of its parent.
    safeNotchArea->SetPosition({p.x, safeNotchArea->parent()->GetWorldCorners()[1].y, p.z});
  }
  // Runs last, when the container already has its new size and position.
  ZoomContainer::Instance()->ResetZoom();
}

// Stores the frame's centre and size in fields that SetupDefaultCanvas uses right after. The depth
// stays that of this object, so placing layers there does not move them forwards or back.
void CanvasBackground::CalculateDeviceMaxDrawingViewPortSize() {
  Vec3 position = ScreenToWorld(coloringPageGUIFrame->position());
  DeviceMaxDrawingViewPortPosition = {position.x, position.y, transform()->position().z};
  Vec2 size = SceneHelper::GetTransformSize(coloringPageGUIFrame, true);
  DeviceMaxDrawingViewPortSize = {RoundHalfToEven(size.x), RoundHalfToEven(size.y)};
  // The sizes are already whole numbers here, so the casts lose nothing: 1079.6 has become 1080,
  // where a direct cast would give 1079.
  DeviceMaxDrawingViewPortSizeInt = {static_cast<int>(DeviceMaxDrawingViewPortSize.x),
                                     static_cast<int>(DeviceMaxDrawingViewPortSize.y)};
  DeviceMaxDrawingViewPortScreenSpaceCorners = SceneHelper::GetScreenSpaceCorners(coloringPageGUIFrame);
}

// Layers are layout rectangles; their size is given in world units, so it is divided by the
// scale they inherit.
void CanvasBackground::SetLayoutSize(eng::Transform* layer, Vec2 worldSize) {
  if (!layer) return;
  Vec3 scale = layer->lossyScale();
  // A world width of 800 under a scale of 2 becomes 400. A scale of zero would divide by zero, so
  // the size is then taken as it is.
  layer->SetSizeDelta({scale.x != 0 ? worldSize.x / scale.x : worldSize.x, scale.y != 0 ? worldSize.y / scale.y : worldSize.y});
}

void CanvasBackground::SetZoomContainerSize(Vec2 size) {
  if (zoomContainer) zoomContainer->SetSizeDelta(size);
}

// Switches from the device-wide layout to the size of the opened page. The texture size goes in
// undivided, so one layout unit stands for one texture pixel. SaveLoad is called last, after the
// container and the line art have their new sizes.
void CanvasBackground::SetupCanvasSizesCurrentColoringPage(eng::Transform* currentColoringPage,
                                                           Vec2 currentColoringPageTextureSize) {
  if (coloringPageGUIFrame && currentColoringPage) coloringPageGUIFrame->SetPosition(currentColoringPage->position());
  SetZoomContainerSize(currentColoringPageTextureSize);
  if (cleanColoringPage) cleanColoringPage->transform()->SetSizeDelta(currentColoringPageTextureSize);
  if (SaveLoad* saving = SaveLoad::Instance()) saving->setSavingTexturesAndRectangles();
}

void CanvasBackground::SetLoadedColoringPage(std::shared_ptr<eng::Texture2D> loadedColoring, Vec3 localPosition) {
  // A missing picture leaves the previous one and its position in place, unlike
  // SetCleanColoringPageTexture, where null clears the sprite.
  if (!loadedColoring) {
    eng::Log::Info("Loading... setloadedcoloringpage failed. loadedcoloring == null");
    return;
  }
  if (!loadedColoringPage) return;
  loadedColoringPage->SetSprite(eng::Sprite::Create(std::move(loadedColoring)));
  loadedColoringPage->transform()->SetLocalPosition(localPosition);
}

void CanvasBackground::SetCleanColoringPageTexture(std::shared_ptr<eng::Texture2D> lineArt) {
  if (!cleanColoringPage) return;
  cleanColoringPage->SetSprite(lineArt ? eng::Sprite::Create(std::move(lineArt)) : nullptr);
}

void CanvasBackground::SetVisibilityLoadedColoringPage(bool isVisible) { SetActive(loadedColoringPage, isVisible); }
void CanvasBackground::SetVisibilityCleanColoringPage(bool isVisible) { SetActive(cleanColoringPage, isVisible); }
void CanvasBackground::SetVisibilityStampTextContainer(bool isVisible) { SetActive(textAndStampContainer, isVisible); }

// Drawing the line art three times a fifth of a pixel apart thickens and smooths it on screen.
void CanvasBackground::SetVisibiltyCleanColoringPageOffsetOverlay(bool isVisible) {
  if (!isVisible || !cleanColoringPage) {
    SetActive(cleanColoringPageOffsetOverlay1, false);
    SetActive(cleanColoringPageOffsetOverlay2, false);
    return;
  }
  const std::shared_ptr<eng::Sprite>& sprite = cleanColoringPage->sprite();
  struct Overlay {
    eng::SpriteRenderer* renderer;
    Vec3 position;
  };
  for (Overlay overlay : {Overlay{cleanColoringPageOffsetOverlay1, {0.2f, 0, 0}},
                          Overlay{cleanColoringPageOffsetOverlay2, {0, 0.2f, 0}}}) {
    if (!overlay.renderer) continue;
    overlay.renderer->transform()->SetLocalPosition(overlay.position);
    overlay.renderer->SetSprite(sprite);
    overlay.renderer->gameObject()->SetActive(true);
  }
  // The filter mode belongs to the texture, which all three renderers share, so setting it once is
  // enough. Shifts of a fraction of a pixel need values blended between texels to show.
  if (sprite && sprite->texture()) sprite->texture()->filterMode = eng::FilterMode::Bilinear;
  cleanColoringPage->transform()->SetLocalPosition({-0.2f, -0.2f, 0});
}

void CanvasBackground::SetColoringPageAsMysteryPageOrNot(bool isMystery) {
  eng::Color tint = isMystery ? eng::Color::White() : eng::Color::Black();
  // The overlays draw the same line art beside the page, so a different tint on one of them would
  // show as a coloured edge.
  for (eng::SpriteRenderer* renderer : {cleanColoringPage, cleanColoringPageOffsetOverlay1, cleanColoringPageOffsetOverlay2})
    if (renderer) renderer->SetColor(tint);
}

void CanvasBackground::SetGUIFrameBorderWidth(float offset) {
  if (!coloringPageGUIFrame) return;
  SceneHelper::SetLeft(coloringPageGUIFrame, offset);
  SceneHelper::SetRight(coloringPageGUIFrame, offset);
}

void CanvasBackground::SetGUIFrameBorderHeight(float offset) {
  if (!coloringPageGUIFrame) return;
  SceneHelper::SetTop(coloringPageGUIFrame, offset);
  SceneHelper::SetBottom(coloringPageGUIFrame, offset);
}

// Widens the frame's borders until they meet the page. With a 1080 x 1920 screen, no notch area, a
// page whose top right corner is at (1000, 1700) and a frame scale of 1, the simple theme gives
// borders 80 wide and 220 high; other themes take 32.4 off both.
void CanvasBackground::StitchFrameBorderToColoringPage(const eng::Transform* refImage) {
  if (!coloringPageGUIFrame || !refImage) return;
  coloringPageGUIFrame->SetPosition(refImage->position());
  auto page = SceneHelper::GetScreenSpaceCorners(refImage);
  float screenWidth = static_cast<float>(eng::Screen::width());
  float notchBottom = safeNotchArea ? SceneHelper::GetScreenSpaceCorners(safeNotchArea)[0].y
                                    : static_cast<float>(eng::Screen::height());
  float frameScale = coloringPageGUIFrame->lossyScale().x;
  if (frameScale == 0) return;
  float inset = SettingsTheme::IsSimpleTheme() ? 0.0f : 0.03f * screenWidth;
  // A page reaching past the screen edge gives a negative gap, which the clamp turns into 0. The
  // limits apply to screen pixels, before the division turns them into the frame's own units.
  float borderHeight = std::clamp(notchBottom - page[1].y - inset, 0.0f, 1000.0f) / frameScale;
  float borderWidth = std::clamp(screenWidth - page[2].x - inset, 0.0f, 1000.0f) / frameScale;
  SetGUIFrameBorderHeight(borderHeight);
  SetGUIFrameBorderWidth(borderWidth);
  if (!SettingsTheme::IsSimpleTheme()) return;

  auto setLeft = [](eng::Transform* t, float v) {
    if (t) SceneHelper::SetLeft(t, v);
  };
  auto setRight = [](eng::Transform* t, float v) {
    if (t) SceneHelper::SetRight(t, v);
  };
  auto setTop = [](eng::Transform* t, float v) {
    if (t) SceneHelper::SetTop(t, v);
  };
  // Old offsets are cleared first, because the corner read below would otherwise include them and
  // the result would change with each call.
  setLeft(borderLeft, 0);
  setLeft(borderTopLeft, 0);
  setRight(borderRight, 0);
  setRight(borderTopRight, 0);
  if (borderLeft) {
    // A left edge at x = 80 with a scale of 2 gives -40, a negative offset that carries the border
    // out to x = 0. The upper limit of 0 keeps it from shrinking inwards. The right side takes the
    // same value.
    float left = std::clamp(-borderLeft->GetWorldCorners()[0].x / borderLeft->lossyScale().x, -9999.0f, 0.0f);
    setLeft(borderLeft, left);
    setLeft(borderTopLeft, left);
    setRight(borderRight, left);
    setRight(borderTopRight, left);
  }
  CurrentDrawingModel* drawing = Coloring::Instance()->CurrentDrawing();
  setTop(bottomBackground, -static_cast<float>(drawing->DrawingSizeInt.y));
  if (borderTop) {
    setTop(borderTop, 0);
    float frameTop = coloringPageGUIFrame->GetWorldCorners()[1].y;
    // The distance from the frame's top to the screen's top, negated so that the border grows
    // upwards: 1920 - 1700 at a scale of 1 gives -220. The two corner pieces take the same value
    // to stay level with it.
    float top = -(static_cast<float>(eng::Screen::height()) - frameTop) / borderTop->lossyScale().y;
    setTop(borderTop, top);
    setTop(borderTopLeft, top);
    setTop(borderTopRight, top);
  }
  if (borderTopRight && borderRight) {
    Vec3 p = borderTopRight->position();
    borderTopRight->SetPosition({borderRight->position().x, p.y, p.z});
  }
}

void CanvasBackground::SetCanvasOnlyObjectsActive(bool active) {
  for (eng::GameObject* object : canvasOnlyObjects) SetActive(object, active);
}

// Only switches on. Switching off waits for OnAfterScreenChangeAnimation, so the canvas stays
// visible while the screens change.
void CanvasBackground::OnBeforeScreenChange(ScreenType /*from*/, ScreenType to) {
  if (to == ScreenType::canvas || to == ScreenType::MandalCreator) SetCanvasOnlyObjectsActive(true);
}

// The pictures of a drawing still being saved, or brought back because its save failed, stay.
bool CanvasBackground::DrawingStillNeeded() {
  // Without a SaveLoad instance no save counts as running, and the active screen alone decides.
  SaveLoad* saving = SaveLoad::Instance();
  return (saving && saving->BusySaving()) || WindowManager::Instance()->ActiveScreen() == ScreenType::canvas;
}

void CanvasBackground::OnAfterScreenChangeAnimation(ScreenName from, ScreenName to) {
  // Clean-up applies only to the way back to the index from one of the three colouring screens.
  if (to != ScreenName::Index) return;
  if (from != ScreenName::Mystery && from != ScreenName::EmptyColoringPage && from != ScreenName::NormalColoring)
    return;
  StartRoutine(RemoveUnUsedTextures());
  if (!DrawingStillNeeded()) SetCanvasOnlyObjectsActive(false);
}

// A drawing opened while the pictures go is the next one's: the rest of them stay.
eng::Routine CanvasBackground::RemoveUnUsedTextures() {
  // Checked again after each wait, because a save or a newly opened drawing can begin between two
  // frames.
  if (DrawingStillNeeded()) co_return;
  eng::Log::Info("CanvasBackground Remove unused textures canvas background.");
  co_await eng::NextFrame{};
  if (DrawingStillNeeded()) co_return;
  ReleaseSprite(cleanColoringPageOffsetOverlay1);
  ReleaseSprite(cleanColoringPageOffsetOverlay2);
  co_await eng::NextFrame{};
  if (DrawingStillNeeded()) co_return;
  ReleaseSprite(cleanColoringPage);
  co_await eng::NextFrame{};
  if (DrawingStillNeeded()) co_return;
  ReleaseSprite(loadedColoringPage);
  // Reached only when every check has passed, so SaveLoad is told to drop its resources after the
  // pictures on screen are released.
  if (SaveLoad* saving = SaveLoad::Instance()) saving->RemoveUnUsedResources();
}
