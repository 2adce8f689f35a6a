#include "platform/lines/LineRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/Bounds.h"

// Each pixel centre belongs to the piece whose slab holds it: the slabs of neighbouring pieces
// share their cut lines, computed from the same numbers on both sides, so they tile the ribbon
// with no seam and no gap. Only the line's outer edges (its sides, the arcs of filled joints, its
// open ends) are antialiased, by the distance of the centre to the edge. Where slabs overlap (the
// inside of a turn, a stroke crossing itself) the pixel takes the piece that covers it most.
// In order: the chunk's claims, placing a piece, narrowing a row to a slab, claiming a row,
// sampling and shading, and DrawLine, which claims a chunk's pixels and then paints each once.

namespace eng::lines {
namespace {

// Rows worked on together: the pieces first claim their pixels in the chunk, then each claimed
// pixel is painted once; small enough that the claims stay in cache.
constexpr int kChunkRows = 32;
// How far outside an edge, in target pixels, a pixel centre may lie and still take some of it.
constexpr float kEdgeReach = 0.5f;

struct Claim {
  float coverage;
  uint32_t owner;  // the placed piece, and kInWedge when the pixel lies in its wedge
  uint32_t stamp;  // the chunk that wrote it
};

constexpr uint32_t kInWedge = 1u << 31;

// A value along the target's pixel centres: at pixel (x, y) it is c0 + cx * x + cy * y.
struct Linear {
  float c0 = 0, cx = 0, cy = 0;
  float At(float x, float y) const { return c0 + cx * x + cy * y; }
};

struct Placed {
  const Piece* piece;
  int segment;     // whose colour it takes
  float fraction;  // for a cap, where on that segment: 0 the start, 1 the end; -1 for a segment
  bool openStart;  // an end of the line: antialiased instead of shared with a neighbour
  bool openEnd;
  Vec2 centre, along, across;  // the piece's rectangle in target pixels: centre and half axes
  int y0, y1;                  // rows it may touch, y1 excluded
  Linear s;                    // along the centre segment from `a`
  Linear t;                    // across it
  Linear start;                // the start cut: inside where >= 0
  Linear end;                  // the end cut: inside where < 0
  Linear onward;               // the wedge's far cut, the next segment's start: inside where < 0
};

struct Scratch {
  std::vector<Claim> claims;
  std::vector<uint64_t> claimed;  // the chunk's claimed pixels: column | row << 32
  std::vector<Placed> placed;
  uint32_t stamp = 0;

