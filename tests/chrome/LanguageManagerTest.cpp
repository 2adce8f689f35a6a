// The language: the device's code from the locale variables, lookups through the language chain,
// stepping through the in-app languages, and texts bound to terms following each change.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "chrome/LanguageManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/LocalizationTable.h"
#include "platform/Log.h"
#include "platform/ui/Text.h"
#include "tests/support/ScopedEnv.h"

namespace {

// One row per term with tabs between the cells: the key, the name of its box, then eight
// languages. Swedish, Japanese and the regional codes have no column, which forces the fallbacks
// tested below. `EnglishOnly` leaves its last seven cells empty, so a term can exist and still
// lack a text in the current language.
constexpr const char* kTable =
    "Key\tBox\ten\tde\tnl\tpt\tfr\tes\tit\tar\n"
    "Language.Name\tLanguage\tEnglish\tDeutsch\tNederlands\tPortuguês\tFrançais\tEspañol\tItaliano\tالعربية\n"
    "Popup.Clear.Title\tTitle\tStart over?\tNeu anfangen?\tOpnieuw beginnen?\tComeçar de novo?\tTout recommencer ?\t"
    "¿Empezar de nuevo?\tRicominciare?\tالبدء من جديد؟\n"
    "Popup.Clear.Message\tMessage\tEvery colour goes.\tAlle Farben gehen.\tAlle kleuren gaan.\tTodas as cores saem.\t"
    "Toutes les couleurs partent.\tTodos los colores se van.\tTutti i colori vanno.\tستُزال كل الألوان.\n"
    "EnglishOnly\tTitle\tOnly English\t\t\t\t\t\t\t\n";

class LanguageManagerTest : public ::testing::Test {
 protected:
  LanguageManagerTest() { Use("en"); }
  ~LanguageManagerTest() override { LanguageManager::ResetForTests(); }

