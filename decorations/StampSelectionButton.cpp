/*
 * Watches a press on a bar button until the finger lifts and settles whether it was a tap or a
 * drag. OnPointerDown ends any editing, names this button as the drawer's template and arms the
 * flag; Update then polls the first touch each frame and, at release, places a stamp for a tap,
 * reopens scrolling and clears the flag.
 */
#include "decorations/StampSelectionButton.h"

#include "canvas/DrawerMain.h"
#include "decorations/StampDrawer.h"
#include "decorations/StampManager.h"
#include "decorations/StampObject.h"
#include "platform/Engine.h"
#include "platform/ui/ScrollRect.h"

void StampSelectionButton::OnPointerDown(eng::PointerEventData& data) {
  if (StampManager* manager = StampManager::Instance()) manager->DeactivateStampEditMode(false, true);
  if (DrawerMain* drawer = DrawerMain::Instance()) drawer->SetStampMotherTouched(true);
  if (StampDrawer* drawer = stampDrawer.get()) drawer->stampTemplate = gameObject();
  clickPosition = data.position;
  wasButtonClicked = true;
}

void StampSelectionButton::SetScrolling(bool enabled) {
  if (eng::ScrollRect* scroll = scrollRect.get()) scroll->SetEnabled(enabled);
}

// A lost touch counts as a release, so the press never stays pending.
void StampSelectionButton::Update() {
  if (!wasButtonClicked) return;
  const eng::Input& input = eng::Engine::Current()->input();
  bool released = input.touchCount() == 0 || input.GetTouch(0).phase == eng::TouchPhase::Ended ||
                  input.GetTouch(0).phase == eng::TouchPhase::Canceled;
  StampManager* manager = StampManager::Instance();
  StampObject* dragged = manager ? manager->StampInEditMode() : nullptr;
  if (dragged) {
    // The snapshot is taken at the drop, so the drag out of the bar is not part of the change undo
    // compares.
    if (released) dragged->CreateUndoStackObject();
    SetScrolling(false);
  }
  if (!released) return;
  // With no touch left there is no position to measure, so a lost touch places nothing.
  bool tap = input.touchCount() > 0 && eng::Vec2::Distance(input.GetTouch(0).position, clickPosition) <= TAP_DISTANCE;
  if (tap) {
    if (StampDrawer* drawer = stampDrawer.get()) drawer->DrawBegin({0, 0}, 0);
    // Asked for again because DrawBegin may have just made the stamp.
    if (StampObject* placed = manager ? manager->StampInEditMode() : nullptr) placed->CreateUndoStackObject();
    if (DrawerMain* drawer = DrawerMain::Instance()) {
      drawer->SetBoolCanvasClear(false);
      drawer->SetBoolSaveNecessary(true);
    }
  }
  if (DrawerMain* drawer = DrawerMain::Instance()) drawer->SetStampMotherTouched(false);
  SetScrolling(true);
  wasButtonClicked = false;
}