  uint32_t NextStamp() {
    if (++stamp == 0) {
      for (Claim& c : claims) c.stamp = 0;
      stamp = 1;
    }
    return stamp;
  }
};

// Each compositor thread draws with its own.
thread_local Scratch scratch;

Linear LinearOf(const Affine2D& targetToLocal, Vec2 origin, Vec2 axis) {
  Vec2 at = targetToLocal.Apply({0.5f, 0.5f}) - origin;
  return {Vec2::Dot(at, axis), static_cast<float>(targetToLocal.a * axis.x + targetToLocal.b * axis.y),
          static_cast<float>(targetToLocal.c * axis.x + targetToLocal.d * axis.y)};
}

Vec2 Grown(Vec2 v, float by) {
  float length = v.Length();
  return length > 0 ? v * ((length + by) / length) : Vec2{by, 0};
}

struct Geometry {
  float h;  // half the width, local units
  float unitsPerPixel;
  const Affine2D& toTarget;
  const Affine2D& toLocal;
  RectInt area;
};

// `next` is the piece that follows, which an onward cut hands the slab over to.
bool Place(const Piece& piece, const Piece* next, int segment, float fraction, bool openStart, bool openEnd,
           const Geometry& g, Placed& out) {
  float reach = kEdgeReach * g.unitsPerPixel;
  float back = piece.before + (openStart ? reach : 0), on = piece.after + (openEnd ? reach : 0);
  float halfLength = (back + piece.length + on) / 2;
  Vec2 centre = g.toTarget.Apply(piece.a + piece.d * (halfLength - back));
  Vec2 along = g.toTarget.ApplyVector(piece.d * halfLength);
  Vec2 across = Grown(g.toTarget.ApplyVector(piece.n * g.h), kEdgeReach);
  float xReach = std::fabs(along.x) + std::fabs(across.x), yReach = std::fabs(along.y) + std::fabs(across.y);
  // Also false for a piece that is not finite.
  if (!(centre.x + xReach >= static_cast<float>(g.area.x) && centre.x - xReach <= static_cast<float>(g.area.xMax()) &&
        centre.y + yReach >= static_cast<float>(g.area.y) && centre.y - yReach <= static_cast<float>(g.area.yMax())))
    return false;
  int y0 = std::max(static_cast<int>(std::max(std::floor(centre.y - yReach), static_cast<float>(g.area.y))), g.area.y);
  int y1 = std::min(static_cast<int>(std::min(std::ceil(centre.y + yReach), static_cast<float>(g.area.yMax()))) + 1,
                    g.area.yMax());
  if (y0 >= y1) return false;
  out = {&piece, segment, fraction, openStart, openEnd, centre, along, across, y0, y1, {}, {}, {}, {}, {}};
  out.s = LinearOf(g.toLocal, piece.a, piece.d);
  out.t = LinearOf(g.toLocal, piece.a, piece.n);
  out.start = piece.startCut == Cut::Miter ? LinearOf(g.toLocal, piece.a, piece.startMiter) : out.s;
  if (piece.endCut == Cut::Miter) {
    out.end = LinearOf(g.toLocal, piece.b, piece.endMiter);
  } else if (piece.endCut == Cut::Onward && next) {
    out.end = LinearOf(g.toLocal, next->a, next->d);  // exactly the next slab's start
  } else {
    out.end = LinearOf(g.toLocal, piece.b, piece.d);
  }
  if (piece.wedge) out.onward = LinearOf(g.toLocal, piece.b, piece.onward);
  return true;
}

// The pixels of row `y` whose centres lie in the piece's rectangle: where the row's centre line
// crosses the rectangle's sides.
bool Span(const Placed& p, int y, RectInt area, int& x0, int& x1) {
  float yc = static_cast<float>(y) + 0.5f - p.centre.y;
  float lo = 1e30f, hi = -1e30f;
  auto side = [&](Vec2 offset, Vec2 direction) {
    if (std::fabs(direction.y) < 1e-9f) return;
    float k = (yc - offset.y) / direction.y;
    if (k < -1 || k > 1) return;
    float x = offset.x + k * direction.x;
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  };
  side(p.across, p.along);
  side(-p.across, p.along);
  side(p.along, p.across);
  side(-p.along, p.across);
  if (lo > hi) return false;
  x0 = static_cast<int>(std::max(std::ceil(p.centre.x + lo - 0.5f), static_cast<float>(area.x)));
  x1 = static_cast<int>(std::min(std::floor(p.centre.x + hi - 0.5f), static_cast<float>(area.xMax() - 1)));
  return x0 <= x1;
}

// Narrows the pixels lo .. hi of a row to those where f(x) = a + b * x is at least `limit`, or
// below it. Neighbouring slabs solve the very same numbers, so they split a row exactly.
void Narrow(float a, float b, float limit, bool atLeast, int& lo, int& hi) {
  if (b == 0) {
    if ((a >= limit) != atLeast) hi = lo - 1;
    return;
  }
  float q = std::clamp((limit - a) / b, -1e9f, 1e9f);
  if (b > 0) {
    if (atLeast) lo = std::max(lo, static_cast<int>(std::ceil(q)));
    else hi = std::min(hi, static_cast<int>(std::ceil(q)) - 1);
  } else {
    if (atLeast) hi = std::min(hi, static_cast<int>(std::floor(q)));
    else lo = std::max(lo, static_cast<int>(std::floor(q)) + 1);
  }
}

// How much of a pixel lies inside an edge, from the distance of its centre inside it (local units).
struct Edge {
  float pixelsPerUnit;
  float operator()(float inside) const { return std::clamp(0.5f + inside * pixelsPerUnit, 0.0f, 1.0f); }
};

// Where in a chunk's claims the pieces write.
struct Claimer {
  Claim* row;
  int left;  // the area's first column
  uint64_t rowInChunk;
  uint32_t stamp;
  std::vector<uint64_t>& claimed;

