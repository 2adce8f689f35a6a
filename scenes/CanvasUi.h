// Building blocks of the canvas screen's UI: rectangles placed by anchors in units of a 1920-high
// reference (the canvas scales them with the window height), white cards, labels, icons and round
// icon buttons in the app's style.
#pragma once

#include <string>

#include "platform/Math.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Slider;
class SvgImage;
class Text;
class Transform;
}  // namespace eng

namespace canvas_ui {

// A rectangle of `size` whose pivot sits at `anchor` (fractions of the parent) shifted by `offset`.
eng::GameObject* Place(const std::string& name, eng::Transform* parent, eng::Vec2 anchor, eng::Vec2 pivot,
                       eng::Vec2 offset, eng::Vec2 size);
// A rectangle filling its parent, inset by `insetMin` at the bottom-left and `insetMax` at the top-right.
eng::GameObject* Fill(const std::string& name, eng::Transform* parent, eng::Vec2 insetMin = {}, eng::Vec2 insetMax = {});
eng::Image* Panel(eng::GameObject* object, eng::Color color, float radius = 0);
// A popup's white card with its shadow, centred in `panel`, of the popup width and `height`.
eng::GameObject* PopupCard(eng::Transform* panel, float height);
eng::Text* Label(const std::string& name, eng::Transform* parent, const std::string& text, const char* font,
                 float size, bool bold, eng::Color color);
eng::SvgImage* Icon(eng::Transform* parent, const char* path, float size, eng::Color color);
// A round icon button of the style's size, centred on `anchor` + `offset`.
eng::Button* IconButton(const std::string& name, eng::Transform* parent, eng::Vec2 anchor, eng::Vec2 offset,
                        const char* icon, eng::SvgImage** iconOut = nullptr);
// A pill button with a label, filling the given rectangle.
eng::Button* PillButton(const std::string& name, eng::GameObject* object, const std::string& label, bool primary);

// A slider in the app's style on `object` (a row `rowHeight` high): a thin track filled in the
// accent colour up to a round floating knob, moving in whole numbers. The caller sets its range.
eng::Slider* AccentSlider(eng::GameObject* object, float rowHeight);

// A confirmation popup built by the popup card builder (scenes/PopupCard.h) from texts shown as
// they stand: the dimmed panel `panelName` under `root`, holding a card with a title, a message and
// two pill buttons, the cancelling one at the left and the confirming one, primary, at the right.
// The caller binds the buttons and registers the panel.
struct ConfirmationPopup {
  eng::GameObject* panel;
  eng::Button* cancel;
  eng::Button* confirm;
};
struct ConfirmationTexts {
  std::string title, message;
  std::string cancelName, cancelLabel;
  std::string confirmName, confirmLabel;
};
ConfirmationPopup Confirmation(const std::string& panelName, eng::Transform* root, const ConfirmationTexts& texts);

}  // namespace canvas_ui
