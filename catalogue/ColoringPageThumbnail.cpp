/*
 * Ties a page tile to its model and turns a tap into opening the page. Initialize subscribes to
 * the page, requests its picture and sets up title, badge and buttons; later changes arrive in
 * OnColoringPageDataChanged, which refreshes just the part concerned. While the click flag is set,
 * further taps are ignored and ShowThumbnail keeps the spinner over a loaded picture, until
 * ResetClick clears it. Before a page or popup is opened, the tile's page is put in the index's
 * CurrentActiveThumbnail.
 */
#include "catalogue/ColoringPageThumbnail.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "catalogue/CategoryModel.h"
#include "catalogue/CategoryThumbnail.h"
#include "catalogue/ColoringPageModel.h"
#include "catalogue/InitColoringpageIndex.h"
#include "chrome/PopupManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "session/Coloring.h"

namespace {

void SetShown(eng::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

// "MMMM dd, yyyy" in the local calendar, month names in English.
std::string ReleaseDate(ColoringPageModel::Clock::time_point time) {
  std::time_t seconds = ColoringPageModel::Clock::to_time_t(time);
  std::tm local{};
  // The empty string makes UpdateTitle hide the title.
  if (!localtime_r(&seconds, &local)) return "";
  static constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};
  // Room for two digits and the terminating zero; the day of the month is at most 31.
  char day[3];
  std::snprintf(day, sizeof day, "%02d", local.tm_mday);
  // tm_mon counts from 0 and tm_year from 1900, so month 2, day 5 and year 124 give "March 05,
  // 2024".
  return std::string(kMonths[local.tm_mon]) + " " + day + ", " + std::to_string(local.tm_year + 1900);
}

bool IsDailyPage(const ColoringPageModel& page) {
  return page.Category && page.Category->IndexCatType == ColoringPageCategoryType::Daily;
}

}  // namespace

void ColoringPageThumbnail::OnEnable() {
  if (!coloringPage) return;
  // After a successful opening the flag stays set, so this is where the tile becomes tappable
  // again, when it is next switched on.
  if (userClickedAtThisColoringPage) ResetClick();
  if (reloadThumb) {
    reloadThumb = false;
    SetThumbnailNotBatched(true);
  }
  UpdateNewBadge();
}

void ColoringPageThumbnail::OnDestroy() {
  // The thumbnail's texture belongs to the page, which other tiles may still show.
  Unsubscribe();
  coloringPage.reset();
}

void ColoringPageThumbnail::Initialize(std::shared_ptr<ColoringPageModel> coloringPageData) {
  if (!coloringPageData) {
    eng::Log::Warning("ColoringPageThumbnail: no page to show");
    return;
  }
  // Has to precede the new subscription: a tile initialized twice with the same page would
  // otherwise hold two handlers on it.
  Unsubscribe();
  coloringPage = std::move(coloringPageData);
  ColoringPageModel& page = *coloringPage;
  gameObject()->SetName(page.Name);
  page.OnColoringPageDataChanged.Add([this](DataObjectChange change) { OnColoringPageDataChanged(change); }, this);
  subscribed_ = coloringPage;

  if (thumbnail) thumbnail->SetColor(page.ThumbnailColor);
  // The result is not needed, since ShowThumbnail reads the picture from the page. One that is
  // queued now arrives later as an Update change.
  page.GetThumbnailBatched();
  ShowThumbnail();

  eng::Transform* t = transform();
  t->SetLocalScale(eng::Vec3::One());
  t->SetAnchors({0, 0}, {0, 0});

  UpdateNewBadge();
  bool titled = page.IsSpecialIcon && !page.SpecialIconTitle.empty();
  if (titled && page.YOffsetThumbail != 0 && thumbnail) {
    eng::Transform* picture = thumbnail->transform();
    picture->SetOffsetMin(picture->offsetMin() + eng::Vec2{0, page.YOffsetThumbail});
  }
  SetShown(specialIconTitle, titled);
  if (titled && specialIconTitleText) specialIconTitleText->SetText(page.SpecialIconTitle);
  UpdateTitle();

  // A button shows only when the scene has the popup it opens.
  bool deleteShare = !page.IsSpecialIcon && page.Category && page.Category->EnableDeleteShareButton &&
                     HasPopupFor(PopupType::DeleteDrawingFromGallery);
  bool deleteDesign = !page.IsSpecialIcon && page.Category && page.Category->EnableDeleteButton &&
                      HasPopupFor(PopupType::DeleteCreatedMandala);
  SetShown(deleteShareButton, deleteShare);
  SetShown(deleteButtonForCreatedMandala, deleteDesign);
}

