// Raycaster priority: a canvas whose raycaster names a higher priority takes the touch before
// every other canvas, whatever their drawing order; a disabled raycaster counts as none.
#include <gtest/gtest.h>

#include "platform/EventSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/GraphicRaycaster.h"
#include "tests/platform/UiTestFixture.h"

namespace ui_test {
namespace {

// The value is read through the virtual call at each cast, so a test can change it on a live
// component. 1 ranks above a canvas without such a component, -1 below it.
class Priority : public eng::GraphicRaycaster {
 public:
  int value = 1;
  int sortOrderPriority() const override { return value; }
};

class RaycasterPriorityTest : public UiFixture {
 public:
  // Both images cover the same 40 x 40 area, so a touch at (20, 20) hits both and only the order
  // of the canvases decides. By sort order alone 5 goes before -5.
  eng::Canvas* top = MakeCanvas("Top", 5);
  eng::Canvas* low = MakeCanvas("Low", -5);
  eng::Image* topImage = AddImage("TopImage", top->transform(), {0, 0, 40, 40});
  eng::Image* lowImage = AddImage("LowImage", low->transform(), {0, 0, 40, 40});

  static std::string NameOf(const eng::RaycastResult& hit) {
    const GameObject* object = hit.gameObject.get();
    return object ? object->name() : "";
  }
  // A miss comes back as an empty name, so it shows up as a plain mismatch in the test.
  std::string FirstHit() {
    Frame();
    eng::RaycastResult hit;
    eng::GraphicRaycaster::Raycast({20, 20}, hit);
    return NameOf(hit);
  }
};

TEST_F(RaycasterPriorityTest, AHigherPriorityGoesFirst) {
  EXPECT_EQ(FirstHit(), "TopImage");
  Priority* priority = low->gameObject()->AddComponent<Priority>();
  EXPECT_EQ(FirstHit(), "LowImage");
  std::vector<eng::RaycastResult> all = eng::EventSystem::current()->RaycastAll({20, 20});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(NameOf(all[1]), "TopImage") << "the rest follow in drawing order";

  // The component stays in place with its value of 1; only its enabled state changes, and the
  // drawing order rules again.
  priority->SetEnabled(false);
  EXPECT_EQ(FirstHit(), "TopImage");
  priority->SetEnabled(true);
  priority->value = -1;
  EXPECT_EQ(FirstHit(), "TopImage");
  EXPECT_EQ(NameOf(eng::EventSystem::current()->RaycastAll({20, 20}).back()), "LowImage")
      << "a negative priority goes after the canvases without one";
}

TEST_F(RaycasterPriorityTest, ThePriorityCanvasGetsTheTap) {
  int topClicks = 0, lowClicks = 0;
  topImage->gameObject()->AddComponent<eng::Button>()->onClick.Add([&] { ++topClicks; });
  lowImage->gameObject()->AddComponent<eng::Button>()->onClick.Add([&] { ++lowClicks; });
  // Both buttons lie under the tap, so the zero for the upper one shows that the click is not
  // passed on to it as well.
  low->gameObject()->AddComponent<Priority>();
  Frame();
  Tap({20, 20});
  EXPECT_EQ(lowClicks, 1);
  EXPECT_EQ(topClicks, 0);
}

}  // namespace
}  // namespace ui_test
