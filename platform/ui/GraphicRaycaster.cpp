/*
 * Finds what lies under a screen point by walking canvases in priority order and, inside each, the
 * drawn items from last to first. RaycastAll and Raycast share one walker, RaycastCanvas, and
 * differ only in which output pointer they pass. Cheap flag tests run before the point is brought
 * into a graphic's local space.
 */
#include "platform/ui/GraphicRaycaster.h"

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRegistry.h"
#include "platform/ui/Graphic.h"

namespace eng {

int GraphicRaycaster::PriorityOf(const Canvas& canvas) {
  const GraphicRaycaster* raycaster = canvas.gameObject()->GetComponent<GraphicRaycaster>();
  return raycaster && raycaster->enabled() ? raycaster->sortOrderPriority() : 0;
}

// Topmost first, then moved stably by priority; an insertion sort, since there are few canvases
// and a raycast allocates nothing once warm.
std::vector<Canvas*>& GraphicRaycaster::SortedCanvases() {
  // One static list is refilled on each call, so a caller must finish walking the returned
  // reference before another raycast starts.
  static std::vector<Canvas*> sorted;
  sorted.clear();
  CanvasRegistry* registry = CanvasRegistry::Current();
  if (!registry) return sorted;
  registry->TopmostFirst(sorted);
  for (size_t i = 1; i < sorted.size(); ++i) {
    Canvas* canvas = sorted[i];
    int priority = PriorityOf(*canvas);
    size_t j = i;
    // The strict comparison stops at equals: priorities 0, 5, 5 become 5, 5, 0 and the two fives
    // keep their topmost-first order.
    for (; j > 0 && PriorityOf(*sorted[j - 1]) < priority; --j) sorted[j] = sorted[j - 1];
    sorted[j] = canvas;
  }
  return sorted;
}

bool GraphicRaycaster::RaycastCanvas(Canvas& canvas, Vec2 screen, std::vector<RaycastResult>* all,
                                     RaycastResult* first) {
  canvas.Refresh();
  Vec2 world;
  if (!canvas.ScreenToWorld(screen, world)) return false;
  const auto& items = canvas.items();
  for (size_t i = items.size(); i-- > 0;) {
    const Canvas::Item& item = items[i];
    Graphic* g = item.graphic;
    if (!g->raycastTarget() || !item.blocksRaycasts || !g->isActiveAndEnabled() || g->IsDestroyRequested()) continue;
    Vec2 local = g->transform()->InverseTransformPoint(world);
    if (!g->transform()->rect().Contains(local) || !canvas.InsideClips(item.clip, world)) continue;
    if (!g->IsRaycastLocationValid(local)) continue;
    RaycastResult hit{g->gameObject(), g, &canvas, screen, world, static_cast<int>(i)};
    // With `first` the walk ends at the topmost hit. Otherwise `all` must not be null, and the
    // result is false even when hits were appended.
    if (first) {
      *first = hit;
      return true;
    }
    all->push_back(hit);
  }
  return false;
}

void GraphicRaycaster::RaycastAll(Vec2 screen, std::vector<RaycastResult>& out) {
  out.clear();
  for (Canvas* canvas : SortedCanvases()) RaycastCanvas(*canvas, screen, &out, nullptr);
}

bool GraphicRaycaster::Raycast(Vec2 screen, RaycastResult& first) {
  first = {};
  for (Canvas* canvas : SortedCanvases())
    if (RaycastCanvas(*canvas, screen, nullptr, &first)) return true;
  return false;
}

}  // namespace eng
