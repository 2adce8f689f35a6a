// The UI raycast: the topmost raycast target wins; targets switched off, inactive, disabled, under
// a group that lets rays through, clipped away or transparent by their alpha test are passed over.
#include <gtest/gtest.h>

#include <functional>

#include "platform/Camera.h"
#include "platform/EventSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectMask2D.h"
#include "tests/platform/UiTestFixture.h"

namespace ui_test {
namespace {

using eng::Image;
using eng::RaycastResult;

class UiRaycastTest : public UiFixture {
 protected:
  // The three are siblings, added bottom to top. Back spans 0 to 40 on both axes, Under 0 to 20
  // and Top 10 to 30, so they all cover (15, 15).
  Image* back = AddImage("Back", root(), {0, 0, 40, 40});
  Image* under = AddImage("Under", root(), {0, 0, 20, 20});
  Image* top = AddImage("Top", root(), {10, 10, 20, 20});

  std::string FirstHit(Vec2 p) {
    // A frame runs first so that the raycast sees what the test has just changed; an empty string
    // stands for no hit.
    Frame();
    RaycastResult hit;
    const GameObject* first = eng::GraphicRaycaster::Raycast(p, hit) ? hit.gameObject.get() : nullptr;
    return first ? first->name() : "";
  }
};

TEST_F(UiRaycastTest, AllHitsComeTopmostFirstWithTheirLayer) {
  Frame();
  std::vector<RaycastResult> hits = eng::EventSystem::current()->RaycastAll({15, 15});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject->name(), "Top");
  EXPECT_EQ(hits[1].gameObject->name(), "Under");
  EXPECT_EQ(hits[2].gameObject->name(), "Back");
  EXPECT_EQ(hits[0].layerName(), "UI");
  EXPECT_TRUE(eng::EventSystem::current()->FirstHitIsOnLayer({15, 15}, eng::Layers::NameToLayer("UI")));
  // (5, 5) lies short of Top, which starts at 10; (35, 35) is past Top's end at 30 and Under's at
  // 20; (45, 5) is off the 40-pixel screen.
  EXPECT_EQ(FirstHit({5, 5}), "Under");
  EXPECT_EQ(FirstHit({35, 35}), "Back");
  EXPECT_EQ(FirstHit({45, 5}), "");
}

TEST_F(UiRaycastTest, TheTopmostCanvasIsHitFirst) {
  // The fixture's canvas has sorting order 0, so the popup at 1 lies above it and the canvas at -1
  // below. Hidden covers the point too but must not win, even once the popup is gone.
  eng::Canvas* popup = MakeCanvas("Popup", 1);
  AddImage("Dimmer", popup->transform(), {0, 0, 40, 40});
  eng::Canvas* behind = MakeCanvas("Behind", -1);
  AddImage("Hidden", behind->transform(), {0, 0, 40, 40});
  EXPECT_EQ(FirstHit({15, 15}), "Dimmer");
  popup->gameObject()->SetActive(false);
  EXPECT_EQ(FirstHit({15, 15}), "Top");
}

TEST_F(UiRaycastTest, WorldSpaceCanvasesAreHitThroughTheirCameraAndBelowScreenCanvases) {
  GameObject* cam = GameObject::CreateIn(scene, "Camera");
  cam->transform()->SetLocalPosition({100, 100, -10});  // world (100, 100) is the screen's centre
  // Half the screen height as the orthographic size makes one world unit one pixel, so Stamp, at
  // world 100 to 105, shows at pixels 20 to 25.
  cam->AddComponent<eng::Camera>()->SetOrthographicSize(H / 2.0f);
  GameObject* g = GameObject::CreateIn(scene, "World");
  g->SetLayer(kUiLayer);
  auto* world = g->AddComponent<eng::Canvas>();
  world->SetRenderMode(eng::RenderMode::WorldSpace);
  g->transform()->SetPivot({0, 0});
  g->transform()->SetLocalPosition({100, 100});
  g->transform()->SetSizeDelta({10, 10});
  AddImage("Stamp", g->transform(), {0, 0, 5, 5});
  // Back fills the screen and would be hit first.
  canvas->gameObject()->SetActive(false);
  EXPECT_EQ(FirstHit({22, 22}), "Stamp");
  EXPECT_EQ(FirstHit({18, 18}), "");
  canvas->gameObject()->SetActive(true);
  EXPECT_EQ(FirstHit({22, 22}), "Top");
}

struct SkipCase {
  const char* name;
  // Takes the fixture's objects as arguments because the table of cases is built outside any
  // fixture.
  std::function<void(Image* top, Transform* root)> arrange;
};

class UiRaycastSkipTest : public UiRaycastTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(UiRaycastSkipTest, TheTargetBelowIsHitInstead) {
  EXPECT_EQ(FirstHit({15, 15}), "Top");
  GetParam().arrange(top, root());
  EXPECT_EQ(FirstHit({15, 15}), "Under");
}

std::shared_ptr<eng::Texture2D> ClearDiagonal() {
  auto texture = eng::Texture2D::Create(2, 2);
  texture->Fill({255, 255, 255, 255});
  texture->SetPixel32(0, 0, {255, 255, 255, 0});
  texture->SetPixel32(1, 1, {255, 255, 255, 0});
  texture->Apply();
  return texture;
}

const SkipCase kSkipCases[] = {
    {"RaycastTargetOff", [](Image* top, Transform*) { top->SetRaycastTarget(false); }},
    {"InactiveObject", [](Image* top, Transform*) { top->gameObject()->SetActive(false); }},
    {"DisabledGraphic", [](Image* top, Transform*) { top->SetEnabled(false); }},
    {"GroupLetsRaysThrough",
     [](Image* top, Transform* root) {
       // Group starts at the root's corner, so Top keeps its place under it, and as the last
       // sibling it stays above Under.
       GameObject* group = UiFixture::MakeRect("Group", root, {0, 0, 40, 40});
       group->AddComponent<eng::CanvasGroup>()->SetBlocksRaycasts(false);
       top->transform()->SetParent(group->transform(), false);
     }},
    {"ClippedByAMask",
     [](Image* top, Transform* root) {
       // The mask spans 20 to 40. Top's offset of -10 from it puts Top back at 10 to 30, so (15,
       // 15) is inside Top but outside the mask.
       GameObject* mask = UiFixture::MakeRect("Mask", root, {20, 20, 20, 20});
       mask->AddComponent<eng::RectMask2D>();
       top->transform()->SetParent(mask->transform(), false);
       top->transform()->SetAnchoredPosition({-10, -10});
     }},
    {"TransparentUnderThePoint",
     [](Image* top, Transform*) {
       top->SetSprite(eng::Sprite::Create(ClearDiagonal()));  // clear bottom-left and top-right quarters
       // The point lies (15 - 10) / 20 = 0.25 of the way across Top on both axes, which is texel
       // (0, 0), whose alpha of 0 is below the threshold.
       top->SetAlphaHitTestMinimumThreshold(0.5f);
     }},
};

INSTANTIATE_TEST_SUITE_P(Ui, UiRaycastSkipTest, ::testing::ValuesIn(kSkipCases),
                         [](const ::testing::TestParamInfo<SkipCase>& paramInfo) {
                           // googletest needs these names unique and made of letters, digits and
                           // underscores, so the case names must keep to that.
                           return std::string(paramInfo.param.name);
                         });

}  // namespace
}  // namespace ui_test
