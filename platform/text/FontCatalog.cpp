/*
 * Answers which font families are installed, which one to draw with, and which characters a family
 * covers, by querying fontconfig. The list of families is read once, and name searches run over it
 * ignoring ASCII case. Resolve and HasCharacter share the same search, but only Resolve goes on to
 * a fallback family. Both remember their answers by the name asked for, in function-level statics
 * without locking.
 */
#include "platform/text/FontCatalog.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>

#include "platform/Log.h"

namespace eng {

namespace {

// Changes ASCII letters only, whatever the locale; other UTF-8 bytes pass through, so accented
// capitals still differ from their small forms.
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); });
  return out;
}

struct FontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

// Lists the installed faces whose family is `family` (empty: every face) with the given properties.
FontSetPtr ListFaces(const char* family, std::initializer_list<const char*> properties) {
  FcPattern* pattern = FcPatternCreate();
  if (family) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcObjectSet* objects = FcObjectSetCreate();
  for (const char* p : properties) FcObjectSetAdd(objects, p);
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return FontSetPtr(fonts);
}

// A face can carry several family names, so each index is read until there is no match; the set
// removes duplicates between faces and sorts the names.
std::vector<std::string> ListFamilies() {
  std::set<std::string> names;
  FontSetPtr fonts = ListFaces(nullptr, {FC_FAMILY});
  for (int i = 0; fonts && i < fonts->nfont; ++i) {
    FcChar8* name = nullptr;
    for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &name) == FcResultMatch; ++n)
      names.insert(reinterpret_cast<const char*>(name));
  }
  return {names.begin(), names.end()};
}

// A property that is absent, or is not a single number, counts as `missing`. The caller passes the
// regular values there, so a face that states no weight or slant scores as regular upright.
double NumberOf(FcPattern* face, const char* property, double missing) {
  int i = 0;
  if (FcPatternGetInteger(face, property, 0, &i) == FcResultMatch) return i;
  double d = 0;
  if (FcPatternGetDouble(face, property, 0, &d) == FcResultMatch) return d;
  return missing;
}

// The installed family this name stands for: itself, else its shortest sibling ("Lobster Two").
std::optional<std::string> FindInstalled(std::string_view family) {
  if (family.empty()) return std::nullopt;
  std::string wanted = Lower(family);
  // The space makes the match end at a whole word: "lob" does not find "Lobster Two".
  std::string prefix = wanted + " ";
  std::optional<std::string> sibling;
  for (const std::string& name : FontCatalog::InstalledFamilies()) {
    std::string lower = Lower(name);
    if (lower == wanted) return name;
    // The strict comparison keeps the first name in sorted order when two siblings are equally
    // long.
    if (lower.starts_with(prefix) && (!sibling || name.size() < sibling->size())) sibling = name;
  }
  return sibling;
}

// A copy of the character set of the family's face closest to regular upright; null when none.
FcCharSet* RegularFaceCharset(const std::string& family) {
  FontSetPtr fonts = ListFaces(family.c_str(), {FC_WEIGHT, FC_SLANT, FC_CHARSET});
  FcCharSet* best = nullptr;
  double bestScore = 0;
  for (int i = 0; fonts && i < fonts->nfont; ++i) {
    FcPattern* face = fonts->fonts[i];
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(face, FC_CHARSET, 0, &charset) != FcResultMatch) continue;
    // The distance from regular weight, plus 1000 for a slanted face. Bold upright scores 200 - 80
    // = 120 and so beats a regular italic at 1000.
    double score = std::fabs(NumberOf(face, FC_WEIGHT, FC_WEIGHT_REGULAR) - FC_WEIGHT_REGULAR) +
                   (NumberOf(face, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN ? 1000 : 0);
    if (!best || score < bestScore) {
      best = charset;
      bestScore = score;
    }
  }
  // `best` belongs to `fonts`, which is freed on return, so the caller gets a copy it must
  // destroy.
  return best ? FcCharSetCopy(best) : nullptr;
}

// Owns the character sets it hands out; callers must not destroy them.
class CharsetCache {
 public:
  ~CharsetCache() {
    for (auto& entry : sets_)
      if (entry.second) FcCharSetDestroy(entry.second);
  }
  // Keyed by the name asked for, so repeated questions skip the family search.
  FcCharSet* For(std::string_view family) {
    auto it = sets_.find(std::string(family));
    if (it == sets_.end()) {
      std::optional<std::string> installed = FindInstalled(family);
      // A null is stored too, so a family that is not installed is searched for once.
      it = sets_.emplace(std::string(family), installed ? RegularFaceCharset(*installed) : nullptr).first;
    }
    return it->second;
  }

 private:
  std::unordered_map<std::string, FcCharSet*> sets_;
};

}  // namespace

// Listed on the first call; fonts installed later in the run are not seen.
const std::vector<std::string>& FontCatalog::InstalledFamilies() {
  static const std::vector<std::string> families = ListFamilies();
  return families;
}

bool FontCatalog::IsInstalled(std::string_view family) {
  std::string wanted = Lower(family);
  const auto& families = InstalledFamilies();
  return std::any_of(families.begin(), families.end(), [&](const std::string& f) { return Lower(f) == wanted; });
}

std::string FontCatalog::Resolve(std::string_view family) {
  // Also keeps the warning to one per name. The key is the exact spelling, so names differing in
  // case are resolved separately.
  static std::unordered_map<std::string, std::string> resolved;
  auto it = resolved.find(std::string(family));
  if (it != resolved.end()) return it->second;
  std::optional<std::string> installed = FindInstalled(family);
  std::string answer;
  if (installed) {
    answer = *installed;
  } else {
    answer = IsInstalled(kFallbackFamily) ? std::string(kFallbackFamily) : std::string("sans-serif");
    Log::Warning("Text: font \"" + std::string(family) + "\" is not installed; drawing with \"" + answer + "\".");
  }
  resolved.emplace(std::string(family), answer);
  return answer;
}

bool FontCatalog::HasCharacter(std::string_view family, char32_t codepoint) {
  static CharsetCache cache;
  if (codepoint > 0x10FFFF) return false;
  // The search accepts a sibling, so "Lobster" is answered from "Lobster Two" when just that is
  // installed.
  FcCharSet* charset = cache.For(family);
  return charset && FcCharSetHasChar(charset, codepoint);
}

}  // namespace eng
