/*
 * Gives a UI component its layout rectangle when it wakes and stamps its changes with ChangeClock
 * ticks.
 */
#include "platform/ui/UIBehaviour.h"

#include "platform/ChangeClock.h"
#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"

namespace eng {

Canvas* UIBehaviour::canvas() const { return Canvas::RootOf(*transform()); }

void UIBehaviour::Awake() { transform()->MakeRect(); }

void UIBehaviour::MarkChanged() { changed_ = ChangeClock::Tick(); }

}  // namespace eng
