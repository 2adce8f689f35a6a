/*
 * Passes the drawing dispatcher's calls on to the text manager, adding the current colour and font
 * mark. It keeps no texts itself, and without a manager its calls make or change no text.
 */
#include "decorations/TextDrawer.h"

#include "canvas/DrawerMain.h"
#include "decorations/TextManager.h"
#include "decorations/TextObject.h"

// A new text is written in the colour the user has chosen last, whichever tool it was chosen for.
void TextDrawer::DrawBegin(eng::Vec2 touchPosition, int) {
  if (DrawerMain* drawer = DrawerMain::Instance()) curColor = drawer->CurColor();
  // The position goes on unchanged, since the manager reads all zeros as no place chosen.
  if (TextManager* manager = TextManager::Instance())
    manager->InstantiateText({touchPosition.x, touchPosition.y, 0}, curColor, FontBackground);
}

void TextDrawer::ChangeColor() {
  if (DrawerMain* drawer = DrawerMain::Instance()) curColor = drawer->CurColor();
  TextManager* manager = TextManager::Instance();
  // The new colour is kept even when no text is being edited, ready for the next one.
  if (TextObject* text = manager ? manager->TextInEditMode() : nullptr) text->SetTextColor(curColor);
}

bool TextDrawer::DrawFromObject(const TextSaveObject& text) {
  TextManager* manager = TextManager::Instance();
  return manager && manager->InstantiateText(text) != nullptr;
}

void TextDrawer::ClearObjects() {
  if (TextManager* manager = TextManager::Instance()) manager->ClearObjects();
}
