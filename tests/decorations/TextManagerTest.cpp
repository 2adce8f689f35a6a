// The text manager on a small scene: a 1080 x 1920 screen, the shared container on a canvas, a
// text template like the app's and the font bar's two contents. Typing goes through the engine's
// input into the on-screen keyboard, as a user's keys would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decorations/FontTable.h"
#include "decorations/TextDrawer.h"
#include "decorations/TextManager.h"
#include "decorations/TextObject.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenKeyboard.h"
#include "platform/ui/Text.h"
#include "tests/support/SceneSingletons.h"
#include "tests/support/ShippedTerms.h"

namespace {

using eng::GameObject;

// The members build the scene through their initialisers, which run in the order of declaration:
// singletons reset, engine, scene, canvas, container, font contents, manager, then a first frame.
// Moving a member above one it uses would make it read something not yet built.
class TextManagerTest : public ::testing::Test {
 protected:
  test_support::ShippedTerms terms;
  // The comma expression runs the resets as part of member initialisation, ahead of the engine and
  // scene; a constructor body would run too late for that.
  int reset = (ResetSceneSingletonsForTests(), TextManager::ResetForTests(), 0);
  eng::Engine engine{eng::ScreenFacts{1080, 1920, 160, {0, 0, 1080, 1920}}};
  eng::Scene& scene = engine.CreateScene("Test");
  GameObject* root = MakeRoot();
  GameObject* container = Rect("TextAndStampContainer", root->transform(), {1080, 1920});
  GameObject* latinContent = Rect("FontPanelContentLatin", root->transform(), {});
  GameObject* nonLatinContent = Rect("FontPanelContentNonLatin", root->transform(), {});
  TextManager* manager = MakeManager();
  int started = (Frame(), 0);  // the canvas laid out and the manager started

  // The body runs before the members are destroyed, so the manager is reset while the engine and
  // scene still exist.
  ~TextManagerTest() override { TextManager::ResetForTests(); }

  GameObject* MakeRoot() {
    GameObject* g = GameObject::CreateIn(scene, "Canvas");
    g->SetLayer(eng::Layers::NameToLayer("UI"));
    g->AddComponent<eng::Canvas>();
    return g;
  }

  static GameObject* Rect(const std::string& name, eng::Transform* parent, eng::Vec2 size) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform()->MakeRect();
    g->transform()->SetSizeDelta(size);
    return g;
  }

  // The manager calls this function to make a text under the given parent. It builds the box with
  // its words, touch area and toolset, and hands these parts to the TextObject, which reaches them
  // through its fields.
  static TextObject* Template(eng::Transform* parent) {
    GameObject* box = Rect("Text", parent, {});
    auto* text = box->AddComponent<TextObject>();
    GameObject* words = Rect("TextField", box->transform(), {});
    auto* field = words->AddComponent<eng::Text>();
    eng::TextStyle style;
    style.alignment = eng::TextAlignment::Center;
    style.verticalAlignment = eng::TextVerticalAlignment::Middle;
    field->SetStyle(style);
    // The words let touches through; the invisible touch area, on its own layer, catches them
    // instead.
    field->SetRaycastTarget(false);
    text->textField = field;
    GameObject* area = Rect("TouchArea", box->transform(), {});
    area->SetLayer(eng::Layers::NameToLayer(TextManager::TEXT_AREA_LAYER));
    area->AddComponent<eng::Image>()->SetColor(eng::Color::Clear());
    text->raycastCatcher = area;
    text->toolset = Rect("Toolset", box->transform(), {});
    // The toolset starts hidden and shows while the text is edited.
    text->toolset->SetActive(false);
    for (const char* name : {"Bold", "Italic", "Underline"}) {
      auto* icon = Rect(name, text->toolset->transform(), {10, 10})->AddComponent<eng::Image>();
      (name[0] == 'B' ? text->boldButtonImage : name[0] == 'I' ? text->italicButtonImage : text->underlineButtonImage) =
          icon;
    }
    // The first colour is for a style that is off, the second for one that is on.
    text->styleButtonColors = {eng::Color::Black(), eng::Color::White()};
    return text;
  }

