// The day codes of the release schedule: "yyyy-MM-dd" in local time, or "yyyy-MM-dd HH:mm:ss" when
// every second counts as a day. Stored codes are read in that form or in the older
// "MMMM dd, yyyy" (with "hh:mm:ss" after it in the seconds form) with English month names.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace day_code {

using Clock = std::chrono::system_clock;

std::string Format(Clock::time_point time, bool seconds);
// The local moment the code names (midnight for a day); nullopt for a text in neither form.
std::optional<Clock::time_point> Parse(std::string_view code);
// Whether two codes name one day (one second in the seconds form); unreadable codes never match.
bool SameDay(std::string_view a, std::string_view b, bool seconds);

}  // namespace day_code
