// The targets a drawing can be sent to, and the mode words the share buttons pass (saving and the
// gallery use the same words).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class sharingMethods : int32_t { Facebook = 0, Whatsapp = 1, Twitter = 2, Email = 3, Puzzle = 4, General = 5 };

namespace share_mode {

inline constexpr std::string_view All = "all";
inline constexpr std::string_view Face = "face";
inline constexpr std::string_view Mail = "mail";
inline constexpr std::string_view Twit = "twit";
inline constexpr std::string_view Whatsapp = "whatsapp";
inline constexpr std::string_view Puzzle = "puzzle";

// The method of a mode word (exact letter case); nullopt for any other word.
std::optional<sharingMethods> MethodOf(std::string_view word);
std::string_view WordOf(sharingMethods method);
const char* Name(sharingMethods method);

}  // namespace share_mode
