/*
 * Exercises a gradient fill from its arithmetic up to the pixels it leaves behind. The static
 * helpers for the mask crop and the corrected intensity are checked on plain values, and the
 * correction factors are read back from the log. The painter tests build a sprite object in a
 * scene, set the painter's public fields and then call applyColoringAndGradient, which leaves its
 * result in fillTexture. The fields have to be set before that call, as it is the one that uses
 * them. The last test goes through a UI image instead, where the button's own picture is
 * recoloured.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "canvas/GradientPainter.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "platform/Texture.h"
#include "platform/ui/Image.h"

namespace {

using eng::Color;
using eng::Color32;
using eng::Texture2D;
using eng::Vec2;

// The focus is measured from the middle of the area, so it runs from minus half to plus half of
// areaSize. The expected rectangle is in fractions of the mask, not in pixels.
struct CropCase {
  const char* name;
  Vec2 focus;
  Vec2 areaSize;
  eng::Rect expected;
};

class GradientMaskCropTest : public ::testing::TestWithParam<CropCase> {};

TEST_P(GradientMaskCropTest, CropIsCentredOnTheFocusAndReachesTheFarthestEdge) {
  const CropCase& c = GetParam();
  // Worked through for the top right corner: from (20, 10) in a 40 by 20 area the farthest edge is
  // 20 + 20 = 40 away, so m = 40 and the mask spans 80. The crop starts at (40 - 20 - 20) / 80 = 0
  // and (40 - 10 - 10) / 80 = 0.25 and covers 40 / 80 = 0.5 by 20 / 80 = 0.25.
  eng::Rect crop = GradientPainter::GradientMaskCrop(c.focus, c.areaSize);
  EXPECT_FLOAT_EQ(crop.x, c.expected.x);
  EXPECT_FLOAT_EQ(crop.y, c.expected.y);
  EXPECT_FLOAT_EQ(crop.width, c.expected.width);
  EXPECT_FLOAT_EQ(crop.height, c.expected.height);
}

INSTANTIATE_TEST_SUITE_P(Taps, GradientMaskCropTest,
                         ::testing::Values(
                             // m = 20: offsets (m - w/2) / 2m and (m - h/2) / 2m.
                             CropCase{"AtTheCentre", {0, 0}, {40, 20}, {0, 0.25f, 1, 0.5f}},
                             // a = 0 and m = w: the crop starts half-way and spans half the mask.
                             CropCase{"AtTheLeftEdgeOnTheMiddleRow", {-20, 0}, {40, 20}, {0.5f, 0.375f, 0.5f, 0.25f}},
                             CropCase{"AtTheTopRightCorner", {20, 10}, {40, 20}, {0, 0.25f, 0.5f, 0.25f}}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// CorrectedIntensity returns just the final value, so the factors behind it are collected from the
// log. The listener captures this, which is why the destructor has to remove it before lines is
// gone.
class GradientIntensityTest : public ::testing::Test {
 protected:
  GradientIntensityTest() {
    listener = eng::Log::AddListener([this](eng::LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  ~GradientIntensityTest() override { eng::Log::RemoveListener(listener); }
  // rfind with position 0 matches at the start of a line or not at all. The first match wins, and
  // -1 means no such line, which cannot be mistaken for a factor because those expected here are
  // positive.
  float LoggedAfter(const std::string& prefix) const {
    for (const std::string& line : lines)
      if (line.rfind(prefix, 0) == 0) return std::stof(line.substr(prefix.size()));
    return -1;
  }
  std::vector<std::string> lines;
  int listener = 0;
};

TEST_F(GradientIntensityTest, BlackAndGreyKeepTheSetIntensity) {
  EXPECT_FLOAT_EQ(GradientPainter::CorrectedIntensity(Color(0, 0, 0), 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(GradientPainter::CorrectedIntensity(Color(0.5f, 0.5f, 0.5f), 0.5f), 0.5f);
  // The empty log rules out corrections that ran and merely cancelled each other.
  EXPECT_TRUE(lines.empty());
}

TEST_F(GradientIntensityTest, PureYellowIsCorrectedForBrightAndLightAndCappedAtTwice) {
  // The bright factor alone would lift 0.5 to about 1.16, so 1.0 shows the cap at twice the set
  // intensity. The cap hides the factors, hence the look into the log.
  EXPECT_FLOAT_EQ(GradientPainter::CorrectedIntensity(Color(1, 1, 0), 0.5f), 1.0f);
  EXPECT_NEAR(LoggedAfter("gradient: correction for bright "), 2.329f, 0.001f);
  EXPECT_NEAR(LoggedAfter("gradient: correctionForLight for light "), 1.506f, 0.001f);
}

TEST_F(GradientIntensityTest, WhiteIsOnlyCorrectedForLight) {
  // 0.85 is 1.7 times the set 0.5 and stays below the cap of 1.0, so the light factor can be seen
  // in the result itself.
  EXPECT_NEAR(GradientPainter::CorrectedIntensity(Color(1, 1, 1), 0.5f), 0.85f, 1e-5f);
  EXPECT_LT(LoggedAfter("gradient: correction for bright "), 0);
}

class GradientPainterTest : public ::testing::Test {
 protected:
  // A painter on a sprite object whose picture is `size` pixels, with a blank base picture.
  GradientPainter* SpritePainter(int size) {
    eng::GameObject* object = eng::GameObject::CreateIn(scene, "painted");
    auto picture = Texture2D::Create(size, size);
    object->AddComponent<eng::SpriteRenderer>()->SetSprite(eng::Sprite::Create(picture));
    auto* painter = object->AddComponent<GradientPainter>();
    base = Texture2D::Create(size, size);
    base->Fill({255, 255, 255, 255});
    // The tests' own calls to applyColoringAndGradient pass no picture, so the base is handed over
    // here, before they run.
    painter->setSpriteRenderSquareGradient({0, 0}, Color(0, 0, 0), base);
    return painter;
  }

  // Grey levels rising from black at the left to white at the right.
  static std::shared_ptr<Texture2D> Ramp(int size) {
    auto ramp = Texture2D::Create(size, size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        // Multiplying before the integer division keeps the steps: for size 8 the columns are 0,
        // 36, 72 and so on up to 255. The size must be at least 2, or the divisor is zero.
        auto v = static_cast<uint8_t>(255 * x / (size - 1));
        ramp->SetPixel32(x, y, {v, v, v, 255});
      }
    return ramp;
  }

  // Members are initialised in the order they are declared, so the engine must stay above the
  // scene it creates.
  eng::Engine engine;
  eng::Scene& scene = engine.CreateScene("Test");
  std::shared_ptr<Texture2D> base;
};

TEST_F(GradientPainterTest, NoGradientPaintsFlatAndIgnoresTheOtherSettings) {
  GradientPainter* painter = SpritePainter(8);
  // gradientType keeps its default here. Each setting below would change the pixels if that
  // default used a mask.
  painter->diagonalGradientTexture = Ramp(8);
  painter->rotation = 90;
  painter->useInverse = true;
  painter->intensity = 1;

  painter->applyColoringAndGradient({3, 3}, Color(0.2f, 0.4f, 0.6f), false);

  for (Color32 pixel : painter->fillTexture->GetPixels32()) ASSERT_EQ(pixel, Color32::From(Color(0.2f, 0.4f, 0.6f)));
  EXPECT_EQ(painter->fillColor, Color(0.2f, 0.4f, 0.6f));
}

struct ShadeCase {
  const char* name;
  bool useInverse;
  float rotation;
  bool lighterOnTheRight;
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class GradientShadeTest : public GradientPainterTest, public ::testing::WithParamInterface<ShadeCase> {};

TEST_P(GradientShadeTest, MaskShadesTowardWhiteAndTurnsOrInverts) {
  const ShadeCase& c = GetParam();
  GradientPainter* painter = SpritePainter(16);
  painter->gradientType = GradientType::diagonal;
  painter->diagonalGradientTexture = Ramp(16);
  painter->intensity = 1;
  painter->useInverse = c.useInverse;
  painter->rotation = c.rotation;

  // On black at full intensity the grey level shows how strongly the mask acts. Ramp(16) holds 17
  // at column 1 and 238 at column 14, so the limits of 55 and 200 leave room for filtering and
  // still tell the sides apart.
  painter->applyColoringAndGradient({0, 0}, Color(0, 0, 0), false);

  int left = painter->fillTexture->GetPixel32(1, 8).r, right = painter->fillTexture->GetPixel32(14, 8).r;
  if (c.lighterOnTheRight) {
    EXPECT_GT(right, 200);
    EXPECT_LT(left, 55);
  } else {
    EXPECT_GT(left, 200);
    EXPECT_LT(right, 55);
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, GradientShadeTest,
                         ::testing::Values(ShadeCase{"Plain", false, 0, true}, ShadeCase{"Inverted", true, 0, false},
                                           ShadeCase{"TurnedHalfWay", false, 180, false}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(GradientPainterTest, PackedMaskIsLoadedWhenFirstNeeded) {
  // No radial mask is assigned in this test, so the painter has to fetch one itself, and the
  // resource root must be known before it paints.
  eng::Resources::SetRoot(MANDALA_RESOURCES);
  GradientPainter* painter = SpritePainter(32);
  painter->gradientType = GradientType::radial;
  painter->intensity = 1;

  painter->applyColoringAndGradient({0, 0}, Color(0, 0, 0), false);

  ASSERT_TRUE(painter->radialGradientTexture);
  EXPECT_EQ(painter->baseGradientMaskTexture, painter->radialGradientTexture);
  EXPECT_GT(painter->fillTexture->GetPixel32(16, 16).r, 200);
  EXPECT_LT(painter->fillTexture->GetPixel32(0, 0).r, 30);
}

TEST_F(GradientPainterTest, ButtonPreviewKeepsItsTransparentPixels) {
  eng::GameObject* object = eng::GameObject::CreateIn(scene, "button");
  auto picture = Texture2D::Create(4, 1);
  picture->SetPixels32(std::vector<Color32>{{9, 9, 9, 255}, {9, 9, 9, 0}, {9, 9, 9, 255}, {9, 9, 9, 0}});
  auto* image = object->AddComponent<eng::Image>();
  image->SetSprite(eng::Sprite::Create(picture));
  auto* painter = object->AddComponent<GradientPainter>();

  painter->setImageGradientWithFullPicture(Color(0, 0.5f, 1));

  // The check reads the very texture given to the sprite, so the colour has to be written into it
  // and not just into a copy.
  EXPECT_EQ(picture->GetPixel32(0, 0), Color32::From(Color(0, 0.5f, 1)));
  EXPECT_EQ(picture->GetPixel32(1, 0).a, 0);
  EXPECT_EQ(picture->GetPixel32(3, 0).a, 0);
  EXPECT_EQ(painter->baseTexture->filterMode, eng::FilterMode::Point);
}

}  // namespace
