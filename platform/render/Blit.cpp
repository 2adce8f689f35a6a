#include "platform/render/Blit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/BlitKernels.h"

namespace eng::render {
namespace {

constexpr double kFixedOne = 65536.0;
constexpr int kChunk = 256;  // destination pixels fetched at a time (fits the L1 cache)
constexpr double kMaxTwoPassStep = 2.0;  // beyond this minification the vertical pass would waste work

int ToIntClamped(double v) { return static_cast<int>(std::clamp(v, -1.0e9, 1.0e9)); }
int64_t ToFixed(double v) { return static_cast<int64_t>(std::floor(v * kFixedOne + 0.5)); }
int64_t ToFine(double v) { return static_cast<int64_t>(std::floor(std::clamp(v, -1.0e9, 1.0e9) * 4294967296.0 + 0.5)); }
bool IsWhole(double v) { return std::fabs(v - std::round(v)) < 1e-6; }
bool IsZero(double v) { return std::fabs(v) < 1e-9; }

// Narrows [x0, x1) to the pixels whose centres satisfy lo <= u0 + du * x < hi; `perDu` is 1 / du.
bool ClipSpan(double u0, double du, double perDu, double lo, double hi, int& x0, int& x1) {
  if (du == 0) return u0 >= lo && u0 < hi && x0 < x1;
  double a = (lo - u0) * perDu, b = (hi - u0) * perDu;
  if (du > 0) {
    x0 = std::max(x0, ToIntClamped(std::ceil(a)));
    x1 = std::min(x1, ToIntClamped(std::ceil(b)));
  } else {
    x0 = std::max(x0, ToIntClamped(std::floor(b)) + 1);
    x1 = std::min(x1, ToIntClamped(std::floor(a)) + 1);
  }
  return x0 < x1;
}

enum class Path { Copy, NearestAxis, BilinearAxis, NearestAffine, BilinearAffine };

struct Source {
  const uint8_t* data;
  int stride;
  int width, height;
  RectInt rect;  // within the image
  bool alphaOnly;
  WrapMode wrap;

