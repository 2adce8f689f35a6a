// The localisation table: texts of terms by language, read from a tab-separated file whose header
// row is `Key`, `Box`, then one language code a column ("en", "pt-BR", ...). A line that cannot be
// read is logged with its number and skipped; the rest of the table stands. Cells are taken
// literally (no quoting or escapes), UTF-8 checked. Built on the standard library.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class LocalizationTable {
 public:
  // `source` names the file in log lines. A bad header leaves the table empty.
  static LocalizationTable Parse(std::string_view text, std::string_view source);
  // Adds another file's terms after this table's. Its languages must be this table's, in the same
  // order, else nothing is taken; a term this table has already is logged and skipped.
  void Merge(const LocalizationTable& other, std::string_view source);

  // The column codes in header order.
  const std::vector<std::string>& languages() const { return languages_; }
  // The column of an exact code, or -1.
  int LanguageIndex(std::string_view code) const;
  // The term's text in a column; null for an unknown term, a bad column or an empty cell.
  const std::string* Find(std::string_view key, int language) const;
  bool Has(std::string_view key) const { return rows_.find(key) != rows_.end(); }
  // The term's box kind, empty for an unknown term.
  std::string_view BoxOf(std::string_view key) const;
  // Every term, in file order.
  const std::vector<std::string>& keys() const { return keys_; }
  size_t size() const { return keys_.size(); }
  // How many lines were logged and skipped.
  int skippedLines() const { return skippedLines_; }

 private:
  struct Row {
    std::string box;
    std::vector<std::string> texts;  // one per language column
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  bool ParseHeader(const std::vector<std::string_view>& cells, std::string_view source);
  void ParseRow(const std::vector<std::string_view>& cells, size_t lineNumber, std::string_view source);
  void Skip(size_t lineNumber, std::string_view source, std::string_view why);

  std::vector<std::string> languages_;
  std::vector<std::string> keys_;
  std::unordered_map<std::string, Row, Hash, std::equal_to<>> rows_;
  int skippedLines_ = 0;
};

}  // namespace eng
