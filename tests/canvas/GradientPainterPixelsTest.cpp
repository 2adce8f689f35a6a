// The painter reads only the mask pixels a picture needs; its pictures must be the ones the image
// filter chain gives (turn the whole mask, crop it around the focus, colour overlay, colour replace),
// byte for byte.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "canvas/GradientPainter.h"
#include "canvas/ZoomContainer.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "platform/Texture.h"
#include "platform/Transform.h"
#include "platform/filters/ImageFilters.h"

namespace {

using eng::Color;
using eng::Color32;
using eng::Texture2D;
using eng::Vec2;

// The picture the filter chain paints for these settings.
std::shared_ptr<Texture2D> FilterChainPicture(const Texture2D& base, const Texture2D& mask, float rotation,
                                              std::optional<eng::Rect> crop, Color colour, float intensity,
                                              bool useInverse, bool keepTransparent) {
  // Points at the latest stage of the mask. The textures made on the way are owned by turned and
  // cut, which stay alive until the final render because the replace filter holds only a raw
  // pointer.
  const Texture2D* maskPicture = &mask;
  std::shared_ptr<Texture2D> turned;
  // At an angle of zero the turn is left out, so later steps read the mask itself with its own
  // filter mode.
  if (rotation != 0) {
    turned = Texture2D::Create(mask.width(), mask.height());
    // The wrap mode decides what a read beyond the edge gives, and a new texture does not take it
    // over by itself. The filter mode is not copied, so the turned mask is read with that of a new
    // texture.
    turned->wrapMode = mask.wrapMode;
    eng::ImageFilters::Render(mask, *turned, eng::Rotate{rotation});
    maskPicture = turned.get();
  }
  std::shared_ptr<Texture2D> cut;
  // The crop rectangle is measured on the turned mask, so it has to come second; the other way
  // round, the cut-out would be turned instead of the whole mask.
  if (crop) {
    cut = Texture2D::Create(1, 1);
    eng::ImageFilters::Render(*maskPicture, *cut, eng::Crop{*crop});
    maskPicture = cut.get();
  }
  eng::ColorReplace replace;
  // The overlay runs first and paints the picture in this colour, so the replace step has to look
  // for the same one.
  replace.keyColor = colour;
  replace.threshold = 1;
  replace.boost = 1;
  replace.targetColor = Color::White();
  // Taken from the painter's own function, so the comparison covers how the intensity is applied,
  // not how it is corrected.
  replace.intensity = GradientPainter::CorrectedIntensity(colour, intensity);
  replace.mask = maskPicture;
  replace.invertMask = useInverse;
  // The starting size does not matter because the render sets it; otherwise a 75 x 75 picture
  // would already differ in size.
  auto picture = Texture2D::Create(1, 1);
  // The overlay must come before the replace, which works on its result. With keepTransparent the
  // base goes along as the overlay's second argument, so its transparent pixels count; without it
  // that argument is null.
  eng::ImageFilters::Render(base, *picture, {eng::ColorOverlay{colour, keepTransparent ? &base : nullptr}, replace});
  return picture;
}

// "" when equal, else where the first difference is and how many pixels differ.
std::string Difference(const Texture2D& actual, const Texture2D& expected) {
  // Sizes are compared first because the loop below walks both pixel lists with one index, which
  // is only valid when they are equally long.
  if (actual.width() != expected.width() || actual.height() != expected.height())
    return "size " + std::to_string(actual.width()) + " x " + std::to_string(actual.height()) + ", expected " +
           std::to_string(expected.width()) + " x " + std::to_string(expected.height());
  const std::vector<Color32> a = actual.GetPixels32(), e = expected.GetPixels32();
  int differing = 0;
  std::string first;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == e[i]) continue;
    // Counts each difference but describes only the first, so a wholly different picture still
    // gives a short message.
    if (differing++ == 0) {
      auto text = [](Color32 c) {
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
      };
      // Turns the index back into a position: in a picture 75 wide, index 80 is (5, 1).
      first = "at (" + std::to_string(i % actual.width()) + ", " + std::to_string(i / actual.width()) + ") got " +
              text(a[i]) + " expected " + text(e[i]);
    }
  }
  return differing ? std::to_string(differing) + " pixels differ, first " + first : "";
}

