// The small interface behaviours on bare objects: a punch on each click that always returns the
// control to its size, and an image's two looks.
#include <gtest/gtest.h>

#include "chrome/ButtonClickAnimation.h"
#include "chrome/SpriteSwap.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"

namespace {

constexpr double kFrame = 1.0 / 60;

class SmallBehavioursTest : public ::testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  eng::Engine engine;
  eng::Scene& scene = engine.CreateScene("Main");
};

TEST_F(SmallBehavioursTest, AClickPunchesTheButtonAndLeavesItAtItsSize) {
  eng::GameObject* object = eng::GameObject::CreateIn(scene, "Button");
  auto* button = object->AddComponent<eng::Button>();
  auto* animation = object->AddComponent<ButtonClickAnimation>();
  Frames(1);
  button->onClick.Raise();
  Frames(10);
  EXPECT_TRUE(animation->Playing());
  EXPECT_NE(object->transform()->localScale().x, 1.0f);
  // A second click mid-punch starts over; the end is still the default size.
  button->onClick.Raise();
  Frames(45);
  EXPECT_FALSE(animation->Playing());
  EXPECT_EQ(object->transform()->localScale().x, 1.0f);
  EXPECT_EQ(object->transform()->localScale().y, 1.0f);
}

TEST_F(SmallBehavioursTest, WithoutAButtonAToggleChangePunches) {
  eng::GameObject* object = eng::GameObject::CreateIn(scene, "Toggle");
  auto* toggle = object->AddComponent<eng::Toggle>();
  auto* animation = object->AddComponent<ButtonClickAnimation>();
  Frames(1);
  toggle->onValueChanged.Raise(true);
  Frames(2);
  EXPECT_TRUE(animation->Playing());
}

TEST_F(SmallBehavioursTest, SpriteSwapShowsTheInactiveLookUnlessMadeActive) {
  eng::GameObject* object = eng::GameObject::CreateIn(scene, "Icon");
  auto* image = object->AddComponent<eng::Image>();
  auto* swap = object->AddComponent<SpriteSwap>();
  swap->inActiveSprite = eng::Sprite::Create(eng::Texture2D::Create(2, 2));
  swap->activeSprite = eng::Sprite::Create(eng::Texture2D::Create(2, 2));
  swap->inactiveColor = eng::Color{0.5f, 0.5f, 0.5f, 1};
  swap->activeColor = eng::Color{1, 0, 0, 1};
  swap->SetInActive();
  EXPECT_EQ(image->sprite(), swap->inActiveSprite);
  swap->Swap();
  EXPECT_EQ(image->sprite(), swap->activeSprite);
  EXPECT_EQ(image->color().g, 0.0f);
  // Made active with the flag: a change of focus turns it back; without it, it stays.
  engine.SetFocused(false);
  EXPECT_EQ(image->sprite(), swap->inActiveSprite);
  swap->SetActive(false);
  engine.SetFocused(true);
  EXPECT_EQ(image->sprite(), swap->activeSprite);
}

}  // namespace
