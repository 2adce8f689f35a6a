#include "platform/ui/GraphicRaycaster.h"

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRegistry.h"
#include "platform/ui/Graphic.h"

namespace eng {

namespace {

std::vector<Canvas*>& SortedCanvases() {
  static std::vector<Canvas*> sorted;  // reused, so a raycast allocates nothing once warm
  return sorted;
}

}  // namespace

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
  CanvasRegistry* registry = CanvasRegistry::Current();
  if (!registry) return;
  std::vector<Canvas*>& sorted = SortedCanvases();
  registry->TopmostFirst(sorted);
  for (Canvas* canvas : sorted) RaycastCanvas(*canvas, screen, &out, nullptr);
}

bool GraphicRaycaster::Raycast(Vec2 screen, RaycastResult& first) {
  first = {};
  CanvasRegistry* registry = CanvasRegistry::Current();
  if (!registry) return false;
  std::vector<Canvas*>& sorted = SortedCanvases();
  registry->TopmostFirst(sorted);
  for (Canvas* canvas : sorted)
    if (RaycastCanvas(*canvas, screen, nullptr, &first)) return true;
  return false;
}

}  // namespace eng
