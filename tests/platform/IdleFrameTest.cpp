// A settled scene, like the app's screens, runs its frames without touching the heap. Global
// operator new is replaced for this whole test program; it only counts, per thread, and the count
// is read around the frames under test (compositor threads keep their own counts).
#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "tests/platform/UiTestFixture.h"
#include "tests/support/CountingAllocator.h"

namespace ui_test {
namespace {

constexpr int kSettleFrames = 30;
constexpr int kMeasuredFrames = 20;

// Waits on the start list while its object is inactive, as hidden screens do.
struct Dormant : eng::Component {};

// Keeps a routine waiting for a long time.
struct Waiter : eng::Component {
  void Start() override { StartRoutine(Wait()); }
  static eng::Routine Wait() { co_await eng::WaitSeconds{1000}; }
};

class IdleFrameTest : public UiFixture {
 public:
  IdleFrameTest() {
    GameObject* cameraObject = GameObject::CreateIn(scene, "Main Camera");
    cameraObject->transform()->SetLocalPosition({W / 2.0f, H / 2.0f, -10});
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    camera->SetOrthographicSize(H / 2.0f);
    camera->SetBackgroundColor(Color::White());
    auto texture = eng::Texture2D::Create(8, 8);
    texture->Fill(kBlue);
    texture->Apply();
    auto* sprite = GameObject::CreateIn(scene, "Sprite")->AddComponent<eng::SpriteRenderer>();
    sprite->SetSprite(eng::Sprite::Create(texture, {0, 0, 8, 8}, {0, 0}));

    button = AddImage("Button", root(), {0, 30, 10, 10})->gameObject()->AddComponent<eng::Button>();
    eng::Image* box = AddImage("Toggle", root(), {12, 30, 10, 10});
    auto* toggle = box->gameObject()->AddComponent<eng::Toggle>();
    toggle->SetGraphic(AddImage("Mark", box->transform(), {2, 2, 6, 6}, Color(0, 0, 0)));
    auto* slider = AddImage("Slider", root(), {0, 20, 40, 6})->gameObject()->AddComponent<eng::Slider>();
    slider->SetFillRect(AddImage("Fill", slider->transform(), {0, 0, 20, 6}, Color(1, 0, 0))->transform());
    auto* row = MakeRect("Row", root(), {0, 10, 40, 8})->AddComponent<eng::HorizontalLayoutGroup>();
    for (const char* name : {"A", "B", "C"}) AddImage(name, row->transform(), {0, 0, 8, 8});
    auto* label = MakeRect("Label", root(), {24, 30, 16, 10})->AddComponent<eng::Text>();
    label->SetText("Aa");

    GameObject* hidden = GameObject::CreateIn(scene, "Hidden");
    hidden->AddComponent<Dormant>();
    hidden->SetActive(false);
    GameObject::CreateIn(scene, "Waiter")->AddComponent<Waiter>();
  }

  // Heap allocations of this thread while `act` runs.
  template <class Act>
  static uint64_t AllocationsDuring(Act act) {
    uint64_t before = test_support::allocationsOnThisThread;
    act();
    return test_support::allocationsOnThisThread - before;
  }
  uint64_t AllocationsDuringFrames(int n) {
    return AllocationsDuring([&] { Frames(n); });
  }

  eng::Button* button = nullptr;
};

TEST_F(IdleFrameTest, ASettledSceneAllocatesNothingPerFrame) {
  Frames(kSettleFrames);
  EXPECT_EQ(AllocationsDuringFrames(kMeasuredFrames), 0u);
}

TEST_F(IdleFrameTest, FramesAfterATapAllocateNothingOnceSettledAgain) {
  Frames(kSettleFrames);
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  Tap({5, 35});
  ASSERT_EQ(clicks, 1);
  Frames(kSettleFrames);
  EXPECT_EQ(AllocationsDuringFrames(kMeasuredFrames), 0u);
}

// Without this the zeros above could come from a replacement that never took effect.
TEST_F(IdleFrameTest, TheCounterSeesObjectsBeingMade) {
  Frames(kSettleFrames);
  EXPECT_GT(AllocationsDuring([&] { AddImage("Late", root(), {30, 0, 10, 10}); }), 0u);
}

}  // namespace
}  // namespace ui_test
