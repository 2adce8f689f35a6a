// The button bar of an edited text jumps to the other side of the text when a drag takes it off
// the screen's top or over the lowest third, if the other side is in view: a 1080 x 1920 screen,
// a canvas as large, and a text with its frame and a bar carrying a border detector at each corner.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "decorations/TextManager.h"
#include "decorations/TextRules.h"
#include "decorations/TextObject.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Text.h"
#include "tests/support/SceneSingletons.h"

namespace {

using eng::GameObject;
using eng::Vec2;

class TextButtonBarTest : public ::testing::Test {
 protected:
  int reset = (ResetSceneSingletonsForTests(), TextManager::ResetForTests(), 0);
  eng::Engine engine{eng::ScreenFacts{1080, 1920, 160, {0, 0, 1080, 1920}}};
  eng::Scene& scene = engine.CreateScene("Test");
  // Asleep, so it only bounds where a text may go.
  GameObject* zoom = MakeZoom();
  TextObject* text = MakeText();

  ~TextButtonBarTest() override { TextManager::ResetForTests(); }

  static GameObject* Rect(const std::string& name, eng::Transform* parent, Vec2 size, Vec2 anchor = {0.5f, 0.5f}) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform()->MakeRect();
    g->transform()->SetAnchors(anchor, anchor);
    g->transform()->SetSizeDelta(size);
    return g;
  }

  GameObject* MakeZoom() {
    GameObject* g = GameObject::CreateIn(scene, "ZoomContainer");
    g->SetActive(false);
    g->AddComponent<ZoomContainer>();
    g->transform()->MakeRect();
    g->transform()->SetSizeDelta({1080, 1920});
    g->transform()->SetPosition({540, 960, 0});
    return g;
  }

  TextObject* MakeText() {
    GameObject* box = GameObject::CreateIn(scene, "Text");
    box->transform()->MakeRect();
    auto* t = box->AddComponent<TextObject>();
    t->textField = Rect("TextField", box->transform(), {})->AddComponent<eng::Text>();
    GameObject* frame = Rect("Toolset", box->transform(), {});
    GameObject* bar = Rect("ButtonsParent", frame->transform(), {}, {0.5f, 1});
    GameObject* row = Rect("Buttons", bar->transform(), {});
    for (int i = 0; i < 7; ++i) Rect("Button", row->transform(), {});
    const Vec2 corners[] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    for (size_t i = 0; i < 4; ++i) t->buttonBarBorderDetectors[i] = Rect("Detector", bar->transform(), {}, corners[i]);
    t->toolset = frame;
    t->ButtonsParent = bar;
    t->handleSide = 96;
    t->IsDragable = true;
    return t;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
  }
  // The text dragged so that its centre ends at `y`, the way the dispatcher moves it.
  void DragTo(float y) {
    text->SetTextContainerPosition({540, y, 0}, false);
    Frames(1);
  }
  float BarY() const { return text->ButtonsParent->transform()->position().y; }
};

TEST(TextButtonBarRules, WhereTheBarGoes) {
  using decorations::BarCrossing;
  struct Case {
    BarCrossing here, otherSide;
    float anchorY;
    std::optional<float> target;
  };
  const Case cases[] = {
      {{false, false}, {false, false}, 1, std::nullopt},  // in view: it stays
      {{true, false}, {false, false}, 1, 0.0f},           // off the top: below the text
      {{false, true}, {false, false}, 0, 1.0f},           // over the tool bars: above it
      {{true, false}, {false, true}, 1, std::nullopt},    // the other side is no better
      {{true, true}, {false, false}, 1, 0.0f},            // a tall text: to the side it is not on
      {{true, true}, {false, false}, 0, 1.0f},
      {{true, true}, {false, false}, 0.5f, std::nullopt},  // still moving
  };
  for (const Case& c : cases)
    EXPECT_EQ(decorations::ButtonBarJumpTarget(c.here, c.otherSide, c.anchorY), c.target)
        << c.here.top << c.here.bottom << c.otherSide.top << c.otherSide.bottom << " " << c.anchorY;
  const Vec2 screen{1080, 1920};
  struct Point {
    Vec2 at;
    float top;
    bool out;
  };
  const Point points[] = {
      {{540, 653}, 1920, false}, {{540, 652}, 1920, true},  // 34 % of 1920 is 652.8
      {{540, 1920}, 1920, false}, {{540, 1921}, 1920, true}, {{-1, 1000}, 1920, true}, {{1081, 1000}, 1920, true},
      {{540, 1800}, 1776, true},  // under the top bar
      {{540, 1800}, 2500, false},
  };
  for (const Point& p : points)
    EXPECT_EQ(decorations::IsDetectorOutOfView(p.at, screen, p.top), p.out) << p.at.x << "," << p.at.y << " " << p.top;
}

TEST_F(TextButtonBarTest, TheBarJumpsBelowAtTheTopAndAboveOverTheLowestThird) {
  Frames(1);
  ASSERT_EQ(text->ButtonBarSide(), 1);
  DragTo(1200);
  EXPECT_GT(BarY(), 1200);  // above the text, in view: it stays
  EXPECT_EQ(text->ButtonBarSide(), 1);

  DragTo(1800);  // the bar would stand above the screen
  Frames(15);    // the jump lasts a quarter of a second
  EXPECT_EQ(text->ButtonBarSide(), 0);
  EXPECT_LT(BarY(), 1800);

  DragTo(900);  // below the text its bar is over the tool bars
  Frames(15);
  EXPECT_EQ(text->ButtonBarSide(), 1);
  EXPECT_GT(BarY(), 900);
}

TEST_F(TextButtonBarTest, NoJumpWhenTheOtherSideIsOutOfViewToo) {
  Frames(1);
  text->transform()->SetSizeDelta({400, 1700});
  DragTo(1300);  // above runs off the top, below over the tool bars
  Frames(15);
  EXPECT_EQ(text->ButtonBarSide(), 1);
}

TEST_F(TextButtonBarTest, ASecondJumpWaitsUntilTheFirstHasEnded) {
  Frames(1);
  DragTo(1800);
  DragTo(900);  // below is no good here either, but the first jump goes on
  for (int frame = 0; frame < 12; ++frame) {
    float before = text->ButtonBarSide();
    Frames(1);
    EXPECT_LE(text->ButtonBarSide(), before) << frame;
  }
  Frames(20);  // then the bar goes back above
  EXPECT_EQ(text->ButtonBarSide(), 1);
  EXPECT_GT(BarY(), 900);
}

TEST_F(TextButtonBarTest, ARestingTextNeverMovesItsBar) {
  text->IsDragable = false;
  Frames(1);
  DragTo(1800);
  Frames(15);
  EXPECT_EQ(text->ButtonBarSide(), 1);
}

}  // namespace
