// A fill that fades inside a cached layer resamples the pictures of its rectangle once, mixes them
// with the tint in later frames, and leaves the screen as a fresh render once the tint stands still.
#include <functional>
#include <memory>
#include <vector>

#include "platform/render/CameraView.h"
#include "tests/platform/CompositorFixture.h"

namespace compositor_test {
namespace {

constexpr int kW = 64;
constexpr int kH = 48;

std::shared_ptr<eng::Texture2D> Checker(int w, int h, Color32 a, Color32 b, bool point) {
  auto t = eng::Texture2D::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->SetPixel32(x, y, (x / 2 + y / 2) % 2 ? a : b);
  t->Apply();
  if (point) t->filterMode = eng::FilterMode::Point;
  return t;
}

// A page, overlapping fills and line art over them under one zoomed ancestor (one layer), the
// first fill transparent as a new fill area is before its fade-in.
struct Page {
  GameObject* zoom;
  std::vector<eng::SpriteRenderer*> fills;
};

eng::SpriteRenderer* AddSprite(GameObject* parent, const char* layer, std::shared_ptr<eng::Texture2D> t, eng::Vec2 at) {
  GameObject* g = GameObject::Create("sprite", parent->transform());
  g->transform()->SetLocalPosition({at.x, at.y});
  auto* r = g->AddComponent<eng::SpriteRenderer>();
  r->SetSprite(eng::Sprite::Create(std::move(t)));
  r->SetSortingLayerName(layer);
  return r;
}

Page BuildPage(eng::Scene& scene) {
  GameObject* cam = GameObject::CreateIn(scene, "Main Camera");
  cam->SetTag("MainCamera");
  cam->transform()->SetLocalPosition({kW / 2.0f, kH / 2.0f, -10});
  auto* camera = cam->AddComponent<eng::Camera>();
  camera->SetOrthographicSize(kH / 2.0f);
  camera->SetBackgroundColor({0.9f, 0.9f, 0.8f, 1});
  Page p;
  p.zoom = GameObject::CreateIn(scene, "zoom");
  p.zoom->transform()->SetLocalPosition({kW / 2.0f + 0.3f, kH / 2.0f - 0.2f});
  // Shown at 1.5: the layer is drawn at twice the page's pixels, so drawing it resamples.
  p.zoom->transform()->SetLocalScale({1.5f, 1.5f, 1});
  AddSprite(p.zoom, "ColoringPage", Checker(36, 28, kWhite, {200, 200, 220, 255}, false), {0, 0});
  const Color32 colours[3] = {kRed, {0, 160, 0, 255}, {0, 0, 255, 255}};
  for (int i = 0; i < 3; ++i) {
    auto* f = AddSprite(p.zoom, "Stamps", Checker(10, 8, colours[i], {0, 0, 0, 0}, true), {-4.0f + 4 * i, -2.0f + 2 * i});
    f->SetSortingOrder(i);
    p.fills.push_back(f);
  }
  p.fills[0]->SetColor({1, 1, 1, 0});
  // Two translucent sheets over the fills: mixing them as one picture rounds otherwise than drawing
  // them one after the other.
  AddSprite(p.zoom, "Text", Checker(30, 24, {0, 0, 0, 200}, {0, 0, 0, 0}, false), {1, 0});
  AddSprite(p.zoom, "Text", Checker(26, 20, {90, 40, 160, 130}, {250, 250, 250, 70}, false), {-0.5f, 0.75f});
  return p;
}

struct FadeCase {
  const char* name;
  std::function<void(Page&)> start;                  // before the first frame of the fade
  std::function<void(Page&, float alpha)> step;      // each frame of it
};

void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.name; }

class FadeOnceTest : public ::testing::TestWithParam<FadeCase> {};

TEST_P(FadeOnceTest, ResamplesOnceAndEndsAsAFreshRender) {
  eng::Engine engine{eng::ScreenFacts{kW, kH, 160, {0, 0, kW, kH}}};
  Page p = BuildPage(engine.CreateScene("Test"));
  engine.Frame(1.0 / 60);
  engine.Frame(1.0 / 60);
  GetParam().start(p);
  constexpr int kSteps = 12;
  int64_t afterFirst = 0;
  for (int i = 1; i <= kSteps; ++i) {
    GetParam().step(p, static_cast<float>(i) / kSteps);
    engine.Frame(1.0 / 60);
    // The first frame may show it untouched (it comes into view); the pictures are drawn by the second.
    if (i == 2) afterFirst = eng::render::CameraView::FadePixelsDrawn();
    if (i > 2) {
      EXPECT_EQ(eng::render::CameraView::FadePixelsDrawn(), afterFirst) << "frame " << i << " resampled";
    }
    EXPECT_LE(engine.compositor().CompareWithFreshRender().largest, 2) << "frame " << i;
  }
  EXPECT_GT(afterFirst, 0) << "the fade mixed pictures";
  engine.Frame(1.0 / 60);
  auto d = engine.compositor().CompareWithFreshRender();
  EXPECT_EQ(d.largest, 0) << "at (" << d.x << ", " << d.y << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Fades, FadeOnceTest,
    ::testing::Values(
        FadeCase{"FadeInUnderTheLineArt", [](Page&) {},
                 [](Page& p, float a) { p.fills[0]->SetColor({1, 1, 1, a}); }},
        FadeCase{"CrossFadeAboveTheOthers",
                 [](Page& p) {
                   p.fills[0]->SetColor(Color::White());
                   p.fills[1]->SetSortingOrder(10);
                   p.fills[1]->SetColor({1, 1, 1, 0.01f});
                 },
                 [](Page& p, float a) { p.fills[1]->SetColor({1, 1, 1, a}); }},
        FadeCase{"TintedColourNotOnlyAlpha", [](Page&) {},
                 [](Page& p, float a) { p.fills[0]->SetColor({1, a, 0.5f, a}); }}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Two fades over the same pixels, or a fade beside a change in its rectangle, cannot mix pictures
// of what lies under them: they are drawn as any change is, and every frame still matches.
TEST(FadeOnce, FadesThatMeetAreDrawnAsAnyChange) {
  eng::Engine engine{eng::ScreenFacts{kW, kH, 160, {0, 0, kW, kH}}};
  Page p = BuildPage(engine.CreateScene("Test"));
  p.fills[0]->SetColor({1, 1, 1, 0.5f});
  engine.Frame(1.0 / 60);
  for (int i = 1; i <= 6; ++i) {
    p.fills[0]->SetColor({1, 1, 1, 0.5f + i / 12.0f});
    p.fills[1]->SetColor({1, 1, 1, 1 - i / 12.0f});
    if (i == 4) p.fills[2]->transform()->SetLocalPosition({1.25f, 1.5f});
    engine.Frame(1.0 / 60);
    EXPECT_LE(engine.compositor().CompareWithFreshRender().largest, 2) << "frame " << i;
  }
  engine.Frame(1.0 / 60);
  EXPECT_EQ(engine.compositor().CompareWithFreshRender().largest, 0);
}

}  // namespace
}  // namespace compositor_test