  const uint8_t* Row(int y) const { return data + static_cast<ptrdiff_t>(y) * stride; }
  uint32_t At(int x, int y) const {
    if (alphaOnly) return Row(y)[x] * 0x01010101u;
    return reinterpret_cast<const uint32_t*>(Row(y))[x];
  }
  // The texel a filter tap lands on: wrapped over the image, or held inside the rectangle.
  int WrapX(int x) const { return Wrap(x, rect.x, rect.xMax(), width); }
  int WrapY(int y) const { return Wrap(y, rect.y, rect.yMax(), height); }
  int Wrap(int i, int lo, int hi, int size) const {
    if (wrap == WrapMode::Repeat) return ((i % size) + size) % size;
    return std::clamp(i, lo, hi - 1);
  }
};

void Combine(uint32_t* dst, const uint32_t* src, int n, uint32_t tint) {
  if (tint == 0xFFFFFFFFu) kernels::Over(dst, src, n);
  else kernels::TintOver(dst, src, n, tint);
}

// Nearest positions are 32.32 fixed point: their steps from a chunk's start stay far below a texel.
void FetchNearestAxis(const Source& s, int y, int64_t u, int64_t du, int n, uint32_t* out) {
  for (int i = 0; i < n; ++i, u += du)
    out[i] = s.At(std::clamp(static_cast<int>(u >> 32), s.rect.x, s.rect.xMax() - 1), y);
}

void FetchNearestAffine(const Source& s, int64_t u, int64_t v, int64_t du, int64_t dv, int n, uint32_t* out) {
  for (int i = 0; i < n; ++i, u += du, v += dv) {
    int x = std::clamp(static_cast<int>(u >> 32), s.rect.x, s.rect.xMax() - 1);
    int y = std::clamp(static_cast<int>(v >> 32), s.rect.y, s.rect.yMax() - 1);
    out[i] = s.At(x, y);
  }
}

// Whether both taps of a bilinear sample at this (already half-texel shifted) position are inside
// the texels the filter may read without wrapping or holding.
bool InsideTaps(const Source& s, int64_t u, int64_t v) {
  int x = static_cast<int>(u >> 16), y = static_cast<int>(v >> 16);
  if (s.wrap == WrapMode::Repeat) return x >= 0 && y >= 0 && x + 1 < s.width && y + 1 < s.height;
  return x >= s.rect.x && y >= s.rect.y && x + 1 < s.rect.xMax() && y + 1 < s.rect.yMax();
}

// The edge pixels of a line: filter taps that wrap or are held at the rectangle's border.
uint32_t SampleEdge(const Source& s, int64_t u, int64_t v) {
  int x = static_cast<int>(u >> 16), y = static_cast<int>(v >> 16);
  auto wx = static_cast<uint32_t>((u >> 8) & 0xFF), wy = static_cast<uint32_t>((v >> 8) & 0xFF);
  int xa = s.WrapX(x), xb = s.WrapX(x + 1), ya = s.WrapY(y), yb = s.WrapY(y + 1);
  return kernels::Bilinear(s.At(xa, ya), s.At(xb, ya), s.At(xa, yb), s.At(xb, yb), wx, wy);
}

uint32_t Tinted(uint32_t p, uint32_t tint) {
  if (tint == 0xFFFFFFFFu) return p;
  return PackArgb(MulDiv255(p >> 24, tint >> 24), MulDiv255((p >> 16) & 0xFF, (tint >> 16) & 0xFF),
                  MulDiv255((p >> 8) & 0xFF, (tint >> 8) & 0xFF), MulDiv255(p & 0xFF, tint & 0xFF));
}

void BlendEdge(uint32_t* dst, const Source& s, int64_t u, int64_t v, uint32_t tint) {
  uint32_t p = Tinted(SampleEdge(s, u, v), tint);
  kernels::Over(dst, &p, 1);
}

void DrawBilinearAffine(const Source& s, uint32_t* dst, int64_t u, int64_t v, int64_t du, int64_t dv, int n,
                        uint32_t tint, double perDu, double perDv) {
  u -= 0x8000;
  v -= 0x8000;
  // Along a line the samples whose taps all lie inside form one run; find it, then trust only
  // what the fixed-point positions say at its two ends (the inside is convex).
  int i0 = 0, i1 = n;
  if (s.alphaOnly) {
    i1 = 0;
  } else {
    RectInt in = s.wrap == WrapMode::Repeat ? RectInt{0, 0, s.width, s.height} : s.rect;
    double fu = u / kFixedOne, fv = v / kFixedOne, fdu = du / kFixedOne, fdv = dv / kFixedOne;
    if (!ClipSpan(fu, fdu, perDu, in.x, in.xMax() - 1, i0, i1) ||
        !ClipSpan(fv, fdv, perDv, in.y, in.yMax() - 1, i0, i1))
      i1 = i0;
    while (i0 < i1 && !InsideTaps(s, u + i0 * du, v + i0 * dv)) ++i0;
    while (i1 > i0 && !InsideTaps(s, u + (i1 - 1) * du, v + (i1 - 1) * dv)) --i1;
  }
  if (i1 <= i0) i0 = i1 = n;
  for (int i = 0; i < i0; ++i) BlendEdge(dst + i, s, u + i * du, v + i * dv, tint);
  if (i1 > i0)
    kernels::SampleLineOver(dst + i0, s.data, s.stride, u + i0 * du, v + i0 * dv, du, dv, i1 - i0, tint);
  for (int i = i1; i < n; ++i) BlendEdge(dst + i, s, u + i * du, v + i * dv, tint);
}

struct Plan {
  Path path;
  Source source;
  Affine2D inverse;  // target pixels to image texels
  double perDu, perDv;  // 1 / inverse.a and 1 / inverse.b: the texel steps along a target row, inverted
  uint32_t tint;
};

// The target pixels `q` may touch, within `clip`.
RectInt QuadBounds(const Quad& q, RectInt clip) {
  const Affine2D& m = q.imageToTarget;
  const double xs[2] = {static_cast<double>(q.source.x), static_cast<double>(q.source.xMax())};
  const double ys[2] = {static_cast<double>(q.source.y), static_cast<double>(q.source.yMax())};
  double x0 = 1e18, x1 = -1e18, y0 = 1e18, y1 = -1e18;
  for (double x : xs) {
    for (double y : ys) {
      double tx = m.a * x + m.c * y + m.tx, ty = m.b * x + m.d * y + m.ty;
      x0 = std::min(x0, tx);
      x1 = std::max(x1, tx);
      y0 = std::min(y0, ty);
      y1 = std::max(y1, ty);
    }
  }
  RectInt box{ToIntClamped(std::floor(x0)), ToIntClamped(std::floor(y0)), 0, 0};
  box.width = ToIntClamped(std::ceil(x1)) - box.x;
  box.height = ToIntClamped(std::ceil(y1)) - box.y;
  return RectInt::Intersect(box, clip);
}

Path ChoosePath(const Quad& q, const Affine2D& inv) {
  bool axis = IsZero(q.imageToTarget.b) && IsZero(q.imageToTarget.c);
  bool unit = axis && std::fabs(inv.a - 1) < 1e-9 && std::fabs(inv.d - 1) < 1e-9;
  bool onTexels = axis && std::fabs(std::fabs(inv.a) - 1) < 1e-9 && std::fabs(std::fabs(inv.d) - 1) < 1e-9 &&
                  IsWhole(inv.tx) && IsWhole(inv.ty);
  if (unit && onTexels) return Path::Copy;
  // Pixel centres that land on texel centres need no filtering.
  bool nearest = q.filter == FilterMode::Point || onTexels;
  if (axis) {
    if (nearest) return Path::NearestAxis;
    if (std::fabs(inv.a) <= kMaxTwoPassStep) return Path::BilinearAxis;
    return Path::BilinearAffine;
  }
  return nearest ? Path::NearestAffine : Path::BilinearAffine;
}

// `n` pixels from target column `column`, whose centre maps to texel coordinates (u, v).
void DrawSpan(const Plan& p, uint32_t* dst, int column, int n, double u, double v) {
  const Source& s = p.source;
  if (p.path == Path::Copy) {
    int x = std::clamp(static_cast<int>(std::floor(u)), s.rect.x, s.rect.xMax() - 1);
    int y = std::clamp(static_cast<int>(std::floor(v)), s.rect.y, s.rect.yMax() - 1);
    n = std::min(n, s.rect.xMax() - x);
    if (s.alphaOnly) kernels::MaskOver(dst, s.Row(y) + x, n, p.tint);
    else Combine(dst, reinterpret_cast<const uint32_t*>(s.Row(y)) + x, n, p.tint);
    return;
  }
  int64_t fu0 = ToFixed(u), fv0 = ToFixed(v);
  if (p.path == Path::BilinearAffine) {
    DrawBilinearAffine(s, dst, fu0, fv0, ToFixed(p.inverse.a), ToFixed(p.inverse.b), n, p.tint, p.perDu, p.perDv);
    return;
  }
  uint32_t buffer[kChunk];
  int64_t du = ToFine(p.inverse.a), dv = ToFine(p.inverse.b);
  for (int done = 0, count = 0; done < n; done += count) {
    // Steps start from fixed target columns, so a redraw of part of a picture takes the same texels.
    int lead = ((column + done) % kChunk + kChunk) % kChunk;
    count = std::min(kChunk - lead, n - done);
    int64_t fu = ToFine(u + p.inverse.a * (done - lead)) + lead * du;
    int64_t fv = ToFine(v + p.inverse.b * (done - lead)) + lead * dv;
    switch (p.path) {
      case Path::NearestAxis:
        FetchNearestAxis(s, std::clamp(static_cast<int>(fv >> 32), s.rect.y, s.rect.yMax() - 1), fu, du, count,
                         buffer);
        break;
      case Path::NearestAffine: FetchNearestAffine(s, fu, fv, du, dv, count, buffer); break;
      case Path::Copy:
      case Path::BilinearAxis:
      case Path::BilinearAffine: break;
    }
    Combine(dst + done, buffer, count, p.tint);
  }
}

// The horizontal pass of one thread: taps shared by every target row, and the two source rows
// scaled last. The vectors grow to the widest span drawn and are then reused.
struct AxisScratch {
  std::vector<kernels::Tap> taps;
  int n = 0;
  int64_t du = 0;
  int adjacent0 = 0, adjacent1 = 0;  // taps whose two texels are neighbours
  std::vector<uint32_t> rows[2];
  int rowOf[2] = {-1, -1};

