// The blitter's fast paths (copy, unit step, doubling, scaled, rotated, A8, wrap) against a plain
// floating-point sampler that follows the same rules: a target pixel is drawn when its centre maps
// inside the source rectangle; bilinear taps wrap over the image or hold at the rectangle's edge.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/render/Blit.h"

namespace {

using eng::Affine2D;
using eng::FilterMode;
using eng::RectInt;
using eng::WrapMode;
namespace render = eng::render;

struct Channels {
  double a, r, g, b;  // premultiplied, 0..255
};

// Alpha sits in the top byte, then red, green and blue: 0x80800000 gives 128, 128, 0, 0.
Channels Unpack(uint32_t p) {
  return {double(p >> 24), double((p >> 16) & 0xFF), double((p >> 8) & 0xFF), double(p & 0xFF)};
}

// Only one of the two pixel lists is filled, chosen by alphaOnly; the other stays empty.
struct Image {
  int width, height;
  bool alphaOnly;
  std::vector<uint32_t> argb;
  std::vector<uint8_t> alpha;

  Channels At(int x, int y) const {
    if (alphaOnly) {
      // A mask value stands in all four channels, which is premultiplied white at that coverage,
      // so the tint alone gives it colour.
      double a = alpha[size_t(y) * width + x];
      return {a, a, a, a};
    }
    return Unpack(argb[size_t(y) * width + x]);
  }
  // Borrows the pixel memory: the image must outlive each quad using the view, and its lists must
  // not grow meanwhile. The row stride is in bytes, hence width * 4 for colour and plain width for
  // a mask.
  render::Image View() const {
    if (alphaOnly) return {alpha.data(), width, height, width, true};
    return {reinterpret_cast<const uint8_t*>(argb.data()), width, height, width * 4, false};
  }
};

Image RandomImage(int w, int h, bool alphaOnly, std::mt19937& rng) {
  Image img{w, h, alphaOnly, {}, {}};
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < w * h; ++i) {
    // About one pixel in six (40 of 256) is forced opaque, so solid and translucent pixels both
    // occur.
    uint32_t a = byte(rng) < 40 ? 255 : static_cast<uint32_t>(byte(rng));
    if (alphaOnly) {
      img.alpha.push_back(static_cast<uint8_t>(a));
      continue;
    }
    // Scaling by alpha keeps each colour channel at or below it, as premultiplied pixels require.
    auto c = [&] { return static_cast<uint32_t>(byte(rng)) * a / 255; };
    img.argb.push_back((a << 24) | (c() << 16) | (c() << 8) | c());
  }
  return img;
}

// Repeat wraps over the whole image and ignores the rectangle; the second modulo turns negatives
// round, so -1 in a width of 37 becomes 36. Clamp holds inside the rectangle: with lo 2 and hi 33,
// an index of 33 becomes 32.
int Wrap(int i, int lo, int hi, int size, WrapMode wrap) {
  if (wrap == WrapMode::Repeat) return ((i % size) + size) % size;
  return std::clamp(i, lo, hi - 1);
}

// What one target pixel should become.
Channels Reference(const Image& img, const render::Quad& q, int x, int y, Channels dst) {
  // Works backwards: the target pixel's centre is taken through the inverse placement to find the
  // source position it shows.
  Affine2D inv = q.imageToTarget.Inverse();
  double cx = x + 0.5, cy = y + 0.5;
  double u = inv.a * cx + inv.c * cy + inv.tx, v = inv.b * cx + inv.d * cy + inv.ty;
  const RectInt& s = q.source;
  // Left and top limits count as inside, right and bottom ones do not, so two rectangles sharing
  // an edge never both claim a centre.
  if (u < s.x || u >= s.xMax() || v < s.y || v >= s.yMax()) return dst;
  Channels c;
  if (q.filter == FilterMode::Point) {
    c = img.At(int(std::floor(u)), int(std::floor(v)));
  } else {
    // Texel centres lie at halves, so the half is taken off first. For u = 5.25, fu is 4.75: texel
    // 4 weighs 0.25 and texel 5 weighs 0.75.
    double fu = u - 0.5, fv = v - 0.5;
    int x0 = int(std::floor(fu)), y0 = int(std::floor(fv));
    double wx = fu - x0, wy = fv - y0;
    int xa = Wrap(x0, s.x, s.xMax(), img.width, q.wrap), xb = Wrap(x0 + 1, s.x, s.xMax(), img.width, q.wrap);
    int ya = Wrap(y0, s.y, s.yMax(), img.height, q.wrap), yb = Wrap(y0 + 1, s.y, s.yMax(), img.height, q.wrap);
    Channels p00 = img.At(xa, ya), p10 = img.At(xb, ya), p01 = img.At(xa, yb), p11 = img.At(xb, yb);
    auto mix = [&](double a, double b, double cc, double d) {
      return (a * (1 - wx) + b * wx) * (1 - wy) + (cc * (1 - wx) + d * wx) * wy;
    };
    c = {mix(p00.a, p10.a, p01.a, p11.a), mix(p00.r, p10.r, p01.r, p11.r), mix(p00.g, p10.g, p01.g, p11.g),
         mix(p00.b, p10.b, p01.b, p11.b)};
  }
  Channels t = Unpack(q.tint);
  c = {c.a * t.a / 255, c.r * t.r / 255, c.g * t.g / 255, c.b * t.b / 255};
  // Source-over for premultiplied colour: the target keeps what the source's alpha leaves, so an
  // alpha of 255 keeps nothing and 0 keeps it all.
  double keep = 1 - c.a / 255;
  return {c.a + dst.a * keep, c.r + dst.r * keep, c.g + dst.g * keep, c.b + dst.b * keep};
}