  void Take(int x, float coverage, uint32_t who) {
    Claim& c = row[x - left];
    if (c.stamp != stamp) {
      c = {coverage, who, stamp};
      claimed.push_back(static_cast<uint64_t>(x - left) | rowInChunk << 32);
    } else if (coverage > c.coverage) {
      c.coverage = coverage;
      c.owner = who;
    }
  }
};

// Claims the pixels of row `y` from x0 to x1 whose centres lie in the piece's slab or wedge.
void ClaimRow(const Placed& p, uint32_t owner, float h, Edge edge, int y, int x0, int x1, Claimer& claims) {
  const float fy = static_cast<float>(y), reach = kEdgeReach / edge.pixelsPerUnit;
  auto rowOf = [fy](const Linear& f) { return f.c0 + f.cy * fy; };
  const float t0 = rowOf(p.t), tx = p.t.cx;
  int lo = x0, hi = x1;
  Narrow(rowOf(p.start), p.start.cx, p.openStart ? -reach : 0, true, lo, hi);
  Narrow(rowOf(p.end), p.end.cx, p.openEnd ? reach : 0, false, lo, hi);
  if (lo <= hi) {
    // Inside the sides by half a pixel or more, a centre is covered whole.
    int in = lo, out = hi;
    Narrow(t0, tx, -(h - reach), true, in, out);
    Narrow(t0, tx, h - reach, false, in, out);
    const bool open = p.openStart || p.openEnd;
    for (int x = lo; x <= hi; ++x) {
      float fx = static_cast<float>(x);
      float coverage = x >= in && x <= out ? 1 : edge(h - std::fabs(t0 + tx * fx));
      if (open) {
        if (p.openStart) coverage *= edge(p.start.At(fx, fy));
        if (p.openEnd) coverage *= edge(-p.end.At(fx, fy));
      }
      if (coverage > 0) claims.Take(x, coverage, owner);
    }
  }
  if (!p.piece->wedge) return;
  lo = x0, hi = x1;
  Narrow(rowOf(p.end), p.end.cx, 0, true, lo, hi);
  Narrow(rowOf(p.onward), p.onward.cx, 0, false, lo, hi);
  for (int x = lo; x <= hi; ++x) {
    float fx = static_cast<float>(x), e = p.end.At(fx, fy), t = t0 + tx * fx;
    float coverage = edge(h - std::sqrt(e * e + t * t));
    if (coverage > 0) claims.Take(x, coverage, owner | kInWedge);
  }
}

// floor() without a library call on processors without a rounding instruction; wild values are
// held to what an int can say.
inline int Floor(float v) {
  v = std::clamp(v, -1e9f, 1e9f);
  int i = static_cast<int>(v);
  return i - (v < static_cast<float>(i));
}

struct Texel {
  float r, g, b, a;  // premultiplied
};

// Bilinear texel at (x, y) in texel units; repeating along x when `repeat`, else clamped. Called
// for every pixel a line covers, so kept inline.
[[gnu::always_inline]] inline Texel Sample(const TexelLevel& level, float x, float y, bool repeat) {
  const int w = level.width, h = level.height;
  float fx = x - 0.5f, fy = y - 0.5f;
  if (repeat) fx -= static_cast<float>(Floor(fx * level.inverseWidth)) * static_cast<float>(w);
  int x0 = Floor(fx), y0 = Floor(fy);
  float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  int x1 = x0 + 1, y1 = y0 + 1;
  if (repeat) {
    x0 = std::clamp(x0, 0, w - 1);  // only rounding can push it out
    x1 = x1 >= w ? 0 : x1;
  } else {
    x0 = std::clamp(x0, 0, w - 1);
    x1 = std::clamp(x1, 0, w - 1);
  }
  y0 = std::clamp(y0, 0, h - 1);
  y1 = std::clamp(y1, 0, h - 1);
  const float *p00 = level.At(x0, y0), *p10 = level.At(x1, y0), *p01 = level.At(x0, y1), *p11 = level.At(x1, y1);
  auto mix = [&](int c) {
    float top = p00[c] + (p10[c] - p00[c]) * tx, bottom = p01[c] + (p11[c] - p01[c]) * tx;
    return top + (bottom - top) * ty;
  };
  if (level.channels == 1) {
    float a = mix(0);
    return {a, a, a, a};
  }
  return {mix(0), mix(1), mix(2), mix(3)};
}

Color Mix(const Color& a, const Color& b) { return Color::Lerp(a, b, 0.5f); }

Color SegmentColor(const LinePaint& paint, int segments, int j, float f) {
  auto at = [&](int i) {
    return i < static_cast<int>(paint.colors.size()) ? paint.colors[static_cast<size_t>(i)] : paint.color;
  };
  Color c = at(j);
  if (!paint.smooth) return c;
  // Halfway between neighbours at each joint, the segment's own colour at its middle.
  if (f < 0.5f) return Color::Lerp(j > 0 ? Mix(at(j - 1), c) : c, c, f * 2);
  return Color::Lerp(c, j + 1 < segments ? Mix(c, at(j + 1)) : c, f * 2 - 1);
}

// Channels past 0 .. 1 are held to it: the blend relies on a premultiplied colour.
Texel Premultiplied(const Color& c) {
  float a = Clamp01(c.a);
  return {Clamp01(c.r) * a, Clamp01(c.g) * a, Clamp01(c.b) * a, a};
}

struct Painter {
  const LinePaint& paint;
  int segments;
  float h;
  const TexelLevel* lineLevel;
  const TexelLevel* capLevel;
  Texel plain = Premultiplied(paint.color);
  // Local units to texel units of the chosen levels.
  float alongScale = lineLevel ? static_cast<float>(lineLevel->width) / paint.repeatLength : 0;
  float lineRows = lineLevel ? static_cast<float>(lineLevel->height) / (2 * h) : 0;
  float capRows = capLevel ? static_cast<float>(capLevel->height) / (2 * h) : 0;

