/*
 * Keeps a line's points and style, turns them into a mesh, and records which area each change
 * touched. Positions are written into the buffer through points() or the shape makers; Draw()
 * converts them to local space for the mesh, which Draw(context) paints later. Width, joins, weld
 * distance and end cap re-mesh the points already converted, while edits to the buffer wait for
 * the next Draw(). PrepareDraw() has to run before Draw(context), which reads the texels it left.
 * ChangedRect() merges the recorded areas newer than the caller's stamp.
 */
#include "platform/lines/LineRenderer.h"

#include <cairo.h>

#include <cmath>
#include <map>
#include <span>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RenderContext.h"
#include "platform/Texture.h"
#include "platform/lines/LineRaster.h"
#include "platform/lines/LineTexels.h"
#include "platform/lines/Splines.h"

namespace eng {
namespace {

// Changes remembered for ChangedRect; older ones make a line report all of itself.
constexpr size_t kRememberedChanges = 16;
// Local coordinates beyond this are taken for garbage.
constexpr float kFarthest = 1e7f;

struct EndCapTextures {
  std::shared_ptr<Texture2D> line;
  std::shared_ptr<Texture2D> cap;
};

std::map<std::string, EndCapTextures>& EndCaps() {
  static std::map<std::string, EndCapTextures> caps;
  return caps;
}

// No texture counts as version 0, which is never above a stamp and so never reports a change.
uint64_t VersionOf(const std::shared_ptr<Texture2D>& texture) { return texture ? texture->version() : 0; }

}  // namespace

void RegisterEndCap(const std::string& name, std::shared_ptr<Texture2D> lineTexture,
                    std::shared_ptr<Texture2D> capTexture) {
  EndCaps()[name] = {std::move(lineTexture), std::move(capTexture)};
}

bool HasEndCap(const std::string& name) { return EndCaps().count(name) > 0; }

// A negative count gives an empty buffer. joins_ is set directly, as there is no mesh to restyle
// yet. drawEnd_ starts at 0, so no segment is drawn until SetDrawEnd() raises it.
LineRenderer* LineRenderer::Create(const std::string& name, int pointCount, float width, LineJoins joins,
                                   Transform* parent) {
  GameObject* object = GameObject::Create(name, parent);
  auto* line = object->AddComponent<LineRenderer>();
  line->points_.assign(static_cast<size_t>(std::max(pointCount, 0)), Vec2{});
  line->SetWidth(width);
  line->joins_ = joins;
  return line;
}

void LineRenderer::Destroy(LineRenderer* line) {
  if (line) GameObject::Destroy(line->gameObject());
}

void LineRenderer::Destroy(const std::vector<LineRenderer*>& lines) {
  for (LineRenderer* line : lines) Destroy(line);
}

std::vector<Vec2>& LineRenderer::points() { return points_; }

int LineRenderer::pointCount() const { return static_cast<int>(points_.size()); }

void LineRenderer::SetTexture(std::shared_ptr<Texture2D> texture) {
  if (texture == texture_) return;
  texture_ = std::move(texture);
  ChangedWhole();
}

void LineRenderer::SetTextureScale(float scale) {
  if (scale == textureScale_) return;
  // Written as a negation so that NaN is refused along with zero and negatives.
  if (!(scale > 0)) {
    Log::Warning("LineRenderer: refused a texture scale of " + std::to_string(scale) + ".");
    return;
  }
  textureScale_ = scale;
  ChangedWhole();
}

// An unknown name is still stored, with both cap textures null. Restyle() has to follow the
// textures, because Style() takes the cap length from capTexture_.
void LineRenderer::SetEndCap(const std::string& name) {
  if (name == endCap_) return;
  auto it = EndCaps().find(name);
  if (!name.empty() && it == EndCaps().end()) Log::Warning("LineRenderer: no end cap named \"" + name + "\".");
  endCap_ = name;
  capLineTexture_ = it != EndCaps().end() ? it->second.line : nullptr;
  capTexture_ = it != EndCaps().end() ? it->second.cap : nullptr;
  Restyle();
  ChangedWhole();
}

void LineRenderer::SetColor(Color color) {
  if (colors_.empty() && color == color_) return;
  color_ = color;
  colors_.clear();
  ChangedWhole();
}

void LineRenderer::SetColors(const std::vector<Color>& colors, bool smooth) {
  // Switching the blending alters pixels even where the entries are equal, so comparing entries
  // would miss it.
  if (colors_.empty() || smooth != smoothColors_) {
    colors_ = colors;
    smoothColors_ = smooth;
    ChangedWhole();
    return;
  }
  // A new list mostly repeats the old one (the next rainbow colour): redraw only what differs.
  const auto& segments = mesh_.segments();
  const int count = static_cast<int>(segments.size());
  // Segments past the end of a list take color_: three entries over five segments leave segments 3
  // and 4 in color_.
  auto colorAt = [this](const std::vector<Color>& list, int i) {
    return i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : color_;
  };
  Rect changed;
  // Blending carries a colour into the neighbours: when segment 5 changes, the bounds of 4, 5 and
  // 6 are reported.
  int reach = smooth ? 1 : 0;
  for (int i = 0; i < count; ++i) {
    if (colorAt(colors, i) == colorAt(colors_, i)) continue;
    for (int j = std::max(i - reach, 0); j <= std::min(i + reach, count - 1); ++j)
      lines::Include(changed, segments[static_cast<size_t>(j)].bounds);
    if (mesh_.hasCaps() && i == 0) lines::Include(changed, mesh_.caps()[lines::LineMesh::kStartCap].bounds);
    if (mesh_.hasCaps() && i == count - 1) lines::Include(changed, mesh_.caps()[lines::LineMesh::kEndCap].bounds);
  }
  colors_ = colors;
  ChangedWithin(changed);
}

void LineRenderer::SetWidth(float width) {
  if (width == width_) return;
  if (!(width >= 0 && width < kFarthest)) {
    Log::Warning("LineRenderer: refused a width of " + std::to_string(width) + ".");
    return;
  }
  width_ = width;
  Restyle();
}

void LineRenderer::SetJoins(LineJoins joins) {
  if (joins == joins_) return;
  joins_ = joins;
  Restyle();
}

void LineRenderer::SetMaxWeldDistance(float distance) {
  if (distance == maxWeldDistance_) return;
  maxWeldDistance_ = distance;
  Restyle();
}

void LineRenderer::SetEndPointsUpdate(int count) { endPointsUpdate_ = std::max(count, 0); }

// Index 150 on a line of 100 points becomes 99. An empty line gives 0, which Draw() lowers to -1
// and so meshes nothing.
void LineRenderer::SetDrawEnd(int index) { drawEnd_ = std::clamp(index, 0, std::max(pointCount() - 1, 0)); }

int LineRenderer::drawEnd() const { return drawEnd_; }

bool LineRenderer::MakeSpline(const std::vector<Vec2>& controls, int segments, int startIndex, bool centripetal) {
  // N segments need N + 1 points: from point 0, a line of 10 points takes 9 segments but not 10. A
  // refusal leaves the buffer untouched.
  if (controls.size() < 2 || segments < 1 || startIndex < 0 || startIndex + segments >= pointCount()) {
    Log::Warning("LineRenderer: a spline of " + std::to_string(segments) + " segments through " +
                 std::to_string(controls.size()) + " points from point " + std::to_string(startIndex) +
                 " does not fit a line of " + std::to_string(pointCount()) + " points.");
    return false;
  }
  lines::CatmullRom(
      controls, centripetal,
      std::span<Vec2>(points_).subspan(static_cast<size_t>(startIndex), static_cast<size_t>(segments) + 1));
  return true;
}

bool LineRenderer::MakeEllipse(Vec2 centre, float xRadius, float yRadius, int segments, int startIndex) {
  if (segments < 3 || startIndex < 0 || startIndex + segments >= pointCount()) {
    Log::Warning("LineRenderer: an ellipse of " + std::to_string(segments) + " segments from point " +
                 std::to_string(startIndex) + " does not fit a line of " + std::to_string(pointCount()) + " points.");
    return false;
  }
  lines::Ellipse(centre, xRadius, yRadius,
                 std::span<Vec2>(points_).subspan(static_cast<size_t>(startIndex), static_cast<size_t>(segments) + 1));
  return true;
}

void LineRenderer::Draw() {
  const Affine2D& toWorld = transform()->LocalToWorld();
  Affine2D toLocal = toWorld.Inverse();
  // The root of the area factor gives one number for uneven scaling too: 4 by 1 gives 2.
  auto scale = static_cast<float>(std::sqrt(std::fabs(toWorld.Determinant())));
  // Style() divides by the scale, so with a collapsed or NaN one the former mesh is kept.
  if (!(scale > 0)) return;
  int end = std::min(drawEnd_, pointCount() - 1);
  int meshed = static_cast<int>(meshPoints_.size());
  // The tail only, unless the width in local units changed with the object's scale.
  int from = 0;
  // With the drawn end at 99 and 10 points to update, this gives 90. If only 50 points were meshed
  // before, it gives 50, so that points not yet converted are not skipped.
  if (endPointsUpdate_ > 0 && scale == meshScale_) from = std::min(std::max(end + 1 - endPointsUpdate_, 0), meshed);
  // Has to be set before Style() is called below, which divides by it.
  meshScale_ = scale;
  meshPoints_.resize(static_cast<size_t>(std::max(end + 1, 0)));
  bool unusable = false;
  for (int i = from; i <= end; ++i) {
    Vec2 p = toLocal.Apply(points_[static_cast<size_t>(i)]);
    // A point off any scale (not finite, or past what pixels can say) stands where the last one did.
    if (!(std::fabs(p.x) < kFarthest && std::fabs(p.y) < kFarthest)) {
      // The point before is already usable, whether converted in this loop or kept from an earlier
      // Draw(). The first point has none before it and falls to the local origin.
      p = i > 0 ? meshPoints_[static_cast<size_t>(i) - 1] : Vec2{};
      unusable = true;
    }
    meshPoints_[static_cast<size_t>(i)] = p;
  }
  if (unusable)
    Log::Warning("LineRenderer: \"" + gameObject()->name() + "\" has points that cannot be drawn; they were left out.");
  ChangedWithin(mesh_.Update(meshPoints_, from, Style()));
}

// Converts world sizes to local ones. A width of 10 at scale 2 gives a half width of 2.5, and a 64
// x 32 cap is then 2 * 2.5 * 64 / 32 = 10 local units long.
lines::MeshStyle LineRenderer::Style() const {
  lines::MeshStyle style;
  style.halfWidth = width_ / 2 / meshScale_;
  style.joins = joins_;
  style.maxWeldDistance = maxWeldDistance_ / meshScale_;
  if (capTexture_ && capTexture_->height() > 0)
    style.capLength =
        2 * style.halfWidth * static_cast<float>(capTexture_->width()) / static_cast<float>(capTexture_->height());
  return style;
}

// Works from meshPoints_, not points_, so edits to the buffer still wait for Draw(). With fewer
// than two points there is no segment to rebuild, and the next Draw() passes the new style.
void LineRenderer::Restyle() {
  if (meshPoints_.size() < 2) return;
  Rect changed = mesh_.Update(meshPoints_, 0, Style());
  if (changed.width > 0) ChangedWhole();
}

const std::shared_ptr<Texture2D>& LineRenderer::LineTexture() const { return texture_ ? texture_ : capLineTexture_; }

void LineRenderer::ChangedWhole() {
  MarkChanged();
  wholeChanged_ = changed_;
}

void LineRenderer::ChangedWithin(const Rect& local) {
  if (local.width <= 0 && local.height <= 0) return;
  MarkChanged();
  // The oldest entry goes but its stamp stays in forgotten_: after a 17th change, ChangedRect()
  // returns false to callers whose stamp is older than the first.
  if (changes_.size() == kRememberedChanges) {
    forgotten_ = changes_.front().first;
    changes_.erase(changes_.begin());
  }
  changes_.emplace_back(changed_, local);
}

void LineRenderer::OnEnable() {
  Renderer::OnEnable();
  ChangedWhole();
}

void LineRenderer::OnDisable() {
  Renderer::OnDisable();
  ChangedWhole();
}

bool LineRenderer::LocalBounds(Rect& out) const { return mesh_.Bounds(out); }

// Texture versions are compared directly with change stamps, so both have to come from one running
// count.
bool LineRenderer::ChangedSince(uint64_t stamp) const {
  return Renderer::ChangedSince(stamp) || VersionOf(LineTexture()) > stamp || VersionOf(capTexture_) > stamp;
}

bool LineRenderer::ChangedRect(uint64_t stamp, Rect& localOut) const {
  if (wholeChanged_ > stamp || forgotten_ > stamp) return false;
  if (VersionOf(LineTexture()) > stamp || VersionOf(capTexture_) > stamp) return false;
  localOut = {};
  // Newest first, so the walk can stop at the first entry the caller has already seen.
  for (auto it = changes_.rbegin(); it != changes_.rend() && it->first > stamp; ++it)
    lines::Include(localOut, it->second);
  return true;
}

// Draw(context) may run off the main thread, so the texels are fetched here beforehand. The
// members also keep them alive while it draws.
void LineRenderer::PrepareDraw() const {
  lineTexels_ = lines::PrepareTexels(LineTexture());
  capTexels_ = lines::PrepareTexels(capTexture_);
}

void LineRenderer::Draw(RenderContext& context) const {
  lines::LinePaint paint;
  paint.line = lineTexels_.get();
  paint.cap = capTexels_.get();
  if (const auto& texture = LineTexture(); texture && texture->height() > 0)
    paint.repeatLength = textureScale_ * 2 * mesh_.style().halfWidth * static_cast<float>(texture->width()) /
                         static_cast<float>(texture->height());
  paint.color = color_;
  paint.colors = colors_;
  paint.smooth = smoothColors_;
  // Our own rasteriser writes the pixels of the context's target directly.
  cairo_surface_t* surface = cairo_get_target(context.cairo());
  // Cairo has to finish its pending drawing before the pixels are written directly, and be told
  // afterwards that they changed, or it may work from stale contents. The target has to be an
  // image surface, as the getters below read only that kind.
  cairo_surface_flush(surface);
  render::Picture target{cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                         cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface)};
  lines::DrawLine(mesh_, paint, target, context.clip(), context.matrix());
  cairo_surface_mark_dirty(surface);
}

}  // namespace eng