  // As the object is inactive while the fields are set, the manager becomes active with its
  // template, container and both font contents known.
  TextManager* MakeManager() {
    GameObject* object = GameObject::CreateIn(scene, "TextManager");
    object->SetActive(false);
    auto* m = object->AddComponent<TextManager>();
    m->textTemplate = &Template;
    m->textContainerParent = container;
    m->fontPanelContentLatin = latinContent;
    m->fontPanelContentNonLatin = nonLatinContent;
    object->SetActive(true);
    return m;
  }

  void Frame() { engine.Frame(1.0 / 60); }
  // Hands the text to the engine's input and runs one frame, in which an open keyboard takes it
  // in. With no keyboard open the text goes nowhere.
  void Type(const std::string& text) {
    engine.input().TextTyped(text);
    Frame();
  }
  void Key(eng::Key key) {
    engine.input().KeyPress(key);
    Frame();
  }
  // A new text at the default place, set up, with its keyboard open.
  TextObject* NewText() {
    // The empty position asks for the default place. Making the text only requests the keyboard,
    // so a frame runs to set the text up before the request is carried out.
    TextObject* text = manager->InstantiateText({}, eng::Color::Black(), nullptr);
    Frame();
    manager->OpenKeyboardIfRequested();
    return text;
  }
  std::string Example() const { return manager->InitialText(); }
};

TEST_F(TextManagerTest, ANewTextShowsTheExampleAtTheMiddleTwoThirdsUpWithTheKeyboardOpen) {
  TextObject* text = NewText();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(Example(), "Your text");
  EXPECT_EQ(text->Text(), Example());
  // Half of 1080 is 540 and two thirds of 1920 is 1280, with y counted upwards from the bottom.
  EXPECT_EQ(text->transform()->position(), (eng::Vec3{540, 1280, 0}));
  EXPECT_EQ(manager->TextInEditMode(), text);
  EXPECT_TRUE(manager->IsKeyboardOpen());
  EXPECT_EQ(manager->Keyboard()->text(), "");  // the example is not there to be deleted first
  EXPECT_TRUE(engine.input().textInputActive());
  // The box shrank to the words, which still fill it.
  eng::Vec2 size = text->ContainerRectSizeDelta(), words = text->RenderedValues();
  EXPECT_LE(size.x, 648.5f);
  EXPECT_NEAR(words.x, size.x, 2);
  // The touch area is exactly as wide as the drawn words, so a touch beside them does not hit the
  // text.
  EXPECT_EQ(text->raycastCatcher->transform()->sizeDelta().x, words.x);
}

struct KeyboardCase {
  const char* name;
  std::vector<std::string> typed;  // each entry a frame's typing; "\b" is a Backspace
  eng::Key end;
  const char* shown;  // null: the example text
};