  static void Use(const char* code) {
    // The table goes in first: a newly loaded one makes the language come from the environment
    // again, which would undo a code set before it.
    LanguageManager::UseTable(eng::LocalizationTable::Parse(kTable, "test"));
    LanguageManager::SetLanguage(code);
  }
};

TEST(LanguageManagerLocaleTest, LocaleNamesBecomeCodes) {
  // The encoding after the dot and the modifier after the at sign are dropped, and letter case is
  // mended, so `NL_be` gives `nl-BE`. An empty region leaves no dash behind. Names that hold no
  // language, such as `C` or `12_34`, fall back to English.
  const std::map<std::string, std::string> cases = {
      {"de_AT.UTF-8@euro", "de-AT"},
      {"pt_BR", "pt-BR"},
      {"en_US.UTF-8", "en-US"},
      {"fr", "fr"},
      {"sr_RS@latin", "sr-RS"},
      {"NL_be", "nl-BE"},
      {"C", "en"},
      {"POSIX", "en"},
      {"C.UTF-8", "en"},
      {"", "en"},
      {"12_34", "en"},
      {"de_", "de"},
  };
  for (const auto& [locale, code] : cases) EXPECT_EQ(LanguageManager::LocaleToCode(locale), code) << locale;
}

TEST(LanguageManagerLocaleTest, DeviceLanguageTakesTheFirstVariableThatSaysSomething) {
  using Env = std::map<std::string, std::string>;
  // Only the first entry of LANGUAGE counts. `de_AT:de:en` gives `de-AT`, but `:nl` starts with an
  // empty entry, so the search moves on to the next variable instead of taking `nl`. An empty
  // variable is passed over like a missing one.
  const std::vector<std::pair<Env, std::string>> cases = {
      {{{"LANGUAGE", "de_AT:de:en"}, {"LANG", "fr_FR.UTF-8"}}, "de-AT"},
      {{{"LANGUAGE", ""}, {"LC_ALL", "fr_FR.UTF-8"}, {"LANG", "de_DE"}}, "fr-FR"},
      {{{"LANGUAGE", ":nl"}, {"LC_ALL", ""}, {"LC_MESSAGES", "ja_JP"}}, "ja-JP"},
      {{{"LANG", "sv_SE.UTF-8"}}, "sv-SE"},
      {{{"LANG", "C"}}, "en"},
      {{}, "en"},
  };
  for (const auto& [env, code] : cases) {
    // The return type is spelled out because the two branches would otherwise deduce different
    // types. The pointer stays good for the whole call, since it points into `env`.
    auto getenv = [&env](const char* name) -> const char* {
      auto it = env.find(name);
      return it == env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(LanguageManager::DeviceLanguage(getenv), code) << code;
  }
}

TEST_F(LanguageManagerTest, TheStartingLanguageIsTheDevicesFromTheEnvironment) {
  struct Case {
    const char* language;
    const char* lcAll;
    const char* code;
    const char* title;
  };
  const Case cases[] = {
      {"de_AT", nullptr, "de-AT", "Neu anfangen?"},
      {nullptr, "C", "en", "Start over?"},
      {nullptr, nullptr, "en", "Start over?"},
  };
  for (const Case& c : cases) {
    // All four variables are pinned for the length of one row, so the locale of the machine
    // running the test cannot decide the outcome.
    test_support::ScopedEnv language("LANGUAGE", c.language), all("LC_ALL", c.lcAll), messages("LC_MESSAGES", nullptr),
        lang("LANG", nullptr);
    LanguageManager::UseTable(eng::LocalizationTable::Parse(kTable, "test"));
    EXPECT_EQ(LanguageManager::GetTranslatedText("Popup.Clear.Title"), c.title) << c.code;
    EXPECT_EQ(LanguageManager::languageCode(), c.code);
  }
}

TEST_F(LanguageManagerTest, LookupsWalkTheExactCodeTheBaseLanguageThenEnglish) {
  struct Case {
    const char* code;
    const char* shown;
    const char* title;
  };
  // The code that was set is kept as it is, even `zz-ZZ`, while shownLanguage names the column
  // that the texts really come from.
  const Case cases[] = {
      {"de-AT", "de", "Neu anfangen?"}, {"de", "de", "Neu anfangen?"},  {"pt-BR", "pt", "Começar de novo?"},
      {"sv", "en", "Start over?"},      {"zz-ZZ", "en", "Start over?"}, {"ar", "ar", "البدء من جديد؟"},
  };
  for (const Case& c : cases) {
    LanguageManager::SetLanguage(c.code);
    EXPECT_EQ(LanguageManager::languageCode(), c.code);
    EXPECT_EQ(LanguageManager::shownLanguage(), c.shown) << c.code;
    EXPECT_EQ(LanguageManager::GetTranslatedText("Popup.Clear.Title"), c.title) << c.code;
    // A term without a text in the language reads in English.
    EXPECT_EQ(LanguageManager::GetTranslatedText("EnglishOnly"), "Only English") << c.code;
  }
  // An unknown term comes back as its own key, or as the fallback when one is given, so HasTerm is
  // the way to tell it from a real text.
  EXPECT_EQ(LanguageManager::GetTranslatedText("No.Such.Term"), "No.Such.Term");
  EXPECT_EQ(LanguageManager::GetTranslatedText("No.Such.Term", "fallback"), "fallback");
  EXPECT_FALSE(LanguageManager::HasTerm("No.Such.Term"));
  EXPECT_TRUE(LanguageManager::HasTerm("EnglishOnly"));
}

TEST_F(LanguageManagerTest, NextLanguageStepsThroughTheInAppLanguagesAndWraps) {
  // The first eight rows are one full round. Arabic has a column in the table but no place in the
  // round, while `pt-BR` has a place and no column, so the round does not follow the table.
  // `de-AT` continues from `de` and therefore reaches `fr`.
  const std::vector<std::pair<const char*, const char*>> steps = {
      {"it", "nl"},
      {"nl", "en"},
      {"en", "pt"},
      {"pt", "pt-BR"},
      {"pt-BR", "de"},
      {"de", "fr"},
      {"fr", "es"},
      {"es", "it"},
      // Outside the list: from the base language's place, else from the start.
      {"de-AT", "fr"},
      {"sv", "nl"},
      {"ja-JP", "nl"},
  };
  for (const auto& [from, to] : steps) {
    LanguageManager::SetLanguage(from);
    LanguageManager::SelectNextLanguage();
    EXPECT_EQ(LanguageManager::languageCode(), to) << from;
  }
}

TEST_F(LanguageManagerTest, NextLanguageLogsTheNewLanguagesOwnName) {
  std::vector<std::string> lines;
  int listener = eng::Log::AddListener([&](eng::LogLevel, std::string_view line) { lines.emplace_back(line); });
  LanguageManager::SetLanguage("it");
  LanguageManager::SelectNextLanguage();
  eng::Log::RemoveListener(listener);
  // SetLanguage also ran while the listener was on, and it adds no line. The name comes out in
  // Dutch, so it is looked up after the switch to the new language.
  EXPECT_EQ(lines, (std::vector<std::string>{"Select next LANGUAGE....", "Change Language to: Nederlands"}));
}

class BoundTextTest : public LanguageManagerTest {
 protected:
  // The base fixture has already loaded the table and chosen English when the engine is built. The
  // scene comes from the engine, so it has to be declared after it.
  eng::Engine engine{eng::ScreenFacts{1080, 1920, 160, {0, 0, 1080, 1920}}};
  eng::Scene& scene = engine.CreateScene("Test");

  eng::Text* Label(const char* name, eng::TextAlignment alignment) {
    eng::GameObject* object = eng::GameObject::CreateIn(scene, name);
    object->transform()->MakeRect();
    object->transform()->SetSizeDelta({784, 100});
    auto* text = object->AddComponent<eng::Text>();
    eng::TextStyle style;
    style.size = 40;
    style.alignment = alignment;
    text->SetStyle(style);
    return text;
  }
};

TEST_F(BoundTextTest, BoundTextsFollowEveryChangeAndRightToLeftParagraphsAlignRight) {
  eng::Text* title = Label("Title", eng::TextAlignment::Center);
  eng::Text* message = Label("Message", eng::TextAlignment::Center);
  LanguageManager::BindText(title, "Popup.Clear.Title");
  LanguageManager::BindText(message, "Popup.Clear.Message");
  EXPECT_EQ(title->text(), "Start over?");
  int changes = 0;
  // The callback refers to a local counter, so it is taken off again under the same key, `this`,
  // before the test ends.
  LanguageManager::OnLanguageChanged().Add([&] { ++changes; }, this);

  LanguageManager::SetLanguage("de-AT");
  EXPECT_EQ(title->text(), "Neu anfangen?");
  EXPECT_EQ(message->text(), "Alle Farben gehen.");
  // The label keeps its designed size as the largest and may shrink to the box's smallest.
  EXPECT_TRUE(message->style().autoSize);
  EXPECT_EQ(message->style().maxSize, 40);
  EXPECT_EQ(message->style().minSize, LanguageManager::Box("Message")->minSize);

  // The paragraph turns to the right and its drawn text ends within 2 units of the label's width
  // of 784. The title is centred as well, yet its box leaves it so.
  LanguageManager::SetLanguage("ar");
  EXPECT_EQ(message->text(), "ستُزال كل الألوان.");
  EXPECT_EQ(message->style().alignment, eng::TextAlignment::Right);
  EXPECT_EQ(title->style().alignment, eng::TextAlignment::Center);  // one line: stays centred
  const eng::TextExtents& drawn = message->Measure();
  EXPECT_TRUE(drawn.rightToLeft);
  EXPECT_NEAR(drawn.logical.xMax(), 784, 2);

  LanguageManager::SetLanguage("nl");
  EXPECT_EQ(message->style().alignment, eng::TextAlignment::Center);
  // The three SetLanguage calls since the callback was added make three changes. The last one also
  // brought back the designed centring, so the right alignment for Arabic had not overwritten it.
  EXPECT_EQ(changes, 3);
  LanguageManager::OnLanguageChanged().Remove(this);
}

TEST_F(BoundTextTest, ADestroyedBoundTextIsLeftAlone) {
  eng::Text* gone = Label("Gone", eng::TextAlignment::Center);
  eng::Text* kept = Label("Kept", eng::TextAlignment::Center);
  LanguageManager::BindText(gone, "Popup.Clear.Title");
  LanguageManager::BindText(kept, "Popup.Clear.Title");
  eng::GameObject::Destroy(gone->gameObject());
  // A frame passes after Destroy so that the object is gone when the language changes. The change
  // then has to get past the dead binding and still reach the label bound after it.
  engine.Frame(1.0 / 60);
  LanguageManager::SetLanguage("fr");
  EXPECT_EQ(kept->text(), "Tout recommencer ?");
}

}  // namespace
