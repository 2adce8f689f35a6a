// The one builder of the popups' cards: a dimmed panel over the whole screen that swallows every
// touch, holding a white card with, from the top, an optional picture or icon, a title, a message,
// an optional row for the caller's own controls, one or two pill buttons and an optional quiet
// link under them. Texts are terms and follow every change of language. The panel carries a
// `PopupScreen` (a `PromoPopupScreen` for promos) naming the card's `PopupType`.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "chrome/PopupManager.h"

namespace eng {
class Button;
class GameObject;
class SvgImage;
class Text;
class Transform;
}  // namespace eng
class PopupScreen;

namespace popup_card {

struct CardButton {
  std::string name;                // the control's scene object (`tap-button NAME`, the state report)
  std::string term;                // the label's term
  std::function<void()> onClick;   // empty: nothing is bound (the caller binds the returned button)
};

struct CardContents {
  PopupType type = PopupType::none;  // none: a panel shown outside the manager (the consent panel)
  std::string panelName;
  std::string titleTerm;             // empty: no title row
  std::string messageTerm;           // empty: no message row
  int messageLines = 2;              // 2: a "Message" box; 3: a "Notice" box
  bool messageSetByCaller = false;   // an empty message row whose text the caller sets (the notification)
  const char* icon = nullptr;        // an icon resource (Icons/*.svg) above the title, in the accent colour
  float pictureHeight = 0;           // > 0: an empty "Picture" row this high above the title, for the caller
  float contentHeight = 0;           // > 0: an empty "Content" row this high above the buttons, for the caller
  // One: centred and primary. Two: the first at the left (cancelling), the second at the right, primary.
  std::vector<CardButton> buttons;
  CardButton link;                   // a name: a quiet text button under the pill buttons
  bool promo = false;                // the panel's screen is a PromoPopupScreen
  bool textsAreTerms = true;         // false: the title, message and labels are shown as they stand
};

// Every part a caller may fill or bind; the rows the contents left out are null.
struct Card {
  eng::GameObject* panel = nullptr;
  PopupScreen* screen = nullptr;
  eng::Transform* card = nullptr;
  eng::Text* title = nullptr;
  eng::Text* message = nullptr;
  eng::SvgImage* icon = nullptr;
  eng::Transform* picture = nullptr;
  eng::Transform* content = nullptr;
  std::vector<eng::Button*> buttons;  // in the contents's order
  eng::Button* link = nullptr;
};

// Builds the card under `root` (a full-screen UI rectangle) and registers it with `popups` under
// the contents's type; the panel starts hidden.
Card Build(eng::Transform* root, const CardContents& contents, PopupManager& popups);
// Builds the card without registering it.
Card BuildPanel(eng::Transform* root, const CardContents& contents);

// The card's height for a contents, in pixels at a 1920-pixel-high screen.
float CardHeight(const CardContents& contents);

}  // namespace popup_card
