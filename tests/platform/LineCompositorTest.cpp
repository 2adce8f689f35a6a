// Lines and the compositor's cache: a line reports where it changed, so a growing stroke redraws
// only around its new tail, an unchanged line costs nothing, and whatever changed, the cached frame
// matches a fresh render of the scene as it now is.
#include <gtest/gtest.h>

#include <cairo.h>

#include <functional>
#include <vector>

#include "platform/Camera.h"
#include "platform/ChangeClock.h"
#include "platform/Compositor.h"
#include "platform/Engine.h"
#include "platform/SpriteRenderer.h"
#include "platform/lines/LineRenderer.h"

namespace {

using eng::Color;
using eng::Color32;
using eng::GameObject;
using eng::LineJoins;
using eng::LineRenderer;
using eng::Vec2;

constexpr int W = 96;
constexpr int H = 64;
constexpr uint32_t kMarker = 0xFFFF00FFu;  // opaque magenta, which nothing in these scenes draws

// Line art (a grid on clear) and a fill under a zoom container, so whatever sits in the container
// shares a cached layer, and a stroke of 12 points along a wave, the first `drawn` of them drawn.
struct Scene {
  // Built first because the scene below comes from it, and destroyed last for the same reason.
  eng::Engine engine{eng::ScreenFacts{W, H, 160, {0, 0, W, H}}};
  eng::Scene& scene = engine.CreateScene("Test");
  GameObject* zoom = nullptr;
  LineRenderer* line = nullptr;
  std::vector<Vec2> wave;

  Scene(bool inLayer, int drawn) {
    GameObject* cam = GameObject::CreateIn(scene, "Main Camera");
    // Centred on the screen and, with a half height of H / 2, showing one world unit per pixel, so
    // wave points can be used as pixel coordinates directly.
    cam->transform()->SetLocalPosition({W / 2.0f, H / 2.0f, -10});
    auto* camera = cam->AddComponent<eng::Camera>();
    camera->SetOrthographicSize(H / 2.0f);
    camera->SetBackgroundColor({0.9f, 0.9f, 0.85f, 1});
    zoom = GameObject::CreateIn(scene, "zoom");
    Sprite("page", {0, 0, 0, 1}, {4, 4}, {88, 56}, "ColoringPage", true);
    Sprite("fill", {0.2f, 0.6f, 1, 0.8f}, {60, 30}, {20, 20}, "Background", false);
    // Without a parent the line lies outside the container and is drawn directly; its points mean
    // the same places either way while the container is unmoved.
    line = LineRenderer::Create("MyLine-0", 12, 5, LineJoins::Weld, inLayer ? zoom->transform() : nullptr);
    line->SetMaxWeldDistance(5);
    // Twelve points have 11 segments between them, and there is one colour for each segment.
    line->SetColors(std::vector<Color>(11, {0.8f, 0.1f, 0.1f, 1}), true);
    // Draw then meshes again just the end of the line, which is what keeps the changed area small
    // as the stroke grows.
    line->SetEndPointsUpdate(3);
    line->SetSortingLayerName("Background");
    line->SetSortingOrder(3);
    // The points run from x = 10 to 10 + 7 * 11 = 87 and stay between y = 16 and 44, inside the 96
    // by 64 screen.
    for (int i = 0; i < 12; ++i) wave.push_back({10.0f + 7 * i, 30 + 14 * std::sin(i * 0.8f)});
    DrawTo(drawn);
  }

  // With grid set, a texel is opaque where x or y is a multiple of 16 and clear elsewhere, so
  // things beneath the page show through it. Without it the whole sprite is opaque before the tint
  // is applied.
  void Sprite(const char* name, Color tint, Vec2 at, Vec2 size, const char* layer, bool grid) {
    GameObject* g = GameObject::Create(name, zoom->transform());
    g->transform()->SetLocalPosition({at.x, at.y});
    auto texture = eng::Texture2D::Create(static_cast<int>(size.x), static_cast<int>(size.y));
    for (int y = 0; y < texture->height(); ++y)
      for (int x = 0; x < texture->width(); ++x)
        texture->SetPixel32(x, y, {255, 255, 255, static_cast<uint8_t>(!grid || x % 16 == 0 || y % 16 == 0 ? 255 : 0)});
    texture->Apply();
    auto* r = g->AddComponent<eng::SpriteRenderer>();
    r->SetSprite(eng::Sprite::Create(texture, {0, 0, size.x, size.y}, {0, 0}));
    r->SetColor(tint);
    r->SetSortingLayerName(layer);
  }