  // The premultiplied colour the piece gives pixel (x, y), which the line covers by `coverage`.
  Texel Shade(const Placed& p, bool inWedge, float x, float y, float coverage) const {
    const Piece& piece = *p.piece;
    float s = p.s.At(x, y), t = p.t.At(x, y);
    Texel texel{1, 1, 1, 1};
    float fraction = p.fraction;
    if (p.fraction >= 0) {
      if (capLevel)
        texel = Sample(*capLevel, std::clamp(s / piece.length, 0.0f, 1.0f) * static_cast<float>(capLevel->width),
                       (h + t) * capRows, false);
    } else {
      float along = piece.along + s, across = t;
      // In the gap a turn leaves, the texture turns about the joint.
      if (inWedge) {
        float beyond = s - piece.length;
        along = piece.along + piece.length;
        across = std::copysign(std::sqrt(beyond * beyond + t * t), t);
      }
      if (lineLevel) texel = Sample(*lineLevel, along * alongScale, (h + across) * lineRows, true);
      if (!paint.colors.empty()) fraction = piece.length > 0 ? std::clamp(s / piece.length, 0.0f, 1.0f) : 0;
    }
    Texel c = paint.colors.empty() ? plain : Premultiplied(SegmentColor(paint, segments, p.segment, fraction));
    return {texel.r * c.r * coverage, texel.g * c.g * coverage, texel.b * c.b * coverage, texel.a * c.a * coverage};
  }
};

void Blend(uint32_t& pixel, const Texel& src) {
  auto q = [](float v) { return static_cast<uint32_t>(v * 255.0f + 0.5f); };
  uint32_t a = q(src.a), keep = 255 - a, p = pixel;
  // Two channels at a time, each times `keep` / 255 rounded.
  uint32_t rb = (p & 0x00FF00FFu) * keep + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t ag = ((p >> 8) & 0x00FF00FFu) * keep + 0x00800080u;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  // Premultiplied, a source channel is at most its alpha, so no sum passes 255.
  pixel = (ag | rb) + ((a << 24) | (q(src.r) << 16) | (q(src.g) << 8) | q(src.b));
}

void PlaceAll(const LineMesh& mesh, const Geometry& g, std::vector<Placed>& out) {
  out.clear();
  const auto& segments = mesh.segments();
  const bool capped = mesh.hasCaps();
  const int count = static_cast<int>(segments.size());
  Placed placed;
  for (int j = 0; j < count; ++j) {
    const Piece* next = j + 1 < count ? &segments[static_cast<size_t>(j) + 1] : nullptr;
    if (Place(segments[static_cast<size_t>(j)], next, j, -1, j == 0 && !capped, !next && !capped, g, placed))
      out.push_back(placed);
  }
  if (!capped) return;
  if (Place(mesh.caps()[LineMesh::kStartCap], nullptr, 0, 0, false, true, g, placed)) out.push_back(placed);
  if (Place(mesh.caps()[LineMesh::kEndCap], nullptr, count - 1, 1, false, true, g, placed)) out.push_back(placed);
}

}  // namespace

void DrawLine(const LineMesh& mesh, const LinePaint& paint, const render::Picture& target, RectInt clip,
              const Affine2D& localToTarget) {
  Rect bounds;
  double det = localToTarget.Determinant();
  if (!mesh.Bounds(bounds) || !(std::fabs(det) > 1e-12)) return;
  RectInt area = RectInt::Intersect(RectInt::Intersect(clip, target.bounds()),
                                    render::Outer(render::Map(localToTarget, bounds), 1));
  if (area.Empty()) return;
  const float h = mesh.style().halfWidth;
  if (!(h > 0)) return;
  Affine2D toLocal = localToTarget.Inverse();
  const auto pixelsPerUnit = static_cast<float>(std::sqrt(std::fabs(det)));
  Scratch& s = scratch;
  PlaceAll(mesh, {h, 1 / pixelsPerUnit, localToTarget, toLocal, area}, s.placed);
  if (s.placed.empty()) return;

  float across = 2 * h * pixelsPerUnit;
  Painter painter{paint, static_cast<int>(mesh.segments().size()), h,
                  paint.line ? &paint.line->ForRows(across) : nullptr,
                  paint.cap ? &paint.cap->ForRows(across) : nullptr};
  const Edge edge{pixelsPerUnit};
  const int width = area.width;
  s.claims.resize(static_cast<size_t>(width) * kChunkRows);

  for (int top = area.y; top < area.yMax(); top += kChunkRows) {
    int bottom = std::min(top + kChunkRows, area.yMax());
    uint32_t stamp = s.NextStamp();
    s.claimed.clear();
    for (uint32_t owner = 0; owner < s.placed.size(); ++owner) {
      const Placed& p = s.placed[owner];
      for (int y = std::max(p.y0, top); y < std::min(p.y1, bottom); ++y) {
        int x0, x1;
        if (!Span(p, y, area, x0, x1)) continue;
        auto r = static_cast<uint64_t>(y - top);
        Claimer claims{&s.claims[r * static_cast<size_t>(width)], area.x, r, stamp, s.claimed};
        ClaimRow(p, owner, h, edge, y, x0, x1, claims);
      }
    }
    for (uint64_t at : s.claimed) {
      auto column = static_cast<size_t>(at & 0xFFFFFFFFu), row = static_cast<size_t>(at >> 32);
      int x = area.x + static_cast<int>(column), y = top + static_cast<int>(row);
      const Claim& c = s.claims[row * static_cast<size_t>(width) + column];
      Blend(target.Row(y)[x], painter.Shade(s.placed[c.owner & ~kInWedge], (c.owner & kInWedge) != 0,
                                            static_cast<float>(x), static_cast<float>(y), std::min(c.coverage, 1.0f)));
    }
  }
}

}  // namespace eng::lines
