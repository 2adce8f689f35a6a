/*
 * Keeps a renderer's sort keys and change stamps, and its registration with a compositor while
 * enabled. Setters return early on an equal value, so setting the same value again does not mark
 * the picture as changed.
 */
#include "platform/Renderer.h"

#include "platform/ChangeClock.h"
#include "platform/Compositor.h"
#include "platform/Engine.h"
#include "platform/Layers.h"

namespace eng {
namespace {
uint64_t nextCreationIndex = 0;
}

Renderer::Renderer() : creationIndex_(nextCreationIndex++) {}

void Renderer::SetSortingLayerName(const std::string& name) {
  if (name == sortingLayerName_) return;
  sortingLayerName_ = name;
  sortingRank_ = SortingLayers::Rank(name);
  MarkChanged();
}

void Renderer::SetSortingOrder(int order) {
  if (order == sortingOrder_) return;
  sortingOrder_ = order;
  MarkChanged();
}

void Renderer::OnEnable() {
  // Remembered so that OnDisable leaves this same compositor, whatever Engine::Current() returns
  // by then.
  registeredWith_ = &Engine::Current()->compositor();
  registeredWith_->AddRenderer(this);
  MarkChanged();
}

void Renderer::OnDisable() {
  if (registeredWith_) registeredWith_->RemoveRenderer(this);
  registeredWith_ = nullptr;
  MarkChanged();
}

void Renderer::MarkChanged() { changed_ = shapeChanged_ = ChangeClock::Tick(); }

void Renderer::MarkTintChanged() { changed_ = ChangeClock::Tick(); }

}  // namespace eng
