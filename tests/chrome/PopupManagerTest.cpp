#include <gtest/gtest.h>

#include "chrome/PopupManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace {

class PopupManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { PopupManager::ResetForTests(); }
  void TearDown() override { PopupManager::ResetForTests(); }

  eng::Engine engine;
  eng::Scene& scene = engine.CreateScene("Popups");
};

TEST_F(PopupManagerTest, APopupIsThereOnlyOnceAPanelIsRegisteredForIt) {
  PopupManager* popups = PopupManager::Instance();
  EXPECT_FALSE(popups->HasPopupScreen(PopupType::DeleteDrawingFromGallery));
  popups->RegisterPopupScreen(PopupType::DeleteDrawingFromGallery, nullptr);
  EXPECT_FALSE(popups->HasPopupScreen(PopupType::DeleteDrawingFromGallery)) << "no panel to show";

  popups->RegisterPopupScreen(PopupType::DeleteDrawingFromGallery, eng::GameObject::CreateIn(scene, "Panel"));
  EXPECT_TRUE(popups->HasPopupScreen(PopupType::DeleteDrawingFromGallery));
  EXPECT_FALSE(popups->HasPopupScreen(PopupType::DeleteCreatedMandala));
  popups->OpenPopup(PopupType::DeleteDrawingFromGallery);
  EXPECT_EQ(popups->CurrentlyOpenPopup(), PopupType::DeleteDrawingFromGallery);
}

}  // namespace
