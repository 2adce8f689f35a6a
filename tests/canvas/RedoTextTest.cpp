// Redo of the text kinds on the text manager's small scene: a 1080 x 1920 screen, the container on
// a canvas, a text template like the app's, and the dispatcher whose history the texts record on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "canvas/DrawerMain.h"
#include "decorations/TextManager.h"
#include "decorations/TextObject.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/SceneSingletons.h"
#include "tests/support/ShippedTerms.h"

namespace {

using eng::GameObject;

// The object is turned into a rect before its size is set, since the size delta belongs to the
// rect.
GameObject* Rect(const std::string& name, eng::Transform* parent, eng::Vec2 size) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform()->MakeRect();
  g->transform()->SetSizeDelta(size);
  return g;
}

// The template function handed to the manager, which gets each new text from it. It builds a box
// with three children: the text field, a touch area and a toolset that starts hidden.
TextObject* PlainText(eng::Transform* parent) {
  GameObject* box = Rect("Text", parent, {});
  auto* text = box->AddComponent<TextObject>();
  auto* field = Rect("TextField", box->transform(), {})->AddComponent<eng::Text>();
  eng::TextStyle style;
  style.alignment = eng::TextAlignment::Center;
  style.verticalAlignment = eng::TextVerticalAlignment::Middle;
  field->SetStyle(style);
  // The field is left out of raycasts so that touches go to the touch area below, whose image is
  // fully transparent and sits on the layer the manager names for text areas.
  field->SetRaycastTarget(false);
  text->textField = field;
  GameObject* area = Rect("TouchArea", box->transform(), {});
  area->SetLayer(eng::Layers::NameToLayer(TextManager::TEXT_AREA_LAYER));
  area->AddComponent<eng::Image>()->SetColor(eng::Color::Clear());
  text->raycastCatcher = area;
  text->toolset = Rect("Toolset", box->transform(), {});
  text->toolset->SetActive(false);
  return text;
}

// The scene is built by the member initialisers, which run in the order of declaration. The resets
// come before the engine, the root and container before the manager that uses them, and the first
// frame last, so reordering the fields changes the setup.
class RedoTextTest : public ::testing::Test {
 protected:
  test_support::ShippedTerms terms;
  // The comma expression runs both resets at this point of the construction; the value is just 0
  // and has no use.
  int reset = (ResetSceneSingletonsForTests(), TextManager::ResetForTests(), 0);
  eng::Engine engine{eng::ScreenFacts{1080, 1920, 160, {0, 0, 1080, 1920}}};
  eng::Scene& scene = engine.CreateScene("Test");
  // Asleep: only its history is used here.
  DrawerMain* drawer = MakeDispatcher();
  GameObject* root = MakeRoot();
  GameObject* container = Rect("TextAndStampContainer", root->transform(), {1080, 1920});
  TextManager* manager = MakeManager();
  int started = (Frame(), 0);

  // Resets the manager's static state for the next test. A destructor's body runs before the
  // members are destroyed, so the engine and the manager still exist at this point.
  ~RedoTextTest() override { TextManager::ResetForTests(); }

  DrawerMain* MakeDispatcher() {
    GameObject* object = GameObject::CreateIn(scene, "DrawerMain");
    // Deactivated before the component is added, so the dispatcher is never on an active object.
    object->SetActive(false);
    return object->AddComponent<DrawerMain>();
  }
  GameObject* MakeRoot() {
    GameObject* g = GameObject::CreateIn(scene, "Canvas");
    g->SetLayer(eng::Layers::NameToLayer("UI"));
    g->AddComponent<eng::Canvas>();
    return g;
  }
  TextManager* MakeManager() {
    GameObject* object = GameObject::CreateIn(scene, "TextManager");
    // The object stays inactive until the template, the container and both font panels are set, so
    // the manager does not become active without them.
    object->SetActive(false);
    auto* m = object->AddComponent<TextManager>();
    m->textTemplate = &PlainText;
    m->textContainerParent = container;
    m->fontPanelContentLatin = Rect("FontPanelContentLatin", root->transform(), {});
    m->fontPanelContentNonLatin = Rect("FontPanelContentNonLatin", root->transform(), {});
    object->SetActive(true);
    return m;
  }