void ColoringPageThumbnail::OnColoringPageDataChanged(DataObjectChange change) {
  switch (change) {
    case DataObjectChange::UI:
      UpdateNewBadge();
      UpdateTitle();
      break;
    // Also covers a picture that was taken away: with a null sprite, ShowThumbnail goes back to
    // the spinner or the missing mark.
    case DataObjectChange::Update:
      if (thumbnail) thumbnail->SetColor(coloringPage->ThumbnailColor);
      ShowThumbnail();
      break;
    case DataObjectChange::MoveToTopOfPage: SetThumbnailToTopOfPage(); break;
  }
}

void ColoringPageThumbnail::Unsubscribe() {
  if (std::shared_ptr<ColoringPageModel> page = subscribed_.lock()) page->OnColoringPageDataChanged.Remove(this);
  subscribed_.reset();
}

// A sprite wins over PictureMissing, so the mark appears only when there is nothing else to show.
void ColoringPageThumbnail::ShowThumbnail() {
  if (!coloringPage) return;
  const std::shared_ptr<eng::Sprite>& sprite = coloringPage->Thumbnail();
  if (sprite && thumbnail) thumbnail->SetSprite(sprite);
  bool missing = !sprite && coloringPage->PictureMissing;
  SetShown(missingImage, missing);
  if (missing) {
    SetShown(waitImage, false);
    SetShown(thumbImage, false);
  } else {
    // A picture that arrives while a tap is being processed is set on the image but stays behind
    // the spinner until ResetClick.
    ShowWait(!sprite || userClickedAtThisColoringPage);
  }
}

void ColoringPageThumbnail::UpdateNewBadge() {
  if (newBadge && coloringPage) newBadge->gameObject()->SetActive(coloringPage->IsNew());
}

void ColoringPageThumbnail::UpdateTitle() {
  if (!coloringPage) return;
  const ColoringPageModel& page = *coloringPage;
  InitColoringpageIndex* index = InitColoringpageIndex::Instance();
  bool released = page.ReleaseTime() != ColoringPageModel::kNotSet;
  std::string title;
  // The name takes precedence over the date. Without an index, a daily page still gets its date; a
  // page with no release time gets none.
  if (index && index->BetaShowColoringNameAsTitle) title = page.Name;
  else if (released && ((index && index->BetaShowColoringReleaseDateAsTitle) || IsDailyPage(page)))
    title = ReleaseDate(page.ReleaseTime());
  SetShown(titleObject, !title.empty());
  if (titleText && !title.empty()) titleText->SetText(title);
}

void ColoringPageThumbnail::OnClick() {
  if (userClickedAtThisColoringPage || !coloringPage) return;
  if (coloringPage->IsSpecialIcon) {
    // The click flag is not set on this path, so an action tile can be tapped again at once.
    if (coloringPage->OnClickActionSpecialIcon) coloringPage->OnClickActionSpecialIcon();
    return;
  }
  // A saved drawing opens from its own pictures, so a damaged finished picture only costs its tile.
  if (coloringPage->PictureMissing && !coloringPage->IsSavedDrawing()) {
    eng::Log::Warning("ColoringPageThumbnail: not opening " + coloringPage->Name + ": its picture is missing");
    return;
  }
  // Set before the routine starts, so a second tap during the frame it waits is turned away.
  userClickedAtThisColoringPage = true;
  StartRoutine(OpenPage());
}

