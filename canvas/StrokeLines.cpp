/*
 * Keeps references to a tool's lines in order of creation, plus one to the current line. Prepare
 * adds a line and makes it current, which turns the previous one into a finished piece without
 * touching it. Lines can be destroyed elsewhere, so the lookups test each reference and Prepare
 * drops the dead ones. The static helpers hold no state of their own.
 */
#include "canvas/StrokeLines.h"

#include "canvas/DrawerMain.h"
#include "canvas/UndoStackObject.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Texture.h"

using eng::LineRenderer;

namespace {

// A line whose destruction has been requested counts as gone, even while its object still exists.
bool Alive(const LineRenderer* line) { return line && !line->gameObject()->IsDestroyRequested(); }

// A half disc: x runs on from the line's end, y across the width; half as long as wide.
std::shared_ptr<eng::Texture2D> RoundCap() {
  constexpr int kWidth = 32, kLength = kWidth / 2;
  // Built on first use and then shared by the brushes that lack a cap picture.
  static const std::shared_ptr<eng::Texture2D> cap = [] {
    std::shared_ptr<eng::Texture2D> t = eng::Texture2D::Create(kLength, kWidth);
    for (int y = 0; y < kWidth; ++y)
      for (int x = 0; x < kLength; ++x) {
        // Measured from pixel centres to the middle of the edge x = 0: pixel (0, 0) gives 0.25 +
        // 240.25 = 240.5, within 256 and opaque; pixel (15, 0) gives 480.5 and stays clear.
        float dx = static_cast<float>(x) + 0.5f, dy = static_cast<float>(y) + 0.5f - kLength;
        t->SetPixel32(x, y, {255, 255, 255, dx * dx + dy * dy <= kLength * kLength ? uint8_t{255} : uint8_t{0}});
      }
    return t;
  }();
  return cap;
}

}  // namespace

LineRenderer* StrokeLines::Prepare(int pointCount, float width, eng::LineJoins joins, eng::Transform* parent) {
  std::erase_if(lines, [](const eng::Ref<LineRenderer>& l) { return !Alive(l.get()); });
  // Starts from -1, so the first line after a reset is numbered 0.
  ++counter;
  LineRenderer* line = LineRenderer::Create(prefix + std::to_string(counter), pointCount, width, joins, parent);
  current = line;
  lines.emplace_back(line);
  return line;
}

LineRenderer* StrokeLines::Current() const {
  LineRenderer* line = current.get();
  return Alive(line) ? line : nullptr;
}

void StrokeLines::DestroyCurrent() {
  if (LineRenderer* line = Current()) LineRenderer::Destroy(line);
  // The entry in `lines` stays until the next Prepare removes it; Live skips it meanwhile.
  current.reset();
}

void StrokeLines::DestroyAll() {
  for (const eng::Ref<LineRenderer>& line : lines)
    if (Alive(line.get())) LineRenderer::Destroy(line.get());
  lines.clear();
  current.reset();
  counter = -1;
}

std::vector<LineRenderer*> StrokeLines::Live() const {
  std::vector<LineRenderer*> live;
  for (const eng::Ref<LineRenderer>& line : lines)
    if (Alive(line.get())) live.push_back(line.get());
  return live;
}

int StrokeLines::FinishedCount() const {
  int count = 0;
  for (LineRenderer* line : Live())
    if (line != Current()) ++count;
  return count;
}

std::shared_ptr<eng::Texture2D> StrokeLines::LoadBrush(const std::string& endCap, const std::string& linePicture,
                                                       const std::string& capPicture) {
  std::shared_ptr<eng::Texture2D> line = eng::Resources::LoadTexture(linePicture);
  std::shared_ptr<eng::Texture2D> cap = eng::Resources::LoadTexture(capPicture);
  // Registered even when the line picture is null, so the cap name set on a line is known.
  eng::RegisterEndCap(endCap, line, cap ? cap : RoundCap());
  return line;
}

void StrokeLines::RecordCreated(eng::GameObject* line) {
  if (DrawerMain* drawer = DrawerMain::Instance()) drawer->addToUndoStack({line, UndoAction::CreateObject});
}

void StrokeLines::ForgetCreated(eng::GameObject* line) {
  DrawerMain* drawer = DrawerMain::Instance();
  if (!drawer || !line) return;
  const std::vector<UndoStackObject>& history = drawer->UndoStack();
  // Only the newest entry is compared, so a history that has moved on is left as it is.
  if (!history.empty() && history.back().action == UndoAction::CreateObject && history.back().undoObject.get() == line)
    drawer->removeLastUndoStack();
}

void StrokeLines::SetOrder(LineRenderer* line, const std::string& sortingLayer, int sortingOrder) {
  if (!line) return;
  line->SetSortingLayerName(sortingLayer);
  line->SetSortingOrder(sortingOrder);
}