  void Frame() { engine.Frame(1.0 / 60); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // A new text, its words typed unless there are none (it shows the example), let go.
  TextObject* Place(const std::string& words) {
    TextObject* text = manager->InstantiateText({}, eng::Color::Black(), nullptr);
    Frames(3);
    manager->OpenKeyboardIfRequested();
    if (!words.empty()) {
      engine.input().TextTyped(words);
      Frame();
      engine.input().KeyPress(eng::Key::Enter);
      Frames(3);
    }
    // Ends edit mode whether or not words were typed, so the next step starts with no text being
    // edited.
    manager->DeactivateTextEditMode(false, false);
    Frames(3);
    return text;
  }
  // Runs `change` inside one edit session, with frames before, between and after, so several
  // changes can be made before edit mode is left.
  void Edit(TextObject* text, const std::function<void()>& change) {
    manager->ActivateTextEditMode(text, false);
    Frames(3);
    change();
    Frames(3);
    manager->DeactivateTextEditMode(false, false);
    Frames(3);
  }
  // Takes the dispatcher's method as a member pointer so that undo and redo get the same wait.
  void Step(void (DrawerMain::*step)()) {
    (drawer->*step)();
    Frames(3);
  }

  // What a user sees of the texts: each shown one's words, font, style, colour, place, size and turn.
  std::string Shown() const {
    // Only visible texts are written, so a deleted one adds nothing and no texts at all give an
    // empty string. std::to_string prints six decimals, so two states count as equal when they
    // agree to that precision, in the same order of texts.
    std::string out;
    for (TextObject* text : manager->VisibleTexts()) {
      eng::Vec3 p = text->transform()->position();
      eng::Vec2 size = text->ContainerRectSizeDelta();
      eng::Color c = text->TextColor();
      out += text->Text() + " in " + text->Font() + " style " + std::to_string(text->FontStyleBits()) + " colour " +
             std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + " at " +
             std::to_string(p.x) + "," + std::to_string(p.y) + " size " + std::to_string(size.x) + "x" +
             std::to_string(size.y) + " turn " + std::to_string(text->ContainerRectRotationZ()) + "; ";
    }
    return out;
  }
};

struct TextCase {
  const char* name;
  UndoAction kind;
  std::function<void()> act;
};

// Each case starts from one text reading "One". Placing adds a second text, so its undo leaves
// "One" alone; deleting leaves nothing shown, so its undo brings "One" back.
TEST_F(RedoTextTest, EveryTextKindRedoneShowsTheTextsAsBeforeItsUndo) {
  // The actions capture this variable by reference and the loop fills it in before each runs. A
  // capture by value would keep the null it has here.
  TextObject* text = nullptr;
  const std::vector<TextCase> cases = {
      {"placing", UndoAction::CreateText, [&] { Place(""); }},
      {"new words, style, colour and place", UndoAction::ChangeText,
       [&] {
         Edit(text, [&] {
           manager->OpenKeyBoard();
           engine.input().TextTyped("s");
           Frame();
           manager->SetFontStyle("Bold", text, -1);
           text->SetTextColor({0.9f, 0.2f, 0.1f, 1});
           manager->SetPosition({400, 700, 0});
         });
       }},
      {"deleting", UndoAction::RemoveText,
       [&] {
         manager->ActivateTextEditMode(text, false);
         Frames(3);
         text->DeleteActiveText();
         Frames(3);
       }},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Texts and history are both cleared so that neither shown texts nor entries of the previous
    // case reach this one.
    manager->ClearObjects();
    drawer->clearUndoStack();
    Frames(2);
    text = Place("One");
    c.act();
    ASSERT_FALSE(drawer->UndoStack().empty());
    EXPECT_EQ(drawer->UndoStack().back().action, c.kind);
    const std::string done = Shown();
    Step(&DrawerMain::UndoLastDraw);
    const std::string undone = Shown();
    // Without a visible difference here, a redo that did nothing would pass the next check.
    EXPECT_NE(undone, done);
    Step(&DrawerMain::RedoLastDraw);
    EXPECT_EQ(Shown(), done);
    Step(&DrawerMain::UndoLastDraw);
    EXPECT_EQ(Shown(), undone);
  }
}

}  // namespace
