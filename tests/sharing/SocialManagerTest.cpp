/*
 * Runs a share request and the social buttons through a real engine scene. The fixture builds the
 * popups and the social manager in that scene, a test sets up its state, and then frames are run
 * so that the component can act. What it did is read back from the wait panel, the log, the
 * settings and the lists of staged and delivered shares.
 */
#include "chrome/PopupManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "sharing/SocialManager.h"
#include "tests/sharing/SharingTestFixture.h"

namespace {

class SocialManagerTest : public SharingTest {
 protected:
  void SetUp() override {
    SharingTest::SetUp();
    PopupManager::ResetForTests();
    // Both resets come before Instance() and AddComponent, so the pointers kept below belong to
    // this test's scene and not to an earlier one.
    SocialManager::ResetForTests();
    popups = PopupManager::Instance();
    popups->waitPanel = eng::GameObject::CreateIn(scene, "WaitPanel");
    popups->RegisterPopupScreen(PopupType::ShareDrawing, eng::GameObject::CreateIn(scene, "ShareDrawing"));
    social = eng::GameObject::CreateIn(scene, "SocialManager")->AddComponent<SocialManager>();
  }
  void TearDown() override {
    PopupManager::ResetForTests();
    SocialManager::ResetForTests();
    SharingTest::TearDown();
  }
  void RunSeconds(double seconds) {
    // The product is cut to a whole number of frames: RunSeconds(1) runs 60 frames, and less than
    // a sixtieth of a second runs none.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine.Frame(1.0 / 60);
  }

  // The scene is a reference obtained from the engine, so the engine has to be declared, and
  // thereby built, first.
  eng::Engine engine;
  eng::Scene& scene = engine.CreateScene("Sharing");
  PopupManager* popups = nullptr;
  SocialManager* social = nullptr;
};

TEST_F(SocialManagerTest, AnUnknownShareWordOnlyTakesTheWaitPanelAway) {
  popups->OpenPopup(PopupType::ShareDrawing);
  popups->ShowWait(true);
  social->ShareOnNextFrame("instagram");
  RunSeconds(1);
  EXPECT_FALSE(popups->WaitPanelShown());
  EXPECT_FALSE(social->ShareRunning());
  EXPECT_TRUE(log.Contains("Share: no share method is called \"instagram\""));
  EXPECT_TRUE(Staged().empty());
  EXPECT_TRUE(Delivered().empty());
}

TEST_F(SocialManagerTest, TheSocialButtonsOfInstalledAppsAreSwitchedOn) {
  eng::GameObject* facebook = eng::GameObject::CreateIn(scene, "Facebook");
  eng::GameObject* whatsapp = eng::GameObject::CreateIn(scene, "Whatsapp");
  eng::GameObject* twitter = eng::GameObject::CreateIn(scene, "Twitter");
  for (eng::GameObject* button : {facebook, whatsapp, twitter}) button->SetActive(false);
  eng::Settings::SetString("InstalledApps", "com.facebook.katana,com.whatsapp");
  social->facebookButton = facebook;
  social->whatsappButton = whatsapp;
  social->twitterButton = twitter;
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(facebook->activeSelf());
  EXPECT_TRUE(whatsapp->activeSelf());
  EXPECT_FALSE(twitter->activeSelf());
  EXPECT_TRUE(social->FacebookInstalled());
  EXPECT_EQ(eng::Settings::GetInt(SocialManager::FB_INSTALLED_KEY), 1);
}

}  // namespace
