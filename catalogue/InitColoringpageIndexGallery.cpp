// The user's own work in the index: the own designs rebuilt from their pictures, the action tile
// that opens the creator, the list of deleted designs, deleting a saved drawing once its writes have
// ended, and the listeners that keep the gallery up to date after a save.
#include <algorithm>
#include <filesystem>

#include "catalogue/ColoringPageThumbnail.h"
#include "catalogue/InitColoringpageIndex.h"
#include "chrome/LanguageManager.h"
#include "chrome/PopupManager.h"
#include "persistence/SaveLoad.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/Transform.h"
#include "platform/ui/ScrollRect.h"

using C = ColoringPageCategoryType;

namespace {

// This character splits the stored list, so a design name containing it would come back as two
// entries; IsListableName therefore turns such names away.
constexpr char kDeletedSeparator = ';';
constexpr const char* kMyDesignName = "MyDesign";
constexpr const char* kMyDesignTitleTerm = "MyDesign.CreateTitle";
constexpr float kMyDesignPictureOffset = 75;
constexpr const char* kDeleteFailedTerm = "Popup_message_delete_failed";

// Without creating one: tests and tools run the index without the saving component.
SaveLoad* ExistingSaving() {
  // The search runs anew on each call and nothing is cached, so a caller that waits over frames
  // must ask again instead of keeping the pointer.
  std::vector<SaveLoad*> found = eng::Engine::Current()->FindComponents<SaveLoad>(true);
  return found.empty() ? nullptr : found.front();
}

// A design's name as the deleted list can hold it: a safe file name without the separator.
bool IsListableName(std::string_view name) {
  // LoadOwnCreatedMandalasIntoIndex applies the same test, so a design that could not be listed as
  // deleted never gets a page there.
  return !name.empty() && name.find(kDeletedSeparator) == std::string_view::npos &&
         name.find_first_of("/\\: \t") == std::string_view::npos && name != "." && name != "..";
}

// The entries are views into `stored`, so the caller's string must outlive them. Empty pieces are
// dropped: ";A;;B" gives "A" and "B", and an empty string gives no entries.
std::vector<std::string_view> DeletedEntries(std::string_view stored) {
  std::vector<std::string_view> entries;
  for (size_t start = 0; start <= stored.size();) {
    size_t end = stored.find(kDeletedSeparator, start);
    if (end == std::string_view::npos) end = stored.size();
    if (end > start) entries.push_back(stored.substr(start, end - start));
    // After the last piece `end` is the string's size, so `start` becomes size + 1 and the loop
    // ends.
    start = end + 1;
  }
  return entries;
}

// One page can have tiles in several panels, so a tile counts only if it lies under this panel and
// has not been marked for destruction.
bool HasLiveTileUnder(const ColoringPageModel& page, const eng::GameObject& panel) {
  return std::any_of(page.UIInstances.begin(), page.UIInstances.end(), [&](const eng::Ref<eng::GameObject>& tile) {
    eng::GameObject* object = tile.get();
    return object && !object->IsDestroyRequested() && object->transform()->IsChildOf(panel.transform());
  });
}

}  // namespace

bool InitColoringpageIndex::AddColoringPageToDeletedItems(std::string_view fileName) {
  if (!IsListableName(fileName)) {
    eng::Log::Warning("InitColor: not listed as deleted, no design name: \"" + std::string(fileName) + "\"");
    return false;
  }
  // A name already listed counts as success without another write, so the stored string does not
  // grow and the caller still goes on to remove the page.
  if (IsColoringPageDeleted(fileName)) return true;
  std::string stored = eng::Settings::GetString(SaveLoad::DELETED_COLORING_PAGES_KEY);
  // With the separator in front, appending needs no special case for an empty list: "" becomes
  // ";A", then ";A;B".
  eng::Settings::SetString(SaveLoad::DELETED_COLORING_PAGES_KEY, stored + kDeletedSeparator + std::string(fileName));
  return true;
}

bool InitColoringpageIndex::IsColoringPageDeleted(std::string_view fileName) {
  if (fileName.empty()) return false;
  std::string stored = eng::Settings::GetString(SaveLoad::DELETED_COLORING_PAGES_KEY);
  bool deleted = false;
  for (std::string_view entry : DeletedEntries(stored)) {
    if (!IsListableName(entry)) {
      eng::Log::Warning("InitColor: a deleted-design entry with no design name: \"" + std::string(entry) + "\"");
      continue;
    }
    // There is no early return on a match, so damaged entries further along the list are still
    // logged.
    deleted = deleted || entry == fileName;
  }
  return deleted;
}

