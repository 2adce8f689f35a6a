// One button of the font bar. A press makes its font the one new texts get and its background the
// new text's font mark; a release within 30 pixels of the press is a tap: with no text edited it
// makes a new text at the middle, two thirds up, and opens the keyboard; with a text edited, that
// text takes the button's font. A press dragged onto the canvas is made a text there by the
// dispatcher; the bar does not scroll while it follows the finger, and the keyboard opens for it
// on release.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/ui/PointerEvents.h"

namespace eng {
class Image;
class ScrollRect;
}  // namespace eng
class TextDrawer;
class TextObject;

class TextSelectionButton : public eng::Component, public eng::PointerDownHandler {
 public:
  static constexpr float TAP_DISTANCE = 30;

  std::string font;                      // the button's font, which its label is drawn in
  eng::Ref<eng::Image> backgroundImage;  // shown as the font mark of the edited text in this font
  eng::Ref<eng::ScrollRect> scrollRect;
  eng::Ref<TextDrawer> textDrawer;

  void OnPointerDown(eng::PointerEventData& data) override;
  void Update() override;
  bool WasButtonClicked() const { return wasButtonClicked; }

 private:
  void SetScrolling(bool enabled);
  void Tapped();

  eng::Vec2 clickPosition;
  bool wasButtonClicked = false;
  eng::Ref<TextObject> textAtPress_;  // the text edited when the press began
};
