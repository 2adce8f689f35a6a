/*
 * Settles on one size per axis for an object from all the LayoutSource components it carries. The
 * three size queries pass LayoutProperty a getter for the axis, and it picks the winner by
 * priority. LayoutElement takes part as one more source, and its setters mark a change only when a
 * value differs.
 */
#include "platform/ui/LayoutElement.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace eng {

void LayoutElement::SetIgnoreLayout(bool value) {
  if (value == ignoreLayout_) return;
  ignoreLayout_ = value;
  MarkChanged();
}

void LayoutElement::SetLayoutPriority(int priority) {
  if (priority == priority_) return;
  priority_ = priority;
  MarkChanged();
}

void LayoutElement::Set(float& field, float value) {
  if (field == value) return;
  field = value;
  MarkChanged();
}

namespace {

// Disabled sources and those about to be destroyed are passed over; `fallback` is returned if no
// source sets the size.
template <class Getter>
float LayoutProperty(const Transform& rect, Getter get, float fallback) {
  float value = fallback;
  int best = -1000000;
  for (const auto& c : rect.gameObject()->components()) {
    auto* source = dynamic_cast<const LayoutSource*>(c.get());
    if (!source || !c->isActiveAndEnabled() || c->IsDestroyRequested()) continue;
    int priority = source->layoutPriority();
    if (priority < best) continue;
    float v = get(*source);
    // Skipped before its priority is recorded, so an unset size does not hide a lower source. With
    // an image at 100 (priority 0), a LayoutElement at -1 (priority 1) leaves 100, while one at 40
    // gives 40.
    if (v < 0) continue;
    if (priority > best) {
      value = v;
      best = priority;
    } else {
      value = std::max(value, v);
    }
  }
  return value;
}

}  // namespace

float LayoutUtility::GetMinSize(const Transform& rect, int axis) {
  if (axis == 0) return LayoutProperty(rect, [](const LayoutSource& s) { return s.minWidth(); }, 0);
  return LayoutProperty(rect, [](const LayoutSource& s) { return s.minHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const Transform& rect, int axis) {
  float preferred = axis == 0 ? LayoutProperty(rect, [](const LayoutSource& s) { return s.preferredWidth(); }, 0)
                              : LayoutProperty(rect, [](const LayoutSource& s) { return s.preferredHeight(); }, 0);
  // A preferred size of 40 with a minimum of 60 gives 60.
  return std::max(preferred, GetMinSize(rect, axis));
}

float LayoutUtility::GetFlexibleSize(const Transform& rect, int axis) {
  if (axis == 0) return LayoutProperty(rect, [](const LayoutSource& s) { return s.flexibleWidth(); }, 0);
  return LayoutProperty(rect, [](const LayoutSource& s) { return s.flexibleHeight(); }, 0);
}

bool LayoutUtility::IgnoresLayout(const Transform& rect) {
  for (const auto& c : rect.gameObject()->components()) {
    auto* e = dynamic_cast<const LayoutElement*>(c.get());
    if (e && !e->IsDestroyRequested() && e->isActiveAndEnabled() && e->ignoreLayout()) return true;
  }
  return false;
}

}  // namespace eng
