/*
 * Checks when a category shows, which picture it carries and how its name reads. Visibility joins
 * a preferred setting with a status worked out from the number of pages, which comes from a static
 * counter that the fixture clears after each test. The picture is copied from the category's
 * thumbnail page whenever that page reports a change, so the tests also follow who is listening to
 * whom. The last test looks up language terms directly.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "catalogue/CategoryModel.h"
#include "catalogue/ColoringPageModel.h"
#include "chrome/LanguageManager.h"
#include "chrome/SettingsTheme.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "tests/catalogue/CatalogueFixture.h"
#include "tests/support/ShippedTerms.h"

namespace {

using C = ColoringPageCategoryType;
using K = ColoringPageTypes;

using CategoryModelTest = CatalogueTest;

// A category shows only when it is both preferred and has pages. The one exception is an empty
// own-designs category, which follows the setting for the add button, though it too stays hidden
// when not preferred.
TEST_F(CategoryModelTest, ACategoryWithoutPagesIsHiddenExceptTheOwnDesignsWithTheCreatorTile) {
  struct Case {
    C type;
    int pages;
    bool preferred;
    bool visible;
  };
  const Case cases[] = {
      {C::NormalContent, 0, true, false},
      {C::NormalContent, 1, true, true},
      {C::NormalContent, 1, false, false},
      {C::Daily, 0, true, false},
      {C::Saved, 3, true, true},
      {C::OwnDesign, 0, true, SettingsTheme::EnableAddButtonInCreateMyDesignsCategory},
      {C::OwnDesign, 0, false, false},
      {C::OwnDesign, 2, true, true},
  };
  // The tiles are game objects, so an engine with a scene has to exist before the first is
  // created.
  eng::Engine engine;
  engine.CreateScene("Index");
  for (const Case& c : cases) {
    // The counter refers to this row of the table, so it is replaced for each row before the
    // category asks for its pages.
    CategoryModel::SetPageCounter([&](const CategoryModel&) { return c.pages; });
    CategoryModel category("Saved", c.type);
    eng::GameObject* tile = eng::GameObject::Create("tile");
    // The tile is attached before the visibility is set, because that call has to pass the result
    // on to it.
    category.CategoryThumbSceneObject = tile;

    category.SetPreferredVisibility(c.preferred);

    EXPECT_EQ(category.IsVisible(), c.visible) << "type " << static_cast<int>(c.type) << ", " << c.pages << " pages";
    EXPECT_EQ(tile->activeSelf(), c.visible);
  }
}

TEST_F(CategoryModelTest, PagesAreCountedByTheRegisteredCounterAndNoneWithoutOne) {
  std::map<std::string, int> pagesByName = {{"Simple", 4}, {"Medium", 0}};
  CategoryModel simple("Simple", C::NormalContent);
  CategoryModel medium("Medium", C::NormalContent);
  // With no counter registered a category counts as having no pages.
  EXPECT_FALSE(simple.AutoVisiblityStatus());

  CategoryModel::SetPageCounter([&](const CategoryModel& c) { return pagesByName[c.Name]; });
  // The same object answers differently once a counter exists, so the status is worked out when
  // asked and not kept from construction.
  EXPECT_TRUE(simple.AutoVisiblityStatus());
  EXPECT_FALSE(medium.AutoVisiblityStatus());
}

TEST_F(CategoryModelTest, StartsVisibleBlackWithItsPictureAndTellsOfPictureChanges) {
  auto picture = Picture();
  CategoryModel category("Popular", C::Popular, picture);
  EXPECT_TRUE(category.IsVisible());
  EXPECT_EQ(category.ThumbnailColor(), eng::Color::Black());
  EXPECT_EQ(category.Thumbnail(), picture);

  int events = 0;
  category.OnColoringPageCategoryChanged.Add([&] { ++events; });
  category.SetThumbnail(Picture());
  category.SetThumbnailColor(eng::Color::White());
  // One event for the picture and one for the colour.
  EXPECT_EQ(events, 2);
  EXPECT_EQ(category.ThumbnailColor(), eng::Color::White());
}

TEST_F(CategoryModelTest, ThePictureFollowsOnlyTheLatestThumbnailPage) {
  auto category = Category(C::NormalContent);
  auto first = std::make_shared<ColoringPageModel>("mandala_simple_01", category, K::CleanColoringPage);
  auto second = std::make_shared<ColoringPageModel>("mandala_simple_02", category, K::CleanColoringPage);
  int events = 0;
  category->OnColoringPageCategoryChanged.Add([&] { ++events; });

  category->SetColoringPageAsThumbnail(first);
  // Choosing the second page must also stop the category listening to the first; otherwise the
  // next line would give it the wrong picture.
  category->SetColoringPageAsThumbnail(second);
  first->SetThumbnail(Picture());
  // Neither page had a picture when it was chosen, so there is still none, and choosing a page
  // raised no event.
  EXPECT_EQ(category->Thumbnail(), nullptr);
  EXPECT_EQ(events, 0);

  auto picture = Picture();
  second->SetThumbnail(picture);
  EXPECT_EQ(category->Thumbnail(), picture);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(category->ThumbColoringPage(), second);

  // Moving the page changes no picture, but it is a change of the page, and the category reacts to
  // each of these alike.
  second->MoveToTopOfPage();
  EXPECT_EQ(events, 2) << "every change of the page copies its picture again";
}

TEST_F(CategoryModelTest, AGoneCategoryNoLongerListensToItsThumbnailPage) {
  auto page = std::make_shared<ColoringPageModel>("mandala_simple_01", K::CleanColoringPage);
  {
    CategoryModel category("Simple", C::NormalContent);
    category.SetColoringPageAsThumbnail(page);
    // Proves that the category did subscribe, so that the count of 0 after the block means it
    // unsubscribed when it was destroyed.
    ASSERT_EQ(page->OnColoringPageDataChanged.Count(), 1);
  }
  EXPECT_EQ(page->OnColoringPageDataChanged.Count(), 0);
  // The page outlives the category. A callback left behind would run here on a destroyed object.
  page->SetThumbnail(Picture());
}

TEST_F(CategoryModelTest, NamesAreTranslatedAsATermThenAsASpecialCategoryElseKept) {
  test_support::ShippedTerms shippedTerms;
  struct Case {
    const char* name;
    const char* shown;
  };
  // "Saved", "OwnDesign" and "Empty" read differently from their internal names, while "Animals"
  // comes back unchanged.
  const Case cases[] = {
      {"Simple", "Simple"},       {"Saved", "My drawings"}, {"OwnDesign", "My designs"},
      {"Empty", "Blank page"},    {"Animals", "Animals"},   {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CategoryModel(c.name, C::NormalContent).GetTranslatedCategoryName(), c.shown) << c.name;
}

// An unknown term gives the default if there is one and otherwise the term itself, so HasTerm is
// the way to tell a missing term from one that reads like its own name.
TEST(LanguageManagerTest, KnownTermsReadInEnglishAndUnknownOnesAsTheTermOrTheDefault) {
  test_support::ShippedTerms shippedTerms;
  EXPECT_EQ(LanguageManager::GetTranslatedText("Popup_message_save_failed"),
            "Your drawing could not be saved. Please try again.");
  EXPECT_EQ(LanguageManager::GetTranslatedText("Sharing_Message"), "Try this app: ");
  EXPECT_TRUE(LanguageManager::HasTerm("Popup_message_share_failed"));

  EXPECT_FALSE(LanguageManager::HasTerm("No_such_term"));
  EXPECT_EQ(LanguageManager::GetTranslatedText("No_such_term"), "No_such_term");
  EXPECT_EQ(LanguageManager::GetTranslatedText("No_such_term", "fallback"), "fallback");
  // The default is used for unknown terms only and does not replace a known text.
  EXPECT_EQ(LanguageManager::GetTranslatedText("Sharing_Message", "fallback"), "Try this app: ");
}

}  // namespace