struct BlitCase {
  const char* name;
  bool alphaOnly;
  FilterMode filter;
  WrapMode wrap;
  double scaleX, scaleY, degrees, offsetX, offsetY;
  uint32_t tint;
};

// GoogleTest finds this by argument type and prints the case's name in place of its raw bytes.
void PrintTo(const BlitCase& c, std::ostream* os) { *os << c.name; }

class BlitMatchesReference : public ::testing::TestWithParam<BlitCase> {};

TEST_P(BlitMatchesReference, EveryPixelWithinRounding) {
  const BlitCase& c = GetParam();
  std::mt19937 rng(3);
  Image img = RandomImage(37, 29, c.alphaOnly, rng);
  constexpr int W = 120, H = 100;
  std::vector<uint32_t> target(W * H, 0xFF336699u);
  render::Quad q;
  q.image = img.View();
  // The rectangle ends at x = 33 and y = 27, inside the 37 by 29 image. Taps past its edge
  // therefore differ by mode: Repeat reads the neighbouring texel 33, Clamp stays on 32.
  q.source = {2, 3, 31, 24};
  // Applied right to left: source point (18, 15), near the rectangle's middle, moves to the
  // origin, is scaled and turned there, and lands on the offset.
  q.imageToTarget = Affine2D::Translation(c.offsetX, c.offsetY) * Affine2D::Rotation(c.degrees) *
                    Affine2D::Scaling(c.scaleX, c.scaleY) * Affine2D::Translation(-18, -15);
  q.filter = c.filter;
  q.wrap = c.wrap;
  q.tint = c.tint;
  // DrawQuad blends in place, so the reference needs the old pixels from a copy.
  std::vector<uint32_t> before = target;
  render::DrawQuad({reinterpret_cast<uint8_t*>(target.data()), W, H, W * 4}, {0, 0, W, H}, q);
  int worst = 0, drawn = 0;
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      Channels want = Reference(img, q, x, y, Unpack(before[size_t(y) * W + x]));
      Channels got = Unpack(target[size_t(y) * W + x]);
      drawn += target[size_t(y) * W + x] != before[size_t(y) * W + x];
      for (double d : {want.a - got.a, want.r - got.r, want.g - got.g, want.b - got.b})
        worst = std::max(worst, int(std::ceil(std::fabs(d))));
    }
  }
  // Differences are rounded up, so 2.1 counts as 3 and passes while 3.1 counts as 4 and fails.
  EXPECT_LE(worst, 3) << "largest channel difference";
  // The smallest case covers about 9.3 by 10.8 pixels, roughly 100, so the limit leaves room for
  // pixels that blending does not alter.
  EXPECT_GT(drawn, 60);  // the quad really landed on the target
}

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kHalfRed = 0x80800000u;  // premultiplied (1, 0, 0) at half alpha