  void Prepare(const Source& s, int64_t u, int64_t step, int count) {
    n = count;
    du = step;
    if (taps.size() < static_cast<size_t>(n)) {
      taps.resize(static_cast<size_t>(n));
      for (auto& r : rows) r.resize(static_cast<size_t>(n));
    }
    rowOf[0] = rowOf[1] = -1;
    for (int i = 0; i < n; ++i, u += du) {
      int x = static_cast<int>(u >> 16);
      taps[static_cast<size_t>(i)] = kernels::MakeTap(s.WrapX(x), s.WrapX(x + 1), static_cast<uint32_t>((u >> 8) & 0xFF));
    }
    auto adjacent = [&](int i) { return taps[static_cast<size_t>(i)].b == taps[static_cast<size_t>(i)].a + 1; };
    adjacent0 = adjacent1 = 0;
    while (adjacent0 < n && !adjacent(adjacent0)) ++adjacent0;
    adjacent1 = adjacent0;
    while (adjacent1 < n && adjacent(adjacent1)) ++adjacent1;
  }

  // Source row `sy` scaled; it replaces the kept row that is not `keep`.
  const uint32_t* Scaled(const Source& s, int sy, int keep) {
    for (int slot = 0; slot < 2; ++slot)
      if (rowOf[slot] == sy) return rows[slot].data();
    int slot = rowOf[0] == keep ? 1 : 0;
    if (s.alphaOnly) kernels::ScaleAlphaRow(s.Row(sy), taps.data(), n, rows[slot].data());
    else ScaleRow(reinterpret_cast<const uint32_t*>(s.Row(sy)), rows[slot].data());
    rowOf[slot] = sy;
    return rows[slot].data();
  }

