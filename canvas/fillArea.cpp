/*
 * Paints one region of the drawing and fades between its looks. CreateFromTemplate builds the
 * object, then SetInitialSprite must supply size, mask and textures before SetInitialGradient
 * paints the first child. Each updateGradient paints the child not in use, fades it in over the
 * other and flips currentActiveSprite. All fades share currentTween, so a running one is brought
 * to its end before another starts. Changes made outside the undo history push an entry to
 * DrawerMain, while hideForUndo and showForRedo only alter alpha.
 */
#include "canvas/fillArea.h"

#include <algorithm>

#include "canvas/DrawerMain.h"
#include "canvas/GradientPainter.h"
#include "canvas/UndoStackObject.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "platform/Texture.h"
#include "platform/Transform.h"
#include "platform/tween/TweenShortcuts.h"

using eng::Color;
using eng::GameObject;
using eng::Texture2D;

namespace {

constexpr float kFadeInSeconds = 1.0f;
constexpr float kCrossFadeSeconds = 0.8f;
constexpr float kUndoFadeSeconds = 0.5f;

// The child starts at alpha 0, so nothing shows before its first fade. Awake finds the children by
// these names, so they must match there.
GameObject* AddChild(GameObject* area, const char* name) {
  GameObject* child = GameObject::Create(name, area->transform());
  child->AddComponent<eng::SpriteRenderer>()->SetColor(fillArea::transparant);
  child->AddComponent<GradientPainter>();
  return child;
}

std::shared_ptr<Texture2D> SpritePicture(int width, int height) {
  auto texture = Texture2D::Create(width, height);
  // Point filtering keeps the region's edge pixels from blending with their transparent neighbours
  // when the sprite is scaled up.
  if (texture) texture->filterMode = eng::FilterMode::Point;
  return texture;
}

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

}  // namespace

GameObject* fillArea::CreateFromTemplate(eng::Transform* parent) {
  GameObject* area = GameObject::Create("fillObject", parent);
  AddChild(area, "fillObject1");
  // Shown once it gets its sprite at the first re-colouring.
  AddChild(area, "fillObject2")->SetActive(false);
  // Added after the children, so that Awake can find them whenever it runs.
  area->AddComponent<fillArea>();
  return area;
}

void fillArea::Awake() {
  eng::Transform* first = transform()->Find("fillObject1");
  eng::Transform* second = transform()->Find("fillObject2");
  if (first) {
    fillObject1 = first->gameObject();
    spriteRend1 = fillObject1->GetComponent<eng::SpriteRenderer>();
    gradPainter1 = fillObject1->GetComponent<GradientPainter>();
  }
  if (second) {
    fillObject2 = second->gameObject();
    spriteRend2 = fillObject2->GetComponent<eng::SpriteRenderer>();
    gradPainter2 = fillObject2->GetComponent<GradientPainter>();
  }
}

// Must come before any painting, as both gradient methods use the textures made here. The mask has
// one entry per sprite pixel, row width included, and resizeFactor enlarges the sprite instead of
// the mask: 300 pixels at factor 2 cover 600 units of the parent's pixel scale. The base sheet is
// kept for later re-colourings.
void fillArea::SetInitialSprite(int width, int height, std::vector<uint8_t> fillObjectColors,
                                const std::string& sortingLayerN, int sortingOrderInLayer, int resizeFactor) {
  textureWidth = width;
  textureHeight = height;
  _fillObjectColors = std::move(fillObjectColors);
  sortingLayerName = sortingLayerN;
  const float f = static_cast<float>(resizeFactor);
  transform()->SetLocalScale({f, f, 1});
  fillTexture1 = SpritePicture(width, height);
  fillSprite1 = eng::Sprite::Create(fillTexture1);
  spriteRend1->SetSprite(fillSprite1);
  spriteRend1->SetSortingLayerName(sortingLayerName);
  spriteRend1->SetSortingOrder(sortingOrderInLayer);
  // A blank sheet: the painters lay the colour over it.
  baseTexture = Texture2D::Create(width, height);
  baseTexture->Fill({255, 255, 255, 255});
}

void fillArea::SetInitialGradient(eng::Vec2 centerPosition, Color baseColor, GradientType gradType, float intensity,
                                  bool useInverse, float rotation) {
  gradPainter1->gradientType = gradType;
  gradPainter1->intensity = intensity;
  gradPainter1->useInverse = useInverse;
  gradPainter1->rotation = rotation;
  gradPainter1->gradientColor = Color::White();
  gradPainter1->setSpriteRenderSquareGradient(centerPosition, baseColor, baseTexture);
  isTweenRunning = true;
  // A white tint leaves the texture's colours as they are, so fading from transparent to white
  // reveals the painted gradient unchanged.
  currentTween = eng::tweens::Tint(*spriteRend1, Color::White(), kFadeInSeconds);
  currentTween->OnComplete([this] { isTweenRunning = false; });
  currentActiveSprite = 1;
  // Comes after the painter, so that the painted rectangle is cut to the region's shape.
  maskWithFillArea(*fillTexture1);
  DrawerMain::Instance()->addToUndoStack(UndoStackObject(gameObject(), UndoAction::CreateFloodfillObject));
}

