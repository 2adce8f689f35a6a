/*
 * Keeps a group's settings, marking a change only when a value really differs, and combines the
 * groups that apply to an object by walking up its ancestors.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/GameObject.h"

namespace eng {

void CanvasGroup::SetAlpha(float alpha) {
  alpha = Clamp01(alpha);
  if (alpha == alpha_) return;
  alpha_ = alpha;
  MarkChanged();
}

void CanvasGroup::SetInteractable(bool value) {
  if (value == interactable_) return;
  interactable_ = value;
  MarkChanged();
}

void CanvasGroup::SetBlocksRaycasts(bool value) {
  if (value == blocksRaycasts_) return;
  blocksRaycasts_ = value;
  MarkChanged();
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
  if (value == ignoreParentGroups_) return;
  ignoreParentGroups_ = value;
  MarkChanged();
}

CanvasGroup::Effect CanvasGroup::Of(const GameObject* object) {
  Effect e;
  for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
    bool stop = false;
    for (const auto& c : t->gameObject()->components()) {
      auto* g = dynamic_cast<const CanvasGroup*>(c.get());
      if (!g || !g->isActiveAndEnabled() || g->IsDestroyRequested()) continue;
      e.alpha *= g->alpha_;
      e.interactable = e.interactable && g->interactable_;
      e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts_;
      // The walk stops only after the whole object is read, so the group that ignores its parents
      // still counts itself. Alphas of 0.5, then 0.8 ignoring its parents, give 0.4 whatever lies
      // above.
      stop = stop || g->ignoreParentGroups_;
    }
    if (stop) break;
  }
  return e;
}

}  // namespace eng
