// The mandala of the day: a page drawn at run time for a local date, named "daily_" + yyyyMMdd, of
// the Simple family Monday to Wednesday, Medium Thursday to Saturday and Complex on Sunday, its plan
// seeded by the name. The drawing needs nothing but the name, so it runs on any thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/mandalagen/PageCatalogue.h"

namespace daily_mandala {

using Clock = std::chrono::system_clock;

constexpr std::string_view kNamePrefix = "daily_";
// The folder below the data folder that holds the drawn pages, one "<name>.png" each.
constexpr std::string_view kFolder = "daily/";

std::string NameOf(std::chrono::year_month_day date);
// The local date of the moment.
std::chrono::year_month_day LocalDateOf(Clock::time_point time);
// The date a page name stands for; nullopt for anything but "daily_" + a real yyyyMMdd.
std::optional<std::chrono::year_month_day> DateOf(std::string_view name);
pagegen::Family FamilyOf(std::chrono::year_month_day date);
// "daily/" + name + ".png", relative to the data folder.
std::string FileOf(std::string_view name);

// The page as PNG bytes (1024 x 1024 line art on transparent); the same bytes for the same name.
// Empty, with `reason` set, for a name that is no daily page or a drawing whose regions did not settle.
std::vector<uint8_t> DrawPage(std::string_view name, std::string& reason);

}  // namespace daily_mandala