TEST_F(TextManagerTest, WhatAClosedKeyboardLeavesInTheText) {
  const KeyboardCase cases[] = {
      {"enter keeps the words", {"Hi", " there"}, eng::Key::Enter, "Hi there"},
      {"escape ends typing and keeps the words", {"abc"}, eng::Key::Escape, "abc"},
      {"an emptied text shows the example", {"abc", "\b", "\b", "\b"}, eng::Key::Enter, nullptr},
      {"a cancelled empty text shows the example", {"x", "\b"}, eng::Key::Escape, nullptr},
      {"blanks of any kind are empty", {" \t\u00A0\u3000"}, eng::Key::Enter, nullptr},
      {"markup stays as typed", {"<b>&amp;"}, eng::Key::Enter, "<b>&amp;"},
      {"nothing typed keeps the example", {}, eng::Key::Enter, nullptr},
  };
  // A case gets its own new text and ends its editing, so no words carry over. For the emptied
  // text, "abc" and three Backspaces leave "ab", "a" and then nothing, which brings the example
  // back.
  for (const KeyboardCase& c : cases) {
    TextObject* text = NewText();
    for (const std::string& typed : c.typed) {
      // Backspace reaches the input as a key press, not as typed text, so its marker is translated
      // here.
      if (typed == "\b") Key(eng::Key::Backspace);
      else Type(typed);
    }
    Key(c.end);
    EXPECT_FALSE(manager->IsKeyboardOpen()) << c.name;
    EXPECT_EQ(manager->TextInEditMode(), text) << c.name;  // typing ended, editing did not
    EXPECT_EQ(text->Text(), c.shown ? std::string(c.shown) : Example()) << c.name;
    // Words of no width would leave nothing to tap, and the text could not be opened again.
    EXPECT_GT(text->raycastCatcher->transform()->sizeDelta().x, 1) << c.name;  // it can still be touched
    manager->DeactivateTextEditMode(false, false);
  }
}

TEST_F(TextManagerTest, TheImesCompositionShowsInTheTextUntilItIsCommitted) {
  TextObject* text = NewText();
  // Text still being composed already shows and already decides the script, before the user has
  // committed it.
  engine.input().TextComposition("\u306B\u307B", 2);
  Frame();
  EXPECT_EQ(text->Text(), "\u306B\u307B");
  EXPECT_TRUE(text->IsNonLatin());
  // The composition is emptied before the committed text arrives. Both happen ahead of the same
  // frame, so the text goes straight from the composed characters to the final ones and never
  // holds both.
  engine.input().TextComposition("", 0);
  Type("\u65E5\u672C");
  EXPECT_EQ(text->Text(), "\u65E5\u672C");
  Key(eng::Key::Enter);
  EXPECT_EQ(text->Text(), "\u65E5\u672C");
}

TEST_F(TextManagerTest, TheKeyboardClosesWhenEditingEndsSoTypingNeverLandsInTheNextText) {
  TextObject* first = NewText();
  Type("one");
  // Making a second text while the first is being typed ends the first one's editing and closes
  // its keyboard. "two" then has no keyboard to land in, and both texts stay as they were.
  TextObject* second = manager->InstantiateText({}, eng::Color::Black(), nullptr);
  EXPECT_FALSE(manager->IsKeyboardOpen());
  EXPECT_FALSE(engine.input().textInputActive());
  Type("two");
  EXPECT_EQ(first->Text(), "one");
  EXPECT_EQ(second->Text(), Example());

  // Once the keyboard is opened again, typing reaches the second text; "y" comes after its editing
  // has ended and is dropped.
  manager->OpenKeyBoard();
  Type("x");
  manager->DeactivateTextEditMode(false, false);
  Type("y");
  EXPECT_EQ(second->Text(), "x");
}

