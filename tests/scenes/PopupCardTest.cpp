// The one card builder of the popups, at 1080 x 1920: the rows a contents asks for and no others, the
// buttons where the clear dialog's scripts tap them, every panel's texts found in the term table,
// and the panels registered with their screens.
#include <gtest/gtest.h>

#include <string>

#include "chrome/LanguageManager.h"
#include "chrome/PopupManager.h"
#include "chrome/PopupScreen.h"
#include "chrome/PromoPopupScreen.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "scenes/ClearDrawingPopup.h"
#include "scenes/PopupCard.h"
#include "scenes/PopupPanels.h"
#include "scenes/SceneValues.h"
#include "scenes/Style.h"

namespace {

// Gives each test an empty UI canvas and a PopupManager of its own. Panels are built under root,
// and their positions are read from the laid-out canvas.
class PopupCardTest : public ::testing::Test {
 protected:
  // The resource root, language, popup manager and settings are reached through static calls and
  // outlive a test, so they are put into a known state before anything is built.
  PopupCardTest() {
    eng::Resources::SetRoot(MANDALA_RESOURCES);
    LanguageManager::ResetForTests();
    LanguageManager::SetLanguage("en");
    PopupManager::ResetForTests();
    eng::Settings::DeleteAll();
    root = eng::GameObject::CreateIn(scene, "CanvasUI");
    root->SetLayer(eng::Layers::NameToLayer(SceneValues::UI_LAYER));
    canvas = root->AddComponent<eng::Canvas>();
    canvas->SetReferenceHeight(style::REFERENCE_HEIGHT);
    popups = eng::GameObject::CreateIn(scene, "PopupManager")->AddComponent<PopupManager>();
  }
  // Runs while the engine member still exists, since members are destroyed after this body.
  ~PopupCardTest() override {
    PopupManager::ResetForTests();
    LanguageManager::ResetForTests();
    eng::Resources::SetRoot("");
    eng::Settings::DeleteAll();
  }

  // The centre of a control's rectangle on the screen, shown so that it is laid out.
  eng::Vec2 CentreOf(eng::GameObject* panel, eng::Component* control) {
    // The panel stays active after the call. A check that it was built hidden must therefore come
    // before the first use of this helper.
    panel->SetActive(true);
    // Lays the canvas out now, without running a frame; the corners read next depend on it.
    canvas->Refresh();
    auto corners = control->transform()->GetWorldCorners();
    // Corners 0 and 2 are diagonal opposites, so their mean is the centre. Corners at (100, 200)
    // and (300, 260) would give (200, 230).
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }

  eng::Engine engine{eng::ScreenFacts{1080, 1920, 160, {0, 0, 1080, 1920}}};
  eng::Scene& scene = engine.CreateScene("Main");
  eng::GameObject* root = nullptr;
  eng::Canvas* canvas = nullptr;
  PopupManager* popups = nullptr;
};

TEST_F(PopupCardTest, TheClearDialogsButtonsStayWhereItsScriptsTapThem) {
  eng::GameObject* panel = ClearDrawingPopup::Build(root->transform());
  // The search includes inactive objects, so it works whether or not the panel is shown yet;
  // CentreOf activates it later.
  eng::GameObject* keepObject = eng::GameObject::FindIncludingInactive("Keep");
  eng::GameObject* confirmObject = eng::GameObject::FindIncludingInactive("ConfirmClear");
  ASSERT_TRUE(keepObject && confirmObject);
  auto* keep = keepObject->GetComponent<eng::Button>();
  auto* confirm = confirmObject->GetComponent<eng::Button>();
  ASSERT_TRUE(keep && confirm);
  eng::Vec2 keepAt = CentreOf(panel, keep), confirmAt = CentreOf(panel, confirm);
  // The two buttons lie evenly about the middle of the 1080 wide screen: 540 - 202 = 338 and 540 +
  // 202 = 742. Scripts tap these points, so moving a button means changing the scripts as well.
  EXPECT_NEAR(keepAt.x, 338, 1);
  EXPECT_NEAR(confirmAt.x, 742, 1);
  EXPECT_NEAR(keepAt.y, 835, 1);
  EXPECT_NEAR(confirmAt.y, 835, 1);
  PopupScreen* screen = panel->GetComponent<PopupScreen>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->Type, PopupType::ClearDrawing);
}

