// The two sliding panels of the index: a category's panel of page tiles, which slides in from the
// right and out to it, and the overview of category tiles, which slides out to the left and back.
// Each slide takes SLIDE_SECONDS on the panel's anchors; a new slide replaces the running one, and
// the end of a slide acts only if the panel is still where the slide took it.
#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"

namespace eng {
class GameObject;
class LayoutGroup;
class ScrollRect;
class Tween;
}  // namespace eng

class CategoryPanel : public eng::Component {
 public:
  static constexpr float SLIDE_SECONDS = 0.5f;
  // The lower-left anchor of a panel outside the view: one parent width past the right edge.
  static constexpr eng::Vec2 OUTSIDE_ANCHOR{2, 0};

  // Raised when any category panel's scroll view moves.
  static inline eng::Event<eng::ScrollRect*> OnScrollValueChange;

  // Scene values: the panel's scroll bar; the credits line below the tiles, hidden until shown, the
  // tiles' layout group and the room the line takes below them.
  eng::GameObject* slider = nullptr;
  eng::GameObject* credits = nullptr;
  eng::LayoutGroup* tiles = nullptr;
  float creditsHeight = 0;
  bool IsInsideViewPort = false;

  bool WantsUpdate() const override { return false; }
  void OnDestroy() override;

  void MoveCategoryInsideViewPort();
  void MoveCategoryOutsideViewPort();
  // At once: outside, scroll bar hidden, switched off (where a new panel starts).
  void SetCategoryOutsideViewPort();
  void SetSlider(bool enabled);
  // Bound to the panel's scroll view.
  void OnScrollChange(eng::ScrollRect* scrollR);
  // Shows or hides the credits line, with room for it below the tiles.
  void ShowCredits(bool shown);

 private:
  void SlideTo(eng::Vec2 lowerLeft, bool inside);

  bool creditsShown_ = false;
  std::shared_ptr<eng::Tween> slide_;
};

class CategoryOverviewPanel : public eng::Component {
 public:
  static constexpr float SLIDE_SECONDS = 0.5f;
  // Where both anchors go, along x, when the overview is outside the view.
  static constexpr float OUTSIDE_ANCHOR_X = -1.2f;

  // Scene value: the overview's scroll bar.
  eng::GameObject* slider = nullptr;
  bool IsInsideViewPort = true;
  // The anchors while the overview is shown, taken from its layout at start.
  eng::Vec2 categoryPanelVisibleAnchorPositionMin;
  eng::Vec2 categoryPanelVisibleAnchorPositionMax;

  bool WantsUpdate() const override { return false; }
  void Start() override;
  void OnDestroy() override;

  void MoveInsideViewPort();
  void MoveOutsideViewPort();
  void SetSlider(bool enabled);

 private:
  void TakeVisibleAnchors();
  void SlideTo(eng::Vec2 min, eng::Vec2 max, bool inside);

  bool anchorsTaken_ = false;
  std::shared_ptr<eng::Tween> slide_;
};
