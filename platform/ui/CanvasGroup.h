// Canvas groups: an alpha that multiplies everything below the group's object, whether the controls
// below are interactable, and whether they block raycasts. A group that ignores its parent groups
// starts afresh. Built on UIBehaviour.
#pragma once

#include "platform/ui/UIBehaviour.h"

namespace eng {

class CanvasGroup : public UIBehaviour {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float alpha);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool value);
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool value);

  // The groups on `object` and its ancestors, combined: alpha product, and whether all allow.
  struct Effect {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Effect Of(const GameObject* object);

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace eng