void InitColoringpageIndex::LoadOwnCreatedMandalasIntoIndex() {
  Category ownDesign = CreateSpecialCategory(C::OwnDesign);
  // The loop runs over a list of its own, which lets RemoveColoringPage erase from
  // ColoringPagesIndex meanwhile.
  for (const Page& page : GetColoringPagesSpecialCategory(C::OwnDesign)) RemoveColoringPage(page);
  // The whole panel goes too, because the action tile's page is not in the index and the loop
  // above does not reach it.
  RemoveThumbnailsOfCategory(ownDesign);
  SavedDrawingSource::Listing designs =
      savedDrawings_.ListDesigns ? savedDrawings_.ListDesigns() : SaveLoad::GetCreatedMandalaColoringpageFileNames();
  // The arguments are compared in reverse to put the latest write first; designs with equal times
  // keep the listing's order.
  std::stable_sort(designs.begin(), designs.end(), [](const auto& a, const auto& b) { return b.second < a.second; });
  for (const auto& [path, writeTime] : designs) {
    std::string name = std::filesystem::path(path).stem().string();
    if (!IsListableName(name) || IsColoringPageDeleted(name)) continue;
    // The picture's write time serves as the release time, which is what later orders the designs
    // by age.
    AddColoringPageToIndex(name, C::OwnDesign, "", ColoringPageTypes::CleanLoadedMandala)->SetReleaseTime(writeTime);
  }
  SetLayoutOwnDesignCategoryThumb();
}

void InitColoringpageIndex::SetLayoutOwnDesignCategoryThumb() {
  Category ownDesign = GetCategoryByType(C::OwnDesign);
  if (!ownDesign) return;
  Pages designs = GetColoringPagesSpecialCategory(C::OwnDesign);
  bool creator = static_cast<bool>(ShowCreatorCanvas);
  ownDesign->SetPreferredVisibility(creator || !designs.empty());
  if (!ownDesign->IsVisible() || creator) return;
  std::optional<Pages> visible = GetVisibleColoringPages(designs);
  if (!visible) return;
  // The designs come newest first, and GetVisibleColoringPages gives no list instead of an empty
  // one, so front() exists here.
  Page newest = visible->front();
  ownDesign->SetColoringPageAsThumbnail(nullptr);
  ownDesign->SetThumbnail(newest->GetThumbnailImmediately(true));
  ownDesign->SetThumbnailColor(eng::Color::Black());
}

InitColoringpageIndex::Page InitColoringpageIndex::CreateMyDesignButton() {
  // The button is a page made on the side and not added to ColoringPagesIndex, so it is not
  // counted as a design when the category's visibility is decided.
  auto button =
      std::make_shared<ColoringPageModel>(kMyDesignName, GetCategoryByType(C::OwnDesign), ColoringPageTypes::None);
  button->IsSpecialIcon = true;
  button->SetThumbnail(_myDesignIcon);
  button->ThumbnailColor = eng::Color::White();
  button->SpecialIconTitle = LanguageManager::GetTranslatedText(kMyDesignTitleTerm);
  button->YOffsetThumbail = kMyDesignPictureOffset;
  button->OnClickActionSpecialIcon = ShowCreatorCanvas;
  return button;
}

void InitColoringpageIndex::AddCreateMyDesignButtonToCategory(const Category& category) {
  if (!ShowCreatorCanvas || !category) return;
  Page button = CreateMyDesignButton();
  eng::GameObject* tile = AddColoringPageToCategoryContainer(category, button);
  if (tile) tile->transform()->SetSiblingIndex(0);
}

void InitColoringpageIndex::AddOwnDesignsToGalleryPanel() {
  Category gallery = GetCategoryByType(C::Saved);
  eng::GameObject* panel = gallery ? gallery->CategoryContainer.get() : nullptr;
  if (!panel) return;
  for (const Page& design : GetColoringPagesSpecialCategory(C::OwnDesign)) {
    // Designs that already have a tile here are passed over, so repeated calls add no duplicates.
    if (HasLiveTileUnder(*design, *panel)) continue;
    if (eng::GameObject* tile = AddColoringPageToCategoryContainer(gallery, design))
      tile->transform()->SetSiblingIndex(static_cast<int>(tile->transform()->parent()->children().size()) - 1);
  }
}

// The page must be held outside ColoringPagesIndex, as with the callers' own lists and copies:
// std::erase shifts the elements while still comparing against this reference.
void InitColoringpageIndex::RemoveColoringPage(const Page& coloringPage) {
  if (!coloringPage) return;
  for (const eng::Ref<eng::GameObject>& tile : coloringPage->UIInstances)
    if (eng::GameObject* object = tile.get()) eng::GameObject::Destroy(object);
  coloringPage->UIInstances.clear();
  std::erase(ColoringPagesIndex, coloringPage);
  if (CurrentActiveThumbnail == coloringPage) CurrentActiveThumbnail.reset();
}