// A mask of varied levels: opaque grey like the packed ones, or coloured and translucent, stored in
// `format` (which may drop the colour or the alpha).
std::shared_ptr<Texture2D> SyntheticMask(int width, int height, bool coloured,
                                         eng::TextureFormat format = eng::TextureFormat::RGBA32) {
  auto mask = Texture2D::Create(width, height, format);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The pattern has no symmetry between x and y, so a mask read at a wrong place or angle
      // shows up: (2, 3) gives 353 % 256 = 97, while (3, 2) gives 299 % 256 = 43.
      auto v = static_cast<uint8_t>((x * 37 + y * 91 + x * y) % 256);
      // In the coloured form alpha depends on the row alone: row 0 is fully transparent, row 4 has
      // 212 and row 5 wraps round to 9. Blue wraps too, from column 29 on.
      mask->SetPixel32(x, y,
                       coloured ? Color32{v, static_cast<uint8_t>(255 - v), static_cast<uint8_t>(x * 9),
                                          static_cast<uint8_t>((y * 53) % 256)}
                                : Color32{v, v, v, 255});
    }
  return mask;
}

// Sets up a scene with a zoom container and offers the two halves of each test: Painter makes an
// area to paint, and PaintAndCompare paints it both ways. Settings such as the angle and intensity
// are set on the painter between the two calls, since the comparison reads them back from it.
class GradientPainterPixelsTest : public ::testing::Test {
 protected:
  // The engine and scene below are members, so they already exist when this body runs. The zoom
  // container is reset first, so that none from an earlier test is left when the new one is added.
  GradientPainterPixelsTest() {
    ZoomContainer::ResetForTests();
    eng::Resources::SetRoot(MANDALA_RESOURCES);
    eng::GameObject::CreateIn(scene, "ZoomContainer")->AddComponent<ZoomContainer>();
  }
  // Runs before the engine and scene are destroyed, so the container is let go while its object
  // still exists.
  ~GradientPainterPixelsTest() override { ZoomContainer::ResetForTests(); }

  // A fill area's painter at the world origin: a `width` x `height` picture, `scale` canvas
  // pixels a picture pixel, painted from `base` (white and opaque unless given).
  GradientPainter* Painter(int width, int height, float scale, std::shared_ptr<Texture2D> baseIn = nullptr) {
    eng::GameObject* object = eng::GameObject::CreateIn(scene, "fillObject1");
    // PaintAndCompare reads this scale back to get the area's size in canvas pixels, so it has to
    // be set on the object itself.
    object->transform()->SetLocalScale({scale, scale, 1});
    auto picture = Texture2D::Create(width, height);
    picture->filterMode = eng::FilterMode::Point;
    object->AddComponent<eng::SpriteRenderer>()->SetSprite(eng::Sprite::Create(picture));
    auto* painter = object->AddComponent<GradientPainter>();
    if (!baseIn) {
      baseIn = Texture2D::Create(width, height);
      baseIn->Fill({255, 255, 255, 255});
    }
    painter->setSpriteRenderSquareGradient({0, 0}, Color(0, 0, 0), baseIn);
    return painter;
  }

  // The enum's number is the index into the names, so radial, diagonal and ripple must be 1, 2 and
  // 3. Reordering GradientType would load the wrong mask without a compile error.
  static std::shared_ptr<Texture2D> PackedMask(GradientType type) {
    const char* names[] = {"", "GradientMasks/radial", "GradientMasks/diagonal", "GradientMasks/ripple"};
    return eng::Resources::LoadTexture(names[static_cast<int>(type)]);
  }

