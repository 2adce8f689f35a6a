/*
 * Renders small scenes through a whole engine frame and checks single pixels against colours
 * worked out by hand. A test places sprites with the fixture's helpers, changes a transform, tint,
 * layer, camera or overlay, runs a frame, and then reads the screen, whose rows count from the
 * bottom. Sorting and filtering are table-driven, with one row per case. Later tests draw through
 * Cairo directly, where overlays count rows from the top and renderers use their local units. The
 * last test builds its own larger engine to compare thread counts.
 */
#include <cairo.h>

#include "platform/Layers.h"
#include "platform/RenderContext.h"
#include "tests/platform/CompositorFixture.h"

namespace compositor_test {
namespace {

using CompositorTest = CompositorFixture;

TEST_F(CompositorTest, ClearsWithTheBackgroundAndDrawsASpriteWhereItsTransformPutsIt) {
  AddSolid("red", kRed, 4, 2, 3, 5);
  engine.Frame(1.0 / 60);
  // The 4 x 2 sprite covers columns 3 to 6 and rows 5 and 6, so these two pixels are its opposite
  // corners. The white ones each lie one pixel outside, which catches a picture shifted or
  // stretched by a single pixel.
  EXPECT_TRUE(Near(Pixel(3, 5), kRed));
  EXPECT_TRUE(Near(Pixel(6, 6), kRed));
  EXPECT_TRUE(Near(Pixel(7, 5), kWhite));  // just right of it
  EXPECT_TRUE(Near(Pixel(3, 7), kWhite));  // just above it
  EXPECT_TRUE(Near(Pixel(2, 5), kWhite));
}

// Two sprites cover exactly the same pixels, a in red and b in blue, so the colour found there
// tells which was drawn last.
struct SortCase {
  const char* name;
  const char* layerA;
  int orderA;
  const char* layerB;
  int orderB;
  bool aOnTop;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SortCase. Failures then show the case name instead of raw bytes.
void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

class SortingTest : public CompositorFixture, public ::testing::WithParamInterface<SortCase> {};

// Layers and orders are set after both sprites exist, so a is the earlier created in every case
// and creation can decide a tie.
TEST_P(SortingTest, LayerRankThenOrderThenCreationDecideWhatIsOnTop) {
  const SortCase& c = GetParam();
  eng::SpriteRenderer* a = AddSolid("a", kRed, 4, 4, 2, 2);  // created first
  eng::SpriteRenderer* b = AddSolid("b", kBlue, 4, 4, 2, 2);
  a->SetSortingLayerName(c.layerA);
  a->SetSortingOrder(c.orderA);
  b->SetSortingLayerName(c.layerB);
  b->SetSortingOrder(c.orderB);
  EXPECT_TRUE(Near(Frame(3, 3), c.aOnTop ? kRed : kBlue));
}

// Text at order -10 still covers Stamps at order 10, because the layer rank is compared before the
// order. In the last case the unknown name ranks level with Default, so order 1 against 0 decides.
// The names returned by the lambda become part of the test names and may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SortingTest,
                         ::testing::Values(SortCase{"SameKeysLaterCreatedOnTop", "Default", 0, "Default", 0, false},
                                           SortCase{"HigherOrderOnTop", "Default", 5, "Default", 1, true},
                                           SortCase{"TextAboveStamps", "Text", -10, "Stamps", 10, true},
                                           SortCase{"DefaultBelowBackground", "Default", 10, "Background", 0, false},
                                           SortCase{"ColoringPageBelowStamps", "Stamps", 0, "ColoringPage", 9, true},
                                           SortCase{"UnknownLayerRanksAsDefault", "NoSuchLayer", 1, "Default", 0,
                                                    true}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(CompositorTest, TintMultipliesTheColourAndAlpha8ReadsAsWhiteWithItsAlpha) {
  eng::SpriteRenderer* red = AddSolid("red", kRed, 2, 2, 0, 0);
  // The tint's alpha blends with the white background: red stays 255, while green and blue become
  // 0 x 0.5 + 255 x 0.5, about 128.
  red->SetColor({1, 1, 1, 0.5f});  // half-transparent red over white
  // The texture is filled with black, but Alpha8 keeps just the alpha. The line below comes out
  // black because of its tint, not because of this fill.
  auto mask = SolidTexture(2, 2, {0, 0, 0, 255}, eng::TextureFormat::Alpha8);
  eng::SpriteRenderer* line = AddSprite("line", mask, 4, 0);
  line->SetColor(Color::Black());
  // Untinted, so it shows what colour an Alpha8 texel stands for. Had the black fill survived,
  // half alpha over white would give a mid grey instead of white.
  AddSprite("plain", SolidTexture(2, 2, {0, 0, 0, 128}, eng::TextureFormat::Alpha8), 8, 0);
  eng::SpriteRenderer* yellow = AddSolid("yellow", kWhite, 2, 2, 12, 0);
  yellow->SetColor({1, 1, 0, 1});
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(Near(Pixel(0, 0), {255, 128, 128, 255}, 2));
  EXPECT_TRUE(Near(Pixel(5, 1), kBlack));
  EXPECT_TRUE(Near(Pixel(8, 0), kWhite));  // white at half alpha over white
  EXPECT_TRUE(Near(Pixel(12, 1), {255, 255, 0, 255}));
}

TEST_F(CompositorTest, RotationAndScaleFollowTheTransform) {
  // A 4 x 1 bar with its pivot at its left end, scaled by 2 and turned a quarter anticlockwise.
  GameObject* g = GameObject::CreateIn(scene, "bar");
  g->transform()->SetLocalPosition({8, 4});
  // A local point (x, y) is scaled to (2x, 2y), turned to (-2y, 2x) and then moved by (8, 4). The
  // far corner (4, 1) lands on (6, 12), so the bar fills columns 6 and 7 and rows 4 to 11.
  g->transform()->SetLocalRotation(90);
  g->transform()->SetLocalScale({2, 2, 1});
  auto* r = g->AddComponent<eng::SpriteRenderer>();
  r->SetSprite(eng::Sprite::Create(SolidTexture(4, 1, kRed), {0, 0, 4, 1}, {0, 0}));
  engine.Frame(1.0 / 60);
  // Now it runs up from (8, 4) to (8, 12), two pixels wide to the left of x = 8.
  EXPECT_TRUE(Near(Pixel(7, 4), kRed));
  EXPECT_TRUE(Near(Pixel(6, 11), kRed));
  EXPECT_TRUE(Near(Pixel(8, 6), kWhite));
  EXPECT_TRUE(Near(Pixel(7, 12), kWhite));
  EXPECT_TRUE(Near(Pixel(5, 6), kWhite));
}

// Unflipped, the pair would cover columns 8 and 9. With its pivot at the left edge, mirroring
// moves it to columns 6 and 7 and also swaps the two colours.
TEST_F(CompositorTest, FlipMirrorsAboutThePivot) {
  auto t = eng::Texture2D::Create(2, 1);
  t->SetPixel32(0, 0, kRed);
  t->SetPixel32(1, 0, kBlue);
  t->filterMode = eng::FilterMode::Point;
  t->Apply();
  eng::SpriteRenderer* r = AddSprite("pair", t, 8, 8);
  r->SetFlip(true, false);
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(Near(Pixel(7, 8), kRed));  // the left texel now sits just left of the pivot
  EXPECT_TRUE(Near(Pixel(6, 8), kBlue));
  EXPECT_TRUE(Near(Pixel(8, 8), kWhite));
}

struct FilterCase {
  const char* name;
  eng::FilterMode filter;
  eng::WrapMode wrap;
  Color32 atLeftEdge;  // pixel 0: a quarter of the left texel's width from the sprite's edge
  Color32 atMiddle;    // pixel 3: just left of the texel boundary
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class FilterTest : public CompositorFixture, public ::testing::WithParamInterface<FilterCase> {};

// The texture runs from black to white, so a channel value directly shows how much of the right
// texel was mixed in.
TEST_P(FilterTest, FilterAndWrapModesDecideHowTexelsBlend) {
  const FilterCase& c = GetParam();
  auto t = eng::Texture2D::Create(2, 1);
  t->SetPixel32(0, 0, kBlack);
  t->SetPixel32(1, 0, kWhite);
  t->filterMode = c.filter;
  t->wrapMode = c.wrap;
  t->Apply();
  eng::SpriteRenderer* r = AddSprite("ramp", t, 0, 0);
  r->transform()->SetLocalScale({4, 4, 1});  // each texel is 4 pixels wide
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(Near(Pixel(0, 1), c.atLeftEdge, 3));
  EXPECT_TRUE(Near(Pixel(3, 1), c.atMiddle, 3));
}

// Pixel 3 has its centre at 3.5 / 4 = 0.875 texels, which is 0.375 past the left texel's centre at
// 0.5, so bilinear gives 0.375 x 255, about 96. Pixel 0 is centred at 0.125, the same 0.375 on the
// other side: Clamp finds black again there, while Repeat wraps round to the white texel and gives
// 96 too.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterTest,
    ::testing::Values(FilterCase{"PointKeepsTexelsHard", eng::FilterMode::Point, eng::WrapMode::Clamp, kBlack, kBlack},
                      FilterCase{"BilinearClampHoldsTheEdgeTexel", eng::FilterMode::Bilinear, eng::WrapMode::Clamp,
                                 kBlack, {96, 96, 96, 255}},
                      FilterCase{"BilinearRepeatBlendsWithTheFarEdge", eng::FilterMode::Bilinear,
                                 eng::WrapMode::Repeat, {96, 96, 96, 255}, {96, 96, 96, 255}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(CompositorTest, CameraSeesOnlyTheSceneLayersInItsCullingMask) {
  eng::SpriteRenderer* ui = AddSolid("ui", kRed, 2, 2, 0, 0);
  ui->gameObject()->SetLayer(eng::Layers::NameToLayer("UI"));
  AddSolid("world", kBlue, 2, 2, 4, 0);
  camera->SetCullingMask(eng::Layers::Mask({"Default"}));
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(Near(Pixel(0, 0), kWhite));
  EXPECT_TRUE(Near(Pixel(4, 0), kBlue));

  // Nothing but the mask changes before the second frame, so a mask change alone has to bring a
  // new picture.
  camera->SetCullingMask(eng::Layers::Mask({"UI"}));
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(Near(Pixel(0, 0), kRed));
  EXPECT_TRUE(Near(Pixel(4, 0), kWhite));
}

TEST_F(CompositorTest, CamerasRenderByDepthAndOnlyEnabledRenderersOnActiveObjectsShow) {
  GameObject* second = GameObject::CreateIn(scene, "Overlay Camera");
  second->transform()->SetLocalPosition({W / 2.0f, H / 2.0f});
  auto* top = second->AddComponent<eng::Camera>();
  top->SetOrthographicSize(H / 2.0f);
  // With any clearing, this camera would wipe the blue that the main camera drew first. Pixel (3,
  // 3) lies outside the 2 x 2 red sprite but inside the 4 x 4 blue one, so it would show the loss.
  top->SetClearFlags(eng::CameraClearFlags::Nothing);
  top->SetCullingMask(eng::Layers::Mask({"UI"}));
  top->SetDepth(1);
  camera->SetCullingMask(eng::Layers::Mask({"Default"}));
  eng::SpriteRenderer* ui = AddSolid("ui", kRed, 2, 2, 0, 0);
  ui->gameObject()->SetLayer(eng::Layers::NameToLayer("UI"));
  AddSolid("world", kBlue, 4, 4, 0, 0);
  eng::SpriteRenderer* hidden = AddSolid("hidden", kGreen, 2, 2, 8, 8);
  hidden->SetEnabled(false);
  eng::SpriteRenderer* inactive = AddSolid("inactive", kGreen, 2, 2, 12, 12);
  inactive->gameObject()->SetActive(false);
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(Near(Pixel(1, 1), kRed));   // the later camera draws over the earlier one
  EXPECT_TRUE(Near(Pixel(3, 3), kBlue));  // and does not clear it
  EXPECT_TRUE(Near(Pixel(8, 8), kWhite));
  EXPECT_TRUE(Near(Pixel(12, 12), kWhite));
}

// No frame runs between the steps, so main() has to follow enabling and activation at once.
// Disabling the component and deactivating its object both rule a camera out, and with none left
// the answer is null.
TEST_F(CompositorTest, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
  EXPECT_EQ(eng::Camera::main(), camera);
  GameObject* other = GameObject::CreateIn(scene, "other");
  other->SetTag("MainCamera");
  auto* second = other->AddComponent<eng::Camera>();
  EXPECT_EQ(eng::Camera::main(), camera);
  camera->SetEnabled(false);
  EXPECT_EQ(eng::Camera::main(), second);
  other->SetActive(false);
  EXPECT_EQ(eng::Camera::main(), nullptr);
}

TEST_F(CompositorTest, OverlaysDrawOverTheCamerasAndAnIdleFrameChangesNothing) {
  AddSolid("red", kRed, 4, 4, 0, 0);
  bool dirty = true;
  int draws = 0;
  eng::Compositor::Overlay overlay;
  overlay.draw = [&](cairo_t* cr, int, int height) {
    ++draws;
    cairo_set_source_rgb(cr, 0, 0, 1);
    // With a height of 16 this fills rows 14 and 15 from the top, which are rows 1 and 0 in
    // Pixel's count from the bottom.
    cairo_rectangle(cr, 0, height - 2, 2, 2);  // the overlay draws in screen rows from the top
    cairo_fill(cr);
  };
  // This answer is what lets the compositor skip the overlay. While it is true the overlay is
  // drawn again; once `dirty` is false the second frame must leave `draws` at 1 and keep the blue
  // already on the screen.
  overlay.changedSince = [&](uint64_t) { return dirty; };
  engine.compositor().AddOverlay(overlay);
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(engine.compositor().screenChanged());
  EXPECT_TRUE(Near(Pixel(0, 0), kBlue));
  EXPECT_TRUE(Near(Pixel(3, 3), kRed));

  dirty = false;
  engine.Frame(1.0 / 60);
  EXPECT_FALSE(engine.compositor().screenChanged());
  EXPECT_EQ(draws, 1);
  EXPECT_TRUE(Near(Pixel(0, 0), kBlue));
}

TEST_F(CompositorTest, ReadScreenKeepsRowsFromTheBottom) {
  AddSolid("red", kRed, 1, 1, 2, 0);
  engine.Frame(1.0 / 60);
  auto shot = engine.compositor().ReadScreen();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), W);
  EXPECT_EQ(shot->height(), H);
  // The red pixel is in the bottom row. A picture stored top row first would have it at row 15,
  // which the next check expects to be white.
  EXPECT_EQ(shot->GetPixel32(2, 0), kRed);
  EXPECT_EQ(shot->GetPixel32(2, H - 1), kWhite);
}

TEST_F(CompositorTest, ScreenPictureFollowsTheScreenSize) {
  AddSolid("red", kRed, 2, 2, 20, 2);
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(Near(Pixel(20, 2), {}));  // outside the 16 x 16 screen
  engine.SetScreen(eng::ScreenFacts{32, 16, 160, {0, 0, 32, 16}});
  // The view is now 32 units wide, so its centre has to move to x = 16 to keep world and pixel
  // numbers equal. Left at x = 8 it would span -8 to 24, and the sprite at 20 would start at pixel
  // 28.
  camera->transform()->SetLocalPosition({16, 8, -10});
  engine.Frame(1.0 / 60);
  EXPECT_EQ(cairo_image_surface_get_width(engine.compositor().screenSurface()), 32);
  EXPECT_TRUE(Near(Pixel(20, 2), kRed));
}

// A renderer that draws a rectangle with Cairo in its local units, as line meshes and UI graphics do.
class BoxRenderer : public eng::Renderer {
 public:
  // These bounds and the rectangle in Draw describe the same 4 x 2 area in local units, so change
  // them together.
  bool LocalBounds(eng::Rect& out) const override {
    out = {0, 0, 4, 2};
    return true;
  }
  void Draw(eng::RenderContext& context) const override {
    // The context arrives with the object's transform applied: the rectangle is given in local
    // units and still lands scaled and moved on the screen.
    cairo_t* cr = context.cairo();
    cairo_set_source_rgba(cr, 0, 0, 1, alpha);
    cairo_rectangle(cr, 0, 0, 4, 2);
    cairo_fill(cr);
  }
  // Change alpha through here. Writing the field directly would skip MarkChanged, which reports
  // that the drawing is different.
  void SetAlpha(double a) {
    alpha = a;
    MarkChanged();
  }
  double alpha = 1;
};

TEST_F(CompositorTest, OtherRenderersDrawThroughCairoInLocalUnitsAndShareLayers) {
  GameObject* holder = GameObject::CreateIn(scene, "holder");
  holder->transform()->SetLocalPosition({2, 3});
  holder->transform()->SetLocalScale({2, 2, 1});
  GameObject* g = GameObject::Create("box", holder->transform());
  auto* box = g->AddComponent<BoxRenderer>();
  AddSolid("red", kRed, 1, 1, 1, 1, holder->transform());  // world (4..6, 5..7), under the same holder
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(Near(Pixel(2, 3), kBlue));   // the box covers world (2..10, 3..7)
  EXPECT_TRUE(Near(Pixel(9, 6), kBlue));
  EXPECT_TRUE(Near(Pixel(10, 6), kWhite));
  EXPECT_TRUE(Near(Pixel(2, 7), kWhite));
  EXPECT_TRUE(Near(Pixel(5, 6), kRed));    // created later, drawn on top

  // The holder's move carries both children one unit right. The box now starts at x = 3, which
  // uncovers pixel (2, 3), and its half-transparent blue over white gives about (128, 128, 255).
  // The red sprite now covers 5 to 7 on both axes.
  box->SetAlpha(0.5);
  holder->transform()->SetLocalPosition({3, 3});
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(Near(Pixel(2, 3), kWhite));
  EXPECT_TRUE(Near(Pixel(3, 3), {128, 128, 255, 255}, 2));
  EXPECT_TRUE(Near(Pixel(6, 6), kRed));
}

TEST(CompositorThreads, ThreadsDrawTheSamePictureAsOneThread) {
  // Big enough that the frame splits into several bands.
  constexpr int kW = 640, kH = 960;
  // The engine is local to the lambda, so the first run's engine is gone before the second run
  // builds its own.
  auto render = [](int threads) {
    eng::Engine engine{eng::ScreenFacts{kW, kH, 160, {0, 0, kW, kH}}};
    engine.compositor().SetThreadCount(threads);
    eng::Scene& scene = engine.CreateScene("Test");
    GameObject* cam = GameObject::CreateIn(scene, "Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetLocalPosition({kW / 2.0f, kH / 2.0f, -10});
    auto* camera = cam->AddComponent<eng::Camera>();
    camera->SetOrthographicSize(kH / 2.0f);
    auto t = eng::Texture2D::Create(64, 48);
    // The products stay within a byte, at most 252 and 235. Alpha runs from 128 to 175, so
    // overlapping sprites blend and the order of drawing shows in the result.
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) t->SetPixel32(x, y, {uint8_t(x * 4), uint8_t(y * 5), uint8_t(x ^ y), uint8_t(128 + y)});
    t->Apply();
    // Positions, angles and scales come from the index, so both runs get the same scene. Sprite 5,
    // for example, sits at (185.3, 355.6), turned by 85 degrees and scaled by 3. The fractions and
    // angles put sprite edges between pixels.
    for (int i = 0; i < 60; ++i) {
      GameObject* g = GameObject::CreateIn(scene, "s");
      g->transform()->SetLocalPosition({float(i * 37 % kW) + 0.3f, float(i * 71 % kH) + 0.6f});
      g->transform()->SetLocalRotation(float(i * 17 % 90));
      g->transform()->SetLocalScale({1.0f + (i % 3), 1.0f + (i % 3), 1});
      g->AddComponent<eng::SpriteRenderer>()->SetSprite(eng::Sprite::Create(t));
    }
    engine.Frame(1.0 / 60);
    auto shot = engine.compositor().ReadScreen();
    return shot->GetPixels32();
  };
  // All 614,400 pixels must match exactly, without the tolerance that Near allows.
  EXPECT_TRUE(render(1) == render(3));
}

}  // namespace
}  // namespace compositor_test
