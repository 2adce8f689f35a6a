// The confirmations before a saved drawing or an own design is deleted from the gallery: the clear
// dialog's card with a title, a message and two buttons; confirming deletes the page whose tile
// opened the popup.
#pragma once

namespace eng {
class Transform;
}  // namespace eng
class PopupManager;

namespace GalleryPopups {

// Builds both panels under `screenRoot` and registers them with the popup manager.
void Build(eng::Transform* screenRoot, PopupManager& popups);

}  // namespace GalleryPopups