  // Paints through the painter and through the filter chain; "" when they agree.
  static std::string PaintAndCompare(GradientPainter& painter, const std::shared_ptr<Texture2D>& mask, Vec2 tap,
                                     Color colour, bool keepTransparent = false) {
    // The same mask goes into all three slots, so the one under test is painted whatever the
    // gradient type is.
    painter.radialGradientTexture = painter.diagonalGradientTexture = painter.rippleGradientTexture = mask;
    painter.applyColoringAndGradient(tap, colour, keepTransparent);
    std::optional<eng::Rect> crop;
    // A tap at exactly (0, 0) means no focus, so the crop stays empty and the whole mask is used.
    // Cases that want a focus near the centre therefore tap at (0.5, 0.5).
    if (tap != Vec2(0, 0)) {
      const eng::Vec3 scale = painter.transform()->lossyScale();
      // The tap is in canvas pixels, so the size must be too: a picture 75 wide at scale 2 is 150
      // canvas pixels.
      const Vec2 size{static_cast<float>(painter.fillTexture->width()) * scale.x,
                      static_cast<float>(painter.fillTexture->height()) * scale.y};
      crop = GradientPainter::GradientMaskCrop(tap, size);
    }
    // The painter has painted by now, and its settings are read only here, so both pictures come
    // from the same values.
    auto expected = FilterChainPicture(*painter.baseTexture, *mask, painter.rotation, crop, colour, painter.intensity,
                                       painter.useInverse, keepTransparent);
    return Difference(*painter.fillTexture, *expected);
  }

  // Must stay above scene, whose initialiser calls it; members are initialised in the order they
  // are declared.
  eng::Engine engine;
  eng::Scene& scene = engine.CreateScene("Test");
};

// The cases below fill this struct by position, so a new or moved field shifts their values.
struct PixelCase {
  const char* name;
  GradientType type;
  int width, height;  // picture pixels
  float scale;        // canvas pixels a picture pixel
  Vec2 tap;           // canvas pixels from the area's centre; (0, 0) paints the whole mask
  float rotation;
  float intensity;
  bool useInverse;
  Color colour;
};

const Color kTeal(47 / 255.0f, 156 / 255.0f, 149 / 255.0f);
const Color kYellow(1, 1, 0);  // shaded at the cap of twice the intensity

// GoogleTest finds this by its name and argument type, and then prints the case's name on failure
// instead of its raw bytes. It has to be in the same namespace as the struct.
void PrintTo(const PixelCase& c, std::ostream* out) { *out << c.name; }

// The parameter comes in through a second base class, because the fixture itself also serves the
// plain TEST_F tests below.
class GradientPainterPackedMaskTest : public GradientPainterPixelsTest,
                                      public ::testing::WithParamInterface<PixelCase> {};

TEST_P(GradientPainterPackedMaskTest, PaintsTheFilterChainsPicture) {
  const PixelCase& c = GetParam();
  GradientPainter* painter = Painter(c.width, c.height, c.scale);
  painter->gradientType = c.type;
  painter->rotation = c.rotation;
  painter->intensity = c.intensity;
  painter->useInverse = c.useInverse;
  auto mask = PackedMask(c.type);
  // Stops here when the mask did not load, since the comparison dereferences it.
  ASSERT_TRUE(mask);

  EXPECT_EQ(PaintAndCompare(*painter, mask, c.tap, c.colour), "");
}

