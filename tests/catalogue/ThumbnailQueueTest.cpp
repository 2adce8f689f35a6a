/*
 * Covers the pictures behind catalogue tiles: which queued page is served first, the pixel format
 * in which thumbnails are returned and cached, how a missing or damaged picture is marked, and how
 * an alpha-only sprite is drawn. The queue tests ask for a batched load and then run frames, since
 * the pictures arrive as frames pass. The others call the loader directly, or draw a sprite and
 * read back pixels. Source pictures and cache files are written by the tests themselves, and a
 * load that depends on a background write has to wait for it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/CategoryModel.h"
#include "catalogue/ColoringPageModel.h"
#include "persistence/QuorvelIO.h"
#include "persistence/SaveLoad.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "platform/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "tests/persistence/SaveLoadSceneFixture.h"

namespace thumbnail_test {
namespace {

using eng::Color32;
using eng::GameObject;
using Page = std::shared_ptr<ColoringPageModel>;

class ThumbnailQueue : public saving_test::SavingScene {
 protected:
  // A 100 x 100 tile at `position` from the middle of the screen, linked to the page.
  GameObject* Tile(const Page& page, eng::Vec2 position, eng::Transform* parent = nullptr) {
    GameObject* tile = GameObject::Create("Tile " + page->Name, parent ? parent : ui->transform());
    // The size and the anchored position below belong to a rect, so the transform is made one
    // first.
    tile->transform()->MakeRect();
    tile->transform()->SetSizeDelta({100, 100});
    tile->transform()->SetAnchoredPosition(position);
    // Nothing else here connects the page with its tile, and so with a place on the screen.
    page->AddLinkedUIInstance(tile);
    return tile;
  }
  // A full-screen image with the sprite, over everything else.
  eng::Image* FullScreenImage(std::shared_ptr<eng::Sprite> sprite, eng::Color tint) {
    GameObject* object = GameObject::Create("Shown", ui->transform());
    object->transform()->MakeRect();
    // Anchors in opposite corners with zero offsets stretch the image over its parent, whatever
    // the size of that is.
    object->transform()->SetAnchors({0, 0}, {1, 1});
    object->transform()->SetOffsetMin({0, 0});
    object->transform()->SetOffsetMax({0, 0});
    auto* image = object->AddComponent<eng::Image>();
    image->SetSprite(std::move(sprite));
    image->SetColor(tint);
    return image;
  }
};

// "a" is queued first, but only "b"'s tile is where the user can see it.
TEST_F(ThumbnailQueue, APageWhoseTileIsOnScreenComesFirst) {
  struct Case {
    const char* how;
    std::function<void(const Page&)> hideTileOfA;
  };
  const Case cases[] = {
      {"below the screen",
       [this](const Page& a) {
         Tile(a, {0, -2000});
       }},
      {"switched off",
       [this](const Page& a) {
         // Placed in the middle of the screen, so only being inactive keeps it from being seen.
         Tile(a, {0, 0})->SetActive(false);
       }},
      {"scrolled out of its view",
       [this](const Page& a) {
         // The view is 400 high and centred 500 above the middle of the screen, so it reaches from
         // 300 to 700. The tile sits 500 below the view's centre, which is the middle of the
         // screen: it would be visible there if the view did not cut it off.
         GameObject* view = GameObject::Create("View", ui->transform());
         view->transform()->MakeRect();
         view->transform()->SetSizeDelta({1080, 400});
         view->transform()->SetAnchoredPosition({0, 500});
         view->AddComponent<eng::ScrollRect>();
         Tile(a, {0, -500}, view->transform());
       }},
  };
  for (const Case& c : cases) {
    WriteRingPage("a");
    WriteRingPage("b");
    // New models in each pass, so no thumbnail from the pass before is still held.
    auto a = std::make_shared<ColoringPageModel>("a", ColoringPageTypes::CleanColoringPage);
    auto b = std::make_shared<ColoringPageModel>("b", ColoringPageTypes::CleanColoringPage);
    c.hideTileOfA(a);
    Tile(b, {0, 0});
    a->LoadThumbnailBatched(false);
    b->LoadThumbnailBatched(false);
    // One frame is enough for b but must not yet serve a. Three more have to bring a as well: a
    // hidden page is put back in the queue order, not dropped.
    Frames(1);
    EXPECT_TRUE(b->Thumbnail()) << c.how;
    EXPECT_FALSE(a->Thumbnail()) << c.how;
    Frames(3);
    EXPECT_TRUE(a->Thumbnail()) << c.how;
  }
}

TEST_F(ThumbnailQueue, LineArtThumbnailsKeepOnlyTheirInkAndOldCachesAreConverted) {
  WriteRingPage("ring");
  // The same ring on an opaque white ground.
  std::shared_ptr<eng::Texture2D> grounded = eng::Texture2D::Create(200, 200);
  // The ground is as opaque as the ink, so the alpha of the source cannot separate them; the
  // loader has to turn white into alpha 0.
  grounded->Fill({255, 255, 255, 255});
  // The ink covers x 40 to 45 and y 40 to 159. Halved to the 100-pixel thumbnail that is about x
  // 20 to 22 and y 20 to 79, so (21, 50) lies on ink and (50, 50) on blank ground.
  for (int y = 40; y < 160; ++y)
    for (int x = 40; x < 46; ++x) grounded->SetPixel32(x, y, {0, 0, 0, 255});
  WriteFile("grounded.png", grounded->EncodeToPNG());
  // A colour thumbnail cached as before thumbnails were alpha-only.
  std::shared_ptr<eng::Texture2D> old = eng::Texture2D::Create(100, 100);
  old->Fill({0, 0, 0, 0});
  // Already at thumbnail size, so the ink pixel is set directly at the point checked below.
  old->SetPixel32(21, 50, {0, 0, 0, 255});
  // Waits for the write, so the file is there when the loader looks for it. This test writes no
  // source picture named "old", so the thumbnail has to come from this cache file.
  ASSERT_TRUE(QuorvelIO::SaveTextureBinary(*old, "cache/old.raw", true).Wait().ok());

  struct Case {
    const char* name;
    int inkX, inkY, blankX, blankY;
  };
  for (const Case& c : {Case{"ring", 21, 50, 50, 50}, Case{"grounded", 21, 50, 50, 50}, Case{"old", 21, 50, 50, 50}}) {
    ColoringPageModel page(c.name, ColoringPageTypes::CleanColoringPage);
    std::shared_ptr<eng::Sprite> thumb = saving->LoadOriginalThumbnail(page, 100);
    ASSERT_TRUE(thumb) << c.name;
    const eng::Texture2D& texture = *thumb->texture();
    EXPECT_EQ(texture.format(), eng::TextureFormat::Alpha8) << c.name;
    EXPECT_EQ(texture.GetPixel32(c.inkX, c.inkY).a, 255) << c.name;
    EXPECT_EQ(texture.GetPixel32(c.blankX, c.blankY).a, 0) << c.name;
    EXPECT_FALSE(page.PictureMissing);
  }
  // The cache is written in the background; without the wait the second load might not find it
  // yet.
  QuorvelIO::WaitForPendingWrites();
  // A new model holds nothing from the first load.
  ColoringPageModel again("ring", ColoringPageTypes::CleanColoringPage);
  std::shared_ptr<eng::Sprite> cached = saving->LoadOriginalThumbnail(again, 100);
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->texture()->format(), eng::TextureFormat::Alpha8) << "the cache holds the alpha-only picture";
}

// The mark is not final: once the picture exists, loading the same page again succeeds and clears
// it.
TEST_F(ThumbnailQueue, AMissingPictureMarksThePage) {
  ColoringPageModel page("absent", ColoringPageTypes::CleanColoringPage);
  EXPECT_FALSE(saving->LoadOriginalThumbnail(page, 100));
  EXPECT_TRUE(page.PictureMissing);
  WriteRingPage("absent");
  EXPECT_TRUE(saving->LoadOriginalThumbnail(page, 100));
  EXPECT_FALSE(page.PictureMissing);
}

TEST_F(ThumbnailQueue, ASavedDrawingThumbnailKeepsItsColours) {
  std::shared_ptr<eng::Texture2D> share = eng::Texture2D::Create(8, 8);
  share->Fill({200, 30, 40, 255});
  Put("x_share.png", share->EncodeToPNG());
  ColoringPageModel page("x", ColoringPageTypes::LoadedColoringPage);
  std::shared_ptr<eng::Sprite> thumb = saving->LoadSavedColoringThumbnail(page);
  ASSERT_TRUE(thumb);
  EXPECT_EQ(thumb->texture()->format(), eng::TextureFormat::RGBA32);
  // A white tint leaves the colours of the picture as they are.
  EXPECT_EQ(page.ThumbnailColor, eng::Color::White());
}

// The category follows its page, and its tile asks for the picture on each change: a damaged
// finished picture must be tried once, not every frame, and its tile shows the missing mark.
TEST_F(ThumbnailQueue, ADamagedSavedPictureIsAskedForOnce) {
  // Too short for a picture but present on disk, so this takes the path of a damaged file and not
  // of an absent one.
  Put("x_share.raw", {1, 2, 3, 4});
  auto page = std::make_shared<ColoringPageModel>("x", ColoringPageTypes::LoadedColoringPage);
  auto category = std::make_shared<CategoryModel>("Saved", ColoringPageCategoryType::Saved);
  category->SetColoringPageAsThumbnail(page);
  int asked = 0;
  category->OnColoringPageCategoryChanged.Add([&] {
    ++asked;
    page->GetThumbnailBatched();
  });
  page->GetThumbnailBatched();
  // Thirty frames give a repeated attempt ample time to show up in the log.
  Frames(30);
  EXPECT_TRUE(page->PictureMissing);
  // The log line counts attempts to read the picture and has to appear exactly once; asked counts
  // requests, of which a second is allowed.
  EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                          [](const std::string& l) { return l.find("SaveLoad: empty texture: x") != std::string::npos; }),
            1);
  EXPECT_LE(asked, 2);
}

// An alpha-only sprite is drawn in the image's tint where it has ink, and leaves the rest alone.
TEST_F(ThumbnailQueue, AnAlphaOnlyThumbnailIsDrawnInItsTileColour) {
  // A plain white ground under the sprite, so the half without ink has to show white.
  FullScreenImage(nullptr, eng::Color::White());
  std::shared_ptr<eng::Texture2D> ink = eng::Texture2D::Create(2, 1, eng::TextureFormat::Alpha8);
  // Alpha8 holds one byte for each pixel: the left one is full ink, the right one has none.
  ink->RawData()[0] = 255;
  ink->RawData()[1] = 0;
  // Point filtering keeps the two stretched pixels from blending, so a sample on either side sees
  // pure ink or pure blank.
  ink->filterMode = eng::FilterMode::Point;
  ink->Apply();
  eng::Image* image = FullScreenImage(eng::Sprite::Create(ink), eng::Color::Black());
  for (eng::Color tint : {eng::Color::Black(), eng::Color{1, 0, 0, 1}}) {
    // The tint changes on the same image and sprite, so the second pass shows that it is applied
    // when drawing and not stored in the picture.
    image->SetColor(tint);
    Frames(1);
    EXPECT_TRUE(canvas_test::Near(Pixel({200, 960}), Color32::From(tint)));
    EXPECT_TRUE(canvas_test::Near(Pixel({880, 960}), {255, 255, 255, 255}));
  }
}

}  // namespace
}  // namespace thumbnail_test
