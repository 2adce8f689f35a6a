/*
 * Rebuilds the list on every call: `out` is emptied, filled with the renderers that pass the
 * filters, then sorted in place.
 */
#include "platform/render/DrawList.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"

namespace eng::render {

void CollectDrawList(const std::vector<Renderer*>& enabled, uint32_t cullingMask, std::vector<const Renderer*>& out) {
  out.clear();
  for (const Renderer* r : enabled) {
    const GameObject* g = r->gameObject();
    if (!r->isActiveAndEnabled() || g->IsDestroyRequested() || !g->scene()->isLoaded()) continue;
    // The range test comes first because shifting a 32-bit value by a negative count or by 32 or
    // more is undefined.
    if (g->layer() < 0 || g->layer() > 31 || !(cullingMask & (1u << g->layer()))) continue;
    out.push_back(r);
  }
  std::sort(out.begin(), out.end(), [](const Renderer* a, const Renderer* b) {
    if (a->sortingLayerRank() != b->sortingLayerRank()) return a->sortingLayerRank() < b->sortingLayerRank();
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
    // std::sort may reorder equals, so creation order settles ties.
    return a->creationIndex() < b->creationIndex();
  });
}

}  // namespace eng::render
