#include "chrome/LanguageManager.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

using Entry = std::pair<std::string_view, std::string_view>;

constexpr Entry kEnglish[] = {
    {"Popup_message_save_failed", "Your drawing could not be saved. Please try again."},
    {"Popup_message_share_failed", "Your drawing could not be shared. Please try again."},
    {"Sharing_Message", "Try this app: "},
    {"Simple", "Simple"},
    {"Medium", "Medium"},
    {"Complex", "Complex"},
    {"SpecialCategory.All", "All pages"},
    {"SpecialCategory.Popular", "Popular"},
    {"SpecialCategory.OwnDesign", "My designs"},
    {"SpecialCategory.Daily", "Daily page"},
    {"SpecialCategory.New", "New"},
    {"SpecialCategory.Saved", "My drawings"},
    {"SpecialCategory.Empty", "Blank page"},
    {"Index_coloring_header", "Mandala Colouring"},
    {"Index.BlankPage", "Blank page"},
    {"Index.MysteryPage", "Mystery page"},
    {"Index.Gallery", "My drawings"},
    {"MyWork.EmptyText", "Your drawings appear here once you have coloured a page."},
    {"MyDesign.CreateTitle", "Make a design"},
    {"Popup_message_delete_failed", "Your drawing could not be deleted. Please try again."},
    {"Popup.DeleteDrawing.Title", "Delete this drawing?"},
    {"Popup.DeleteDrawing.Message", "The drawing is removed from your gallery for good."},
    {"Popup.DeleteDesign.Title", "Delete this design?"},
    {"Popup.DeleteDesign.Message", "The design is removed from your designs for good."},
    {"Popup.Delete.Cancel", "Keep"},
    {"Popup.Delete.Confirm", "Delete"},
    {"Loading.Message.Pages", "Laying out your pages..."},
    {"Loading.Message.Colours", "Mixing the colours..."},
    {"Loading.Message.Pencils", "Sharpening the pencils..."},
    {"Credits.OpenMoji",
     "All emojis designed by OpenMoji – the open-source emoji and icon project. License: CC BY-SA 4.0"},
};

const std::string_view* Find(std::string_view term) {
  auto it = std::find_if(std::begin(kEnglish), std::end(kEnglish), [&](const Entry& e) { return e.first == term; });
  return it == std::end(kEnglish) ? nullptr : &it->second;
}

}  // namespace

std::string LanguageManager::GetTranslatedText(std::string_view term) { return GetTranslatedText(term, term); }

std::string LanguageManager::GetTranslatedText(std::string_view term, std::string_view defaultText) {
  const std::string_view* text = Find(term);
  return std::string(text ? *text : defaultText);
}

bool LanguageManager::HasTerm(std::string_view term) { return Find(term) != nullptr; }
