/*
 * Runs the stamp tool in a whole canvas scene: simulated fingers tap, drag, hold and pinch, and
 * the tests look at the visible stamps, the stamp in edit mode and the undo stack. The fixture
 * builds the stamp manager, the drawer and a bar of buttons in code, starts the dispatcher, opens
 * a page and chooses the stamp tool. A tap on a button places a stamp and puts it in edit mode,
 * and a tap on empty canvas lets it go. Places are screen points, so many expectations rely on the
 * spawn grid and on the zoom in force.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "decorations/StampDrawer.h"
#include "decorations/StampManager.h"
#include "decorations/StampObject.h"
#include "decorations/StampSelectionButton.h"
#include "decorations/TextManager.h"
#include "persistence/SaveRecordsXml.h"
#include "persistence/StampSaveObject.h"
#include "platform/EventSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "tests/canvas/CanvasSceneFixture.h"

namespace canvas_test {
namespace {

// Holding it turns and resizes its stamp, as the template's handle does.
class HandleRelay : public eng::Component, public eng::PointerDownHandler, public eng::PointerUpHandler {
 public:
  eng::Ref<StampObject> stamp;
  bool WantsUpdate() const override { return false; }
  void OnPointerDown(eng::PointerEventData&) override { stamp->OnClickStampRotateResizeHandle(); }
  void OnPointerUp(eng::PointerEventData&) override { stamp->OnReleaseStampRotateResizeHandle(); }
};

GameObject* RectAt(const std::string& name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size, const char* layer) {
  GameObject* g = GameObject::Create(name, parent);
  g->SetLayer(eng::Layers::NameToLayer(layer));
  g->transform()->MakeRect();
  // Both anchors are one point, so the size delta is the size itself and does not change with the
  // parent.
  g->transform()->SetAnchors(anchor, anchor);
  g->transform()->SetSizeDelta(size);
  g->transform()->SetAnchoredPosition(position);
  return g;
}

// A stamp as the scene's template makes it: the picture on the layer "Stamp" filling the
// container, the frame on "UI" with the turn-and-resize handle at its lower right.
StampObject* TestStamp(Transform* parent) {
  GameObject* box = RectAt("Stamp", parent, {0.5f, 0.5f}, {}, {}, StampManager::STAMP_LAYER);
  auto* stamp = box->AddComponent<StampObject>();
  GameObject* picture = RectAt("StampImage", box->transform(), {0.5f, 0.5f}, {}, {}, StampManager::STAMP_LAYER);
  // Anchored to all four corners with a zero size delta, the picture follows whatever size the
  // container is given.
  picture->transform()->SetAnchors({0, 0}, {1, 1});
  stamp->stampImage = picture->AddComponent<eng::Image>();
  GameObject* frame = RectAt("Toolset", box->transform(), {0.5f, 0.5f}, {}, {}, "UI");
  GameObject* handle = RectAt("RotateResizeHandle", frame->transform(), {1, 0}, {}, {}, "UI");
  handle->AddComponent<eng::Image>();
  handle->AddComponent<HandleRelay>()->stamp = stamp;
  stamp->toolset = frame;
  // The handle test looks for the handle at index 0 of this list.
  stamp->ToolsetHandles.emplace_back(handle);
  return stamp;
}

// The dispatcher's canvas with the stamp tool: the stamp sheets, the stamp container under the
// drawing, the bar's buttons in a row on the tool bar, the line tool and the eraser; a page is
// open and the stamp tool chosen.
class StampOnCanvasTest : public CanvasScene {
 protected:
  static constexpr float kButton = 140;

  StampOnCanvasTest() {
    // The managers keep static state, so it is reset here and again in the destructor; otherwise a
    // stamp or grid place from one test could reach the next.
    StampManager::ResetForTests();
    TextManager::ResetForTests();
    // Must come before BuildStampTools, which activates the manager that makes the bar's buttons
    // from these sprites.
    std::filesystem::copy(std::string(MANDALA_RESOURCES) + "/Stampsheet", resources / "Stampsheet",
                          std::filesystem::copy_options::recursive);
    AddLineTools();
    BuildStampTools();
    drawer = StartDispatcher();
    WriteRingPage("ring");
    Open("ring");
    drawer->ChangeDrawingModeToStamp(true);
    Frames(1);
  }
  ~StampOnCanvasTest() override {
    StampManager::ResetForTests();
    TextManager::ResetForTests();
  }

  void BuildStampTools() {
    Transform* content = GameObject::FindIncludingInactive("CanvasContent")->transform();
    GameObject* container = GameObject::Create("TextAndStampContainer", content);
    container->transform()->MakeRect();
    // The background and the manager must share this one container, in which stamps and texts are
    // stacked together.
    CanvasBackground::Instance()->textAndStampContainer = container;
    auto* tool = GameObject::CreateIn(scene, "stampDrawerObject")->AddComponent<StampDrawer>();
    GameObject* managerObject = GameObject::CreateIn(scene, "StampManager");
    // Kept inactive until the fields below are set, so that the manager does not start without its
    // drawer, container and templates.
    managerObject->SetActive(false);
    manager = managerObject->AddComponent<StampManager>();
    manager->stampDrawer = tool;
    manager->stampContainerParent = container;
    manager->stampTemplate = &TestStamp;
    Transform* bar = GameObject::Find("ToolBar")->transform();
    manager->stampsPanel = RectAt("StampsPanel", bar, {0, 0}, {}, {}, "UI");
    eng::Ref<StampDrawer> toolRef = tool;
    manager->barButtonTemplate = [this, toolRef](Transform* panel, const std::shared_ptr<eng::Sprite>& sprite) {
      // The number of buttons already in the panel is the new one's index, so it has to be read
      // before RectAt adds a child.
      Vec2 centre = ButtonCentre(static_cast<int>(panel->childCount()));
      GameObject* button = RectAt("Button", panel, {0, 0}, centre, {kButton, kButton}, "UI");
      // The invisible image takes the press. The picture lies on top of it and would catch the
      // press itself if its raycasts were not turned off.
      button->AddComponent<eng::Image>()->SetColor(eng::Color::Clear());
      auto* picture = RectAt("Picture", button->transform(), {0.5f, 0.5f}, {}, {kButton, kButton}, "UI")
                          ->AddComponent<eng::Image>();
      picture->SetSprite(sprite);
      picture->SetRaycastTarget(false);
      button->AddComponent<StampSelectionButton>()->stampDrawer = toolRef;
      return button;
    };
    managerObject->SetActive(true);
  }

  // Serves both as a place in the panel and as the screen point to tap, so the panel's lower left
  // corner must lie at the screen's. Centres are 150 apart, at x 90, 240, 390 and so on, which
  // leaves gaps of 10 between buttons.
  static Vec2 ButtonCentre(int index) { return {90 + 150.0f * static_cast<float>(index), 180}; }

  // In stacking order, the topmost last; erased stamps are left out.
  std::vector<StampObject*> Stamps() const { return manager->VisibleStamps(); }
  static Vec2 Centre(const StampObject* stamp) {
    eng::Vec3 p = stamp->transform()->position();
    return {p.x, p.y};
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (StampObject* stamp : Stamps()) names.push_back(stamp->SpriteName());
    return names;
  }
  size_t UndoCount() const { return drawer->UndoStack().size(); }
  float CanvasWidth() const {
    // World corners run from the lower left (0) to the upper left (1), upper right (2) and lower
    // right (3), and they include the zoom.
    auto corners = ZoomContainer::Instance()->transform()->GetWorldCorners();
    return corners[3].x - corners[0].x;
  }
  // A point where a tap reaches the stamp's picture (its alpha is at least a half), outside `other`.
  static Vec2 PictureOf(const StampObject* stamp, const StampObject* other) {
    auto c = stamp->transform()->GetWorldCorners();
    auto o = other->transform()->GetWorldCorners();
    for (float y = c[0].y; y < c[1].y; y += 8)
      for (float x = c[0].x; x < c[3].x; x += 8) {
        // Skips the whole box of `other`, even where its picture is transparent.
        if (x >= o[0].x && x <= o[3].x && y >= o[0].y && y <= o[1].y) continue;
        eng::RaycastResult hit;
        // The first hit must be the stamp's own image, so points where the picture is too
        // transparent or something else lies on top are passed over.
        if (eng::EventSystem::current()->Raycast({x, y}, hit) && hit.gameObject.get() == stamp->stampImage->gameObject())
          return {x, y};
      }
    // The test goes on after this with the point (0, 0), so what fails next may be a mere
    // consequence.
    ADD_FAILURE() << "no point of the picture shows";
    return {};
  }
  // Places `count` stamps from the first buttons by tapping them.
  void TapButtons(int count) {
    // Button i holds picture i + 1 of the flowers, so two taps give two different stamps side by
    // side on the grid.
    for (int i = 0; i < count; ++i) Tap(ButtonCentre(i));
  }

  DrawerMain* drawer = nullptr;
  StampManager* manager = nullptr;
};

TEST_F(StampOnCanvasTest, TapsPlaceStampsOnTheSpawnGridAndTheTenthStartsOver) {
  const Vec2 places[] = {{348, 1472}, {540, 1472}, {732, 1472}, {348, 1280}, {540, 1280},
                         {732, 1280}, {348, 1088}, {540, 1088}, {732, 1088}, {348, 1472}};
  for (int i = 0; i < 10; ++i) {
    Tap(ButtonCentre(0));
    ASSERT_EQ(Stamps().size(), static_cast<size_t>(i + 1));
    EXPECT_EQ(Centre(Stamps().back()), places[i]) << "stamp " << i + 1;
    // The new stamp takes over the editing from the one before.
    EXPECT_EQ(manager->StampInEditMode(), Stamps().back());
  }
  EXPECT_EQ(Stamps().back()->SpriteName(), "General stamps_flowers_1");
  // One entry per stamp: letting the previous, unchanged stamp go adds none.
  EXPECT_EQ(UndoCount(), 10u);
}

TEST_F(StampOnCanvasTest, ADragOutOfTheBarFollowsTheFingerAndItsCentreStopsAtTheEdge) {
  Down(ButtonCentre(1));
  for (Vec2 p : {Vec2{200, 400}, Vec2{400, 800}, Vec2{540, 1000}}) Move(p);
  ASSERT_EQ(Stamps().size(), 1u);
  EXPECT_EQ(Centre(Stamps()[0]), (Vec2{540, 1000}));
  EXPECT_EQ(Stamps()[0]->SpriteName(), "General stamps_flowers_2");
  Move({700, 1300});
  EXPECT_EQ(Centre(Stamps()[0]), (Vec2{700, 1300}));
  Move({5000, 9000});
  auto corners = ZoomContainer::Instance()->transform()->GetWorldCorners();
  // The centre is held at the canvas's upper right corner, so part of the stamp may hang over the
  // edge.
  EXPECT_EQ(Centre(Stamps()[0]), (Vec2{corners[3].x, corners[1].y}));
  Up();
  Frames(1);
  EXPECT_EQ(manager->StampInEditMode(), Stamps()[0]);
  // The drop is where its history starts: letting it go unchanged adds nothing to the creation.
  Tap({540, 700});
  EXPECT_FALSE(manager->IsStampInEditMode());
  EXPECT_EQ(UndoCount(), 1u);
  EXPECT_FALSE(drawer->StampMotherTouched());
}

TEST_F(StampOnCanvasTest, APressThatMovesAlongTheBarMakesNoStamp) {
  Down(ButtonCentre(0));
  // The finger ends 80 to the right, beyond the button's half width of 70. Leaving the button
  // sideways is not enough to pull out a stamp, and the release does not count as a tap either.
  for (int i = 1; i <= 4; ++i) Move(ButtonCentre(0) + Vec2{20.0f * i, 0});
  Up();
  Frames(1);
  EXPECT_TRUE(Stamps().empty());
  EXPECT_EQ(UndoCount(), 0u);
}

TEST_F(StampOnCanvasTest, DraggingTheEditedStampMovesItAndUndoPutsItBack) {
  TapButtons(1);
  Vec2 start = Centre(Stamps()[0]);
  Drag(start, start + Vec2{-100, -300}, 6);
  Frames(1);
  EXPECT_EQ(Centre(Stamps()[0]), (start + Vec2{-100, -300}));
  // The move and the creation are separate entries: the first undo restores the place, the second
  // removes the stamp.
  drawer->UndoLastDraw();
  EXPECT_EQ(Centre(Stamps()[0]), start);
  drawer->UndoLastDraw();
  Frames(1);
  EXPECT_TRUE(Stamps().empty());
}

TEST_F(StampOnCanvasTest, WithTheStampToolADragPansUnlessItDragsTheEditedStamp) {
  TapButtons(1);
  StampObject* stamp = Stamps()[0];
  ZoomContainer* zoom = ZoomContainer::Instance();
  eng::Vec3 before = zoom->transform()->position();
  Drag(Centre(stamp), {540, 1000}, 8);
  Frames(1);
  EXPECT_EQ(Centre(stamp), (Vec2{540, 1000}));
  EXPECT_EQ(zoom->transform()->position(), before);
  // Away from the stamp the press lets it go and the finger pans the zoomed drawing, the stamp with it.
  zoom->SetZoom(2);
  Frames(2);
  // Read again after the zoom, which may itself move the container and the stamp; what changes
  // from here on comes from the drag.
  before = zoom->transform()->position();
  Vec2 zoomed = Centre(stamp);
  Drag({900, 500}, {900, 800}, 8);
  Frames(1);
  EXPECT_FALSE(manager->IsStampInEditMode());
  EXPECT_NE(zoom->transform()->position(), before);
  EXPECT_NE(Centre(stamp), zoomed);
}

TEST_F(StampOnCanvasTest, ASecondFingerEndsTheEditingAndZooms) {
  TapButtons(1);
  ASSERT_TRUE(manager->IsStampInEditMode());
  float zoomBefore = ZoomContainer::Instance()->CurrentZoomFactor().x;
  Down({300, 900}, 0);
  Down({700, 900}, 1);
  for (int i = 1; i <= 6; ++i) {
    // The fingers part from 400 to 760 apart, which zooms in.
    Move({300.0f - 30 * i, 900}, 0);
    Move({700.0f + 30 * i, 900}, 1);
  }
  Up(1);
  Up(0);
  Frames(1);
  EXPECT_FALSE(manager->IsStampInEditMode());
  EXPECT_GT(ZoomContainer::Instance()->CurrentZoomFactor().x, zoomBefore);
}

TEST_F(StampOnCanvasTest, SelectingACoveredStampBringsItOnTopAndUndoPutsItBack) {
  TapButtons(2);
  StampObject* first = Stamps()[0];
  Tap({540, 700});
  // Counted after the tap on empty canvas has ended the editing, so that raising the covered stamp
  // is the one entry that undo takes off again.
  size_t entries = UndoCount();
  // The second stamp lies over the first's right half; its left half is still the first's.
  Tap(PictureOf(first, Stamps()[1]));
  EXPECT_EQ(manager->StampInEditMode(), first);
  EXPECT_EQ(Stamps().back(), first);
  drawer->UndoLastDraw();
  EXPECT_EQ(Stamps().front(), first);
  EXPECT_EQ(UndoCount(), entries);
}

TEST_F(StampOnCanvasTest, SelectingTheTopmostAndLeavingItUnchangedAddsNoEntry) {
  TapButtons(2);
  Tap({540, 700});
  size_t entries = UndoCount();
  // At zoom 1 stamps are 384 wide: the first spans x 156 to 540 and the second 348 to 732, so 600
  // hits the second alone.
  Tap({600, 1472});
  EXPECT_EQ(manager->StampInEditMode(), Stamps().back());
  Tap({540, 700});
  EXPECT_EQ(UndoCount(), entries);
}

struct HoldCase {
  double seconds;
  bool selects;
};

class StampHoldTest : public StampOnCanvasTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(StampHoldTest, OnlyAHoldOfMoreThanFourTenthsSelectsAStampFromTheFillTool) {
  TapButtons(1);
  StampObject* stamp = Stamps()[0];
  drawer->ChangeDrawingModeToFill(true);
  Down(Centre(stamp));
  Seconds(GetParam().seconds);
  Up();
  Frames(1);
  // A long hold does more than select: it also switches from the fill tool to the stamp tool.
  // After a short one the stamp must not be in edit mode, although TapButtons left it there.
  EXPECT_EQ(drawer->ActiveDrawingMode(), GetParam().selects ? DrawingModes::stamp : DrawingModes::fill);
  EXPECT_EQ(manager->StampInEditMode() == stamp, GetParam().selects);
}

// Both times lie well away from 0.4 seconds, so the length of a frame cannot tip the result.
INSTANTIATE_TEST_SUITE_P(Holds, StampHoldTest, ::testing::Values(HoldCase{0.2, false}, HoldCase{0.6, true}));

TEST_F(StampOnCanvasTest, AQuickEraserTapHidesAStampAndUndoShowsIt) {
  TapButtons(1);
  StampObject* stamp = Stamps()[0];
  drawer->ChangeDrawingModeToEraser(true);
  Down(Centre(stamp));
  Seconds(0.1);
  Up();
  Frames(1);
  EXPECT_TRUE(Stamps().empty());
  EXPECT_EQ(drawer->UndoStack().back().action, UndoAction::RemoveStamp);
  drawer->UndoLastDraw();
  ASSERT_EQ(Stamps().size(), 1u);
  // The same object returns: erasing hides a stamp and does not destroy it, which keeps pointers
  // to it valid for undo.
  EXPECT_EQ(Stamps()[0], stamp);
}

TEST_F(StampOnCanvasTest, TheHandleTurnsAndResizesTheStampWithinAFifthAndFourFifthsOfTheCanvas) {
  TapButtons(1);
  StampObject* stamp = Stamps()[0];
  Frames(1);
  auto handleCorners = stamp->ToolsetHandles[0]->transform()->GetWorldCorners();
  // The mean of two opposite corners is the centre, whatever the handle's rotation.
  Vec2 handle{(handleCorners[0].x + handleCorners[2].x) / 2, (handleCorners[0].y + handleCorners[2].y) / 2};
  Vec2 centre = Centre(stamp);
  auto onScreenWidth = [&] { return stamp->ContainerRectSizeDelta().x * stamp->transform()->lossyScale().x; };
  Down(handle);
  // Straight out along the diagonal, far beyond the largest size: it grows to four fifths at most.
  for (int i = 1; i <= 20; ++i) Move(centre + (handle - centre) * (1 + 0.25f * i));
  EXPECT_LE(onScreenWidth(), 0.8f * CanvasWidth() + 0.5f);
  // Steps past the limit are refused, not trimmed, so the width may stop a little short of four
  // fifths.
  EXPECT_GT(onScreenWidth(), 0.7f * CanvasWidth());
  // A quarter turn about the centre at the same distance turns it.
  Vec2 out = (handle - centre) * 6;
  for (int i = 1; i <= 10; ++i) {
    float a = 1.5707964f * static_cast<float>(i) / 10;
    // Ten steps of 9 degrees on a circle through the last point of the pull, so the distance stays
    // the same and the stamp turns without growing.
    Move(centre + Vec2{out.x * std::cos(a) - out.y * std::sin(a), out.x * std::sin(a) + out.y * std::cos(a)});
  }
  EXPECT_NEAR(stamp->ContainerRectRotationZ(), 90, 1);
  Up();
  Frames(1);
  EXPECT_FALSE(stamp->UsingRotateResizeTool());
  EXPECT_EQ(manager->StampInEditMode(), stamp);
}

TEST_F(StampOnCanvasTest, ClearingRemovesTheStampsForgetsTheEditedOneAndRestartsTheGrid) {
  TapButtons(2);
  drawer->BtnConfirmedClearTheCanvas();
  Frames(1);
  EXPECT_TRUE(Stamps().empty());
  EXPECT_FALSE(manager->IsStampInEditMode());
  // The zoom no longer calls the destroyed stamps.
  ZoomContainer::Instance()->SetZoom(2);
  Frames(1);
  drawer->ChangeDrawingModeToStamp(true);
  TapButtons(1);
  // Without the restart this would be the grid's third place, at x 732. The zoom of 2 does not
  // shift it, as the grid counts in screen points.
  EXPECT_EQ(Centre(Stamps()[0]), (Vec2{348, 1472}));
}

TEST_F(StampOnCanvasTest, SavedStampsComeBackInTheirStackingOrderWithoutAnUnknownPicture) {
  StampSaveObject flipped(0.5f, 0.5f, 0.25f, 0.25f, 30, -1, 1, "common_sheet_2", 2);
  StampSaveObject bottom(0.25f, 0.25f, 0.25f, 0.25f, 0, 1, 1, "General stamps_flowers_1", 0);
  StampSaveObject unknown(0.75f, 0.75f, 0.25f, 0.25f, 0, 1, 1, "Stampsheet/Common/common_sheet", 1);
  // Drops whatever the setup logged, so that the count below belongs to the restoring alone.
  problems.clear();
  // The records are handed over in the order 2, 1, 0, so the result shows that the saved order
  // decides and not the place in the list.
  Coloring::Instance()->AddStampsAndTextsToTheScene({}, {flipped, unknown, bottom});
  EXPECT_EQ(Names(), (std::vector<std::string>{"General stamps_flowers_1", "common_sheet_2"}));
  EXPECT_EQ(Stamps()[1]->FlipX(), -1);
  EXPECT_FLOAT_EQ(Stamps()[1]->ContainerRectRotationZ(), 30);
  EXPECT_FALSE(manager->IsStampInEditMode());
  // Restoring is no step of the user's, so there is nothing to undo.
  EXPECT_EQ(UndoCount(), 0u);
  ASSERT_EQ(problems.size(), 2u);  // the record, then the session's line
  EXPECT_NE(problems[0].find("Stampsheet/Common/common_sheet"), std::string::npos);
}

TEST_F(StampOnCanvasTest, SavingRecordsTheShownStampsInOneStackingOrderAndEndsTheEditing) {
  TapButtons(3);
  Stamps()[1]->FlipOnXAxis();
  // The deleted stamp leaves the visible list, so the flipped one moves from index 1 to 0, and it
  // is the first record below.
  Stamps()[0]->DeleteActiveStamp();
  Tap(ButtonCentre(3));
  ASSERT_TRUE(manager->IsStampInEditMode());
  StampAndTextRecords records = StampAndTextRecordsForSaving();
  EXPECT_FALSE(manager->IsStampInEditMode());
  ASSERT_EQ(records.stamps.size(), 3u);
  EXPECT_TRUE(records.texts.empty());
  const char* names[] = {"General stamps_flowers_2", "General stamps_flowers_3", "General stamps_flowers_4"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(records.stamps[i].spriteName, names[i]);
    // Numbered afresh from 0 without a gap for the deleted stamp.
    EXPECT_EQ(records.stamps[i].sortingOrder, i);
  }
  EXPECT_EQ(records.stamps[0].flipX, -1.0f);
  // Read back where it was saved, it comes back at the same place.
  Vec2 before = Centre(Stamps()[0]);
  drawer->ClearObjects();
  Frames(1);
  Coloring::Instance()->AddStampsAndTextsToTheScene({}, records.stamps);
  ASSERT_EQ(Stamps().size(), 3u);
  // The place went through fractions of the layer and back, so half a pixel of rounding is
  // allowed.
  EXPECT_NEAR(Centre(Stamps()[0]).x, before.x, 0.5f);
  EXPECT_NEAR(Centre(Stamps()[0]).y, before.y, 0.5f);
  EXPECT_EQ(Stamps()[0]->FlipX(), -1);
}

}  // namespace
}  // namespace canvas_test