void fillArea::updateGradient(eng::Vec2 centerPosition, Color baseColor, int sortingOrderInLayer, GradientType gradType,
                              float intensity, bool useInverse, float rotation, bool paintFromUndostack) {
  // The second texture is made at the first re-colouring, so a region coloured once carries no
  // spare one.
  if (!secondSpriteActivated) {
    fillTexture2 = SpritePicture(textureWidth, textureHeight);
    fillSprite2 = eng::Sprite::Create(fillTexture2);
    spriteRend2->SetSprite(fillSprite2);
    spriteRend2->SetSortingLayerName(sortingLayerName);
    secondSpriteActivated = true;
  }
  // The running fade's completion switches off the child it replaced, which is the very child
  // about to be reused. Were it to run later, it would hide the new look.
  FinishRunningFade();
  // Captured before currentActiveSprite flips and the painter's fields are overwritten; afterwards
  // it would no longer describe the look being replaced.
  const UndoStackObject previousLook = CurrentLook();

  const bool secondBecomesActive = currentActiveSprite == 1;
  GameObject* oldObject = secondBecomesActive ? fillObject1 : fillObject2;
  GameObject* newObject = secondBecomesActive ? fillObject2 : fillObject1;
  eng::SpriteRenderer* newRenderer = secondBecomesActive ? spriteRend2 : spriteRend1;
  GradientPainter* newPainter = secondBecomesActive ? gradPainter2 : gradPainter1;
  Texture2D& newTexture = secondBecomesActive ? *fillTexture2 : *fillTexture1;
  currentActiveSprite = secondBecomesActive ? 2 : 1;

  if (!paintFromUndostack) {
    // Re-colouring a region that undo had hidden counts as creating it anew, so undoing that hides
    // it again instead of bringing back a look the user had already undone.
    if (hiddenForUndo) {
      DrawerMain::Instance()->addToUndoStack(UndoStackObject(gameObject(), UndoAction::CreateFloodfillObject));
      hiddenForUndo = false;
    } else {
      DrawerMain::Instance()->addToUndoStack(previousLook);
    }
  }

  newPainter->gradientType = gradType;
  newPainter->intensity = intensity;
  newPainter->useInverse = useInverse;
  newPainter->rotation = rotation;
  newPainter->gradientColor = Color::White();
  newObject->SetActive(true);
  // Reset on each reuse, since this child may still be fully opaque from the time it was last
  // shown.
  newRenderer->SetColor(transparant);
  newRenderer->SetSortingOrder(sortingOrderInLayer);
  newPainter->setSpriteRenderSquareGradient(centerPosition, baseColor, baseTexture);
  maskWithFillArea(newTexture);

  isTweenRunning = true;
  currentTween =
      eng::tweens::Tint(*newRenderer, Color::White(), paintFromUndostack ? kUndoFadeSeconds : kCrossFadeSeconds);
  currentTween->OnComplete([this, oldObject] {
    // The old child stays on beneath the fade until the new one is opaque, so no gap shows between
    // the two looks.
    oldObject->SetActive(false);
    isTweenRunning = false;
  });
}

// Fades both children by the alpha of the shown one, so neither can be left visible. The colours,
// painter settings and mask remain, which is what lets showForRedo bring the same look back.
void fillArea::hideForUndo() {
  FinishRunningFade();
  eng::SpriteRenderer* first = spriteRend1;
  eng::SpriteRenderer* second = spriteRend2;
  eng::SpriteRenderer* shown = currentActiveSprite == 1 ? first : second;
  isTweenRunning = true;
  currentTween = eng::tweens::Fade([shown] { return shown->color(); },
                                   [first, second](Color c) {
                                     first->SetColor(WithAlpha(first->color(), c.a));
                                     // Only the alpha is taken from the tween; each renderer keeps
                                     // its own red, green and blue.
                                     second->SetColor(WithAlpha(second->color(), c.a));
                                   },
                                   0.0f, kUndoFadeSeconds);
  currentTween->SetTarget(gameObject());
  currentTween->OnComplete([this] { isTweenRunning = false; });
  hiddenForUndo = true;
}

// Raises only the active child's alpha; the other stays at 0 until updateGradient paints it again.
void fillArea::showForRedo() {
  FinishRunningFade();
  eng::SpriteRenderer* shown = currentActiveSprite == 1 ? spriteRend1 : spriteRend2;
  isTweenRunning = true;
  currentTween =
      eng::tweens::Fade([shown] { return shown->color(); },
                        [shown](Color c) { shown->SetColor(WithAlpha(shown->color(), c.a)); }, 1.0f, kUndoFadeSeconds);
  currentTween->SetTarget(gameObject());
  currentTween->OnComplete([this] { isTweenRunning = false; });
  hiddenForUndo = false;
}

// Reads the settings from the active child's painter, and the sorting order from its renderer,
// because the painter does not hold it.
UndoStackObject fillArea::CurrentLook() const {
  const bool first = currentActiveSprite == 1;
  const GradientPainter* painter = first ? gradPainter1 : gradPainter2;
  const eng::SpriteRenderer* renderer = first ? spriteRend1 : spriteRend2;
  return UndoStackObject(gameObject(), UndoAction::ChangeGradient, painter->fillColor, painter->gradientColor,
                         painter->focusPositionWithinFillArea, painter->gradientType, painter->intensity,
                         painter->useInverse, painter->rotation, renderer->sortingOrder());
}

void fillArea::maskWithFillArea(Texture2D& fillTexture) {
  uint8_t* pixels = fillTexture.RawData();
  // Four bytes per pixel, alpha last: pixel 3 has its alpha at byte 15. Taking the smaller count
  // keeps both buffers in bounds, and pixels beyond the mask's end stay as painted.
  const size_t count = std::min(_fillObjectColors.size(), fillTexture.RawSize() / 4);
  for (size_t i = 0; i < count; ++i)
    if (!_fillObjectColors[i]) pixels[4 * i + 3] = 0;
  fillTexture.Apply();
}

void fillArea::FinishRunningFade() {
  // Completed and not just dropped, so that the fade's end state and its completion handler are
  // both applied.
  if (currentTween && currentTween->IsActive()) currentTween->Complete();
}
