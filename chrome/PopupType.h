// The kinds of popup and the moments a promo may be offered at. A type's name is also its word in
// the remote promo lists and its key in the stored settings (a promo's don't-ask flag).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class PopupType : int32_t {
  OtherApps = 0,
  SpecificApp = 1,
  FacebookShareApp_Deprecated = 2,
  Review = 4,
  ReviewClean = 5,
  ShareDrawing = 7,
  ClearDrawing = 8,
  UpdateNotification = 9,
  DeleteDrawingFromGallery = 10,
  ShareFromGallery = 11,
  ZoomExplain = 12,
  MysteryQuestion = 13,
  Notification = 14,
  SaveMandalaGoingHome = 15,
  MakeColoringpageOfMandala = 16,
  PuzzleAskDownload = 17,
  ExampleYoutube = 19,
  DeleteCreatedMandala = 20,
  ColorPicker = 21,
  none = 22,
};

enum class PromoMoment : int32_t {
  AppStart = 0,
  AppClose = 1,
  BackToCanvas = 2,
  InterstitialClose = 3,
  BackFromOpenedAd = 4,
};
inline constexpr int kPromoMomentCount = 5;

const char* PopupTypeName(PopupType type);
// The type spelled exactly so (letter case counts); nothing for any other word.
std::optional<PopupType> PopupTypeFromName(std::string_view name);
