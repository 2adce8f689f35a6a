/*
 * Translates between mode words, methods and log names, with one table serving both word lookups.
 */
#include "sharing/sharingMethods.h"

#include <array>
#include <utility>

namespace share_mode {
namespace {

// Each word and each method appears once, so MethodOf and WordOf undo each other. The count must
// match the rows: a spare one would map an empty word to Facebook, value 0.
constexpr std::array<std::pair<std::string_view, sharingMethods>, 6> kWords = {{
    {All, sharingMethods::General},
    {Face, sharingMethods::Facebook},
    {Mail, sharingMethods::Email},
    {Twit, sharingMethods::Twitter},
    {Whatsapp, sharingMethods::Whatsapp},
    {Puzzle, sharingMethods::Puzzle},
}};

}  // namespace

std::optional<sharingMethods> MethodOf(std::string_view word) {
  for (const auto& [w, method] : kWords)
    if (w == word) return method;
  return std::nullopt;
}

std::string_view WordOf(sharingMethods method) {
  for (const auto& [w, m] : kWords)
    if (m == method) return w;
  return {};
}

const char* Name(sharingMethods method) {
  switch (method) {
    case sharingMethods::Facebook: return "Facebook";
    case sharingMethods::Whatsapp: return "Whatsapp";
    case sharingMethods::Twitter: return "Twitter";
    case sharingMethods::Email: return "Email";
    case sharingMethods::Puzzle: return "Puzzle";
    case sharingMethods::General: return "General";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "General";
}

}  // namespace share_mode
