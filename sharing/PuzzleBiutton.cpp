/*
 * Awake subscribes Refresh to screen changes and Start sets the first state. OnDestroy
 * unsubscribes under the same key, since the handler holds a raw pointer.
 */
#include "sharing/PuzzleBiutton.h"

#include "catalogue/RemoteSettings.h"
#include "platform/GameObject.h"
#include "session/WindowManager.h"

void PuzzleBiutton::Awake() {
  WindowManager::OnBeforeScreenChange.Add([this](ScreenType, ScreenType) { Refresh(); }, this);
}

void PuzzleBiutton::Start() { Refresh(); }

void PuzzleBiutton::OnDestroy() { WindowManager::OnBeforeScreenChange.Remove(this); }

void PuzzleBiutton::Refresh() {
  if (puzzleButton) puzzleButton->SetActive(RemoteSettings::Settings().puzzle_button_active);
}
