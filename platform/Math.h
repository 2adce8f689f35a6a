// Small value types shared by every layer: vectors, colours, rectangles and the 2D affine matrix.
// World units are screen pixels with the origin at the bottom-left and y up.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  // Exact comparison of both components, with no tolerance.
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  // t is not clamped, so values outside 0 to 1 extrapolate: from x = 2 to x = 6, t = 1.5 gives 8.
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the engines this mirrors
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
  static constexpr Vec3 One() { return {1, 1, 1}; }
};

struct Vec2Int {
  int x = 0, y = 0;
  constexpr bool operator==(const Vec2Int&) const = default;
};

// Colour channels from 0 to 1, not premultiplied.
struct Color {
  // The default is opaque black, while a default Color32 is fully transparent.
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // Two colours are the same when the squared channel differences sum below 1e-10.
  bool operator==(const Color& o) const {
    // A single channel may differ by just under 0.00001. One 8-bit step, about 0.0039, is far
    // larger, so neighbouring 8-bit colours stay distinct. Such equality is not transitive, so it
    // does not suit hashing or grouping.
    float dr = r - o.r, dg = g - o.g, db = b - o.b, da = a - o.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
  }
  // Tints channel by channel, alpha included; the result is not clamped.
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  static Color Lerp(const Color& x, const Color& y, float t) {
    // Unlike Vec2::Lerp, this one stops at the end colours.
    t = std::clamp(t, 0.0f, 1.0f);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
};

// 8-bit colour, not premultiplied; memory order r, g, b, a.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Color32&) const = default;
  static Color32 From(const Color& c) {
    // Clamping comes first so that the cast to a byte cannot wrap. Rounding goes to the nearest
    // step: 0.5 becomes 127.5 and then 128.
    auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
  }
  constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
  // The left and bottom edges are inside, the right and top ones outside, so a point on the edge
  // shared by two neighbours belongs to one of them. A rectangle of zero width or height contains
  // nothing.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  constexpr bool operator==(const Rect&) const = default;
};

struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;
  constexpr int xMax() const { return x + width; }
  constexpr int yMax() const { return y + height; }
  // Negative sizes count as empty too.
  constexpr bool Empty() const { return width <= 0 || height <= 0; }
  constexpr bool operator==(const RectInt&) const = default;
  static RectInt Intersect(const RectInt& a, const RectInt& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Without overlap the size is clamped to 0 but the corner stays: spans 0 to 10 and 15 to 20
    // give x = 15, width 0. Test the result with Empty(), not against a default RectInt.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
  static RectInt Union(const RectInt& a, const RectInt& b) {
    // An empty operand is ignored, so its position does not stretch the result. When both are
    // empty, b is returned as it is.
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
  }
};

// Maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty); the same convention as Cairo's matrices.
struct Affine2D {
  // The default is the identity.
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine2D Translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Affine2D Scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine2D Rotation(double degrees) {
    double r = degrees * 3.14159265358979323846 / 180.0;
    double cs = std::cos(r), sn = std::sin(r);
    // With y up, positive angles turn counter-clockwise: 90 degrees takes (1, 0) to (0, 1), up to
    // rounding.
    return {cs, sn, -sn, cs, 0, 0};
  }
  // (this * o)(p) == this(o(p))
  Affine2D operator*(const Affine2D& o) const {
    // The right operand acts first. Translation(10, 0) * Scaling(2, 2) takes x = 1 to 12; the
    // other order takes it to 22.
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vec2 Apply(Vec2 p) const {
    return {static_cast<float>(a * p.x + c * p.y + tx), static_cast<float>(b * p.x + d * p.y + ty)};
  }
  Vec2 ApplyVector(Vec2 v) const {
    // Leaves out tx and ty, as directions and offsets do not move with the origin.
    return {static_cast<float>(a * v.x + c * v.y), static_cast<float>(b * v.x + d * v.y)};
  }
  // The factor by which areas grow; negative when the matrix mirrors.
  double Determinant() const { return a * d - b * c; }
  Affine2D Inverse() const {
    double det = Determinant();
    // A matrix that flattens the plane, such as Scaling(0, 1), yields the identity instead of an
    // error. Callers that must tell the difference check Determinant() first.
    if (det == 0) return {};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The translation is undone after the linear part is inverted. For a scale of 2 with tx = 10,
    // ia is 0.5 and the new tx is -5, so 12 maps back to 1.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  // Exact test: a quarter turn fails it, although it keeps rectangles upright, because b and c are
  // then not 0.
  bool IsAxisAligned() const { return b == 0 && c == 0; }
  bool operator==(const Affine2D&) const = default;
};

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends give 0 instead of dividing by zero. The result is not clamped: from 2 to 6, 5 gives
// 0.75 and 8 gives 1.5.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : (v - a) / (b - a); }
inline bool Approximately(float a, float b) {
  // The tolerance is one millionth of the larger magnitude, but at least 1e-6. Around 1000 a gap
  // just under 0.001 passes; below 1 the fixed 1e-6 applies.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

}  // namespace eng
