/*
 * Ties setting keys to struct fields and converts between text and typed values. The table pairs
 * each key with a pointer to member, and the type held in that variant decides how Store parses
 * and how Text prints. Store checks the converted value before it assigns, so refused text leaves
 * the field as it was. A caller walks Fields() and passes each entry back to Store or Text on the
 * object it wants to change or read.
 */
#include "catalogue/RemoteDefinitions.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "chrome/SettingsTheme.h"
#include "platform/Log.h"

namespace {

using R = RemoteDefinitions;

// A field without a row here cannot be reached through Fields(), so no delivered value would
// replace its default. The trailing true turns on the package id check in Store.
constexpr R::Field kFields[] = {
    {"start_delay", &R::start_delay},
    {"start_freq", &R::start_freq},
    {"min_seconds_before_first_promoscreen", &R::min_seconds_before_first_promoscreen},
    {"min_seconds_between_promoscreens", &R::min_seconds_between_promoscreens},
    {"min_memory_for_review", &R::min_memory_for_review},
    {"min_screenheight_for_review", &R::min_screenheight_for_review},
    {"seconds_before_first_video_ad", &R::seconds_before_first_video_ad},
    {"seconds_between_interstitials", &R::seconds_between_interstitials},
    {"hours_for_first_finish_notification", &R::hours_for_first_finish_notification},
    {"hours_for_second_finish_notification", &R::hours_for_second_finish_notification},
    {"colorbar_version", &R::colorbar_version},
    {"our_apps", &R::our_apps},
    {"competitors", &R::competitors},
    {"interstitial_mode", &R::interstitial_mode},
    {"analytics_services", &R::analytics_services},
    {"analytics_mode", &R::analytics_mode},
    {"popup_at_start", &R::popup_at_start},
    {"popup_at_back_to_index", &R::popup_at_back_to_index},
    {"popup_at_app_close", &R::popup_at_app_close},
    {"popup_at_interstitial_close", &R::popup_at_interstitial_close},
    {"popup_at_back_from_opened_ad", &R::popup_at_back_from_opened_ad},
    {"specific_app_packagename", &R::specific_app_packagename, true},
    {"puzzle_package_name", &R::puzzle_package_name, true},
    {"show_tutorial", &R::show_tutorial},
    {"save_as_raw", &R::save_as_raw},
    {"use_push_notifications_for_finish", &R::use_push_notifications_for_finish},
    {"use_push_notifications_for_new_pages", &R::use_push_notifications_for_new_pages},
    {"use_scheduled_release_of_pages", &R::use_scheduled_release_of_pages},
    {"use_design_button_on_index", &R::use_design_button_on_index},
    {"puzzle_button_active", &R::puzzle_button_active},
};

// Each segment must open with a letter, and at least two are needed. "com.example" passes with
// two; "com" has one, "com..app" meets a dot where a letter is due, and "com." ends still waiting
// for a segment.
bool IsPackageId(std::string_view id) {
  bool segmentStart = true;
  int segments = 0;
  for (char c : id) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    bool digit = c >= '0' && c <= '9';
    if (segmentStart) {
      if (!letter) return false;
      segmentStart = false;
      ++segments;
    } else if (c == '.') {
      segmentStart = true;
    } else if (!letter && !digit && c != '_') {
      return false;
    }
  }
  return !segmentStart && segments >= 2;
}

bool ParseBool(std::string_view text, bool& out) {
  if (text == "true") out = true;
  else if (text == "false") out = false;
  else return false;
  return true;
}

template <class T>
bool ParseWhole(std::string_view text, T& out) {
  // from_chars skips no leading spaces and accepts no plus sign. Comparing the end pointer refuses
  // leftovers: "12x" stops at the x. A number too large for T comes back as an error.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool IsPackageIdList(std::string_view text) {
  if (text.empty()) return true;
  while (true) {
    size_t comma = text.find(',');
    // Without a comma, substr takes all that is left, which is the last id. After a trailing
    // comma, as in "a.b,", the rest is empty and IsPackageId refuses it.
    if (!IsPackageId(text.substr(0, comma))) return false;
    if (comma == std::string_view::npos) return true;
    text.remove_prefix(comma + 1);
  }
}

std::span<const RemoteDefinitions::Field> RemoteDefinitions::Fields() { return kFields; }

// These assignments overwrite whatever the fields hold, so they must run after delivered values
// are stored, or those would win.
void RemoteDefinitions::SetBetaTestValues() {
  eng::Log::Warning("REMOTEDEF: SET BETA VALUES!");
  start_delay = start_freq = 1;
  min_seconds_before_first_promoscreen = min_seconds_between_promoscreens = 1;
  seconds_before_first_video_ad = seconds_between_interstitials = 1;
  popup_at_back_to_index.clear();
  interstitial_mode = "before";
  use_design_button_on_index = SettingsTheme::use_design_button_on_index;
}

bool RemoteDefinitions::Store(const Field& field, std::string_view text, std::string& reason) {
  // get_if gives null unless the variant holds that type; otherwise it points to the stored member
  // pointer, hence the double dereference.
  if (auto* m = std::get_if<int64_t R::*>(&field.member)) {
    int64_t value = 0;
    if (!ParseWhole(text, value)) return reason = "not a whole number", false;
    this->*(*m) = value;
  } else if (auto* b = std::get_if<bool R::*>(&field.member)) {
    bool value = false;
    if (!ParseBool(text, value)) return reason = "not true or false", false;
    this->*(*b) = value;
  } else if (auto* d = std::get_if<double R::*>(&field.member)) {
    double value = 0;
    // from_chars reads "inf" and "nan" as valid doubles, so the finite check has to turn them
    // away.
    if (!ParseWhole(text, value) || !std::isfinite(value)) return reason = "not a number", false;
    this->*(*d) = value;
  } else if (auto* s = std::get_if<std::string R::*>(&field.member)) {
    if (field.packageIds && !IsPackageIdList(text)) return reason = "not a list of package ids", false;
    this->*(*s) = std::string(text);
  }
  return true;
}

std::string RemoteDefinitions::Text(const Field& field) const {
  if (auto* m = std::get_if<int64_t R::*>(&field.member)) return std::to_string(this->*(*m));
  if (auto* b = std::get_if<bool R::*>(&field.member)) return this->*(*b) ? "true" : "false";
  if (auto* d = std::get_if<double R::*>(&field.member)) {
    char text[32];
    // Six significant digits are kept, so 0.1234567 reads as 0.123457; the text is not an exact
    // copy of the value.
    std::snprintf(text, sizeof text, "%g", this->*(*d));
    return text;
  }
  return this->*std::get<std::string R::*>(field.member);
}
