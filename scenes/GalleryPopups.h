// The confirmations before a saved drawing or an own design is deleted from the gallery: the clear
// popup card with a title, a message and two buttons; confirming deletes the page whose tile
// opened the popup. And the export of a saved drawing at print size, under the wait panel.
#pragma once

#include <memory>

namespace eng {
class Transform;
}  // namespace eng
class PopupManager;
class ColoringPageModel;

namespace GalleryPopups {

// Builds both panels under `screenRoot` and registers them with the popup manager.
void Build(eng::Transform* screenRoot, PopupManager& popups);

// Writes the drawing at twice its canvas size into the Pictures folder off the main thread, the wait
// panel up meanwhile, and says how it went.
void ExportForPrint(std::shared_ptr<ColoringPageModel> page);

}  // namespace GalleryPopups
