/*
 * Puts three small scene behaviours on fresh objects and checks the state they leave behind. The
 * drag threshold is read back from the event system once the component has been added, for several
 * screen densities. The two hiding behaviours are configured while their object is inactive;
 * activating it runs the rule, and activeSelf then tells whether the object was switched off
 * again. Threshold and version name are set through static calls and outlast a test, so the tests
 * that change them put them back.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/BuildFlags.h"
#include "core/DisableForAndroidVersion.h"
#include "core/DisableSceneObjectWhen.h"
#include "core/SetDragTreshold.h"
#include "persistence/AppSettings.h"
#include "platform/Engine.h"
#include "platform/EventSystem.h"

namespace {

using eng::GameObject;

// Expected values are dpi * 10 / 160 with halves rounded up: 200 dpi gives 12.5 and so 13, 120 dpi
// gives 7.5 and so 8.
TEST(SetDragTresholdTest, ScalesTenPixelsAt160DpiAndLeavesTheDefaultWithoutADensity) {
  struct Case {
    float dpi;
    int threshold;
  };
  // Differs from every threshold computed in the table, so the 0 dpi row can pass only if nothing
  // was written.
  constexpr int kUntouched = 7;
  const Case cases[] = {{0, kUntouched}, {160, 10}, {480, 30}, {240, 15}, {200, 13}, {120, 8}};
  for (const Case& c : cases) {
    // Needed on each pass, or the previous row's result would still be in place.
    eng::EventSystem::SetDragThreshold(kUntouched);
    eng::Engine engine({1080, 1920, c.dpi, {0, 0, 1080, 1920}});
    engine.CreateScene("Test");

    GameObject::Create("EventSystem")->AddComponent<SetDragTreshold>();

    EXPECT_EQ(eng::EventSystem::dragThreshold(), c.threshold) << c.dpi << " dpi";
  }
  eng::EventSystem::SetDragThreshold(eng::EventSystem::kDefaultDragThreshold);
}

// The behaviours read their fields when enabled, so the scene sets them on an inactive object first.
class HideOnDeviceTest : public ::testing::Test {
 protected:
  // Leaves `object` pointing at the newest button; buttons from earlier calls stay in the scene.
  // The caller sets the fields on the returned component and then activates `object`.
  template <class T>
  T* AddToInactive() {
    object = GameObject::CreateIn(scene, "button");
    object->SetActive(false);
    return object->AddComponent<T>();
  }

  eng::Engine engine;
  // Must stay declared after `engine`, because its initializer calls it.
  eng::Scene& scene = engine.CreateScene("Test");
  GameObject* object = nullptr;
};

TEST_F(HideOnDeviceTest, DisableForAndroidVersionHidesBelowItsMinimumLevel) {
  struct Case {
    int minLevel;
    bool shown;
  };
  // The limit is inclusive: a minimum equal to the current level keeps the object, one level more
  // hides it.
  const Case cases[] = {{0, true}, {kDesktopSdkLevel, true}, {kDesktopSdkLevel + 1, false}};
  for (const Case& c : cases) {
    AddToInactive<DisableForAndroidVersion>()->minAndroidAPILevel = c.minLevel;
    object->SetActive(true);
    EXPECT_EQ(object->activeSelf(), c.shown) << "minimum level " << c.minLevel;
  }
}

TEST_F(HideOnDeviceTest, DisableSceneObjectWhenHidesBelowItsLevelOrInABetaBuild) {
  struct Case {
    int belowLevel;
    bool whenBeta;
    std::optional<std::string> versionName;
    bool shown;
  };
  // A beta is told by an odd last number, so 1.4.1 hides the object and 1.4.2 does not. The 1.4.1
  // row with the rule off shows that a beta version alone hides nothing.
  const Case cases[] = {
      {0, false, std::nullopt, true},
      {kDesktopSdkLevel, false, std::nullopt, true},
      {kDesktopSdkLevel + 1, false, std::nullopt, false},
      {0, true, std::nullopt, true},  // this build's version code is even
      {0, true, "1.4.1", false},
      {0, false, "1.4.1", true},
      {0, true, "1.4.2", true},
  };
  for (const Case& c : cases) {
    AppSettings::SetVersionNameForTests(c.versionName);
    auto* rule = AddToInactive<DisableSceneObjectWhen>();
    rule->Disable_Below_SDK_Version = c.belowLevel;
    rule->Disable_When_Running_As_Beta = c.whenBeta;
    object->SetActive(true);
    EXPECT_EQ(object->activeSelf(), c.shown)
        << "level " << c.belowLevel << ", beta rule " << c.whenBeta << ", version " << c.versionName.value_or("app's");
  }
  AppSettings::SetVersionNameForTests(std::nullopt);
}

TEST_F(HideOnDeviceTest, TheRuleIsAppliedAgainEachTimeTheObjectIsShown) {
  AddToInactive<DisableForAndroidVersion>()->minAndroidAPILevel = kDesktopSdkLevel + 1;
  object->SetActive(true);
  EXPECT_FALSE(object->activeSelf());

  // The rule left the object inactive, so this is a real second activation. A rule that ran just
  // once would leave the object visible here.
  object->SetActive(true);
  EXPECT_FALSE(object->activeSelf());
}

TEST_F(HideOnDeviceTest, DisableBelowSDKVersionHidesOnlyBelowTheGivenLevel) {
  auto* rule = AddToInactive<DisableSceneObjectWhen>();
  object->SetActive(true);

  // Called on an object that is already active, so it has to act at once. The equal level comes
  // first because the next call switches the object off.
  rule->DisableBelowSDKVersion(kDesktopSdkLevel);
  EXPECT_TRUE(object->activeSelf());
  rule->DisableBelowSDKVersion(kDesktopSdkLevel + 1);
  EXPECT_FALSE(object->activeSelf());
}

}  // namespace