eng::Routine ColoringPageThumbnail::OpenPage() {
  ShowClick();
  // Lets a frame pass with the spinner on before the opening starts.
  co_await eng::NextFrame{};
  // Read after the wait, so it is the page the tile has by then, or null if the tile has let go of
  // it. The local owner keeps the page alive through the call and the log line below.
  std::shared_ptr<ColoringPageModel> page = coloringPage;
  if (InitColoringpageIndex* index = InitColoringpageIndex::Instance()) index->CurrentActiveThumbnail = page;
  Coloring* coloring = Coloring::Instance();
  if (!coloring || !page) {
    ResetClick();
    co_return;
  }
  // An accepted opening marks the session busy at once; a refused one leaves it as it was.
  bool busyBefore = coloring->BusyLoadingColoringPage();
  coloring->StartNormalColoring(page, true, true);
  // If the session was busy before, being busy now proves nothing, so that counts as refused. Idle
  // before and busy after means accepted: the flag and the spinner then stay until the tile is
  // next switched on.
  if (busyBefore || !coloring->BusyLoadingColoringPage()) {
    eng::Log::Info("ColoringPageThumbnail: the session did not open " + page->Name);
    ResetClick();
  }
}

void ColoringPageThumbnail::BtnDeleteDrawing() { OpenPopupForPage(PopupType::DeleteDrawingFromGallery); }

void ColoringPageThumbnail::BtnDeleteCreatedMandala() { OpenPopupForPage(PopupType::DeleteCreatedMandala); }

void ColoringPageThumbnail::BtnShareDrawing() { OpenPopupForPage(PopupType::ShareFromGallery); }

void ColoringPageThumbnail::OpenPopupForPage(PopupType type) {
  PopupManager* popups = PopupManager::Instance();
  if (!popups || !popups->HasPopupScreen(type) || !coloringPage) return;
  // OpenPopup is given just the type, so the page has to be in place before the call. When the
  // popup does not exist, the method has already returned and the index keeps its earlier page.
  if (InitColoringpageIndex* index = InitColoringpageIndex::Instance()) index->CurrentActiveThumbnail = coloringPage;
  popups->OpenPopup(type);
}

bool ColoringPageThumbnail::HasPopupFor(PopupType type) {
  PopupManager* popups = PopupManager::Instance();
  return popups && popups->HasPopupScreen(type);
}

void ColoringPageThumbnail::SetThumbnailToTopOfPage() {
  eng::Transform* parent = transform()->parent();
  if (!parent) return;
  int place = 0;
  // Counts the category tiles at the front, leaving this tile out so that its own position does
  // not matter. With two category tiles, a page and then this tile, the count stops at the page
  // and gives place 2, just ahead of it.
  for (eng::Transform* child : parent->children()) {
    if (child == transform()) continue;
    if (!child->gameObject()->GetComponent<CategoryThumbnail>()) break;
    ++place;
  }
  transform()->SetSiblingIndex(place);
}

void ColoringPageThumbnail::SetThumbnailNotBatched(bool reload) {
  if (!coloringPage) return;
  // The page raises no change for this load, so the redraw below reaches this tile and no other
  // that shows the page. After a failed reload it draws the earlier picture again.
  coloringPage->GetThumbnailImmediately(reload);
  if (thumbnail) thumbnail->SetColor(coloringPage->ThumbnailColor);
  ShowThumbnail();
}

void ColoringPageThumbnail::ShowWait(bool wait) {
  SetShown(waitImage, wait);
  SetShown(thumbImage, !wait);
}

void ColoringPageThumbnail::ShowClick() { ShowWait(true); }

void ColoringPageThumbnail::ResetClick() {
  // Must be cleared first, because ShowThumbnail reads the flag and would leave the spinner on.
  userClickedAtThisColoringPage = false;
  ShowThumbnail();
}
