/*
 * Translates popup types to their stored words and back by scanning one table, so both directions
 * agree as long as each type and word stands in it once.
 */
#include "chrome/PopupType.h"

#include <utility>

namespace {

// A new type needs a row here: without one its name comes out as "none" and its word in a promo
// list is not recognised.
constexpr std::pair<PopupType, const char*> kNames[] = {
    {PopupType::OtherApps, "OtherApps"},
    {PopupType::SpecificApp, "SpecificApp"},
    {PopupType::FacebookShareApp_Deprecated, "FacebookShareApp_Deprecated"},
    {PopupType::Review, "Review"},
    {PopupType::ReviewClean, "ReviewClean"},
    {PopupType::ShareDrawing, "ShareDrawing"},
    {PopupType::ClearDrawing, "ClearDrawing"},
    {PopupType::UpdateNotification, "UpdateNotification"},
    {PopupType::DeleteDrawingFromGallery, "DeleteDrawingFromGallery"},
    {PopupType::ShareFromGallery, "ShareFromGallery"},
    {PopupType::ZoomExplain, "ZoomExplain"},
    {PopupType::MysteryQuestion, "MysteryQuestion"},
    {PopupType::Notification, "Notification"},
    {PopupType::SaveMandalaGoingHome, "SaveMandalaGoingHome"},
    {PopupType::MakeColoringpageOfMandala, "MakeColoringpageOfMandala"},
    {PopupType::PuzzleAskDownload, "PuzzleAskDownload"},
    {PopupType::ExampleYoutube, "ExampleYoutube"},
    {PopupType::DeleteCreatedMandala, "DeleteCreatedMandala"},
    {PopupType::ColorPicker, "ColorPicker"},
    {PopupType::none, "none"},
};

}  // namespace

const char* PopupTypeName(PopupType type) {
  for (const auto& [value, name] : kNames)
    if (value == type) return name;
  return "none";
}

// The word "none" is found like the others and gives PopupType::none; an empty result means the
// word is not in the table.
std::optional<PopupType> PopupTypeFromName(std::string_view name) {
  for (const auto& [value, text] : kNames)
    if (name == text) return value;
  return std::nullopt;
}
