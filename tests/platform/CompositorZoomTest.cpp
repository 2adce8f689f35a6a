// A zoom reuses what a layer has drawn: a new resolution is drawn over several frames while the old
// picture stays, and content too large to keep whole is cut to what is visible. Whatever the path,
// once the scene stands still the screen must match a fresh render of it.
#include <functional>
#include <string>
#include <memory>
#include <vector>

#include "tests/platform/CompositorFixture.h"

namespace compositor_test {
namespace {

constexpr int kW = 48;
constexpr int kH = 40;
constexpr int kPage = 256;     // at 4 times this is more than a frame's share of new pixels
constexpr int kBigPage = 512;  // at 8 times this is far more than a layer may keep

std::shared_ptr<eng::Texture2D> Pattern(int size) {
  auto t = eng::Texture2D::Create(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      t->SetPixel32(x, y, {uint8_t(x * 7), uint8_t(y * 5), uint8_t((x ^ y) * 3), 255});
  t->filterMode = eng::FilterMode::Point;
  t->Apply();
  return t;
}

// A zoom container holding a patterned page and fills on it, so they share a layer.
struct Drawing {
  eng::Engine engine{eng::ScreenFacts{kW, kH, 160, {0, 0, kW, kH}}};
  eng::Scene* scene = nullptr;
  eng::Transform* zoom = nullptr;
  std::vector<eng::SpriteRenderer*> fills;

  explicit Drawing(int page = kPage) {
    engine.compositor().SetThreadCount(2);  // a new resolution of the page then takes several frames
    scene = &engine.CreateScene("Test");
    GameObject* cam = GameObject::CreateIn(*scene, "Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetLocalPosition({kW / 2.0f, kH / 2.0f, -10});
    auto* camera = cam->AddComponent<eng::Camera>();
    camera->SetOrthographicSize(kH / 2.0f);
    camera->SetBackgroundColor({0.9f, 0.9f, 0.8f, 1});
    zoom = GameObject::CreateIn(*scene, "zoom")->transform();
    zoom->SetLocalPosition({kW / 2.0f, kH / 2.0f});
    Add(Pattern(page), {0, 0});
    const Color32 colours[3] = {kRed, kGreen, kBlue};
    for (int i = 0; i < 3; ++i) {
      auto t = eng::Texture2D::Create(6, 5);
      t->Fill(colours[i]);
      t->Apply();
      fills.push_back(Add(t, {-4.0f + 4 * i, -2.0f + 2 * i}));
      fills.back()->SetSortingOrder(1 + i);
    }
  }
  eng::SpriteRenderer* Add(std::shared_ptr<eng::Texture2D> t, eng::Vec2 at) {
    GameObject* g = GameObject::Create("sprite", zoom);
    g->transform()->SetLocalPosition({at.x, at.y});
    auto* r = g->AddComponent<eng::SpriteRenderer>();
    r->SetSprite(eng::Sprite::Create(std::move(t)));
    return r;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
  }
  void ZoomTo(float scale, eng::Vec2 at = {kW / 2.0f, kH / 2.0f}) {
    zoom->SetLocalScale({scale, scale, 1});
    zoom->SetLocalPosition({at.x, at.y});
    engine.Frame(1.0 / 60);
  }
};

struct Gesture {
  const char* name;
  std::function<void(Drawing&)> run;
  int page = kPage;
};

void PrintTo(const Gesture& g, std::ostream* os) { *os << g.name; }

class CompositorZoom : public ::testing::TestWithParam<Gesture> {};

TEST_P(CompositorZoom, SettledScreenMatchesAFreshRender) {
  Drawing d(GetParam().page);
  d.Frames(2);
  GetParam().run(d);
  d.Frames(20);  // still: the pictures a zoom left unfinished are finished and shown
  eng::Compositor::FreshDifference diff = d.engine.compositor().CompareWithFreshRender();
  EXPECT_LE(diff.largest, 2) << "at (" << diff.x << ", " << diff.y << ")";
}

INSTANTIATE_TEST_SUITE_P(
    CompositorGestures, CompositorZoom,
    ::testing::Values(
        Gesture{"PinchInAcrossAPowerOfTwo",
                [](Drawing& d) {
                  for (float s = 1; s <= 4.5f; s *= 1.15f) d.ZoomTo(s);
                }},
        Gesture{"PinchInThenOut",
                [](Drawing& d) {
                  for (float s = 1; s <= 4.5f; s *= 1.2f) d.ZoomTo(s);
                  for (float s = 4.5f; s >= 0.9f; s /= 1.2f) d.ZoomTo(s);
                }},
        Gesture{"StopBetweenTwoResolutions", [](Drawing& d) { d.ZoomTo(1.45f); }},
        Gesture{"RecolourWhileTheNewResolutionIsDrawn",
                [](Drawing& d) {
                  d.ZoomTo(4);
                  d.fills[1]->SetColor({0.2f, 0.4f, 1, 1});
                  d.engine.Frame(1.0 / 60);
                  d.fills[2]->gameObject()->SetActive(false);
                }},
        Gesture{"PanWhereTheLayerIsCutToTheScreen",
                [](Drawing& d) {
                  d.ZoomTo(9);
                  d.Frames(3);
                  for (int i = 0; i < 30; ++i) d.ZoomTo(9, {2000 - 70.0f * i, -1800 + 60.0f * i});
                  // Back the way it came, where the pixels kept from earlier pictures show.
                  for (int i = 29; i >= 0; i -= 3) {
                    d.ZoomTo(9, {2000 - 70.0f * i, -1800 + 60.0f * i});
                    EXPECT_LE(d.engine.compositor().CompareWithFreshRender().largest, 2) << "step " << i;
                  }
                },
                kBigPage},
        Gesture{"ZoomOutFromACutLayer",
                [](Drawing& d) {
                  d.ZoomTo(9, {60, 50});
                  d.Frames(3);
                  for (float s = 9; s >= 1; s /= 1.3f) d.ZoomTo(s, {60, 50});
                },
                kBigPage}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// While the finer picture is drawn, the coarser one stays on screen rather than a partial one.
TEST(CompositorZoomSteps, TheOldResolutionStaysUntilTheNewIsWhole) {
  Drawing d;
  d.Frames(2);
  d.ZoomTo(4);
  eng::Compositor::FreshDifference during = d.engine.compositor().CompareWithFreshRender();
  d.Frames(20);
  eng::Compositor::FreshDifference after = d.engine.compositor().CompareWithFreshRender();
  EXPECT_GT(during.largest, 2) << "the first frame at 4x already shows the finer picture";
  EXPECT_LE(after.largest, 2) << "at (" << after.x << ", " << after.y << ")";
}

// Sprites with no parent in common share the world's layer; moving them all moves them within it,
// so each frame of the move, the stop, a recolouring while the layer is drawn again, and a later
// move of one alone show them where they are. Large sprites take the layer several frames to draw.
TEST(CompositorZoomSteps, SpritesMovingWithinTheirLayerShowWhereTheyAre) {
  for (float size : {0.25f, 28.0f}) {
    SCOPED_TRACE("sprite scale " + std::to_string(size));
    Drawing d;
    std::vector<eng::Transform*> loose;
    std::vector<eng::SpriteRenderer*> renderers;
    for (int i = 0; i < 2; ++i) {
      GameObject* g = GameObject::CreateIn(*d.scene, "loose");
      renderers.push_back(g->AddComponent<eng::SpriteRenderer>());
      auto texture = Pattern(48);
      texture->filterMode = eng::FilterMode::Bilinear;  // nearest texels at fractional places may flip either way
      renderers.back()->SetSprite(eng::Sprite::Create(texture));
      renderers.back()->SetSortingOrder(10 + i);
      // Large ones hang from the top of the screen, where the layer is drawn first.
      float top = size > 1 ? kH - 24 * size : 12.0f;
      g->transform()->SetLocalPosition({10.0f + 14 * i, top + 9 * i});
      g->transform()->SetLocalScale({size, size, 1});
      loose.push_back(g->transform());
    }
    d.Frames(3);
    for (int step = 0; step < 8; ++step) {
      for (eng::Transform* t : loose) {
        eng::Vec3 p = t->localPosition();
        t->SetLocalPosition({p.x + 1.3f, p.y + 0.6f});
      }
      d.engine.Frame(1.0 / 60);
      EXPECT_LE(d.engine.compositor().CompareWithFreshRender().largest, 2) << "moving, step " << step;
    }
    d.engine.Frame(1.0 / 60);
    EXPECT_LE(d.engine.compositor().CompareWithFreshRender().largest, 2) << "stopped";
    d.Frames(2);
    for (eng::SpriteRenderer* r : renderers) r->SetColor({0.3f, 0.5f, 1, 1});
    d.engine.Frame(1.0 / 60);
    EXPECT_LE(d.engine.compositor().CompareWithFreshRender().largest, 2) << "recoloured";
    d.Frames(12);
    EXPECT_LE(d.engine.compositor().CompareWithFreshRender().largest, 2) << "recoloured, then still";
    loose[0]->SetLocalPosition({4, 30});
    d.engine.Frame(1.0 / 60);
    eng::Compositor::FreshDifference diff = d.engine.compositor().CompareWithFreshRender();
    EXPECT_LE(diff.largest, 2) << "one moved alone, at (" << diff.x << ", " << diff.y << ")";
  }
}

TEST(CompositorZoomSteps, ACompareFindsAScreenThatWasNotRenderedAgain) {
  Drawing d;
  d.Frames(2);
  d.fills[0]->SetColor({0, 0, 0, 1});
  eng::Compositor::FreshDifference diff = d.engine.compositor().CompareWithFreshRender();
  EXPECT_EQ(diff.largest, 255);
  EXPECT_TRUE(Near(d.engine.compositor().ScreenPixel(20, 18), kRed)) << "comparing leaves the screen as it was";
}

}  // namespace
}  // namespace compositor_test
