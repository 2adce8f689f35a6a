/*
 * Renders a small scene with one hard vertical edge through a camera and checks the smoothed copy
 * that LineAdjuster makes of it. The fixture leaves the camera without a target texture, so a test
 * that wants a picture must set one before calling Render.
 */
#include <gtest/gtest.h>

#include "canvas/LineAdjuster.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RenderTexture.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "platform/Texture.h"

namespace {

// A 16 x 16 camera picture: white on the left half, black on the right.
class LineAdjusterTest : public ::testing::Test {
 protected:
  LineAdjusterTest() {
    cameraObject = eng::GameObject::Create("LineCamera");
    cameraObject->transform()->SetPosition({8, 8, -10});
    camera = cameraObject->AddComponent<eng::Camera>();
    // The orthographic size is half the view's height, so around (8, 8) the view runs from 0 to
    // 16. The 8 by 16 picture centred on (4, 8) then fills exactly its left half.
    camera->SetOrthographicSize(8);
    camera->SetBackgroundColor(eng::Color::Black());
    adjuster = cameraObject->AddComponent<LineAdjuster>();
    std::shared_ptr<eng::Texture2D> half = eng::Texture2D::Create(8, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) half->SetPixel32(x, y, {255, 255, 255, 255});
    eng::GameObject* left = eng::GameObject::Create("Left");
    left->transform()->SetPosition({4, 8, 0});
    left->AddComponent<eng::SpriteRenderer>()->SetSprite(eng::Sprite::Create(half));
  }
  eng::Engine engine;
  eng::Scene& scene = engine.CreateScene("Test");
  eng::GameObject* cameraObject = nullptr;
  eng::Camera* camera = nullptr;
  LineAdjuster* adjuster = nullptr;
};

TEST_F(LineAdjusterTest, AHardEdgeIsSoftenedAndFlatAreasKept) {
  camera->SetTargetTexture(eng::RenderTexture::Create(16, 16));
  ASSERT_TRUE(adjuster->Render());
  const eng::Texture2D& out = *adjuster->adjusted();
  EXPECT_EQ(out.GetPixel32(1, 8).r, 255);
  EXPECT_EQ(out.GetPixel32(14, 8).r, 0);
  // Columns 7 and 8 touch the edge from either side and must both turn grey, while columns 1 and
  // 14, six further out, keep their pure values.
  for (int x : {7, 8}) {
    EXPECT_GT(out.GetPixel32(x, 8).r, 20) << x;
    EXPECT_LT(out.GetPixel32(x, 8).r, 235) << x;
  }
}

TEST_F(LineAdjusterTest, ACameraWithoutATargetIsRefusedWithALogLine) {
  int warnings = 0;
  // Each line above Info level adds one, so the refusal has to be logged exactly once.
  int listener =
      eng::Log::AddListener([&](eng::LogLevel level, std::string_view) { warnings += level != eng::LogLevel::Info; });
  EXPECT_FALSE(adjuster->Render());
  eng::Log::RemoveListener(listener);
  EXPECT_EQ(warnings, 1);
  EXPECT_FALSE(adjuster->adjusted());
}

}  // namespace
