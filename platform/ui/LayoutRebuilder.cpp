/*
 * Lays out a tree of rectangles one axis at a time. For each axis, Calculate gathers sizes from
 * the leaves up, then Set runs the controllers from the root down. Both skip an inactive object
 * together with everything below it.
 */
#include "platform/ui/LayoutRebuilder.h"

#include "platform/GameObject.h"
#include "platform/ui/LayoutElement.h"

namespace eng {

namespace {

bool Live(const Component* c) { return c->isActiveAndEnabled() && !c->IsDestroyRequested(); }

bool Visible(const Transform& t) { return t.gameObject()->activeSelf() && !t.gameObject()->IsDestroyRequested(); }

void Calculate(Transform& t, int axis) {
  if (!Visible(t)) return;
  // Children come first because a parent's source may add up their sizes.
  for (Transform* child : t.children()) Calculate(*child, axis);
  const auto& components = t.gameObject()->components();
  for (size_t i = 0; i < components.size(); ++i) {
    auto* source = dynamic_cast<LayoutSource*>(components[i].get());
    if (!source || !Live(components[i].get())) continue;
    if (axis == 0) source->CalculateLayoutInputHorizontal();
    else source->CalculateLayoutInputVertical();
  }
}

void SetControllers(Transform& t, int axis, bool selfControllers) {
  const auto& components = t.gameObject()->components();
  for (size_t i = 0; i < components.size(); ++i) {
    auto* controller = dynamic_cast<LayoutController*>(components[i].get());
    if (!controller || !Live(components[i].get()) || controller->controlsSelf() != selfControllers) continue;
    if (axis == 0) controller->SetLayoutHorizontal();
    else controller->SetLayoutVertical();
  }
}

void Set(Transform& t, int axis) {
  if (!Visible(t)) return;
  // A controller that sizes its own rectangle goes first, so those that place children see the
  // final size; the children follow once their own rectangles are set.
  SetControllers(t, axis, true);
  SetControllers(t, axis, false);
  for (Transform* child : t.children()) Set(*child, axis);
}

}  // namespace

void LayoutRebuilder::Rebuild(Transform& root) {
  // Widths are fully set before heights are calculated, so a height that depends on width, as with
  // wrapped text, is worked out from the final width.
  for (int axis = 0; axis < 2; ++axis) {
    Calculate(root, axis);
    Set(root, axis);
  }
}

}  // namespace eng
