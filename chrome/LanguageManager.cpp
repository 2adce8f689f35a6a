/*
 * Keeps one process-wide language choice and turns terms into text through it. The first lookup
 * loads and merges the term tables, picks the device language and turns its code into a list of
 * table columns, which lookups then try in order. Bound labels are restyled and refilled from the
 * same state when the language is set, and the change event follows once they are up to date. The
 * column list holds indexes into the loaded table, so replacing the table must also force a new
 * choice.
 */
#include "chrome/LanguageManager.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Resources.h"
#include "platform/ui/Text.h"

namespace {

constexpr std::string_view kLanguageNameTerm = "Language.Name";

// The alignment is stored at binding time because Apply overwrites the label's style: after a
// right-to-left language the original could not be read back from it. The reference yields null
// once the label is gone, which Apply and SetLanguage test for.
struct Binding {
  eng::Ref<eng::Text> text;
  std::string term;
  eng::TextAlignment alignment;  // the label's own, for left-to-right languages
};

// While `chosen` is false, `code`, `chain` and `shown` are out of date; read them through
// Chosen(), which fills them first. `table` without a value means not loaded yet.
struct LanguageState {
  std::optional<eng::LocalizationTable> table;
  bool chosen = false;
  std::string code;
  std::vector<int> chain;  // table columns, most specific first
  std::string shown;
  std::vector<Binding> bindings;
  eng::Event<> changed;
};

// Built on first call, so code running during static initialisation elsewhere can already use it.
LanguageState& State() {
  static LanguageState state;
  return state;
}

// Loads once. An unreadable main file is parsed as empty text and still stored, so the error is
// logged a single time and later calls don't try the disk again.
const eng::LocalizationTable& LoadedTable() {
  LanguageState& s = State();
  if (!s.table) {
    std::string path(LanguageManager::kTablePath);
    std::optional<std::string> text = eng::Resources::LoadText(path);
    if (!text) eng::Log::Error("Localization: " + path + " could not be read; terms show their keys.");
    s.table = eng::LocalizationTable::Parse(text ? *text : std::string(), path);
    // Each area of the app keeps its further terms in a file of its own beside the main one.
    for (const std::string& entry : eng::Resources::List(std::string(LanguageManager::kTableFolder))) {
      // The main file is listed in the folder too and must not be merged into itself. The length
      // test has to precede the comparison: for a shorter name `size() - 4` would wrap round and
      // compare() would throw.
      if (entry == path || entry.size() < 4 || entry.compare(entry.size() - 4, 4, ".tsv") != 0) continue;
      std::optional<std::string> more = eng::Resources::LoadText(entry);
      if (!more) {
        eng::Log::Error("Localization: " + entry + " could not be read; its terms show their keys.");
        continue;
      }
      s.table->Merge(eng::LocalizationTable::Parse(*more, entry), entry);
    }
  }
  return *s.table;
}

// Links without a column are dropped and a column is listed once, so with "de" and "en" but no
// "de-AT" in the table, "de-AT" gives the columns of "de" and "en". The result is empty when not
// even "en" has a column.
std::vector<int> ColumnsOf(const eng::LocalizationTable& table, std::string_view code) {
  std::vector<int> columns;
  for (const std::string& link : LanguageManager::LanguageChain(code)) {
    int column = table.LanguageIndex(link);
    if (column >= 0 && std::find(columns.begin(), columns.end(), column) == columns.end()) columns.push_back(column);
  }
  return columns;
}

// Keeps the requested code apart from the language shown: "sv" without a column leaves `code` at
// "sv" while `shown` becomes "en". It neither touches bound labels nor raises the event;
// SetLanguage adds that.
void Choose(std::string_view code) {
  LanguageState& s = State();
  const eng::LocalizationTable& table = LoadedTable();
  s.chosen = true;
  s.code = std::string(code);
  s.chain = ColumnsOf(table, code);
  s.shown = s.chain.empty() ? std::string(LanguageManager::kFallbackLanguage) : table.languages()[s.chain.front()];
}

// Delays the device's choice until a text or code is first needed, so a SetLanguage call made
// earlier wins and the locale variables are not read.
LanguageState& Chosen() {
  LanguageState& s = State();
  if (!s.chosen) Choose(LanguageManager::DeviceLanguage([](const char* name) { return std::getenv(name); }));
  return s;
}

// The first column that has the term wins, so a term missing in "de" still comes out in English.
// Null means no column of the chain has it.
const std::string* Lookup(std::string_view term, const std::vector<int>& chain) {
  const eng::LocalizationTable& table = LoadedTable();
  for (int column : chain)
    if (const std::string* text = table.Find(term, column)) return text;
  return nullptr;
}

bool IsParagraph(const TermBox* box) { return box && box->lines > 1; }

// Can run repeatedly on one label: from the second run `autoSize` is already set, so the largest
// size recorded the first time is kept.
void Apply(Binding& binding) {
  eng::Text* text = binding.text.get();
  if (!text) return;
  eng::TextStyle style = text->style();
  // A term without a known box kind gives null, and its label keeps its own size range and
  // wrapping.
  const TermBox* box = LanguageManager::Box(LoadedTable().BoxOf(binding.term));
  if (box && box->width > 0) {
    // The label's own size stays the largest, so a text that fits looks as designed.
    if (!style.autoSize) style.maxSize = style.size;
    style.autoSize = true;
    // Keeps the range in order for labels designed smaller than the box minimum: a size of 20 in a
    // "Button" box, whose minimum is 24, gives 20 to 20.
    style.minSize = std::min(box->minSize, style.maxSize);
    // A one-line box shrinks its text rather than break it.
    if (box->lines == 1) style.wrap = eng::TextWrap::None;
  }
  // One-line labels keep their designed side even in right-to-left languages. The other branch
  // restores the stored alignment, which undoes an earlier switch to Right.
  bool alignRight = LanguageManager::IsRightToLeft() && IsParagraph(box);
  style.alignment = alignRight ? eng::TextAlignment::Right : binding.alignment;
  text->SetStyle(style);
  text->SetText(LanguageManager::GetTranslatedText(binding.term));
}

// The text tool's fonts (decorations/FontTable.h), which chrome/ cannot include.
std::vector<std::string_view> TextToolFonts() {
  return {"Comic Neue", "Comfortaa", "Dancing Script", "Lobster Two", "Quicksand", "Lato", "Noto Sans", "Noto Serif"};
}

// These three handle ASCII by hand because the <cctype> functions depend on the C locale and are
// undefined for negative char values.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

const std::vector<std::string>& LanguageManager::inAppLanguages() {
  static const std::vector<std::string> languages = {"nl", "en", "pt", "pt-BR", "de", "fr", "es", "it"};
  return languages;
}

std::string LanguageManager::GetTranslatedText(std::string_view term) { return GetTranslatedText(term, term); }

std::string LanguageManager::GetTranslatedText(std::string_view term, std::string_view defaultText) {
  const std::string* text = Lookup(term, Chosen().chain);
  return text ? *text : std::string(defaultText);
}

bool LanguageManager::HasTerm(std::string_view term) { return Lookup(term, Chosen().chain) != nullptr; }

// Builds a chain for this call and leaves the chosen language as it is. The English fallback
// applies here too, so a non-null result does not prove that the language itself has the term.
const std::string* LanguageManager::TextIn(std::string_view term, std::string_view code) {
  return Lookup(term, ColumnsOf(LoadedTable(), code));
}

const std::string& LanguageManager::languageCode() { return Chosen().code; }

const std::string& LanguageManager::shownLanguage() { return Chosen().shown; }

// Judges by the language shown, not the one requested: "ar" without an Arabic column displays
// English and so stays left to right.
bool LanguageManager::IsRightToLeft() {
  std::string_view base = std::string_view(shownLanguage()).substr(0, shownLanguage().find('-'));
  return base == "ar" || base == "he" || base == "fa" || base == "ur";
}

void LanguageManager::SetLanguage(std::string_view code) {
  Choose(code);
  LanguageState& s = State();
  // Labels destroyed since the last change are dropped here, which keeps the list from growing as
  // scenes come and go.
  std::erase_if(s.bindings, [](const Binding& b) { return !b.text.get(); });
  for (Binding& binding : s.bindings) Apply(binding);
  // Raised after the labels are refilled, so listeners that measure or read them find the new
  // texts.
  s.changed.Raise();
}

void LanguageManager::SelectNextLanguage() {
  eng::Log::Info("Select next LANGUAGE....");
  const std::vector<std::string>& list = inAppLanguages();
  const std::string& current = languageCode();
  auto at = std::find(list.begin(), list.end(), current);
  // "de-AT" is not in the list, so its base "de" is looked up and the step leads to "fr". "sv" has
  // no place at all and starts at "nl", as does "it", the last entry.
  if (at == list.end()) at = std::find(list.begin(), list.end(), current.substr(0, current.find('-')));
  std::string next = at == list.end() || std::next(at) == list.end() ? list.front() : *std::next(at);
  SetLanguage(next);
  eng::Log::Info("Change Language to: " + GetTranslatedText(kLanguageNameTerm, next));
}

eng::Event<>& LanguageManager::OnLanguageChanged() { return State().changed; }

// The environment is passed in, so a caller can supply made-up values. The first variable that is
// set and not empty decides, even when it names no language: LC_ALL=C gives "en" although LANG may
// say "de_DE".
std::string LanguageManager::DeviceLanguage(const std::function<const char*(const char*)>& getenv) {
  if (const char* list = getenv("LANGUAGE")) {
    std::string_view first(list);
    first = first.substr(0, first.find(':'));
    if (!first.empty()) return LocaleToCode(first);
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = getenv(name); value && *value) return LocaleToCode(value);
  return std::string(kFallbackLanguage);
}

// Cuts the encoding and modifier first, then splits at the first separator: "pt_BR.UTF-8" becomes
// "pt_BR", then "pt" and "BR", then "pt-BR".
std::string LanguageManager::LocaleToCode(std::string_view locale) {
  locale = locale.substr(0, locale.find_first_of(".@"));
  size_t split = locale.find_first_of("_-");
  std::string_view language = locale.substr(0, split);
  bool letters = std::all_of(language.begin(), language.end(), IsLetter);
  // Two or three letters are required, which sends "C" (one) and "POSIX" (five) to the fallback.
  if (language.size() < 2 || language.size() > 3 || !letters) return std::string(kFallbackLanguage);
  std::string code;
  for (char c : language) code += Lower(c);
  if (split == std::string_view::npos) return code;
  std::string_view region = locale.substr(split + 1);
  bool regionLetters = std::all_of(region.begin(), region.end(), IsLetter);
  // Anything but two letters is dropped and the language kept: "zh_Hans_CN" leaves "Hans_CN" here
  // and gives "zh".
  if (region.size() != 2 || !regionLetters) return code;
  code += '-';
  for (char c : region) code += Upper(c);
  return code;
}

std::vector<std::string> LanguageManager::LanguageChain(std::string_view code) {
  std::vector<std::string> chain;
  if (!code.empty()) chain.emplace_back(code);
  std::string base(code.substr(0, code.find('-')));
  if (!base.empty() && base != code) chain.push_back(base);
  // An English base is already in the chain, as the code itself ("en") or as the base of "en-GB".
  // An empty code reaches this line with an empty chain and gets "en" alone.
  if (base != kFallbackLanguage) chain.emplace_back(kFallbackLanguage);
  return chain;
}

// The binding must be built before Apply runs, while the label still has its designed alignment. A
// label bound twice keeps both entries, and on a language change the later one is applied last.
void LanguageManager::BindText(eng::Text* text, std::string term) {
  if (!text) return;
  Chosen();
  Binding binding{text, std::move(term), text->style().alignment};
  Apply(binding);
  State().bindings.push_back(std::move(binding));
}

const eng::LocalizationTable& LanguageManager::table() { return LoadedTable(); }

// Values follow the field order of TermBox: "Title" is bold, designed at 52 and shrinking to 36,
// in 784 x 78 pixels on one line. The width of 0 in "System" makes Apply skip its sizing.
const std::vector<TermBox>& LanguageManager::Boxes() {
  // The label rectangles of the scenes (scenes/CanvasUi.cpp, IndexScreen.cpp, ...), at 1080 x 1920.
  static const std::vector<TermBox> boxes = {
      {"Title", {"Quicksand"}, true, 52, 36, 784, 78, 1},
      {"Message", {"Lato"}, false, 40, 28, 784, 100, 2},
      {"Notice", {"Lato"}, false, 40, 28, 784, 150, 3},
      {"Button", {"Lato"}, true, 36, 24, 224, 112, 1},
      {"Header", {"Comfortaa"}, true, 64, 40, 664, 160, 1},
      {"Caption", {"Lato"}, true, 36, 24, 272, 64, 1},
      {"Tile", {"Lato"}, true, 36, 24, 464, 72, 1},
      {"SpecialTile", {"Lato"}, true, 36, 22, 298, 72, 1},
      {"Body", {"Lato"}, false, 40, 28, 1016, 400, 4},
      {"Hint", {"Lato"}, true, 36, 24, 564, 112, 1},
      {"Loading", {"Lato"}, false, 40, 28, 1016, 120, 1},
      {"Credits", {"Lato"}, false, 30, 20, 1016, 78, 2},
      {"Language", {"Lato"}, true, 30, 18, 144, 80, 1},
      {"TextTool", TextToolFonts(), false, 80, 20, 600, 200, 1},
      {"System", {"Noto Sans"}, false, 32, 32, 0, 0, 0},
  };
  return boxes;
}

const TermBox* LanguageManager::Box(std::string_view kind) {
  for (const TermBox& box : Boxes())
    if (box.kind == kind) return &box;
  return nullptr;
}

// Bindings survive, but their labels keep the old texts until the next SetLanguage.
void LanguageManager::UseTable(eng::LocalizationTable table) {
  LanguageState& s = State();
  s.table = std::move(table);
  s.chosen = false;
}

// Listeners of the change event stay registered; the next lookup reads the table from the
// resources again.
void LanguageManager::ResetForTests() {
  LanguageState& s = State();
  s.table.reset();
  s.chosen = false;
  s.bindings.clear();
}