// At scale 1 a whole offset puts pixel centres on texel centres: x = 60 maps to u = 18.5, where
// the second texel's weight is 0. Fractional offsets make the bilinear weights count. The case
// names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Paths, BlitMatchesReference,
    ::testing::Values(
        BlitCase{"CopyOnTexels", false, FilterMode::Bilinear, WrapMode::Clamp, 1, 1, 0, 60, 50, kWhite},
        BlitCase{"CopyTinted", false, FilterMode::Point, WrapMode::Clamp, 1, 1, 0, 60, 50, kHalfRed},
        BlitCase{"UnitStepBetweenTexels", false, FilterMode::Bilinear, WrapMode::Clamp, 1, 1, 0, 60.37, 50.81, kWhite},
        BlitCase{"DoubledBetweenTexels", false, FilterMode::Bilinear, WrapMode::Clamp, 2, 2, 0, 60.3, 50.6, kHalfRed},
        BlitCase{"DoubledRepeat", false, FilterMode::Bilinear, WrapMode::Repeat, 2, 2, 0, 60.7, 50.2, kWhite},
        BlitCase{"ScaledUneven", false, FilterMode::Bilinear, WrapMode::Clamp, 1.3, 2.7, 0, 60.1, 50.4, kWhite},
        BlitCase{"ShrunkStrongly", false, FilterMode::Bilinear, WrapMode::Clamp, 0.3, 0.45, 0, 60.5, 50.5, kWhite},
        BlitCase{"Mirrored", false, FilterMode::Bilinear, WrapMode::Clamp, -1.5, 1, 0, 60.2, 50.9, kWhite},
        BlitCase{"Rotated", false, FilterMode::Bilinear, WrapMode::Clamp, 1, 1, 30, 60.4, 50.3, kHalfRed},
        BlitCase{"RotatedScaledRepeat", false, FilterMode::Bilinear, WrapMode::Repeat, 2, 1.5, -70, 60, 50, kWhite},
        BlitCase{"RotatedPoint", false, FilterMode::Point, WrapMode::Clamp, 1.7, 1.7, 40, 60.3, 50.2, kWhite},
        BlitCase{"PointScaled", false, FilterMode::Point, WrapMode::Clamp, 2.5, 3, 0, 60.3, 50.3, kHalfRed},
        BlitCase{"MaskCopy", true, FilterMode::Bilinear, WrapMode::Clamp, 1, 1, 0, 60, 50, 0xFF000000u},
        BlitCase{"MaskDoubled", true, FilterMode::Bilinear, WrapMode::Clamp, 2, 2, 0, 60.25, 50.75, kHalfRed},
        BlitCase{"MaskRotated", true, FilterMode::Bilinear, WrapMode::Clamp, 1.2, 1.2, 20, 60, 50, kWhite}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(Blit, DrawsNothingOutsideTheClip) {
  std::mt19937 rng(5);
  Image img = RandomImage(16, 16, false, rng);
  std::vector<uint32_t> target(64 * 64, 0u);
  render::Quad q;
  q.image = img.View();
  q.source = {0, 0, 16, 16};
  q.imageToTarget = Affine2D::Translation(5.5, 4.25) * Affine2D::Rotation(15) * Affine2D::Scaling(3, 3);
  // The clip is x, y, width, height: 180 pixels, far fewer than the enlarged quad covers. The
  // target starts at zero, so a non-zero pixel is one that was drawn.
  render::DrawQuad({reinterpret_cast<uint8_t*>(target.data()), 64, 64, 256}, {10, 12, 20, 9}, q);
  int outside = 0, inside = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      bool in = x >= 10 && x < 30 && y >= 12 && y < 21;
      (in ? inside : outside) += target[size_t(y) * 64 + x] != 0;
    }
  }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(inside, 100);
}

}  // namespace

// A picture redrawn in part must match it drawn whole: where a clip starts may not move which texel
// a pixel takes.
TEST(Blit, NearestTexelsDoNotDependOnTheClip) {
  std::mt19937 rng(7);
  Image img = RandomImage(40, 30, false, rng);
  constexpr int W = 160, H = 120;
  const Affine2D placements[] = {
      Affine2D::Translation(3.3, 2.7) * Affine2D::Scaling(3.7, 3.1),
      Affine2D::Translation(1.1, 0.9) * Affine2D::Scaling(0.85, 0.6),
      Affine2D::Translation(60.2, 10.4) * Affine2D::Rotation(25) * Affine2D::Scaling(2.3, 2.3)};
  for (const Affine2D& m : placements) {
    render::Quad q;
    q.image = img.View();
    q.source = {0, 0, 40, 30};
    q.imageToTarget = m;
    q.filter = FilterMode::Point;
    std::vector<uint32_t> whole(W * H, 0u), pieces(W * H, 0u);
    render::DrawQuad({reinterpret_cast<uint8_t*>(whole.data()), W, H, W * 4}, {0, 0, W, H}, q);
    // The tiles do not overlap, so each pixel is blended once, as in the whole drawing; a second
    // blend would alter translucent pixels. The last tiles start at 154 and 110 and reach one
    // pixel past the target, which DrawQuad has to cut off.
    for (int x0 = 0; x0 < W; x0 += 7)
      for (int y0 = 0; y0 < H; y0 += 11)
        render::DrawQuad({reinterpret_cast<uint8_t*>(pieces.data()), W, H, W * 4}, {x0, y0, 7, 11}, q);
    int differing = 0;
    for (int i = 0; i < W * H; ++i) differing += whole[size_t(i)] != pieces[size_t(i)];
    // Must be exact, since one shifted texel is the error sought. For the turned placement the
    // printed figure is 2.3 times the cosine of 25 degrees, about 2.08.
    EXPECT_EQ(differing, 0) << "scale " << m.a;
  }
}
