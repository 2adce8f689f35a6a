/*
 * Checks stamps and texts placed on a picture: their starting size, their saved records and their
 * undo. For saving, an object becomes a record with sizes and positions as fractions of the
 * picture layer, and is then restored into a second object. For undo, a snapshot is taken before a
 * change, KeepUndoStackObject hands it out if something differs, and it travels through the
 * general undo entry and back before it is applied. The fixture's square of 1000 units makes the
 * fractions easy to read.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "decorations/DecorationRecords.h"
#include "decorations/DecorationUndoEntries.h"
#include "decorations/StampObject.h"
#include "decorations/TextObject.h"
#include "persistence/StampSaveObject.h"
#include "persistence/TextSaveObject.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using eng::GameObject;

// A 1080 x 1920 screen with the saved-picture layer and the shared stamp-and-text container,
// both covering the middle 1000 x 1000 at the origin of the world.
class DecorationObjectsTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared: the engine makes the scene, and Rect needs
  // the scene for the two containers. Moving them would use objects that do not exist yet.
  eng::Engine engine{eng::ScreenFacts{1080, 1920, 160, {0, 0, 1080, 1920}}};
  eng::Scene& scene = engine.CreateScene("Test");
  GameObject* layer = Rect("LoadedColoringPage", {1000, 1000});
  GameObject* container = Rect("TextAndStampContainer", {1000, 1000});
  std::shared_ptr<eng::Sprite> lastSprite;

  // Without a parent the object goes to the top of the scene. An empty size is fine for boxes that
  // get theirs later, from InitializeSize.
  GameObject* Rect(const std::string& name, eng::Vec2 size, eng::Transform* parent = nullptr) {
    GameObject* g = parent ? GameObject::Create(name, parent) : GameObject::CreateIn(scene, name);
    g->transform()->MakeRect();
    g->transform()->SetSizeDelta(size);
    return g;
  }

  // The picture object is attached before the default values hand it its sprite. lastSprite is
  // replaced by each call, so a test that needs an earlier sprite has to keep its own pointer.
  StampObject* MakeStamp(const std::string& spriteName) {
    GameObject* box = Rect("Stamp", {}, container->transform());
    auto* stamp = box->AddComponent<StampObject>();
    stamp->stampImage = Rect("Picture", {}, box->transform())->AddComponent<eng::Image>();
    lastSprite = eng::Sprite::Create(eng::Texture2D::Create(2, 2));
    lastSprite->name = spriteName;
    stamp->SetDefaultValues({100, 200, 0}, lastSprite, false);
    stamp->InitializeSize(1920, 2, 900);
    return stamp;
  }

  // Builds a black Latin text in Lato at the origin, with its word field and toolset as children
  // of the box.
  TextObject* MakeText() {
    GameObject* box = Rect("Text", {}, container->transform());
    auto* text = box->AddComponent<TextObject>();
    text->textField = Rect("Words", {}, box->transform())->AddComponent<eng::Text>();
    text->toolset = Rect("Toolset", {}, box->transform());
    text->SetDefaultValues({0, 0, 0}, eng::Color::Black(), "Lato", nullptr, false, FontSelectionMode::Latin);
    text->InitializeSize(1080, 1, {0, 0});
    return text;
  }
};

TEST_F(DecorationObjectsTest, ANewStampIs192SquareAtZoomTwoAndItsRecordKeepsTheFlip) {
  StampObject* stamp = MakeStamp("common_sheet_3");
  EXPECT_EQ(stamp->ContainerRectSizeDelta(), (eng::Vec2{192, 192}));
  stamp->FlipOnXAxis();
  stamp->SetBounceScale({0.95f, 0.95f});  // mid-bounce, when a save may happen
  StampSaveObject record = StampRecordOf(*stamp, layer->transform(), {1, 1}, 4);
  // The record holds the bare flip of -1, although the picture is scaled to -0.95 at this moment;
  // a save during the bounce must not shrink the stamp.
  EXPECT_EQ(record.flipX, -1.0f);
  EXPECT_EQ(record.flipY, 1.0f);
  EXPECT_EQ(record.spriteName, "common_sheet_3");
  // 192 / 1000 = 0.192 of the layer's width. The position is measured from the layer's left edge
  // at -500: (100 + 500) / 1000 = 0.6.
  EXPECT_FLOAT_EQ(record.width, 0.192f);
  EXPECT_FLOAT_EQ(record.relPosX, 0.6f);
  EXPECT_EQ(record.sortingOrder, 4);
  EXPECT_EQ(stamp->stampImage->transform()->localScale(), (eng::Vec3{-0.95f, 0.95f, 1}));

  RecordRestoreContext context;
  context.layer = {-500, -500, 1000, 1000};
  context.screenHeight = 1920;
  // The sprite is stored here before MakeStamp("other") replaces lastSprite. The lookup gives null
  // for an unknown name.
  std::map<std::string, std::shared_ptr<eng::Sprite>> pictures{{"common_sheet_3", lastSprite}};
  auto restored = RestoreStamp(record, context, [&pictures](const std::string& name) {
    auto it = pictures.find(name);
    return it == pictures.end() ? nullptr : it->second;
  });
  ASSERT_TRUE(restored);
  StampObject* copy = MakeStamp("other");
  copy->SetLoadedValues(*restored);
  // After loaded values, this call turns the fractions back into 0.192 * 1000 = 192 instead of
  // giving the default size of a new stamp.
  copy->InitializeSize(1920, 1, 900);
  EXPECT_EQ(copy->FlipX(), -1);
  EXPECT_EQ(copy->SpriteName(), "common_sheet_3");
  EXPECT_NEAR(copy->ContainerRectSizeDelta().x, 192, 1e-3);
  EXPECT_NEAR(copy->gameObject()->transform()->position().x, 100, 1e-3);
}

TEST_F(DecorationObjectsTest, AStampUnchangedSinceItsSnapshotAddsNoUndoEntry) {
  StampObject* below = MakeStamp("a");
  StampObject* top = MakeStamp("b");
  // Without a snapshot there is nothing to compare with, and right after one nothing differs; both
  // give an empty result.
  EXPECT_FALSE(top->KeepUndoStackObject());  // no snapshot yet
  top->CreateUndoStackObject();
  EXPECT_FALSE(top->KeepUndoStackObject());
  // Selecting the covered stamp brings it on top: a change of stacking, undone as one.
  below->CreateUndoStackObject();
  // The stacking order is the place among the container's children. The lower stamp goes from 0 to
  // 1 and the undo puts it back to 0, which moves the other up to 1 again.
  below->gameObject()->transform()->SetAsLastSibling();
  auto change = below->KeepUndoStackObject();
  ASSERT_TRUE(change);
  UndoStackObject entry = StampUndoEntry(below->gameObject(), UndoAction::ChangeStamp, *change);
  EXPECT_EQ(entry.sortingOrder, 0);
  below->ApplyUndo(StampSnapshotOf(entry));
  EXPECT_EQ(below->SortingOrder(), 0);
  EXPECT_EQ(top->SortingOrder(), 1);
}

TEST_F(DecorationObjectsTest, UndoPutsBackPlaceSizeTurnAndFlip) {
  StampObject* stamp = MakeStamp("a");
  stamp->CreateUndoStackObject();
  StampUndoStackObject before = stamp->CurrentUndoStackObject();
  eng::Transform* box = stamp->gameObject()->transform();
  box->SetLocalPosition({-30, 40, 0});
  box->SetLocalRotation(75);
  box->SetSizeDelta({500, 500});
  stamp->FlipOnYAxis();
  auto change = stamp->KeepUndoStackObject();
  ASSERT_TRUE(change);
  // The snapshot is converted to the general undo entry and back, so a field forgotten in either
  // direction would show up in the comparison below.
  stamp->ApplyUndo(StampSnapshotOf(StampUndoEntry(box->gameObject(), UndoAction::ChangeStamp, *change)));
  EXPECT_EQ(stamp->CurrentUndoStackObject(), before);
  EXPECT_EQ(stamp->FlipY(), 1);
}

TEST_F(DecorationObjectsTest, ANewTextIs648By378AndItsRecordReadsBack) {
  TextObject* text = MakeText();
  EXPECT_EQ(text->ContainerRectSizeDelta(), (eng::Vec2{648, 378}));
  text->SetTextColor({1, 0, 0, 1});
  text->SetFontStyleFromButton("Bold");
  text->SetFontStyleFromButton("Italic");
  // Markup and entities are the user's own characters: they must come back from the record
  // unchanged, neither interpreted nor escaped.
  text->SetText("<b>&amp;");
  text->gameObject()->transform()->SetSizeDelta({250, 100});
  TextSaveObject record = TextRecordOf(*text, layer->transform(), {1, 1}, 0);
  EXPECT_EQ(record.color, "1/0/0/1");
  // Bold and italic are separate bits that add up to 3, written as text.
  EXPECT_EQ(record.fontStyle, "3");
  EXPECT_EQ(record.font, "Lato");
  EXPECT_EQ(record.text, "<b>&amp;");
  EXPECT_FLOAT_EQ(record.width, 0.25f);

  RecordRestoreContext context;
  context.layer = {-500, -500, 1000, 1000};
  TextObject* copy = MakeText();
  copy->SetLoadedValues(RestoreText(record, context));
  // The loaded width wins over the default of 648: 0.25 * 1000 = 250.
  copy->InitializeSize(1080, 1, {0, 0});
  EXPECT_EQ(copy->FontStyleBits(), 3);
  EXPECT_EQ(copy->TextColor(), eng::Color(1, 0, 0, 1));
  EXPECT_EQ(copy->Text(), "<b>&amp;");
  EXPECT_NEAR(copy->ContainerRectSizeDelta().x, 250, 1e-3);
}

TEST_F(DecorationObjectsTest, AWordTheLatinFontsLackSwitchesFontsAndALatinWordReturns) {
  TextObject* text = MakeText();
  // The chosen Latin font is remembered while the fallback is in use, and it comes back with the
  // next Latin text, after the second switch as well.
  text->SetFont("Dancing Script");
  text->OnTypeText("\u0645\u0631\u062D\u0628\u0627");
  EXPECT_TRUE(text->IsNonLatin());
  EXPECT_EQ(text->Font(), "Noto Sans");
  text->OnTypeText("1 2 3");  // digits decide nothing, and give yes
  EXPECT_FALSE(text->IsNonLatin());
  EXPECT_EQ(text->Font(), "Dancing Script");
  text->OnTypeText("\u65E5\u672C");
  text->OnTypeText("Hallo");
  EXPECT_EQ(text->Font(), "Dancing Script");
}

TEST_F(DecorationObjectsTest, ABlankTextShowsTheExampleAgain) {
  TextObject* text = MakeText();
  // Empty text, plain spaces, and a wide space with a tab all count as blank.
  for (const char* typed : {"", "   ", "\u3000\t"}) {
    text->OnTypeText(typed);
    text->FinishTyping("Tap to write");
    EXPECT_EQ(text->Text(), "Tap to write") << typed;
  }
  text->OnTypeText(" hi ");
  text->FinishTyping("Tap to write");
  // The blank check does not trim: spaces around real words are kept.
  EXPECT_EQ(text->Text(), " hi ");
}

TEST_F(DecorationObjectsTest, TextUndoReturnsWordsLookAndPlace) {
  TextObject* text = MakeText();
  text->SetText("first");
  text->CreateUndoStackObject();
  EXPECT_FALSE(text->KeepUndoStackObject());
  TextUndoStackObject before = text->CurrentUndoStackObject();
  text->gameObject()->transform()->SetLocalPosition({10, 20, 0});
  text->SetTextColor({0, 1, 0, 1});
  text->SetFont("Quicksand");
  text->SetFontStyleFromButton("Underline");
  // These characters also switch the font away from Quicksand, so the undo has to restore the
  // script state together with the font, words, colour, style and place.
  text->OnTypeText("\u4F60\u597D");
  auto change = text->KeepUndoStackObject();
  ASSERT_TRUE(change);
  UndoStackObject entry = TextUndoEntry(text->gameObject(), UndoAction::ChangeText, *change);
  // The entry carries the state from before the changes, not the current one.
  EXPECT_EQ(entry.text, "first");
  EXPECT_EQ(entry.isNonLatin, 0);
  text->ApplyUndo(TextSnapshotOf(entry));
  EXPECT_TRUE(text->CurrentUndoStackObject().SameAs(before));
  EXPECT_EQ(text->Font(), "Lato");
}

TEST(DecorationUndoEntriesTest, KindsFourToNineBelongToStampsAndTexts) {
  // The loop runs past both ranges, so kinds 3 and 10 are shown to belong to neither group.
  for (int kind = 0; kind <= 10; ++kind) {
    auto action = static_cast<UndoAction>(kind);
    EXPECT_EQ(IsStampUndoAction(action), kind >= 4 && kind <= 6) << kind;
    EXPECT_EQ(IsTextUndoAction(action), kind >= 7 && kind <= 9) << kind;
  }
}

}  // namespace
