/*
 * Checks the small helpers of PindleTools: a tolerance test on integers, the conversion of
 * written-out character codes to UTF-8, and two operations on scene objects. The first two are
 * pure functions run from tables of cases. The others need a live engine and scene, and are judged
 * by what they leave behind: a freed texture, switched objects and log lines.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "chrome/PindleTools.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SpriteRenderer.h"

namespace {

using eng::GameObject;

TEST(PindleToolsTest, IsAlmostEqualIncludesBothBounds) {
  struct Case {
    int base, value, difference;
    bool equal;
  };
  // The rows at the ends of the int range catch overflow. INT_MIN and INT_MAX lie 4294967295
  // apart, but a difference wrapped to 32 bits would be 1 or -1 and pass as within 1.
  const Case cases[] = {
      {10, 10, 0, true},  {10, 7, 3, true},          {10, 13, 3, true},           {10, 6, 3, false},
      {10, 14, 3, false}, {INT_MAX, INT_MAX, 1, true}, {INT_MIN, INT_MAX, 1, false}, {-5, -8, 3, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PindleTools::IsAlmostEqual(c.base, c.value, c.difference), c.equal)
        << c.base << " ~ " << c.value << " within " << c.difference;
}

TEST(PindleToolsTest, ConvertUTFCodesInStringReplacesEightUpperCaseDigitCodes) {
  struct Case {
    std::string text, converted;
  };
  // Raw strings keep the backslash as text. Exactly eight digits are read, so `0001F600` becomes
  // the four bytes F0 9F 98 80 and a ninth digit follows as itself. A code that names no character
  // stays as written.
  const Case cases[] = {
      {R"(\U0001F600)", "\xF0\x9F\x98\x80"},
      {R"(\u0001F600)", "\xF0\x9F\x98\x80"},
      {R"(Kleur! \U0001F3A8 en \U00002764)", "Kleur! \xF0\x9F\x8E\xA8 en \xE2\x9D\xA4"},
      {R"(\U00000041\U000000E9)", "A\xC3\xA9"},
      {R"(\U0001f600)", R"(\U0001f600)"},    // lower-case digits
      {R"(\U0001F60)", R"(\U0001F60)"},      // seven digits
      {R"(\U0001F6001)", "\xF0\x9F\x98\x80" "1"},  // a ninth digit is ordinary text
      {R"(\x0001F600)", R"(\x0001F600)"},
      {R"(\\U0001F600)", "\\\xF0\x9F\x98\x80"},
      {R"(\U0000D83D)", R"(\U0000D83D)"},    // a surrogate is no character
      {R"(\U00110000)", R"(\U00110000)"},    // beyond the last code point
      {"", ""},
      {R"(ends with \U)", R"(ends with \U)"},
  };
  for (const Case& c : cases) EXPECT_EQ(PindleTools::ConvertUTFCodesInString(c.text), c.converted) << c.text;
}

class SceneToolsTest : public ::testing::Test {
 protected:
  eng::Engine engine;
  eng::Scene& scene = engine.CreateScene("Test");
};

TEST_F(SceneToolsTest, DeleteSpriteFromSceneObjectTakesTheSpriteOffAndFreesItsTexture) {
  auto* renderer = GameObject::CreateIn(scene, "fillObject_1")->AddComponent<eng::SpriteRenderer>();
  std::weak_ptr<eng::Texture2D> texture;
  {
    // The block ends this strong reference, and the weak pointer outside holds none. The sprite on
    // the renderer is then what keeps the texture alive, so expiry shows that it was let go.
    auto picture = eng::Texture2D::Create(8, 8);
    texture = picture;
    renderer->SetSprite(eng::Sprite::Create(picture));
  }

  PindleTools::DeleteSpriteFromSceneObject(renderer);

  EXPECT_EQ(renderer->sprite(), nullptr);
  EXPECT_TRUE(texture.expired());
  PindleTools::DeleteSpriteFromSceneObject(renderer);  // nothing left to delete
  PindleTools::DeleteSpriteFromSceneObject(nullptr);
}

TEST_F(SceneToolsTest, SetActivationStateOfSceneObjectsSwitchesEachObjectAndLogsIt) {
  GameObject* undo = GameObject::CreateIn(scene, "undoButton");
  GameObject* share = GameObject::CreateIn(scene, "shareButton");
  std::vector<std::string> lines;
  int listener = eng::Log::AddListener([&](eng::LogLevel, std::string_view line) { lines.emplace_back(line); });

  // The null between the two buttons is skipped: it leaves no log line and does not stop the one
  // after it.
  PindleTools::SetActivationStateOfSceneObjects({undo, nullptr, share}, false);
  eng::Log::RemoveListener(listener);

  EXPECT_FALSE(undo->activeSelf());
  EXPECT_FALSE(share->activeSelf());
  std::vector<std::string> expected{"undoButton active: false", "shareButton active: false"};
  EXPECT_EQ(lines, expected);

  PindleTools::SetActivationStateOfSceneObjects({undo, share}, true);
  EXPECT_TRUE(undo->activeSelf());
  EXPECT_TRUE(share->activeSelf());
}

}  // namespace