  // SetDrawEnd takes the index of the last drawn point, not a count: DrawTo(7) shows points 0 to
  // 6, which make six segments.
  void DrawTo(int drawn) {
    for (int i = 0; i < drawn; ++i) line->points()[static_cast<size_t>(i)] = wave[static_cast<size_t>(i)];
    line->SetDrawEnd(drawn - 1);
    line->Draw();
  }

  void Frame() { engine.Frame(1.0 / 60); }

  // Pixels are stored row by row, so entry i is the pixel (i % W, i / W).
  std::vector<Color32> Screen() {
    std::vector<Color32> out;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) out.push_back(engine.compositor().ScreenPixel(x, y));
    return out;
  }

  // Paints the whole screen picture with the marker, so the next frame shows what it redrew.
  void MarkScreen() {
    cairo_surface_t* s = engine.compositor().screenSurface();
    // Cairo asks for a flush before its pixels are touched directly and for mark_dirty afterwards;
    // without them it may work from stale contents. Rows lie a stride apart, which can be more
    // than W * 4 bytes.
    cairo_surface_flush(s);
    uint8_t* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        reinterpret_cast<uint32_t*>(data + y * cairo_image_surface_get_stride(s))[x] = kMarker;
    cairo_surface_mark_dirty(s);
  }

  // A pixel that still holds the marker was left alone by the frame. This works as long as no
  // drawn colour equals the marker.
  bool Redrawn(int x, int y) { return !(engine.compositor().ScreenPixel(x, y) == Color32{255, 0, 255, 255}); }
};

// The parameter tells whether the line sits in the zoom container.
class GrowingLine : public ::testing::TestWithParam<bool> {};

TEST_P(GrowingLine, RedrawsOnlyAroundItsNewTail) {
  Scene s(GetParam(), 6);
  s.Frame();
  // The marker goes on after a finished frame and before the change, so what disappears from it is
  // the work of the next frame alone.
  s.MarkScreen();
  s.DrawTo(7);
  s.Frame();
  const Vec2 tail = s.wave[6];
  int redrawn = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      if (!s.Redrawn(x, y)) continue;
      ++redrawn;
      Vec2 p{x + 0.5f, y + 0.5f};
      float fromTail = std::min({Vec2::Distance(p, tail), Vec2::Distance(p, s.wave[5]), Vec2::Distance(p, s.wave[4])});
      EXPECT_LT(fromTail, 30.0f) << "redrawn far from the tail at " << x << ", " << y;
    }
  // The distance check passes trivially when nothing is redrawn, hence this lower limit. The upper
  // one is a quarter of the screen, 1536 of 6144 pixels.
  EXPECT_GT(redrawn, 0);
  EXPECT_LT(redrawn, W * H / 4);
  // Samples five places along the new segment, at 0.1, 0.3, 0.5, 0.7 and 0.9 of its length.
  for (float t = 0.1f; t < 1; t += 0.2f) {
    Vec2 p = Vec2::Lerp(s.wave[5], tail, t);
    EXPECT_TRUE(s.Redrawn(static_cast<int>(p.x), static_cast<int>(p.y))) << "the new segment is redrawn";
    Color32 c = s.engine.compositor().ScreenPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_TRUE(c.r > 150 && c.g < 80) << "and shows";
  }
  EXPECT_FALSE(s.Redrawn(static_cast<int>(s.wave[0].x), static_cast<int>(s.wave[0].y))) << "the head is kept";
}

INSTANTIATE_TEST_SUITE_P(DirectlyAndInACachedLayer, GrowingLine, ::testing::Bool());

