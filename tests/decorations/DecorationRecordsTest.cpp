/*
 * Feeds saved stamp and text records through the restore functions and checks the placement, look
 * and stacking order that come out. Two helpers read the XML fixtures, and a shared context with
 * one layer and one screen height lets the expected numbers be worked out by hand. A log listener
 * gathers warnings in the test fixture; the tests on unsound records clear that list before each
 * record, because its length shows whether a repair was reported.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "decorations/DecorationRecords.h"
#include "persistence/SaveRecordsXml.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "tests/support/Files.h"

namespace {

// Origin and size differ between the axes, so a swapped axis or a forgotten offset shows. The
// middle is 100 + 800 / 2 = 500 and 200 + 1000 / 2 = 700, where the unsound stamps are expected.
const eng::Rect kLayer{100, 200, 800, 1000};

std::vector<StampSaveObject> StampFixture(const std::string& name) {
  std::string reason;
  auto records =
      ReadStampRecords(test_support::ReadAll(std::string(MANDALA_TEST_FIXTURES) + "/decorations/" + name), reason);
  // Not fatal, since the ASSERT_ macros need a function that returns void. On failure the caller
  // gets an empty list, so tests that index into it assert its size first.
  EXPECT_TRUE(records) << reason;
  return records ? *records : std::vector<StampSaveObject>{};
}

std::vector<TextSaveObject> TextFixture(const std::string& name) {
  std::string reason;
  auto records =
      ReadTextRecords(test_support::ReadAll(std::string(MANDALA_TEST_FIXTURES) + "/decorations/" + name), reason);
  EXPECT_TRUE(records) << reason;
  return records ? *records : std::vector<TextSaveObject>{};
}

class DecorationRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetStderr(false);
    // The lambda keeps `this`, so TearDown must remove it before the fixture goes; otherwise a
    // later log line would write to a dead vector.
    listener = eng::Log::AddListener([this](eng::LogLevel level, std::string_view line) {
      if (level >= eng::LogLevel::Warning) warnings.emplace_back(line);
    });
    auto texture = eng::Texture2D::Create(4, 4);
    for (const char* name :
         {"General stamps_flowers_1", "General stamps_flowers_2", "General stamps_flowers_3",
          "General stamps_flowers_4", "General stamps_flowers_5", "General stamps_hearts_2", "common_sheet_5"}) {
      sprites[name] = eng::Sprite::Create(texture);
      sprites[name]->name = name;
    }
    context.layer = kLayer;
    context.screenHeight = 1920;
  }
  void TearDown() override {
    eng::Log::RemoveListener(listener);
    eng::Log::SetStderr(true);
  }
  SpriteLookup Lookup() {
    return [this](const std::string& name) {
      // find is used because operator[] would add a null sprite under an unknown name.
      auto it = sprites.find(name);
      return it == sprites.end() ? nullptr : it->second;
    };
  }

  std::map<std::string, std::shared_ptr<eng::Sprite>> sprites;
  RecordRestoreContext context;
  std::vector<std::string> warnings;
  int listener = 0;
};

TEST_F(DecorationRecordsTest, StampsComeBackWhereTheyWereFlippedAsTheyWere) {
  std::vector<StampSaveObject> records = StampFixture("stamps_good.xml");
  ASSERT_EQ(records.size(), 3u);
  auto first = RestoreStamp(records[0], context, Lookup());
  ASSERT_TRUE(first);
  EXPECT_EQ(first->sprite, sprites["General stamps_flowers_1"]);
  // Positions count from the layer's corner: 500 = 100 + 800 / 2 and 450 = 200 + 1000 / 4.
  EXPECT_EQ(first->placement.position, (eng::Vec3{500, 450, -2}));
  EXPECT_EQ(first->placement.size, (eng::Vec2{200, 125}));  // a quarter of the layer's width
  EXPECT_EQ(first->placement.rotationZ, 30);
  EXPECT_EQ(first->flip, (eng::Vec2{-1, 1}));
  EXPECT_FALSE(first->placement.outsideLayer);
  // Saved mid-bounce by an older build: still mirrored.
  EXPECT_EQ(RestoreStamp(records[1], context, Lookup())->flip, (eng::Vec2{-1, -1}));
  // Pixels and no rotation: the oldest form, sized up for this screen.
  auto oldest = RestoreStamp(records[2], context, Lookup());
  // One factor for both sides keeps the shape: 300 x 200 becomes 1176 x 784.
  EXPECT_FLOAT_EQ(oldest->placement.size.x, 300 * 3.92f);
  EXPECT_FLOAT_EQ(oldest->placement.size.y, 200 * 3.92f);
  EXPECT_EQ(oldest->flip, (eng::Vec2{1, 1}));
  EXPECT_TRUE(warnings.empty());
}

TEST_F(DecorationRecordsTest, EachUnsoundStampFieldGivesOneLineAndASoundStamp) {
  std::vector<StampSaveObject> records = StampFixture("stamps_bad.xml");
  ASSERT_EQ(records.size(), 5u);
  // Four rows for five records: the last record gives no stamp and is checked after the loop. The
  // smallest size, 160 x 200, is a fifth of the layer's 800 x 1000.
  const struct {
    eng::Vec3 position;
    eng::Vec2 size;
    float rotation;
    eng::Vec2 flip;
  } expected[] = {
      {{500, 700, -2}, {200, 250}, 0, {1, 1}},  // relPosX NaN: the middle
      {{500, 700, -2}, {160, 200}, 0, {1, 1}},  // negative width: the smallest size
      {{500, 700, -2}, {200, 250}, 0, {1, 1}},  // endless rotation: none
      {{500, 700, -2}, {200, 250}, 0, {1, 1}},  // flipX NaN: not mirrored
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    warnings.clear();
    auto stamp = RestoreStamp(records[i], context, Lookup());
    ASSERT_TRUE(stamp) << i;
    EXPECT_EQ(stamp->placement.position, expected[i].position) << i;
    EXPECT_EQ(stamp->placement.size, expected[i].size) << i;
    EXPECT_EQ(stamp->placement.rotationZ, expected[i].rotation) << i;
    EXPECT_EQ(stamp->flip, expected[i].flip) << i;
    // Exactly one line catches both a silent repair and one reported twice.
    EXPECT_EQ(warnings.size(), 1u) << i;
  }
  warnings.clear();
  EXPECT_FALSE(RestoreStamp(records[4], context, Lookup()));  // a path is no picture's name
  EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(DecorationRecordsTest, PixelRecordsOutsideTheLayerGoNearItsMiddle) {
  StampSaveObject record;
  record.relPosX = 0;
  record.relPosY = 0;
  record.width = 300;
  record.height = 300;
  // A rotation is set, even if it is 0, so this is not the oldest form, which has none and is
  // sized up. The 300 x 300 is expected back unscaled.
  record.rotZ = 0;
  record.spriteName = "common_sheet_5";
  std::vector<eng::Vec3> asked;
  context.screenToWorld = [&](eng::Vec3 p) {
    asked.push_back(p);
    return p;
  };
  // Fixed values stand in for chance, so the point can be checked exactly; the -150 is also the y
  // of the local position expected below.
  context.random01 = [] { return 0.25f; };
  context.randomDistance = [] { return -150; };
  auto stamp = RestoreStamp(record, context, Lookup());
  ASSERT_TRUE(stamp);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_FLOAT_EQ(asked[0].x, 0.4f);
  EXPECT_TRUE(stamp->placement.outsideLayer);
  EXPECT_EQ(stamp->placement.outsideLocalPosition, (eng::Vec3{-50, -150, 0}));
  EXPECT_EQ(stamp->placement.size, (eng::Vec2{300, 300}));
}

TEST_F(DecorationRecordsTest, TextsKeepColourStyleFontAndPlainWords) {
  std::vector<TextSaveObject> records = TextFixture("texts_good.xml");
  ASSERT_EQ(records.size(), 2u);
  TextRestore latin = RestoreText(records[0], context);
  EXPECT_EQ(latin.color, eng::Color(1, 0, 0, 1));
  EXPECT_EQ(latin.fontStyle, 3);
  EXPECT_EQ(latin.font, "Lobster Two");
  // The tag and the entity stay as typed characters. Decoding the text once more would turn the
  // entity into a bare ampersand and fail here.
  EXPECT_EQ(latin.text, "<b>&amp; und mehr");
  EXPECT_EQ(latin.placement.size, (eng::Vec2{200, 125}));
  EXPECT_EQ(latin.placement.rotationZ, 12.5f);
  TextRestore arabic = RestoreText(records[1], context);
  EXPECT_TRUE(arabic.isNonLatin);
  EXPECT_EQ(arabic.font, "Noto Sans");
  EXPECT_EQ(arabic.color, eng::Color(0.5f, 0.25f, 0, 1));
  EXPECT_EQ(arabic.fontStyle, 4);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(DecorationRecordsTest, EachUnsoundTextFieldIsLoggedAndReplaced) {
  std::vector<TextSaveObject> records = TextFixture("texts_bad.xml");
  ASSERT_EQ(records.size(), 4u);
  const struct {
    eng::Color color;
    const char* font;
    eng::Vec2 size;
    // Warnings are counted per unsound field, not per record, so the last row expects two.
    size_t lines;
  } expected[] = {
      {eng::Color::Black(), "Comfortaa", {200, 125}, 1},  // "0,5/x"
      {{0, 0, 1, 1}, "Comic Neue", {200, 125}, 1},        // a path for a font
      {{0, 0, 1, 1}, "Lato", {160, 200}, 1},              // endless width
      {{0, 0, 1, 1}, "Lato", {200, 125}, 2},              // position and rotation
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    warnings.clear();
    TextRestore text = RestoreText(records[i], context);
    EXPECT_EQ(text.color, expected[i].color) << i;
    EXPECT_EQ(text.font, expected[i].font) << i;
    EXPECT_EQ(text.placement.size, expected[i].size) << i;
    EXPECT_TRUE(std::isfinite(text.placement.position.y) && std::isfinite(text.placement.rotationZ)) << i;
    EXPECT_EQ(warnings.size(), expected[i].lines) << i;
  }
}

TEST_F(DecorationRecordsTest, StampsAndTextsShareOneStackingOrder) {
  std::vector<StampSaveObject> stamps = StampFixture("stamps_good.xml");  // orders 1, 3, 0
  std::vector<TextSaveObject> texts = TextFixture("texts_good.xml");      // orders 2, 0
  std::vector<std::pair<bool, size_t>> order;
  for (const RecordInOrder& r : RestoreOrder(stamps, texts)) order.emplace_back(r.isText, r.index);
  // Merged by saved order: stamp 2 and text 1 both have 0, and the stamp goes first, below the
  // text. Then come stamp 0 (1), text 0 (2) and stamp 1 (3). The index is the place in the
  // record's own list, not its order.
  EXPECT_EQ(order, (std::vector<std::pair<bool, size_t>>{{false, 2}, {true, 1}, {false, 0}, {true, 0}, {false, 1}}));
}

}  // namespace
