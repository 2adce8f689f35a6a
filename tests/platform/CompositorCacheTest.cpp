// The compositor keeps layers and unchanged pixels between frames; whatever changed, the next frame
// must look exactly like a fresh render of the scene as it now is.
#include <functional>
#include <memory>

#include "platform/Layers.h"
#include "tests/platform/CompositorFixture.h"

namespace compositor_test {
namespace {

constexpr int kW = 48;
constexpr int kH = 40;

// A zoom container holding a page and a few fills (so they share a layer), a loose sprite beside
// it, and a camera; the parts a change may touch.
struct Page {
  // Plain pointers into the scene, usable only while its engine lives; a change that destroys an
  // object leaves its pointer here dangling.
  eng::Camera* camera;
  GameObject* zoom;
  eng::SpriteRenderer* page;
  std::vector<eng::SpriteRenderer*> fills;
  eng::SpriteRenderer* loose;
};

// Squares are two pixels wide because the halves are integer divisions: (0, 0) and (1, 1) take the
// second colour, (2, 0) the first.
std::shared_ptr<eng::Texture2D> Checker(int w, int h, Color32 a, Color32 b) {
  auto t = eng::Texture2D::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->SetPixel32(x, y, (x / 2 + y / 2) % 2 ? a : b);
  t->Apply();
  return t;
}

// With a parent, the position is relative to it and the scene argument goes unused; without one,
// the object is created directly in the scene.
eng::SpriteRenderer* AddSprite(eng::Scene& scene, const char* name, std::shared_ptr<eng::Texture2D> t, eng::Vec2 at,
                               eng::Transform* parent) {
  GameObject* g = parent ? GameObject::Create(name, parent) : GameObject::CreateIn(scene, name);
  g->transform()->SetLocalPosition({at.x, at.y});
  auto* r = g->AddComponent<eng::SpriteRenderer>();
  r->SetSprite(eng::Sprite::Create(std::move(t)));
  return r;
}

// Uses no random values or outside state, so two engines given this call start from the same
// scene.
Page BuildPage(eng::Scene& scene) {
  Page p;
  GameObject* cam = GameObject::CreateIn(scene, "Main Camera");
  cam->SetTag("MainCamera");
  // Centred over the area with half its height as the orthographic size, so one world unit is one
  // pixel and the view runs from (0, 0) to (48, 40).
  cam->transform()->SetLocalPosition({kW / 2.0f, kH / 2.0f, -10});
  p.camera = cam->AddComponent<eng::Camera>();
  p.camera->SetOrthographicSize(kH / 2.0f);
  p.camera->SetBackgroundColor({0.9f, 0.9f, 0.8f, 1});
  p.zoom = GameObject::CreateIn(scene, "zoom");
  p.zoom->transform()->SetLocalPosition({kW / 2.0f, kH / 2.0f});
  p.page = AddSprite(scene, "page", Checker(30, 26, kWhite, {200, 200, 220, 255}), {0, 0}, p.zoom->transform());
  p.page->SetSortingLayerName("ColoringPage");
  const Color32 colours[3] = {kRed, kGreen, kBlue};
  for (int i = 0; i < 3; ++i) {
    // Partly transparent texels and the 0.8 tint let what lies beneath show through, so a wrong
    // order or a layer blended twice alters the result.
    auto* f = AddSprite(scene, "fill", Checker(8, 6, colours[i], {0, 0, 0, 120}), {-6.0f + 6 * i, -3.0f + 3 * i},
                        p.zoom->transform());
    f->SetSortingLayerName("Stamps");
    f->SetColor({1, 1, 1, 0.8f});
    p.fills.push_back(f);
  }
  p.loose = AddSprite(scene, "loose", Checker(6, 6, kBlack, kWhite), {6, 6}, nullptr);
  p.loose->SetSortingLayerName("Text");
  return p;
}

// Row by row from y = 0, so index i is pixel (i % kW, i / kW); the failure message depends on this
// order.
std::vector<Color32> Screen(eng::Engine& engine) {
  std::vector<Color32> out;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) out.push_back(engine.compositor().ScreenPixel(x, y));
  return out;
}

// Runs once on each of two separate scenes, so it must work from the page it is given and remember
// nothing between calls.
struct Change {
  const char* name;
  std::function<void(Page&)> apply;
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class CacheTest : public ::testing::TestWithParam<Change> {};

// One engine draws frames before the change and one after it, the other gets the change before its
// first frame. Anything wrongly kept by the first shows as a difference between the two pictures.
TEST_P(CacheTest, FrameAfterTheChangeMatchesAFreshRender) {
  std::vector<Color32> cached, fresh, before;
  {
    eng::Engine engine{eng::ScreenFacts{kW, kH, 160, {0, 0, kW, kH}}};
    Page p = BuildPage(engine.CreateScene("Test"));
    engine.Frame(1.0 / 60);
    // A second frame with nothing altered lets the kept pixels come into use before the change is
    // made.
    engine.Frame(1.0 / 60);
    before = Screen(engine);
    GetParam().apply(p);
    engine.Frame(1.0 / 60);
    cached = Screen(engine);
  }
  {
    eng::Engine engine{eng::ScreenFacts{kW, kH, 160, {0, 0, kW, kH}}};
    Page p = BuildPage(engine.CreateScene("Test"));
    GetParam().apply(p);
    engine.Frame(1.0 / 60);
    fresh = Screen(engine);
  }
  // Without this, a change that shows nothing would pass even if the compositor had ignored it.
  EXPECT_TRUE(before != fresh) << "the change shows on screen";
  int worst = 0, where = -1;
  for (size_t i = 0; i < fresh.size(); ++i) {
    const Color32 a = cached[i], b = fresh[i];
    int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
    if (d > worst) worst = d, where = static_cast<int>(i);
  }
  // A difference of up to 2 a channel is allowed for rounding. When the pictures are equal, where
  // stays -1, but then nothing is printed.
  EXPECT_LE(worst, 2) << "at pixel (" << where % kW << ", " << where / kW << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CacheTest,
    ::testing::Values(
        Change{"MoveOneSpriteUnderTheCachedAncestor",
               [](Page& p) { p.fills[1]->transform()->SetLocalPosition({3.5f, -6.25f}); }},
        Change{"ChangeATextureAndApply",
               [](Page& p) {
                 // The sprite and its texture object stay the same and only the pixels differ, so
                 // comparing pointers would not reveal this change.
                 auto& texture = p.fills[0]->sprite()->texture();
                 texture->Fill(kBlue);
                 texture->Apply();
               }},
        Change{"ToggleAnObjectInactive", [](Page& p) { p.fills[2]->gameObject()->SetActive(false); }},
        Change{"DestroyOne", [](Page& p) { GameObject::Destroy(p.fills[0]->gameObject()); }},
        Change{"ScaleAndMoveTheAncestor",
               [](Page& p) {
                 // Fractional positions and a scale of 1.25 put the children off whole pixels, so
                 // shifting a kept picture by whole pixels would not match.
                 p.zoom->transform()->SetLocalScale({1.25f, 1.25f, 1});
                 p.zoom->transform()->SetLocalPosition({20.3f, 18.6f});
               }},
        Change{"TurnTheAncestor", [](Page& p) { p.zoom->transform()->SetLocalRotation(20); }},
        Change{"PanAndZoomTheCamera",
               [](Page& p) {
                 // Half the height shrinks from 20 to about 16.7 units, which enlarges the scene
                 // by 1.2.
                 p.camera->SetOrthographicSize(kH / 2.0f / 1.2f);
                 p.camera->transform()->SetLocalPosition({kW / 2.0f + 3.3f, kH / 2.0f - 1.7f, -10});
               }},
        Change{"ReorderWithinTheLayer", [](Page& p) { p.fills[0]->SetSortingOrder(5); }},
        Change{"TintOne", [](Page& p) { p.fills[1]->SetColor({0.2f, 1, 1, 1}); }},
        Change{"MoveASpriteOutOfTheAncestor", [](Page& p) { p.fills[1]->transform()->SetParent(nullptr, false); }},
        Change{"AddASpriteUnderTheAncestor",
               [](Page& p) {
                 auto* s = AddSprite(*p.zoom->scene(), "new", Checker(5, 5, kGreen, kBlack), {9, 7},
                                     p.zoom->transform());
                 s->SetSortingLayerName("Stamps");
               }},
        Change{"HideFromTheCamera",
               [](Page& p) {
                 // The mask admits only Default, so the fill moved to UI vanishes from the picture
                 // while its object stays active.
                 p.fills[2]->gameObject()->SetLayer(eng::Layers::NameToLayer("UI"));
                 p.camera->SetCullingMask(eng::Layers::Mask({"Default"}));
               }},
        Change{"ChangeTheBackground", [](Page& p) { p.camera->SetBackgroundColor({0.1f, 0.2f, 0.3f, 1}); }}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
}  // namespace compositor_test