TEST(LineChanges, DrawingTheSameAgainChangesNothingAndATailChangeIsBoundedByTheTail) {
  Scene s(true, 12);
  s.Frame();
  // Taken after the frame, so just what happens from here on counts as a change.
  uint64_t stamp = eng::ChangeClock::Now();
  s.line->Draw();
  EXPECT_FALSE(s.line->ChangedSince(stamp)) << "an unchanged line costs a finished frame nothing";

  s.line->points()[11] += Vec2{0, 6};
  s.line->Draw();
  ASSERT_TRUE(s.line->ChangedSince(stamp));
  eng::Rect changed;
  ASSERT_TRUE(s.line->ChangedRect(stamp, changed));
  // Point 7 lies at x = 59. Moving the last point must not report anything at or left of it.
  EXPECT_GT(changed.xMin(), s.wave[7].x);
  EXPECT_TRUE(changed.Contains(s.wave[11] + Vec2{0, 6}));

  s.line->SetColor({0, 0, 1, 1});
  // False here does not mean unchanged: no smaller rectangle can be given, so the whole line has
  // to be redrawn.
  EXPECT_FALSE(s.line->ChangedRect(stamp, changed)) << "a new colour changes all of it";
}

struct Change {
  // Also becomes the last part of the test's name, for which GoogleTest accepts letters, digits
  // and underscores.
  const char* name;
  std::function<void(Scene&)> apply;
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class LineCacheTest : public ::testing::TestWithParam<Change> {};

TEST_P(LineCacheTest, FrameAfterTheChangeMatchesAFreshRender) {
  std::vector<Color32> cached, fresh, before;
  for (bool inLayer : {true, false}) {
    {
      // Each scene lives in its own block, so its engine is gone before the next one is made. Here
      // frames are drawn before the change, so the last frame starts from cached pictures.
      Scene s(inLayer, 8);
      s.Frame();
      s.Frame();
      before = s.Screen();
      GetParam().apply(s);
      s.Frame();
      cached = s.Screen();
    }
    {
      Scene s(inLayer, 8);
      // The change comes before the first frame, so there is no earlier picture it could wrongly
      // reuse.
      GetParam().apply(s);
      s.Frame();
      fresh = s.Screen();
    }
    // A change that did not show would make the comparison below pass without proving anything.
    EXPECT_TRUE(before != fresh) << "the change shows on screen";
    int worst = 0, where = -1;
    for (size_t i = 0; i < fresh.size(); ++i) {
      const Color32 a = cached[i], b = fresh[i];
      // The greatest difference over the four channels; up to 2 of 255 is accepted as rounding.
      int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
      if (d > worst) worst = d, where = static_cast<int>(i);
    }
    EXPECT_LE(worst, 2) << "at pixel (" << where % W << ", " << where / W << "), in a layer " << inLayer;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LineCacheTest,
    ::testing::Values(Change{"GrowByTwoPoints", [](Scene& s) { s.DrawTo(10); }},
                      Change{"RefitTheTail",
                             [](Scene& s) {
                               s.line->MakeSpline({s.wave[5], s.wave[5] + Vec2{2, 14}, s.wave[5] + Vec2{8, 24}}, 4, 5);
                               // Eight drawn points end at index 7, so this also brings two more
                               // points into view.
                               s.line->SetDrawEnd(9);
                               s.line->Draw();
                             }},
                      Change{"ShortenTheDrawnPart",
                             [](Scene& s) {
                               // The end goes back from index 7 to 4, and the pixels of the
                               // dropped part must show what lies beneath again.
                               s.line->SetDrawEnd(4);
                               s.line->Draw();
                             }},
                      Change{"RecolourOneSegment",
                             [](Scene& s) {
                               std::vector<Color> colours(11, {0.8f, 0.1f, 0.1f, 1});
                               colours[3] = {0.1f, 0.1f, 0.9f, 1};
                               s.line->SetColors(colours, true);
                             }},
                      Change{"Widen", [](Scene& s) { s.line->SetWidth(9); }},
                      Change{"MoveTheContainer",
                             [](Scene& s) {
                               // Fractions of a pixel, so a cached picture moved by whole pixels
                               // would not match. For a line outside the container just the two
                               // sprites move.
                               s.zoom->transform()->SetLocalPosition({3.5f, -2.25f});
                             }},
                      Change{"ScaleTheContainer",
                             [](Scene& s) {
                               s.zoom->transform()->SetLocalScale({1.3f, 1.3f, 1});
                             }},
                      Change{"HideTheLine", [](Scene& s) { s.line->gameObject()->SetActive(false); }},
                      Change{"DestroyTheLine", [](Scene& s) { LineRenderer::Destroy(s.line); }}),
    [](const ::testing::TestParamInfo<Change>& p) { return std::string(p.param.name); });

}  // namespace