TEST_F(PopupCardTest, ACardHasTheRowsItsSpecAsksForAndNoOthers) {
  // The flags state which parts of the returned card must be non-null. They are written out by
  // hand instead of derived from contents, so that a wrong rule in the builder cannot confirm
  // itself.
  struct Case {
    const char* name;
    popup_card::CardContents contents;
    bool title, message, picture, content, link;
    size_t buttons;
  };
  // Sets the panel name alone. Rows not filled in below keep their defaults, which have to mean
  // that the row is absent.
  auto contents = [](const char* panel) {
    popup_card::CardContents s;
    s.panelName = panel;
    return s;
  };
  Case cases[] = {
      {"message and one button", contents("A"), false, true, false, false, false, 1},
      {"title, message, two buttons and a link", contents("B"), true, true, false, false, true, 2},
      {"title, picture and content", contents("C"), true, false, true, true, false, 1},
  };
  // The terms and heights set here must agree with the flags in the table above: the first case
  // sets no titleTerm and so expects no title, and the third asks for a picture and content by
  // giving heights of 200 and 120.
  cases[0].contents.messageTerm = "Popup_message_save_failed";
  cases[0].contents.buttons = {{"Ok", "Popup.Notification.Ok", {}}};
  cases[1].contents.titleTerm = "Popup.Review.Title";
  cases[1].contents.messageTerm = "Popup.Review.Message";
  cases[1].contents.buttons = {{"Later", "Popup.Review.Later", {}}, {"Rate", "Popup.Rate", {}}};
  cases[1].contents.link = {"Never", "Popup.DontAsk", {}};
  cases[2].contents.titleTerm = "Popup.OtherApps.Title";
  cases[2].contents.pictureHeight = 200;
  cases[2].contents.contentHeight = 120;
  cases[2].contents.buttons = {{"Close", "Popup.Close", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    popup_card::Card card = popup_card::BuildPanel(root->transform(), c.contents);
    EXPECT_EQ(card.title != nullptr, c.title);
    EXPECT_EQ(card.message != nullptr, c.message);
    EXPECT_EQ(card.picture != nullptr, c.picture);
    EXPECT_EQ(card.content != nullptr, c.content);
    EXPECT_EQ(card.link != nullptr, c.link);
    // Stops the test on a wrong count, because front() and back() below need a button to exist.
    ASSERT_EQ(card.buttons.size(), c.buttons);
    EXPECT_FALSE(card.panel->activeSelf()) << "built hidden";
    // Also shows the panel and lays it out, which the later corner reads for the card rely on.
    eng::Vec2 first = CentreOf(card.panel, card.buttons.front());
    // One button must be centred on 1080 / 2 = 540. With two, the order in the list is the order
    // from left to right, so the primary button goes last.
    if (c.buttons == 1) {
      EXPECT_NEAR(first.x, 540, 1) << "one button is centred";
    } else {
      EXPECT_LT(first.x, CentreOf(card.panel, card.buttons.back()).x) << "the primary one at the right";
    }
    if (c.link) {
      // The y axis points up here, so a lower place on the screen has the smaller y.
      EXPECT_LT(CentreOf(card.panel, card.link).y, first.y) << "the link under the buttons";
    }
    // The top right corner minus the bottom left gives the built height. Comparing it with
    // CardHeight keeps the calculation and the actual layout in step when rows are added or
    // changed.
    auto corners = card.card->GetWorldCorners();
    EXPECT_NEAR(corners[2].y - corners[0].y, popup_card::CardHeight(c.contents), 1);
  }
}

TEST_F(PopupCardTest, EveryPanelShowsTextsFromTheTermTableAndIsRegistered) {
  PopupPanels::Build(root->transform(), *popups);
  for (PopupType type : {PopupType::ZoomExplain, PopupType::Review, PopupType::ReviewClean, PopupType::SpecificApp,
                         PopupType::OtherApps, PopupType::ExampleYoutube, PopupType::MysteryQuestion}) {
    SCOPED_TRACE(PopupTypeName(type));
    PopupScreen* screen = popups->Screen(type);
    ASSERT_TRUE(screen);
    // ReviewClean is not among the promo types although Review is, so it must have a plain
    // PopupScreen.
    const bool promo = type == PopupType::Review || type == PopupType::SpecificApp || type == PopupType::OtherApps;
    // Compares both ways: a promo type without the promo class fails, and so does another type
    // that has it.
    EXPECT_EQ(dynamic_cast<PromoPopupScreen*>(screen) != nullptr, promo);
  }
  // The privacy panel is checked through its own field, as it is not looked up by type in the loop
  // above.
  ASSERT_TRUE(popups->_popupPrivacyPolicy);
  // A term the table lacks would show as itself.
  for (eng::Text* text : root->GetComponentsInChildren<eng::Text>(true))
    EXPECT_EQ(text->text().rfind("Popup.", 0), std::string::npos) << text->gameObject()->name() << ": " << text->text();
}

}  // namespace
