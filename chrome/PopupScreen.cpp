/*
 * Shows and hides one popup panel, with its card growing in through a tween that Hide cuts short.
 */
#include "chrome/PopupScreen.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/tween/TweenRunner.h"
#include "platform/tween/TweenShortcuts.h"

bool PopupScreen::Show() {
  Reveal();
  return true;
}

void PopupScreen::Reveal() {
  gameObject()->SetActive(true);
  shown = true;
  if (!card) return;
  eng::tweens::KillTweensOf(card->gameObject());
  card->SetLocalScale({START_SCALE, START_SCALE, 1});
  // Unscaled time lets the card grow even while the game's time scale is zero.
  eng::tweens::Scale(*card, 1.0f, SHOW_SECONDS)->SetEase(eng::Ease::OutCubic).SetUnscaledTime();
}

void PopupScreen::Hide() {
  if (card) {
    eng::tweens::KillTweensOf(card->gameObject());
    card->SetLocalScale({1, 1, 1});
  }
  gameObject()->SetActive(false);
  shown = false;
}
