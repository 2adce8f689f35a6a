// The canvas at phone size with the mandala creator: its six tools on their scene objects, the
// creator canvas under the zoom container's content, guide lines and the two looks of the button
// that makes a page. The drawing is a blank sheet of the viewport's size, as the creator's is; the
// tools are driven directly, in screen pixels, or through the dispatcher's touches.
#pragma once

#include <string>
#include <vector>

#include "creator/FreehandMandalaDrawer.h"
#include "creator/MandalaCreator.h"
#include "creator/MirroredMandalaDrawer.h"
#include "creator/ShapeMandalaDrawers.h"
#include "platform/lines/LineRenderer.h"
#include "tests/canvas/CanvasSceneFixture.h"

namespace creator_test {

using canvas_test::CanvasScene;
using eng::GameObject;
using eng::Transform;
using eng::LineRenderer;
using eng::Vec2;

class CreatorScene : public CanvasScene {
 public:
  using test_support::Gestures::Down;
  using test_support::Gestures::Drag;
  using test_support::Gestures::Move;
  using test_support::Gestures::Up;

 protected:
  CreatorScene() {
    MandalaCreator::ResetForTests();
    WriteBrushPictures();
    Transform* content = GameObject::FindIncludingInactive("CanvasContent")->transform();
    freehand = Tool<FreehandMandalaDrawer>(MandalaCreator::FREEHAND_OBJECT);
    straight = Tool<StraightLineMandalaDrawer>(MandalaCreator::STRAIGHT_OBJECT);
    ellipse = Tool<EllipseMandalaDrawer>(MandalaCreator::ELLIPSE_OBJECT);
    diamond = Tool<DiamondMandalaDrawer>(MandalaCreator::DIAMOND_OBJECT);
    triangle = Tool<TriangleMandalaDrawer>(MandalaCreator::TRIANGLE_OBJECT);
    mirror = Tool<MirroredMandalaDrawer>(MandalaCreator::MIRROR_OBJECT);
    GameObject* object = GameObject::CreateIn(scene, "MandalaCreator");
    object->SetActive(false);
    creator = object->AddComponent<MandalaCreator>();
    GameObject* surface = GameObject::Create("MandalaCreatorCanvas", content);
    surface->transform()->MakeRect();
    creator->creatorCanvas = surface->transform();
    creator->helperLinesParent = GameObject::Create("GuideLines", content)->transform();
    creator->helperLineMaster = [](Transform* parent) {
      LineRenderer* line = LineRenderer::Create("GuideLine", 2, 2, eng::LineJoins::None, parent);
      return line->gameObject();
    };
    for (PopupType type : {PopupType::Notification, PopupType::MakeColoringpageOfMandala, PopupType::SaveMandalaGoingHome}) {
      GameObject* panel = GameObject::CreateIn(scene, std::string("Popup") + PopupManager::Name(type));
      panel->SetActive(false);
      PopupManager::Instance()->RegisterPopupScreen(type, panel);
    }
    creator->activeOkButton = GameObject::CreateIn(scene, "MakePageOn");
    creator->inactiveOkButton = GameObject::CreateIn(scene, "MakePageOff");
    object->SetActive(true);
    drawer = StartDispatcher();
    Coloring::Instance()->ShowClearCanvas();
    WindowManager::Instance()->SwitchToPage(WindowManager::ScreenType::MandalCreator);
    Frames(2);
    creator->CreateAllPointsInLines();
    centre = MandalaCreator::ZoomPosition();
  }
  ~CreatorScene() override { MandalaCreator::ResetForTests(); }

  template <class T>
  T* Tool(const char* name) {
    return GameObject::CreateIn(scene, name)->AddComponent<T>();
  }

  // A stroke of `tool` through points relative to the symmetry centre.
  void Stroke(IDrawer* tool, const std::vector<Vec2>& path) {
    tool->DrawBegin(centre + path.front(), 0);
    for (size_t i = 1; i < path.size(); ++i) tool->DrawMove(centre + path[i]);
    tool->DrawEnd();
  }
  void Line(IDrawer* tool, Vec2 from, Vec2 to, int steps = 10) {
    std::vector<Vec2> path;
    for (int i = 0; i <= steps; ++i) path.push_back(Vec2::Lerp(from, to, static_cast<float>(i) / steps));
    Stroke(tool, path);
  }
  // The live line objects whose names start with `prefix`, active ones only when asked.
  int LinesNamed(const std::string& prefix, bool activeOnly = true) const {
    int count = 0;
    for (LineRenderer* line : eng::Engine::Current()->FindComponents<LineRenderer>(true))
      if (line->gameObject()->name().starts_with(prefix) && !line->gameObject()->IsDestroyRequested() &&
          (!activeOnly || line->gameObject()->activeInHierarchy()))
        ++count;
    return count;
  }
  int SymmetryRecords() const {
    int count = 0;
    for (const UndoStackObject& entry : drawer->UndoStack())
      if (entry.action == UndoAction::RemoveSymmetryLines) ++count;
    return count;
  }
  // Whether the canvas pixel under rotation-space point p is marked.
  bool Marked(Vec2 p) const {
    Vec2 c = creator->RotationToCanvasSpace(p);
    return creator->AllPointsInLines().IsLine(static_cast<int>(std::nearbyint(c.x)), static_cast<int>(std::nearbyint(c.y)));
  }

  MandalaCreator* creator = nullptr;
  DrawerMain* drawer = nullptr;
  FreehandMandalaDrawer* freehand = nullptr;
  StraightLineMandalaDrawer* straight = nullptr;
  EllipseMandalaDrawer* ellipse = nullptr;
  DiamondMandalaDrawer* diamond = nullptr;
  TriangleMandalaDrawer* triangle = nullptr;
  MirroredMandalaDrawer* mirror = nullptr;
  Vec2 centre;
};

}  // namespace creator_test