// Taps count from the area's centre, so its edges lie at half its size: -1.5 is the left edge of a
// strip 3 wide, and (100, 3.5) the corner of one 200 x 7. The tap at (60, -90) lies well outside
// an area that reaches only 20 canvas pixels each way.
INSTANTIATE_TEST_SUITE_P(
    Cases, GradientPainterPackedMaskTest,
    ::testing::Values(
        PixelCase{
            "SmallRegionTappedNearItsCentre", GradientType::radial, 75, 75, 2, {0.5f, 0.5f}, 0, 0.7f, false, kTeal},
        PixelCase{"SmallRegionTurned", GradientType::radial, 75, 75, 2, {0.5f, 0.5f}, 30, 0.7f, false, kTeal},
        PixelCase{"DiagonalInvertedAndTurnedBack", GradientType::diagonal, 60, 40, 2, {-20, 7}, -135, 1, true, kTeal},
        PixelCase{"RippleAtTheCapOfTwice", GradientType::ripple, 50, 80, 2, {10, -30}, 90, 1, false, kYellow},
        PixelCase{"TallStripTappedAtItsLeftEdge", GradientType::radial, 3, 120, 1, {-1.5f, 0}, 0, 0.5f, false, kTeal},
        PixelCase{"WideStripTappedAtACorner", GradientType::diagonal, 200, 7, 1, {100, 3.5f}, 200, 0.9f, true, kTeal},
        PixelCase{"OnePixel", GradientType::ripple, 1, 1, 1, {0.25f, -0.25f}, 45, 1, false, kTeal},
        PixelCase{"OnePixelAtItsCentre", GradientType::radial, 1, 1, 1, {0.5f, 0.5f}, 0, 1, false, kTeal},
        PixelCase{"CanvasLargerThanTheMask", GradientType::radial, 549, 866, 2, {0.5f, 0.5f}, 0, 0.7f, false, kTeal},
        PixelCase{
            "CanvasLargerThanTheMaskTurned", GradientType::ripple, 549, 866, 2, {300, -700}, 10, 0.4f, true, kTeal},
        PixelCase{"WholeMaskWithoutFocus", GradientType::diagonal, 40, 30, 1, {0, 0}, 0, 1, false, kTeal},
        PixelCase{"WholeMaskWithoutFocusTurned", GradientType::ripple, 40, 30, 1, {0, 0}, 75, 1, true, kTeal},
        PixelCase{"TapOutsideTheArea", GradientType::radial, 20, 20, 2, {60, -90}, 0, 1, false, kTeal},
        PixelCase{"NoIntensity", GradientType::radial, 30, 30, 2, {3, 3}, 0, 0, false, kTeal}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

struct SyntheticCase {
  const char* name;
  bool coloured;  // else opaque grey
  eng::FilterMode filter;
  eng::WrapMode wrap;
  float rotation;
  Vec2 tap;
  // Has a default, so cases that don't test the format can leave it out; it must stay last for
  // that.
  eng::TextureFormat format = eng::TextureFormat::RGBA32;
};

void PrintTo(const SyntheticCase& c, std::ostream* out) { *out << c.name; }

class GradientPainterSyntheticMaskTest : public GradientPainterPixelsTest,
                                         public ::testing::WithParamInterface<SyntheticCase> {};

// Masks of other sizes, colours, transparency and sampling modes than the packed ones.
TEST_P(GradientPainterSyntheticMaskTest, PaintsTheFilterChainsPicture) {
  const SyntheticCase& c = GetParam();
  // Neither 23 / 13 nor 17 / 9 is a whole number, so when the whole mask is stretched over the
  // picture their pixels don't line up and the sampling mode matters.
  GradientPainter* painter = Painter(23, 17, 1);
  painter->gradientType = GradientType::radial;
  painter->rotation = c.rotation;
  painter->intensity = 1;
  auto mask = SyntheticMask(13, 9, c.coloured, c.format);
  mask->filterMode = c.filter;
  mask->wrapMode = c.wrap;

  EXPECT_EQ(PaintAndCompare(*painter, mask, c.tap, kTeal), "");
}

// Both filter modes and both wrap modes occur with and without a turn, because an unturned mask is
// read directly while a turned one is read through a copy. RGB24 drops the alpha and Alpha8 the
// colour of the same coloured pattern.
INSTANTIATE_TEST_SUITE_P(
    Masks, GradientPainterSyntheticMaskTest,
    ::testing::Values(
        SyntheticCase{"GreyClamped", false, eng::FilterMode::Bilinear, eng::WrapMode::Clamp, 0, {4, -2}},
        SyntheticCase{"GreyTurnedAndRepeated", false, eng::FilterMode::Bilinear, eng::WrapMode::Repeat, 33, {4, -2}},
        SyntheticCase{"GreyPointTurned", false, eng::FilterMode::Point, eng::WrapMode::Clamp, 33, {-9, 6}},
        SyntheticCase{"GreyPointCut", false, eng::FilterMode::Point, eng::WrapMode::Repeat, 0, {-9, 6}},
        SyntheticCase{"ColouredAndTranslucent", true, eng::FilterMode::Bilinear, eng::WrapMode::Clamp, 0, {4, -2}},
        SyntheticCase{"ColouredTurnedAndRepeated", true, eng::FilterMode::Bilinear, eng::WrapMode::Repeat, 250, {1, 1}},
        SyntheticCase{"ColouredPointTurned", true, eng::FilterMode::Point, eng::WrapMode::Clamp, 120, {0, 0}},
        SyntheticCase{"ColouredRgb24Turned",
                      true,
                      eng::FilterMode::Bilinear,
                      eng::WrapMode::Clamp,
                      33,
                      {4, -2},
                      eng::TextureFormat::RGB24},
        SyntheticCase{"Alpha8Cut",
                      true,
                      eng::FilterMode::Bilinear,
                      eng::WrapMode::Repeat,
                      0,
                      {-9, 6},
                      eng::TextureFormat::Alpha8}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The turned mask is kept between paints: a changed mask, another angle or another mask must not
// be painted from what was kept.
TEST_F(GradientPainterPixelsTest, PaintsAfterTheMaskOrTheAngleChangesMatchToo) {
  GradientPainter* painter = Painter(31, 29, 2);
  painter->gradientType = GradientType::radial;
  painter->intensity = 1;
  painter->rotation = 30;
  auto mask = SyntheticMask(64, 64, false);
  // This first paint leaves a turned mask behind for the later ones to trip over, so the test
  // stops if it already differs.
  ASSERT_EQ(PaintAndCompare(*painter, mask, {2, 3}, kTeal), "");

  // The texture object, its size and the angle stay the same, so only the new pixels make the kept
  // copy out of date.
  for (int x = 0; x < 64; ++x) mask->SetPixel32(x, 32, {255, 255, 255, 255});
  mask->Apply();
  EXPECT_EQ(PaintAndCompare(*painter, mask, {-5, 8}, kTeal), "") << "after the mask changed";

  // One degree away from the kept angle, so even a nearly equal one must not count as the same.
  painter->rotation = 31;
  EXPECT_EQ(PaintAndCompare(*painter, mask, {-5, 8}, kTeal), "") << "after the angle changed";

  // Same size and same angle as before, but another texture with other pixels.
  EXPECT_EQ(PaintAndCompare(*painter, SyntheticMask(64, 64, true), {-5, 8}, kTeal), "") << "with another mask";

  // Goes back to the first mask at the angle it was last painted with, now for an area of another
  // shape, so anything kept from before must suit this one too.
  GradientPainter* other = Painter(90, 12, 1);
  other->gradientType = GradientType::radial;
  other->intensity = 1;
  other->rotation = 31;
  EXPECT_EQ(PaintAndCompare(*other, mask, {40, 0}, kTeal), "") << "another area";
}

TEST_F(GradientPainterPixelsTest, ButtonPreviewMatchesWithItsTransparentPixels) {
  // A disc of radius 10 around (12, 12) is opaque, and outside it alpha rises with the column. (3,
  // 12) is inside, as 81 < 100; (2, 12) gives exactly 100 and gets alpha 10; column 23 gets up to
  // 115.
  auto base = Texture2D::Create(24, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x)
      base->SetPixel32(x, y,
                       {9, 9, 9, static_cast<uint8_t>((x - 12) * (x - 12) + (y - 12) * (y - 12) < 100 ? 255 : x * 5)});
  // The base is passed in because the default one is opaque throughout and would leave nothing
  // transparent to keep.
  GradientPainter* painter = Painter(24, 24, 1, base);
  painter->gradientType = GradientType::diagonal;
  painter->intensity = 0.8f;
  painter->rotation = 45;

  // The tap at (0, 0) uses the whole mask without a crop, and the last argument has both sides
  // keep the base's transparency.
  EXPECT_EQ(PaintAndCompare(*painter, PackedMask(GradientType::diagonal), {0, 0}, kTeal, true), "");
}

}  // namespace
