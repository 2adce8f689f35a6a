#include "tests/platform/CompositorFixture.h"

namespace compositor_test {
namespace {

class RenderTextureTest : public CompositorFixture {
 protected:
  // A camera drawing a 6 x 4 world area onto an 6 x 4 target, one pixel a unit, cleared to half-alpha red.
  std::shared_ptr<eng::RenderTexture> target = eng::RenderTexture::Create(6, 4);
  eng::Camera* capture = [this] {
    GameObject* g = GameObject::CreateIn(scene, "capture");
    g->transform()->SetLocalPosition({103, 2});
    auto* c = g->AddComponent<eng::Camera>();
    c->SetOrthographicSize(2);
    c->SetBackgroundColor({1, 0, 0, 0.5f});
    c->SetTargetTexture(target);
    c->SetEnabled(false);
    return c;
  }();
};

TEST_F(RenderTextureTest, CameraRendersIntoItsTargetAndReadsBackUnpremultiplied) {
  AddSolid("blue", kBlue, 2, 1, 101, 1);  // target pixels (1..2, 1)
  capture->Render();
  EXPECT_TRUE(Near(target->GetPixel32(0, 0), {255, 0, 0, 128}));
  EXPECT_TRUE(Near(target->GetPixel32(1, 1), kBlue));
  EXPECT_EQ(target->GetPixel32(6, 0), Color32{});  // outside reads transparent

  auto rgb = eng::Texture2D::Create(4, 4, eng::TextureFormat::RGB24);
  rgb->Fill(kWhite);
  target->ReadPixels(*rgb, {1, 1, 2, 2}, 2, 1);  // bottom-left origin on both sides
  EXPECT_EQ(rgb->GetPixel32(2, 1), kBlue);
  EXPECT_EQ(rgb->GetPixel32(3, 1), kBlue);
  EXPECT_EQ(rgb->GetPixel32(2, 2), (Color32{255, 0, 0, 255}));  // the clear colour, its alpha dropped
  EXPECT_EQ(rgb->GetPixel32(1, 1), kWhite);                     // outside the copied rectangle

  auto alpha = eng::Texture2D::Create(3, 3, eng::TextureFormat::Alpha8);
  target->ReadPixels(*alpha, {4, 2, 5, 5}, 1, 1);  // parts outside either picture are skipped
  EXPECT_EQ(alpha->GetPixel32(1, 1).a, 128);
  EXPECT_EQ(alpha->GetPixel32(2, 2).a, 128);
  EXPECT_EQ(alpha->GetPixel32(0, 0).a, 0);

  auto copy = target->ToTexture();
  EXPECT_EQ(copy->GetPixel32(2, 1), kBlue);
}

TEST_F(RenderTextureTest, AnEnabledTargetCameraRendersEachChangedFrameWithoutTouchingTheScreen) {
  capture->SetEnabled(true);
  eng::SpriteRenderer* s = AddSolid("green", kGreen, 1, 1, 100, 0);
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(Near(target->GetPixel32(0, 0), kGreen));
  EXPECT_TRUE(Near(Pixel(0, 0), kWhite));  // the main camera does not see x = 100

  s->transform()->SetLocalPosition({105, 3});
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(Near(target->GetPixel32(0, 0), {255, 0, 0, 128}));
  EXPECT_TRUE(Near(target->GetPixel32(5, 3), kGreen));
}

TEST(RenderTextureCreate, RefusesSizesItCannotHold) {
  EXPECT_EQ(eng::RenderTexture::Create(0, 10), nullptr);
  EXPECT_EQ(eng::RenderTexture::Create(20000, 20000), nullptr);
  EXPECT_NE(eng::RenderTexture::Create(3, 2), nullptr);
}

}  // namespace
}  // namespace compositor_test