TEST_F(TextManagerTest, EveryScriptIsDrawnWithRealGlyphsInTheFontItCallsFor) {
  struct Step {
    const char* typed;
    bool nonLatin;
    const char* font;
  };
  // Lato has Cyrillic and Greek; Arabic and CJK need the non-Latin font.
  const Step steps[] = {
      {"Hello", false, "Lato"},
      {"\u041F\u0440\u0438\u0432\u0435\u0442", false, "Lato"},
      {"\u0393\u03B5\u03B9\u03AC", false, "Lato"},
      {"\u0645\u0631\u062D\u0628\u0627", true, "Noto Sans"},
      {"\u4F60\u597D\u4E16\u754C", true, "Noto Sans"},
      {"123 !?", false, "Lato"},  // digits and signs alone give the Latin font back
      {"Hello", false, "Lato"},
  };
  // Chosen before the text is made, so this is the font the text starts in and returns to after a
  // non-Latin step.
  manager->SetActiveFont("Lato");
  TextObject* text = NewText();
  for (const Step& step : steps) {
    // Replaces the keyboard's whole content, so a step does not add to the one before. The text
    // stays the same throughout, which tests switching fonts in both directions.
    manager->Keyboard()->SetText(step.typed);
    Frame();
    EXPECT_EQ(text->Text(), step.typed);
    EXPECT_EQ(text->IsNonLatin(), step.nonLatin) << step.typed;
    EXPECT_EQ(text->Font(), step.font) << step.typed;
    // Exactly one of the two font contents is active, matching the script of the edited text.
    EXPECT_EQ(nonLatinContent->activeSelf(), step.nonLatin) << step.typed;
    EXPECT_EQ(latinContent->activeSelf(), !step.nonLatin) << step.typed;
    const eng::TextExtents& drawn = text->textField->Measure();
    EXPECT_EQ(drawn.unknownGlyphs, 0) << step.typed;
    // 0xD9 is the first UTF-8 byte of the Arabic step's opening letter. The other steps begin with
    // different bytes, so only the Arabic one is expected to run from right to left.
    EXPECT_EQ(drawn.rightToLeft, step.typed[0] == '\xD9') << step.typed;
  }
}

TEST_F(TextManagerTest, ATextMadeAfterANonLatinOneStartsNonLatin) {
  NewText();
  manager->Keyboard()->SetText("\u65E5\u672C\u8A9E");
  Frame();
  manager->DeactivateTextEditMode(false, false);
  // The manager remembers the script after editing has ended, and the next text takes it over even
  // though its example is in Latin letters. The non-Latin font therefore needs glyphs for those
  // too, as the last check shows.
  EXPECT_TRUE(manager->IsLastTextNonLatin());
  TextObject* next = NewText();
  EXPECT_TRUE(next->IsNonLatin());
  EXPECT_EQ(next->Font(), decorations::kNonLatinFont);
  EXPECT_EQ(next->textField->Measure().unknownGlyphs, 0);
}

// Bold is 1, italic 2 and underline 4, and a press flips its own bit. Bold, italic, italic gives
// 1, 3 and back to 1, and the order of presses does not matter. An icon is white while its bit is
// set and black otherwise.
TEST_F(TextManagerTest, StyleButtonsToggleTheirBitAndLightTheirIcons) {
  struct Case {
    std::vector<const char*> presses;
    int style;
  };
  const Case cases[] = {
      {{"Bold"}, 1},
      {{"Bold", "Italic"}, 3},
      {{"Italic", "Bold"}, 3},
      {{"Bold", "Italic", "Italic"}, 1},
      {{"Underline", "Bold", "Italic"}, 7},
      {{"Bold", "Bold"}, 0},
  };
  for (const Case& c : cases) {
    TextObject* text = NewText();
    for (const char* press : c.presses) manager->SetFontStyle(press, text, -1);
    EXPECT_EQ(text->FontStyleBits(), c.style) << c.presses.size();
    EXPECT_EQ(text->boldButtonImage->color(), (c.style & 1) ? eng::Color::White() : eng::Color::Black());
    EXPECT_EQ(text->italicButtonImage->color(), (c.style & 2) ? eng::Color::White() : eng::Color::Black());
    EXPECT_EQ(text->underlineButtonImage->color(), (c.style & 4) ? eng::Color::White() : eng::Color::Black());
    manager->DeactivateTextEditMode(false, false);
  }
}