void InitColoringpageIndex::RemoveCreatedMandalaFromGallery(const Page& coloringPage) {
  if (!coloringPage) return;
  eng::Log::Info("InitColor: RemoveCreatedMandalaFromGallery " + coloringPage->Name);
  // The listing comes first: if the name is refused the page stays, since a design that is not
  // listed would return at the next rebuild.
  if (!AddColoringPageToDeletedItems(coloringPage->Name)) return;
  RemoveColoringPage(coloringPage);
  // This must follow the removal, because it counts the designs that are left.
  SetLayoutOwnDesignCategoryThumb();
  Category ownDesign = GetCategoryByType(C::OwnDesign);
  // Removing the last design without a creator hides the category, so its open panel is left for
  // the overview. The gallery shows designs as well, so there the empty text may now be due.
  if (ownDesign && !ownDesign->IsVisible() && CurrentCategory == ownDesign) GoToCategoryOverview();
  else if (CurrentCategory && CurrentCategory->IndexCatType == C::Saved) tryEnableMyWorkEmptyText(true, 0);
}

void InitColoringpageIndex::DeleteSavedDrawingFromGallery(const Page& coloringPage) {
  if (!coloringPage) return;
  StartRoutine(DeletingSavedDrawing(coloringPage));
}

// The page is taken by value because the routine lives on over several frames, after the caller's
// reference may have gone.
eng::Routine InitColoringpageIndex::DeletingSavedDrawing(Page coloringPage) {
  std::string path =
      SaveLoad::GetOriginalFolderBasedOnColoringType(coloringPage->ColoringPageType) + coloringPage->Name;
  eng::Log::Info("InitColor: DeleteSavedDrawingFromGallery" + coloringPage->Name);
  eng::Log::Info("InitColor: DeleteSavedDrawingFromGallery... name: " + path);
  if (!SaveLoad::IsSafeName(coloringPage->Name)) co_return;
  // A count rather than a flag, since several deletions can wait at once. No exit lies between
  // this and the matching decrement.
  ++pendingDeletions_;
  // A rename at the end of a write still running would bring a deleted file back.
  bool waited = false;
  // The saving component is looked up again each frame, as it may disappear during the wait;
  // without one the deletion goes ahead.
  while (SaveLoad* saving = ExistingSaving()) {
    if (!saving->WritingDrawing(path)) break;
    if (!waited) eng::Log::Info("InitColor: waiting for the writes of " + path + " before deleting it");
    waited = true;
    co_await eng::NextFrame{};
  }
  --pendingDeletions_;
  // Nothing suspends between the last check for writes and this call, so no other routine gets a
  // turn in which to start one.
  if (!SaveLoad::DeleteSavedDrawing(coloringPage->ColoringPageType, coloringPage->Name)) {
    if (PopupManager* popups = PopupManager::Instance()) popups->ShowNotificationBasedOnTerm(kDeleteFailedTerm);
    co_return;
  }
  RemoveColoringPage(coloringPage);
  tryEnableMyWorkEmptyText(true, 0);
}

void InitColoringpageIndex::SubscribeToSaving() {
  // The listener captures `this`, so it must not outlive the index.
  SaveLoad::OnColoringSaved.Add(
      [this](const std::string& name, ColoringPageTypes kind, const std::shared_ptr<eng::Sprite>& picture) {
        OnColoringSaved(name, kind, picture);
      },
      this);
}

void InitColoringpageIndex::OnColoringSaved(const std::string& /*coloringPageName*/,
                                            ColoringPageTypes coloringPageTypes,
                                            const std::shared_ptr<eng::Sprite>& /*imageThumbnail*/) {
  // Only the kind matters here; the name and picture are ignored. Saving any other kind leaves the
  // catalogue's scroll position alone.
  if (coloringPageTypes == ColoringPageTypes::CleanCreatedMandala) SetScrollrectEmptyColoringPagesToBeginning();
  if (Category gallery = GetCategoryByType(C::Saved)) SetScrollRectToTop(gallery->CategoryContainer.get());
}

void InitColoringpageIndex::RemoveExistingThumbnailsFromDisk() {
  if (eng::Settings::HasKey(SaveLoad::REMOVED_THUMBNAILS_KEY)) return;
  // The pages come from the index, so the saved drawings must be loaded before this runs;
  // otherwise nothing is removed and the key is set all the same.
  SaveLoad::RemoveAllThumbnailsOfSavedPages(GetColoringPagesSpecialCategory(C::Saved));
  // The key is written last, so a run broken off during the removal is repeated at the next call.
  eng::Settings::SetInt(SaveLoad::REMOVED_THUMBNAILS_KEY, 1);
}
