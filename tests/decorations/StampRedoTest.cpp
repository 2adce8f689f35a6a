/*
 * Drives stamps through placing, editing, deleting, undoing and redoing on a full canvas scene,
 * and compares what is visible at each point. The fixture adds a stamp manager to the scene, opens
 * a page and puts the drawer in stamp mode. Its helpers act on the manager as a user's taps would,
 * while undo and redo go through the drawer, so the tests cover the path between the two. Frames
 * run between the steps, because edit mode and the removal of objects need them to take effect.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "colour/UndoClickShow.h"
#include "decorations/StampDrawer.h"
#include "decorations/StampManager.h"
#include "decorations/StampObject.h"
#include "decorations/TextManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/canvas/CanvasSceneFixture.h"

namespace canvas_test {
namespace {

GameObject* RectIn(const std::string& name, Transform* parent, const char* layer) {
  GameObject* g = GameObject::Create(name, parent);
  g->SetLayer(eng::Layers::NameToLayer(layer));
  g->transform()->MakeRect();
  // Both anchors sit at the parent's centre, so the rect keeps its own size instead of stretching
  // with the parent.
  g->transform()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  return g;
}

// A stamp as the scene's template makes it, without handles: the picture filling the container,
// the frame hidden.
StampObject* PlainStamp(Transform* parent) {
  GameObject* box = RectIn("Stamp", parent, StampManager::STAMP_LAYER);
  auto* stamp = box->AddComponent<StampObject>();
  GameObject* picture = RectIn("StampImage", box->transform(), StampManager::STAMP_LAYER);
  picture->transform()->SetAnchors({0, 0}, {1, 1});
  stamp->stampImage = picture->AddComponent<eng::Image>();
  stamp->toolset = RectIn("Toolset", box->transform(), "UI");
  return stamp;
}

// The canvas with the stamp sheets and the stamp manager (no bar), a page open; a stamp is made
// as a bar button's tap makes it, on the spawn grid, and let go.
class StampRedoTest : public CanvasScene {
 protected:
  // The order matters: the singletons are cleared before a new manager exists, the stamp sheets
  // are in the test's resource folder before pictures are asked for, and stamp mode is switched on
  // once a page is open.
  StampRedoTest() {
    StampManager::ResetForTests();
    TextManager::ResetForTests();
    std::filesystem::copy(std::string(MANDALA_RESOURCES) + "/Stampsheet", resources / "Stampsheet",
                          std::filesystem::copy_options::recursive);
    BuildStampManager();
    drawer = StartDispatcher();
    WriteRingPage("ring");
    Open("ring");
    drawer->ChangeDrawingModeToStamp(true);
    Frames(1);
  }
  ~StampRedoTest() override {
    StampManager::ResetForTests();
    TextManager::ResetForTests();
  }

  // The manager's object stays inactive until its fields are set, so whatever it does on becoming
  // active finds its drawer, container and template in place. The background and the manager are
  // given the same container.
  void BuildStampManager() {
    Transform* content = GameObject::FindIncludingInactive("CanvasContent")->transform();
    GameObject* container = GameObject::Create("TextAndStampContainer", content);
    container->transform()->MakeRect();
    CanvasBackground::Instance()->textAndStampContainer = container;
    GameObject* object = GameObject::CreateIn(scene, "StampManager");
    object->SetActive(false);
    manager = object->AddComponent<StampManager>();
    manager->stampDrawer = GameObject::CreateIn(scene, "stampDrawerObject")->AddComponent<StampDrawer>();
    manager->stampContainerParent = container;
    manager->stampTemplate = &PlainStamp;
    object->SetActive(true);
  }

  // Returns a pointer the caller does not own. The stamp can be destroyed once it is undone and
  // the redo list is emptied, so a test that goes that far must hold an eng::Ref instead.
  StampObject* Place(const char* picture) {
    StampObject* stamp = manager->InstantiateStamp(manager->GetSprite(picture), {});
    Frames(2);
    manager->DeactivateStampEditMode(false, false);
    Frames(1);
    return stamp;
  }
  // Runs the change between entering and leaving edit mode, which is what puts a ChangeStamp entry
  // on the undo stack. An empty change counts too: selecting the lower stamp brings it to the
  // front.
  void Edit(StampObject* stamp, const std::function<void()>& change) {
    manager->ActivateStampEditMode(stamp, false);
    Frames(2);
    change();
    manager->DeactivateStampEditMode(false, false);
    Frames(1);
  }

  // What a user sees of the stamps: each shown one's picture, centre, size, turn and flips, bottom first.
  std::string Shown() const {
    // The order of the entries is part of the result: raising the flower over the leaf changes
    // only which one comes last. Numbers are printed with six decimals, so equal strings mean
    // positions, sizes and turns that agree to that precision.
    std::string out;
    for (StampObject* stamp : manager->VisibleStamps()) {
      eng::Vec3 p = stamp->transform()->position();
      eng::Vec2 size = stamp->ContainerRectSizeDelta();
      out += stamp->SpriteName() + " at " + std::to_string(p.x) + "," + std::to_string(p.y) + " size " +
             std::to_string(size.x) + "x" + std::to_string(size.y) + " turn " +
             std::to_string(stamp->ContainerRectRotationZ()) + " flip " + std::to_string(stamp->FlipX()) + "," +
             std::to_string(stamp->FlipY()) + "; ";
    }
    return out;
  }

  DrawerMain* drawer = nullptr;
  StampManager* manager = nullptr;
  const char* const flower = "General stamps_flowers_1";
  const char* const leaf = "General stamps_flowers_2";
};

// One undoable action, run after a flower and a leaf have been placed, with the kind of entry it
// must leave on top of the undo stack.
struct StampCase {
  const char* name;
  UndoAction kind;
  std::function<void()> act;
};

TEST_F(StampRedoTest, EveryStampKindRedoneShowsTheStampsAsBeforeItsUndo) {
  // Declared ahead of the cases because their lambdas capture these by reference; the loop fills
  // them anew before it runs a case.
  StampObject* below = nullptr;
  StampObject* above = nullptr;
  const std::vector<StampCase> cases = {
      {"placing", UndoAction::CreateStamp, [&] { Place(leaf); }},
      {"moving, turning and flipping", UndoAction::ChangeStamp,
       [&] {
         Edit(above, [&] {
           manager->SetPosition({300, 900, 0});
           above->transform()->SetLocalRotation(30);
           above->FlipOnXAxis();
         });
       }},
      {"bringing the lower one on top", UndoAction::ChangeStamp, [&] { Edit(below, [] {}); }},
      {"deleting", UndoAction::RemoveStamp,
       [&] {
         manager->ActivateStampEditMode(above, false);
         Frames(2);
         above->DeleteActiveStamp();
         Frames(1);
       }},
  };
  for (const StampCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the stamps of the previous case, so Shown() starts from just the two placed next.
    drawer->ClearCanvas();
    Frames(1);
    below = Place(flower);
    above = Place(leaf);
    c.act();
    ASSERT_FALSE(drawer->UndoStack().empty());
    EXPECT_EQ(drawer->UndoStack().back().action, c.kind);
    const std::string done = Shown();
    drawer->UndoLastDraw();
    Frames(1);
    const std::string undone = Shown();
    // Without this check, an action with no visible effect would pass the comparisons below.
    EXPECT_NE(undone, done);
    drawer->RedoLastDraw();
    Frames(1);
    EXPECT_EQ(Shown(), done);
    // The second undo shows that the redo put back a working undo entry, not just the picture.
    drawer->UndoLastDraw();
    Frames(1);
    EXPECT_EQ(Shown(), undone);
  }
}

TEST_F(StampRedoTest, AStampPlacedAgainAfterAnUndoEmptiesTheRedoListAndTheUndoneStampGoes) {
  // The reference turns false when the stamp is destroyed, which a plain pointer could not show.
  eng::Ref<StampObject> first = Place(flower);
  drawer->UndoLastDraw();
  Frames(1);
  // An undone stamp still exists, since a redo would have to bring it back.
  ASSERT_TRUE(first);
  Place(leaf);
  EXPECT_FALSE(drawer->CanRedo());
  Frames(1);
  EXPECT_FALSE(first);
  // With the list empty this redo must change nothing: the leaf stays the only stamp.
  drawer->RedoLastDraw();
  Frames(1);
  ASSERT_EQ(manager->VisibleStamps().size(), 1u);
  EXPECT_EQ(manager->VisibleStamps()[0]->SpriteName(), leaf);
}

// The redo button as the top bars make it: greyed while there is nothing to redo.
TEST_F(StampRedoTest, TheRedoButtonCanBeTappedOnlyWhileThereIsSomethingToRedo) {
  GameObject* object = GameObject::Create("Redo", GameObject::Find("TopBar")->transform());
  auto* button = object->AddComponent<eng::Button>();
  object->AddComponent<undoClickShow>()->isRedo = true;
  Frames(1);
  EXPECT_FALSE(button->IsInteractable());
  Place(flower);
  Place(leaf);
  EXPECT_FALSE(button->IsInteractable());
  drawer->UndoLastDraw();
  // No frame runs after the undo, so the button has to follow the redo list within the call
  // itself.
  EXPECT_TRUE(button->IsInteractable());
  drawer->UndoLastDraw();
  drawer->RedoLastDraw();
  // Two undos and one redo leave one step to redo, so the button stays live; the next redo uses it
  // up.
  EXPECT_TRUE(button->IsInteractable());
  drawer->RedoLastDraw();
  EXPECT_FALSE(button->IsInteractable());
  drawer->UndoLastDraw();
  // One undone step is waiting here, and clearing the canvas must drop it.
  drawer->ClearCanvas();
  EXPECT_FALSE(button->IsInteractable());
}

}  // namespace
}  // namespace canvas_test