  // With one texel per pixel every tap has the same weight, and with two pixels per texel two weights
  // alternate: between the edges the row then mixes with itself shifted, with no gathering.
  void ScaleRow(const uint32_t* row, uint32_t* out) const {
    int i = adjacent0;
    kernels::ScaleRow(row, taps.data(), i, out);
    if (du == 0x10000 && adjacent1 > i) {
      const kernels::Tap& t = taps[static_cast<size_t>(i)];
      kernels::MixRows(row + t.a, row + t.a + 1, t.weights[4], adjacent1 - i, out + i);
      i = adjacent1;
    } else if (du == 0x8000 && adjacent1 - i >= 3) {
      if (taps[static_cast<size_t>(i)].a != taps[static_cast<size_t>(i) + 1].a) {
        kernels::ScaleRow(row, taps.data() + i, 1, out + i);
        ++i;
      }
      int pairs = (adjacent1 - i) / 2;
      const kernels::Tap& t = taps[static_cast<size_t>(i)];
      kernels::DoubleRow(row + t.a, t.weights[4], taps[static_cast<size_t>(i) + 1].weights[4], pairs, out + i);
      i += 2 * pairs;
    }
    kernels::ScaleRow(row, taps.data() + i, n - i, out + i);
  }
};

// Bilinear for axis-aligned quads: every target row shares the horizontal taps, each source row is
// scaled horizontally once however many target rows read it, and two target rows reading the same
// pair of source rows are mixed in one pass.
void DrawBilinearAxis(const Picture& target, RectInt area, const Plan& p) {
  const Source& s = p.source;
  const Affine2D& inv = p.inverse;
  double u0 = inv.a * (area.x + 0.5) + inv.tx, v0 = inv.d * (area.y + 0.5) + inv.ty;
  int x0 = 0, x1 = area.width, y0 = 0, y1 = area.height;
  if (!ClipSpan(u0, inv.a, 1 / inv.a, s.rect.x, s.rect.xMax(), x0, x1) ||
      !ClipSpan(v0, inv.d, 1 / inv.d, s.rect.y, s.rect.yMax(), y0, y1))
    return;
  int n = x1 - x0;
  static thread_local AxisScratch scratch;
  scratch.Prepare(s, ToFixed(u0 + inv.a * x0) - 0x8000, ToFixed(inv.a), n);
  struct RowTaps {
    int ya, yb;
    uint32_t wy;
  };
  auto rowTaps = [&](int y) {
    int64_t v = ToFixed(v0 + inv.d * y) - 0x8000;
    int sy = static_cast<int>(v >> 16);
    return RowTaps{s.WrapY(sy), s.WrapY(sy + 1), static_cast<uint32_t>((v >> 8) & 0xFF)};
  };
  for (int y = y0; y < y1; ++y) {
    RowTaps t = rowTaps(y);
    const uint32_t* above = scratch.Scaled(s, t.ya, t.yb);
    uint32_t* dst[2] = {target.Row(area.y + y) + area.x + x0, nullptr};
    if (t.wy == 0 || t.yb == t.ya) {
      Combine(dst[0], above, n, p.tint);
      continue;
    }
    uint32_t wy[2] = {t.wy, 0};
    int rows = 1;
    if (y + 1 < y1) {
      RowTaps next = rowTaps(y + 1);
      if (next.ya == t.ya && next.yb == t.yb && next.wy != 0) {
        wy[1] = next.wy;
        dst[1] = target.Row(area.y + y + 1) + area.x + x0;
        rows = 2;
      }
    }
    kernels::MixRowsOver(dst, above, scratch.Scaled(s, t.yb, t.ya), wy, rows, n, p.tint);
    y += rows - 1;
  }
}

}  // namespace

void DrawQuad(const Picture& target, RectInt clip, const Quad& q) {
  if (!target.valid() || !q.image.data || q.source.Empty() || IsZero(q.imageToTarget.Determinant())) return;
  if ((q.tint >> 24) == 0) return;
  RectInt area = QuadBounds(q, RectInt::Intersect(clip, target.bounds()));
  RectInt src = RectInt::Intersect(q.source, {0, 0, q.image.width, q.image.height});
  if (area.Empty() || src.Empty()) return;
  Plan p;
  p.inverse = q.imageToTarget.Inverse();
  p.source = {q.image.data, q.image.stride, q.image.width, q.image.height, src, q.image.alphaOnly, q.wrap};
  p.path = ChoosePath(q, p.inverse);
  p.tint = q.tint;
  p.perDu = p.inverse.a != 0 ? 1 / p.inverse.a : 0;
  p.perDv = p.inverse.b != 0 ? 1 / p.inverse.b : 0;
  if (p.path == Path::BilinearAxis) {
    DrawBilinearAxis(target, area, p);
    return;
  }
  const Affine2D& inv = p.inverse;
  for (int y = area.y; y < area.yMax(); ++y) {
    double cx = area.x + 0.5, cy = y + 0.5;
    double u0 = inv.a * cx + inv.c * cy + inv.tx;
    double v0 = inv.b * cx + inv.d * cy + inv.ty;
    int x0 = 0, x1 = area.width;
    if (!ClipSpan(u0, inv.a, p.perDu, src.x, src.xMax(), x0, x1) ||
        !ClipSpan(v0, inv.b, p.perDv, src.y, src.yMax(), x0, x1))
      continue;
    DrawSpan(p, target.Row(y) + area.x + x0, area.x + x0, x1 - x0, u0 + inv.a * x0, v0 + inv.b * x0);
  }
}

void FillRect(const Picture& target, RectInt rect, uint32_t argb) {
  rect = RectInt::Intersect(rect, target.bounds());
  for (int y = rect.y; y < rect.yMax(); ++y) std::fill_n(target.Row(y) + rect.x, rect.width, argb);
}

void FillOutside(const Picture& target, RectInt rect, RectInt keep, uint32_t argb) {
  keep = RectInt::Intersect(keep, rect);
  if (keep.Empty()) {
    FillRect(target, rect, argb);
    return;
  }
  FillRect(target, {rect.x, rect.y, rect.width, keep.y - rect.y}, argb);
  FillRect(target, {rect.x, keep.yMax(), rect.width, rect.yMax() - keep.yMax()}, argb);
  FillRect(target, {rect.x, keep.y, keep.x - rect.x, keep.height}, argb);
  FillRect(target, {keep.xMax(), keep.y, rect.xMax() - keep.xMax(), keep.height}, argb);
}

}  // namespace eng::render
