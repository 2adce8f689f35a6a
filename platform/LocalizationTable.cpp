/*
 * Parses a tab-separated table of terms into rows_, looked up by key, and keys_, which remembers
 * file order. Parse walks the lines, gives the first one that is neither blank nor a comment to
 * ParseHeader, which fixes the languages and their column order, and passes the rest to ParseRow.
 * A bad header discards everything, while a bad row costs only itself. Each stored row has exactly
 * one text per language, and Find and Merge depend on that.
 */
#include "platform/LocalizationTable.h"

#include "platform/Log.h"

namespace eng {

namespace {

constexpr std::string_view kKeyColumn = "Key";
constexpr std::string_view kBoxColumn = "Box";
constexpr size_t kFirstLanguageColumn = 2;
// Far above any table of terms; a larger file is not a table and is not read at all.
constexpr size_t kMaxTableBytes = 8u << 20;

// Yields one cell more than there are tabs, keeping empty ones: a trailing tab adds an empty last
// cell, which the cell count in ParseRow relies on. The cells are views into the line and copy
// nothing.
std::vector<std::string_view> SplitCells(std::string_view line) {
  std::vector<std::string_view> cells;
  size_t start = 0;
  while (true) {
    size_t tab = line.find('\t', start);
    cells.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return cells;
    start = tab + 1;
  }
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot start a
    // character.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // Refuses a sequence cut off by the end of the text, so the loop below stays in bounds.
    if (extra < 0 || text.size() - i <= static_cast<size_t>(extra)) return false;
    // Keeps only the payload bits of the lead byte. For C3 A9 the mask is 0x1F, leaving 3, and (3
    // << 6) | 0x29 gives U+00E9.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next >> 6) != 0x2) return false;
      cp = (cp << 6) | (next & 0x3F);
    }
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    // The minimum for each length catches overlong forms: C0 80 decodes to 0, below the 0x80 that
    // two bytes must reach.
    if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

// The cast keeps UTF-8 bytes from 0x80 up from looking negative, and so below 0x20, where char is
// signed. Tabs and line feeds were used up by the splitting; a carriage return inside a line is
// caught here.
bool HasControlCharacter(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsAlnum(char c) { return IsLower(c) || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// "en", "pt-BR", "zh-Hans": a 2- or 3-letter language, optionally a dash and a 2- to 8-character tag.
bool IsLanguageCode(std::string_view code) {
  size_t dash = code.find('-');
  // Without a dash the count is npos, so the whole code is taken as the language.
  std::string_view language = code.substr(0, dash);
  if (language.size() < 2 || language.size() > 3) return false;
  for (char c : language)
    if (!IsLower(c)) return false;
  if (dash == std::string_view::npos) return true;
  // A second dash stays in the tag and fails IsAlnum, so "zh-Hans-CN" is refused.
  std::string_view tag = code.substr(dash + 1);
  if (tag.size() < 2 || tag.size() > 8) return false;
  for (char c : tag)
    if (!IsAlnum(c)) return false;
  return true;
}

bool IsBoxKind(std::string_view box) {
  if (box.empty()) return false;
  for (char c : box)
    if (!IsAlnum(c) && c != '.' && c != '_' && c != '-') return false;
  return true;
}

}  // namespace

LocalizationTable LocalizationTable::Parse(std::string_view text, std::string_view source) {
  LocalizationTable table;
  if (text.size() > kMaxTableBytes) {
    Log::Error("Localization: " + std::string(source) + " is larger than a table can be; not read.");
    return table;
  }
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark some editors write
  bool headerRead = false;
  size_t lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Steps past the line feed; after a last line without one, start exceeds the size and the loop
    // ends.
    start = end + 1;
    // Counted before blank and comment lines are passed over, so logged numbers match the file.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A row whose key begins with '#' therefore reads as a comment.
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string_view> cells = SplitCells(line);
    if (headerRead) {
      table.ParseRow(cells, lineNumber, source);
    } else if (!table.ParseHeader(cells, source)) {
      // Returns a fresh table because ParseHeader may have stored some languages before it
      // refused.
      return LocalizationTable();
    } else {
      headerRead = true;
    }
  }
  if (!headerRead) Log::Error("Localization: " + std::string(source) + " has no header row; no terms read.");
  return table;
}

bool LocalizationTable::ParseHeader(const std::vector<std::string_view>& cells, std::string_view source) {
  auto refuse = [&](std::string_view why) {
    Log::Error("Localization: " + std::string(source) + " header " + std::string(why) + "; no terms read.");
    return false;
  };
  if (cells.size() <= kFirstLanguageColumn || cells[0] != kKeyColumn || cells[1] != kBoxColumn)
    return refuse("must start with Key and Box and name a language");
  for (size_t i = kFirstLanguageColumn; i < cells.size(); ++i) {
    std::string code(cells[i]);
    if (!IsLanguageCode(code)) return refuse("has a bad language code in column " + std::to_string(i + 1));
    // Looks only at the columns stored so far, so the second of two equal codes is the one
    // refused.
    if (LanguageIndex(code) >= 0) return refuse("names language " + code + " twice");
    languages_.push_back(std::move(code));
  }
  return true;
}

void LocalizationTable::ParseRow(const std::vector<std::string_view>& cells, size_t lineNumber,
                                 std::string_view source) {
  // With three languages a row needs exactly 5 cells; an untranslated text must still be present
  // as an empty cell.
  size_t wanted = kFirstLanguageColumn + languages_.size();
  if (cells.size() != wanted)
    return Skip(lineNumber, source, "has " + std::to_string(cells.size()) + " cells, wants " + std::to_string(wanted));
  for (std::string_view cell : cells) {
    if (!IsValidUtf8(cell)) return Skip(lineNumber, source, "is not valid UTF-8");
    if (HasControlCharacter(cell)) return Skip(lineNumber, source, "has a control character");
  }
  std::string_view key = cells[0];
  if (key.empty() || key.front() == ' ' || key.back() == ' ') return Skip(lineNumber, source, "has a bad key");
  if (!IsBoxKind(cells[1])) return Skip(lineNumber, source, "has a bad box kind");
  // The first row of a term wins.
  if (Has(key)) return Skip(lineNumber, source, "repeats the term " + std::string(key));
  Row row;
  row.box = std::string(cells[1]);
  row.texts.reserve(languages_.size());
  // Text i - 2 belongs to languages_[i - 2]. The cells are copied, as the views point into the
  // caller's text.
  for (size_t i = kFirstLanguageColumn; i < cells.size(); ++i) row.texts.emplace_back(cells[i]);
  // keys_ and rows_ must grow together: size() counts keys_, and Merge looks up a row for each
  // key.
  keys_.emplace_back(key);
  rows_.emplace(std::string(key), std::move(row));
}

void LocalizationTable::Skip(size_t lineNumber, std::string_view source, std::string_view why) {
  ++skippedLines_;
  Log::Error("Localization: " + std::string(source) + " line " + std::to_string(lineNumber) + " " + std::string(why) +
             "; skipped.");
}

void LocalizationTable::Merge(const LocalizationTable& other, std::string_view source) {
  // The order must match too, because texts are stored by column index and would otherwise land
  // under the wrong language.
  if (other.languages_ != languages_) {
    Log::Error("Localization: " + std::string(source) + " names other languages than the main table; not read.");
    // A refused file counts as one skipped line, whatever its size.
    ++skippedLines_;
    return;
  }
  skippedLines_ += other.skippedLines_;
  // Walks keys_ rather than rows_, as an unordered map has no file order to keep.
  for (const std::string& key : other.keys_) {
    if (Has(key)) {
      ++skippedLines_;
      Log::Error("Localization: " + std::string(source) + " repeats the term " + key + "; skipped.");
      continue;
    }
    keys_.push_back(key);
    rows_.emplace(key, other.rows_.find(key)->second);
  }
}

int LocalizationTable::LanguageIndex(std::string_view code) const {
  for (size_t i = 0; i < languages_.size(); ++i)
    if (languages_[i] == code) return static_cast<int>(i);
  return -1;
}

// An empty cell gives null just like an unknown term, so callers can handle both the same way. The
// pointer refers to text owned by this table.
const std::string* LocalizationTable::Find(std::string_view key, int language) const {
  if (language < 0 || static_cast<size_t>(language) >= languages_.size()) return nullptr;
  auto it = rows_.find(key);
  if (it == rows_.end()) return nullptr;
  const std::string& text = it->second.texts[static_cast<size_t>(language)];
  return text.empty() ? nullptr : &text;
}

std::string_view LocalizationTable::BoxOf(std::string_view key) const {
  auto it = rows_.find(key);
  // Empty can only mean an unknown term, since ParseRow refuses rows without a box kind. The view
  // points into the stored row.
  return it == rows_.end() ? std::string_view() : std::string_view(it->second.box);
}

}  // namespace eng
