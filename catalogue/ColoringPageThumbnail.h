// A page tile of the index: shows one page's thumbnail (a spinner until the queue delivers it, the
// missing mark when the page's picture cannot be loaded), its "new" mark, title and buttons, follows
// the page's changes, and opens the page on the canvas when tapped.
#pragma once

#include <cstdint>
#include <memory>

#include "catalogue/DataObjectChange.h"
#include "platform/Component.h"
#include "platform/Routine.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng
class ColoringPageModel;
enum class PopupType : int32_t;

class ColoringPageThumbnail : public eng::Component {
 public:
  // Scene values, set by the tile's template.
  eng::Image* thumbnail = nullptr;
  eng::Image* newBadge = nullptr;
  eng::GameObject* deleteButtonForCreatedMandala = nullptr;
  eng::GameObject* deleteShareButton = nullptr;
  eng::GameObject* thumbImage = nullptr;
  eng::GameObject* waitImage = nullptr;
  eng::GameObject* titleObject = nullptr;
  eng::Text* titleText = nullptr;
  eng::GameObject* specialIconTitle = nullptr;
  eng::Text* specialIconTitleText = nullptr;
  // Shown in place of the picture and the spinner when the page's picture cannot be loaded.
  eng::GameObject* missingImage = nullptr;

  std::shared_ptr<ColoringPageModel> coloringPage;
  // A tap is being processed.
  bool userClickedAtThisColoringPage = false;
  // Reload the thumbnail the next time the tile is switched on.
  bool reloadThumb = false;

  bool WantsUpdate() const override { return false; }
  void OnEnable() override;
  void OnDestroy() override;

  void Initialize(std::shared_ptr<ColoringPageModel> coloringPageData);
  void OnClick();
  void BtnDeleteDrawing();
  void BtnDeleteCreatedMandala();
  void BtnShareDrawing();
  // To the first place of its parent not held by a category tile (the last place if all are).
  void SetThumbnailToTopOfPage();
  // The page's thumbnail loaded now, in place of the spinner.
  void SetThumbnailNotBatched(bool reload);
  void ShowWait(bool wait);
  void ShowClick();
  void ResetClick();

 private:
  void OnColoringPageDataChanged(DataObjectChange change);
  void Unsubscribe();
  // The thumbnail if the page has one, else the spinner or, for a missing picture, the mark.
  void ShowThumbnail();
  void UpdateNewBadge();
  void UpdateTitle();
  eng::Routine OpenPage();
  void OpenPopupForPage(PopupType type);
  static bool HasPopupFor(PopupType type);

  // The page subscribed to, kept apart from `coloringPage` so a rebinding unsubscribes the old one.
  std::weak_ptr<ColoringPageModel> subscribed_;
};
