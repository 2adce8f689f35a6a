/*
 * Builds the animator that swaps the two screen roots and fades in the one coming into view. Each
 * state holds a clip that captures both roots; on entry it deactivates one root, activates the
 * other and returns either a tween of that root's canvas group or null for no fade. Triggers named
 * by the window manager lead to each state from any state.
 */
#include "scenes/ScreenTransitions.h"

#include <memory>
#include <string>

#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "scenes/Style.h"
#include "session/WindowManager.h"

namespace {

eng::CanvasGroup* GroupOf(eng::GameObject* root) {
  if (!root) return nullptr;
  auto* group = root->GetComponent<eng::CanvasGroup>();
  return group ? group : root->AddComponent<eng::CanvasGroup>();
}

// Hides one root whole and shows the other; only a root that was out of view fades in, so moving
// between the index and the page screens, which share a root, does not flash.
eng::Animator::Clip Show(eng::GameObject* shownRoot, eng::GameObject* hiddenRoot) {
  eng::Ref<eng::GameObject> shown = shownRoot, hidden = hiddenRoot;
  return [shown, hidden](eng::GameObject&) -> std::shared_ptr<eng::Tween> {
    if (eng::GameObject* h = hidden.get()) {
      // Hidden first, so the two roots are not left active together. Its alpha goes back to 1 in
      // case it was hidden partway through a fade.
      h->SetActive(false);
      if (auto* group = h->GetComponent<eng::CanvasGroup>()) group->SetAlpha(1);
    }
    eng::GameObject* s = shown.get();
    // Index and ColoringPages show the same root, so going from one to the other finds it active
    // and returns no tween.
    if (!s || s->activeSelf()) {
      if (s) s->SetActive(true);
      return nullptr;
    }
    s->SetActive(true);
    eng::Ref<eng::CanvasGroup> group = s->GetComponent<eng::CanvasGroup>();
    if (!group) return nullptr;
    // Set before the tween exists, because the tween's getter reads its starting value from the
    // group.
    group->SetAlpha(ScreenTransitions::ENTRANCE_START_ALPHA);
    auto fade = eng::tweens::To<float>(
        [group] {
          const eng::CanvasGroup* g = group.get();
          // With the group gone, the getter answers the fade's end value and the setter does
          // nothing.
          return g ? g->alpha() : 1.0f;
        },
        [group](float alpha) {
          if (eng::CanvasGroup* g = group.get()) g->SetAlpha(alpha);
        },
        1.0f, style::FADE_SECONDS);
    fade->SetEase(style::EASE);
    fade->SetTarget(s);
    return fade;
  };
}

}  // namespace

eng::Animator* ScreenTransitions::Build(eng::GameObject* host, eng::GameObject* indexScreenRoot,
                                        eng::GameObject* canvasScreenRoot) {
  // The clips only look a group up and skip the fade when there is none, so both roots get theirs
  // here.
  GroupOf(indexScreenRoot);
  GroupOf(canvasScreenRoot);
  auto* animator = host->AddComponent<eng::Animator>();
  animator->AddState(INDEX_STATE, Show(indexScreenRoot, canvasScreenRoot));
  animator->AddState(CANVAS_STATE, Show(canvasScreenRoot, indexScreenRoot));
  animator->AddState(COLORINGPAGES_STATE, Show(indexScreenRoot, canvasScreenRoot));
  const std::string any(eng::Animator::kAnyState);
  animator->AddTriggerTransition(any, INDEX_STATE, WindowManager::TRIGGER_SHOW_INDEX);
  animator->AddTriggerTransition(any, CANVAS_STATE, WindowManager::TRIGGER_SHOW_CANVAS);
  animator->AddTriggerTransition(any, COLORINGPAGES_STATE, WindowManager::TRIGGER_SHOW_COLORINGPAGES);
  return animator;
}