TEST_F(TextManagerTest, EditingLooksOutlinedAndEndsPlainWithOneUndoEntryOnlyForAChange) {
  TextObject* text = NewText();
  // Enter closes the keyboard but not edit mode, so the outline and the toolset must still be
  // there.
  Key(eng::Key::Enter);
  EXPECT_EQ(text->Material(), FontMaterial::Outline);
  EXPECT_TRUE(text->toolset->activeSelf());
  // Counted once the text exists, so its creation entry is part of the base and only later edits
  // can raise the number.
  size_t entries = DrawerMain::Instance()->UndoStack().size();
  manager->DeactivateTextEditMode(false, false);
  EXPECT_EQ(text->Material(), FontMaterial::Normal);
  EXPECT_FALSE(text->toolset->activeSelf());
  EXPECT_EQ(DrawerMain::Instance()->UndoStack().size(), entries);  // the new text's own entry only

  // Opening a text and letting it go unchanged must not add an undo step that does nothing.
  manager->ActivateTextEditMode(text, false);
  manager->DeactivateTextEditMode(false, false);
  EXPECT_EQ(DrawerMain::Instance()->UndoStack().size(), entries);

  manager->ActivateTextEditMode(text, false);
  manager->OpenKeyBoard();
  Type("Changed");
  manager->DeactivateTextEditMode(false, false);
  ASSERT_EQ(DrawerMain::Instance()->UndoStack().size(), entries + 1);
  const UndoStackObject& entry = DrawerMain::Instance()->UndoStack().back();
  EXPECT_EQ(entry.action, UndoAction::ChangeText);
  // The entry holds the words from before the edit, which an undo needs to put back; "Changed" is
  // on the text itself.
  EXPECT_EQ(entry.text, Example());
}

TEST_F(TextManagerTest, TheToolWritesInTheChosenColourAndRecoloursTheEditedText) {
  auto* tool = GameObject::CreateIn(scene, "textDrawerObject")->AddComponent<TextDrawer>();
  const eng::Color blue{0.2f, 0.6f, 0.9f, 1}, red{0.8f, 0.1f, 0.1f, 1};
  DrawerMain::Instance()->ChangeCurColor(blue);
  // Beginning a stroke with the text tool makes a new text in the drawer's current colour and puts
  // it in edit mode.
  tool->DrawBegin({}, 0);
  TextObject* text = manager->TextInEditMode();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->TextColor(), blue);
  DrawerMain::Instance()->ChangeCurColor(red);
  // The tool reads the drawer's current colour and gives it to the text in edit mode. With none
  // being edited, as in the last call below, no text changes.
  tool->ChangeColor();
  EXPECT_EQ(text->TextColor(), red);
  manager->DeactivateTextEditMode(false, false);
  DrawerMain::Instance()->ChangeCurColor(blue);
  tool->ChangeColor();
  EXPECT_EQ(text->TextColor(), red);  // a text let go keeps its colour
}

TEST_F(TextManagerTest, UndoTakesATextBackAndClearingLeavesNothingEdited) {
  TextObject* removed = NewText();
  manager->DeactivateTextEditMode(false, false);
  // Stands in for a removal: the text is hidden but not destroyed, so the undo only has to show it
  // again.
  removed->gameObject()->SetActive(false);
  manager->UndoRemoveText(removed->gameObject());
  EXPECT_TRUE(removed->gameObject()->activeSelf());

  TextObject* created = NewText();
  // Undoing a creation destroys the text. Edit mode and the keyboard end at once, while the object
  // is checked after a frame, through a reference that turns false when it is gone.
  eng::Ref<TextObject> createdRef = created;
  manager->UndoCreateText(created->gameObject());
  EXPECT_FALSE(manager->IsTextInEditMode());
  EXPECT_FALSE(manager->IsKeyboardOpen());
  Frame();
  EXPECT_FALSE(createdRef);
  // The one text left is the first, brought back above.
  EXPECT_EQ(manager->VisibleTexts().size(), 1u);

  NewText();
  // Clearing while a text is edited must end the editing and close the keyboard at once; the texts
  // themselves are counted after the next frame.
  manager->ClearObjects();
  EXPECT_FALSE(manager->IsTextInEditMode());
  EXPECT_FALSE(manager->IsKeyboardOpen());
  Frame();
  EXPECT_TRUE(manager->VisibleTexts().empty());
}

}  // namespace
