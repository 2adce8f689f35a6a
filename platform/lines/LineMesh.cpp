#include "platform/lines/LineMesh.h"

#include <algorithm>
#include <cmath>

namespace eng::lines {
namespace {

// Shorter than this a segment has no direction of its own.
constexpr float kDirectionless = 1e-6f;
// Turns sharper than this (cosine of the turn plus 1) are never welded: the miter would be unbounded.
constexpr float kUnweldable = 1e-3f;
// Turns gentler than this (sine of the turn) leave no gap worth a wedge.
constexpr float kStraight = 1e-5f;

// The piece's rectangle: along its direction from `before` ahead of `a` to `after` past `b`, and
// half the width to each side.
Rect Around(const Piece& p, float h) {
  Vec2 start = p.a - p.d * p.before, end = p.b + p.d * p.after, side = p.n * h;
  float x0 = std::min(start.x, end.x) - std::fabs(side.x), y0 = std::min(start.y, end.y) - std::fabs(side.y);
  float x1 = std::max(start.x, end.x) + std::fabs(side.x), y1 = std::max(start.y, end.y) + std::fabs(side.y);
  return {x0, y0, x1 - x0, y1 - y0};
}

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

void Include(Rect& into, const Rect& r) {
  if (r.width <= 0 && r.height <= 0) return;
  if (into.width <= 0 && into.height <= 0) {
    into = r;
    return;
  }
  float x0 = std::min(into.x, r.x), y0 = std::min(into.y, r.y);
  into = {x0, y0, std::max(into.xMax(), r.xMax()) - x0, std::max(into.yMax(), r.yMax()) - y0};
}

void LineMesh::SumBounds() {
  bounds_ = {};
  for (const Piece& p : segments_) Include(bounds_, p.bounds);
  if (hasCaps())
    for (const Piece& p : caps_) Include(bounds_, p.bounds);
}

Rect LineMesh::Update(std::span<const Vec2> points, int from, const MeshStyle& style) {
  int count = points.size() >= 2 ? static_cast<int>(points.size()) - 1 : 0;
  int old = static_cast<int>(segments_.size());
  bool restyled = !(style == style_);
  bool hadCaps = hasCaps();
  std::array<Piece, 2> oldCaps = caps_;
  style_ = style;
  // A segment's joints look one point beyond each of its ends, and the old last segment had no end joint.
  int first = restyled ? 0 : std::clamp(from - 2, 0, std::max(old - 1, 0));
  first = std::min(first, count);

  Rect changed;
  for (int j = count; j < old; ++j) Include(changed, segments_[static_cast<size_t>(j)].bounds);
  segments_.resize(static_cast<size_t>(count));
  directions_.resize(static_cast<size_t>(count));
  for (int j = first; j < count; ++j) {
    Vec2 step = points[static_cast<size_t>(j) + 1] - points[static_cast<size_t>(j)];
    float length = step.Length();
    directions_[static_cast<size_t>(j)] = length > kDirectionless ? step / length
                                          : j > 0                 ? directions_[static_cast<size_t>(j) - 1]
                                                                  : Vec2{1, 0};
  }
  float along = first > 0
                    ? segments_[static_cast<size_t>(first) - 1].along + segments_[static_cast<size_t>(first) - 1].length
                    : 0;
  for (int j = first; j < count; ++j) {
    Piece piece;
    BuildSegment(points, j, along, piece);
    along += piece.length;
    Piece& kept = segments_[static_cast<size_t>(j)];
    if (j < old && piece == kept) continue;
    if (j < old) Include(changed, kept.bounds);
    Include(changed, piece.bounds);
    kept = piece;
  }

  BuildCaps();
  bool capped = hasCaps();
  for (size_t k = 0; k < caps_.size(); ++k) {
    if (hadCaps == capped && (!capped || oldCaps[k] == caps_[k])) continue;
    if (hadCaps) Include(changed, oldCaps[k].bounds);
    if (capped) Include(changed, caps_[k].bounds);
  }
  SumBounds();
  return changed;
}

void LineMesh::BuildSegment(std::span<const Vec2> points, int i, float along, Piece& out) const {
  auto at = static_cast<size_t>(i);
  const float h = style_.halfWidth;
  out.a = points[at];
  out.b = points[at + 1];
  out.d = directions_[at];
  out.n = {-out.d.y, out.d.x};
  out.length = Vec2::Distance(out.a, out.b);
  out.along = along;
  auto segmentLength = [&](size_t j) { return Vec2::Distance(points[j], points[j + 1]); };
  // Whether the joint before segment `j` is welded, and how far the miter moves the outer corners.
  auto welds = [&](size_t j, float& shift) {
    if (style_.joins != LineJoins::Weld) return false;
    Vec2 in = directions_[j - 1], onward = directions_[j];
    float cosine = Vec2::Dot(in, onward);
    if (1 + cosine <= kUnweldable) return false;
    shift = h * std::fabs(Cross(in, onward)) / (1 + cosine);
    // A miter takes as much from the inner side: past half a segment the cuts would cross.
    return shift <= style_.maxWeldDistance && shift <= 0.5f * std::min(segmentLength(j - 1), segmentLength(j));
  };
  auto bisector = [&](size_t j) {
    Vec2 sum = directions_[j - 1] + directions_[j];
    return sum / sum.Length();
  };
  float shift = 0;
  if (at > 0 && welds(at, shift)) {
    out.startCut = Cut::Miter;
    out.startMiter = bisector(at);
    out.before = shift;
  }
  if (at + 1 < directions_.size()) {
    Vec2 onward = directions_[at + 1];
    float turn = Cross(out.d, onward);
    bool ahead = Vec2::Dot(out.d, onward) > 0;
    if (welds(at + 1, shift)) {
      out.endCut = Cut::Miter;
      out.endMiter = bisector(at + 1);
      out.after = shift;
    } else if (ahead && std::fabs(turn) <= kStraight) {
      out.endCut = Cut::Onward;
    } else if (style_.joins != LineJoins::None) {
      out.wedge = true;
      out.onward = onward;
      // The wedge reaches on past `b` as far as the disc does in the turn's angle.
      out.after = ahead ? h * std::fabs(turn) : h;
    }
  }
  out.bounds = Around(out, h);
}

void LineMesh::BuildCaps() {
  caps_ = {};
  if (!hasCaps()) return;
  const float h = style_.halfWidth;
  const Piece& first = segments_.front();
  const Piece& last = segments_.back();
  // The start cap is the end cap mirrored: it runs backwards but keeps the line's top row on top.
  caps_[kStartCap].a = first.a;
  caps_[kStartCap].d = -first.d;
  caps_[kStartCap].n = first.n;
  caps_[kEndCap].a = last.b;
  caps_[kEndCap].d = last.d;
  caps_[kEndCap].n = last.n;
  for (Piece& cap : caps_) {
    cap.length = style_.capLength;
    cap.b = cap.a + cap.d * cap.length;
    cap.bounds = Around(cap, h);
  }
}

}  // namespace eng::lines
