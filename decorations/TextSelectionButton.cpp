/*
 * Follows one finger press from start to end by polling. OnPointerDown records the press and the
 * text being edited at that moment; Update then watches the first touch on each call until it is
 * released or lost. Comparing the edited text with the recorded one tells a dragged-out text from
 * one that was already open. The release ends in Tapped when the finger barely moved, and in
 * either case undoes what the press had switched.
 */
#include "decorations/TextSelectionButton.h"

#include "canvas/DrawerMain.h"
#include "decorations/TextDrawer.h"
#include "decorations/TextManager.h"
#include "decorations/TextObject.h"
#include "platform/Engine.h"
#include "platform/EventSystem.h"
#include "platform/Layers.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"

void TextSelectionButton::OnPointerDown(eng::PointerEventData& data) {
  wasButtonClicked = true;
  clickPosition = data.position;
  if (DrawerMain* drawer = DrawerMain::Instance()) drawer->SetTextMotherTouched(true);
  TextManager* manager = TextManager::Instance();
  if (manager) manager->SetActiveFont(font);
  // Null when nothing was being edited; Update then takes whichever text enters edit mode during
  // the press as the dragged one.
  textAtPress_ = manager ? manager->TextInEditMode() : nullptr;
  if (TextDrawer* drawer = textDrawer.get(); drawer && backgroundImage) drawer->FontBackground = backgroundImage.get();
}

void TextSelectionButton::SetScrolling(bool enabled) {
  if (eng::ScrollRect* scroll = scrollRect.get()) scroll->SetEnabled(enabled);
}

// A lost touch counts as a release, so the press never stays pending.
void TextSelectionButton::Update() {
  if (!wasButtonClicked) return;
  const eng::Input& input = eng::Engine::Current()->input();
  // The count is tested first, so GetTouch(0) is asked only while there is a touch.
  bool released = input.touchCount() == 0 || input.GetTouch(0).phase == eng::TouchPhase::Ended ||
                  input.GetTouch(0).phase == eng::TouchPhase::Canceled;
  TextManager* manager = TextManager::Instance();
  TextObject* edited = manager ? manager->TextInEditMode() : nullptr;
  // A text made by dragging this press onto the canvas.
  if (edited && edited != textAtPress_.get()) {
    eng::EventSystem* events = eng::EventSystem::current();
    // With no touch left this is false, so a lost touch still finishes the dragged text below.
    bool overUi = events && input.touchCount() > 0 &&
                  events->FirstHitIsOnLayer(input.GetTouch(0).position, eng::Layers::NameToLayer("UI"));
    if (!overUi) {
      SetScrolling(false);
      if (released) {
        manager->OpenKeyboardIfRequested();
        edited->CreateUndoStackObject();
      }
    }
  }
  if (!released) return;
  // A lost touch has no position to measure, so it ends the press without a tap. The limit is
  // inclusive: from (100, 100) to (118, 124) is exactly 30 and still a tap.
  if (input.touchCount() > 0 && eng::Vec2::Distance(input.GetTouch(0).position, clickPosition) <= TAP_DISTANCE)
    Tapped();
  if (DrawerMain* drawer = DrawerMain::Instance()) drawer->SetTextMotherTouched(false);
  SetScrolling(true);
  wasButtonClicked = false;
  textAtPress_.reset();
}

void TextSelectionButton::Tapped() {
  TextManager* manager = TextManager::Instance();
  if (!manager) return;
  if (TextObject* edited = manager->TextInEditMode()) {
    manager->SetFont(font);
    edited->SetNewFontButtonBackground(backgroundImage.get());
  } else if (TextDrawer* drawer = textDrawer.get()) {
    drawer->DrawBegin({0, 0}, 0);
    // Edit mode is asked again because no text was in it before DrawBegin.
    if (TextObject* placed = manager->TextInEditMode()) placed->CreateUndoStackObject();
    if (DrawerMain* dispatcher = DrawerMain::Instance()) dispatcher->SetBoolCanvasClear(false);
    manager->OpenKeyboardIfRequested();
  }
  if (DrawerMain* dispatcher = DrawerMain::Instance()) dispatcher->SetBoolSaveNecessary(true);
}
