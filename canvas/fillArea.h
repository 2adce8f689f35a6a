// One filled region of the drawing: two child sprites of the region's shape that cross-fade when
// the region is re-coloured, each painted by its own gradient painter. Undo fades the area out
// without removing it, so the region stays claimed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "canvas/GradientType.h"
#include "canvas/UndoStackObject.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace eng {
class GameObject;
class Sprite;
class SpriteRenderer;
class Texture2D;
class Transform;
class Tween;
}  // namespace eng
class GradientPainter;

class fillArea : public eng::Component {
 public:
  // The fill area template: an object with the children "fillObject1" and "fillObject2", each a
  // sprite renderer with a gradient painter, tinted transparent until their first fade-in.
  static eng::GameObject* CreateFromTemplate(eng::Transform* parent);

  int textureWidth = 0;
  int textureHeight = 0;
  std::shared_ptr<eng::Texture2D> fillTexture1, fillTexture2;
  std::shared_ptr<eng::Sprite> fillSprite1, fillSprite2;
  std::shared_ptr<eng::Texture2D> baseTexture;
  std::vector<uint8_t> _fillObjectColors;  // 1 where the area is, one entry per sprite pixel
  int currentActiveSprite = 1;
  bool secondSpriteActivated = false;
  bool hiddenForUndo = false;
  std::string sortingLayerName = "Background";
  static constexpr eng::Color transparant{1, 1, 1, 0};
  std::shared_ptr<eng::Tween> currentTween;
  bool isTweenRunning = false;

  eng::GameObject* fillObject1 = nullptr;
  eng::GameObject* fillObject2 = nullptr;
  eng::SpriteRenderer* spriteRend1 = nullptr;
  eng::SpriteRenderer* spriteRend2 = nullptr;
  GradientPainter* gradPainter1 = nullptr;
  GradientPainter* gradPainter2 = nullptr;

  void Awake() override;
  bool WantsUpdate() const override { return false; }

  void SetInitialSprite(int width, int height, std::vector<uint8_t> fillObjectColors, const std::string& sortingLayerN,
                        int sortingOrderInLayer, int resizeFactor);
  void SetInitialGradient(eng::Vec2 centerPosition, eng::Color baseColor, GradientType gradType, float intensity,
                          bool useInverse, float rotation);
  // Cross-fades to a new look; recorded for undo unless it comes from the undo history.
  void updateGradient(eng::Vec2 centerPosition, eng::Color baseColor, int sortingOrderInLayer, GradientType gradType,
                      float intensity, bool useInverse, float rotation, bool paintFromUndostack);
  void hideForUndo();
  // Fades the area back in with the look it had when undo hid it.
  void showForRedo();
  // The look shown now, as the entry that would put it back.
  UndoStackObject CurrentLook() const;
  // Every pixel outside the area becomes transparent.
  void maskWithFillArea(eng::Texture2D& fillTexture);
  // The running fade, if any, jumps to its end.
  void FinishRunningFade();
};
