/*
 * Resolves resource paths against an in-memory index of one folder tree and loads what they name
 * as bytes, text, textures or sprites. SetRoot has to run first; until then lookups find nothing.
 * A requested path goes through Normalise to a lower-cased key, Find turns that key into the
 * spelling on disk, and the loaders read the file. Lookups ask the index and not the disk, so a
 * file added later stays unknown until the next SetRoot. Sprite sheets are built on top of the
 * public calls, by pairing pictures with tables.
 */
#include "platform/Resources.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <string_view>
#include <unordered_map>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"

namespace eng {
namespace {

// Keys are lower-cased and values keep the spelling on disk, so lookups ignore case while files
// still open on a case-sensitive disk. Paths are relative to `root`, and the top folder has the
// empty string as its key.
struct ResourceIndex {
  std::string root;
  std::unordered_map<std::string, std::string> byPath;  // lower-cased path with extension -> as on disk
  std::unordered_map<std::string, std::string> byStem;  // lower-cased path without extension -> as on disk
  std::map<std::string, std::vector<std::string>> folders;  // lower-cased folder -> its entries
};

// SetRoot assigns into this one object, so a reference got from root() stays valid but shows the
// new root afterwards.
ResourceIndex& Index() {
  static ResourceIndex index;
  return index;
}

// Changes A to Z alone, so the result does not depend on the locale and the bytes of other UTF-8
// letters pass through.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The path without the extension of its last part; a leading dot (".keep") is not an extension.
std::string WithoutExtension(const std::string& path) {
  size_t slash = path.rfind('/');
  size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder: in "v1.2/readme" the dot is at 2 and the name
  // starts at 5, so the path comes back whole.
  if (dot == std::string::npos || dot <= nameStart) return path;
  return path.substr(0, dot);
}

std::string FileStem(const std::string& path) {
  std::string stem = WithoutExtension(path);
  size_t slash = stem.rfind('/');
  return slash == std::string::npos ? stem : stem.substr(slash + 1);
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  std::string la = Lower(a), lb = Lower(b);
  // Names equal but for case fall back to byte order, which keeps the sorted result the same on
  // every run.
  return la != lb ? la < lb : a < b;
}

// The lower-cased key of a path the code names, with empty and "." parts dropped; false for an
// absolute path or one with a ".." part.
bool Normalise(const std::string& path, std::string& key) {
  if (!path.empty() && path[0] == '/') return false;
  key.clear();
  size_t at = 0;
  // Each pass takes one part up to the next slash or the end, so "A//./B/" gives "a/b". An empty
  // path gives the empty key, which names the top folder.
  while (at <= path.size()) {
    size_t slash = path.find('/', at);
    if (slash == std::string::npos) slash = path.size();
    std::string part = path.substr(at, slash - at);
    at = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") return false;
    if (!key.empty()) key += '/';
    key += part;
  }
  key = Lower(key);
  return true;
}

std::string ParentOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

void AddFile(ResourceIndex& index, const std::string& relative) {
  std::string key = Lower(relative);
  auto [it, added] = index.byPath.emplace(key, relative);
  // The earlier spelling keeps the key, and the later file enters neither byStem nor folders, so
  // it is not listed either. Of "Page.png" and "page.png" the first wins, as capitals sort first.
  if (!added) {
    Log::Warning("Resources: " + relative + " and " + it->second + " differ only in case; using " + it->second + ".");
    return;
  }
  index.byStem.emplace(WithoutExtension(key), relative);  // the first in sorted order wins
  index.folders[Lower(ParentOf(relative))].push_back(relative);
}

void AddFolder(ResourceIndex& index, const std::string& relative) {
  std::string key = Lower(relative);
  if (index.folders.count(key)) return;
  // Makes the key exist even for a folder with nothing in it; the check above relies on this to
  // list folders that differ only in case once.
  index.folders[key];
  index.folders[Lower(ParentOf(relative))].push_back(relative + "/");
}

void Build(ResourceIndex& index) {
  std::error_code error;
  std::vector<std::pair<std::string, bool>> entries;  // relative path, is a folder
  auto options = std::filesystem::directory_options::skip_permission_denied;
  for (std::filesystem::recursive_directory_iterator it(index.root, options, error), end; !error && it != end;
       it.increment(error)) {
    std::string relative = it->path().lexically_relative(index.root).generic_string();
    // A symbolic link to a folder fails both tests and is left out, while a link to a regular file
    // is indexed like the file itself.
    if (it->is_directory(error) && !it->is_symlink(error)) entries.emplace_back(relative, true);
    else if (it->is_regular_file(error)) entries.emplace_back(relative, false);
  }
  if (error) Log::Warning("Resources: cannot read the folder " + index.root + " (" + error.message() + ").");
  // The walk has no fixed order, but the first name added wins a clash. Sorting settles it:
  // "a.jpg" comes before "a.png", so a request for "a" finds the JPEG.
  std::sort(entries.begin(), entries.end());
  for (const auto& [relative, isFolder] : entries) {
    if (isFolder) AddFolder(index, relative);
    else AddFile(index, relative);
  }
  for (auto& [key, list] : index.folders) std::sort(list.begin(), list.end(), LessIgnoringCase);
}

enum class Lookup { Found, Missing, Refused };

Lookup Find(const std::string& path, std::string& relative) {
  std::string key;
  if (!Normalise(path, key)) return Lookup::Refused;
  const ResourceIndex& index = Index();
  // The full name goes first, so a file called just "page" is preferred to "page.png" when "page"
  // is asked for.
  auto exact = index.byPath.find(key);
  if (exact != index.byPath.end()) {
    relative = exact->second;
    return Lookup::Found;
  }
  auto stem = index.byStem.find(key);
  if (stem == index.byStem.end()) return Lookup::Missing;
  relative = stem->second;
  return Lookup::Found;
}

// The file on disk, or empty after one log line saying why not.
std::string FindForLoading(const std::string& path) {
  std::string relative;
  switch (Find(path, relative)) {
    case Lookup::Found: return Index().root + "/" + relative;
    case Lookup::Refused:
      Log::Warning("Resources: refused \"" + path + "\": paths stay inside the resources folder.");
      return {};
    case Lookup::Missing: break;
  }
  Log::Warning("Resources: no resource \"" + path + "\".");
  return {};
}

std::optional<std::vector<uint8_t>> ReadFile(const std::string& file) {
  std::vector<uint8_t> bytes;
  fs::FileError error;
  if (!fs::ReadFile(file, bytes, error)) {
    Log::Warning("Resources: cannot read " + file + " (" + error.message + ").");
    return std::nullopt;
  }
  return bytes;
}

bool WholeNumber(std::string_view text, int& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so the end check turns away "12px".
  // An empty field or a number too large for int comes back as an error.
  return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

// One sheet's sprites, appended in table order.
void AddSheet(const std::string& picture, const std::string& table, std::vector<std::shared_ptr<Sprite>>& out) {
  // The table is read before the picture, so a sheet whose table cannot be read costs no decoding.
  std::optional<std::string> rows = Resources::LoadText(table);
  if (!rows) return;
  std::shared_ptr<Texture2D> texture = Resources::LoadTexture(picture);
  if (!texture) return;
  std::string_view text = *rows;
  int number = 0;
  while (!text.empty()) {
    size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    // Counted before blank and comment lines are skipped, so the warning gives the line's real
    // place in the table.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string_view> fields;
    for (size_t at = 0;;) {
      // Empty fields are kept, so a tab at the end of a row makes a sixth field and the row is
      // rejected.
      size_t tab = line.find('\t', at);
      fields.push_back(line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
      if (tab == std::string_view::npos) break;
      at = tab + 1;
    }
    int x = 0, y = 0, w = 0, h = 0;
    // The right and top-down limits are written as x <= width - w rather than x + w <= width,
    // because the sum of two large table values could overflow int.
    bool ok = fields.size() == 5 && !fields[0].empty() && WholeNumber(fields[1], x) && WholeNumber(fields[2], y) &&
              WholeNumber(fields[3], w) && WholeNumber(fields[4], h) && w > 0 && h > 0 && x <= texture->width() - w &&
              y <= texture->height() - h;
    if (!ok) {
      Log::Warning("Resources: " + table + " line " + std::to_string(number) +
                   " is not a sprite inside its sheet; skipped.");
      continue;
    }
    // Textures keep rows from the bottom; the table counts from the top.
    Rect rect{static_cast<float>(x), static_cast<float>(texture->height() - y - h), static_cast<float>(w),
              static_cast<float>(h)};
    // For a texture 256 high, a row with y 10 and height 20 gives a rectangle starting at 256 - 10
    // - 20 = 226 from the bottom.
    std::shared_ptr<Sprite> sprite = Sprite::Create(texture, rect);
    sprite->name = std::string(fields[0]);
    out.push_back(std::move(sprite));
  }
}

void AddSheets(const std::string& folder, bool subfolders, std::vector<std::shared_ptr<Sprite>>& out) {
  std::vector<std::string> entries = Resources::List(folder);
  std::vector<std::string> tables;
  for (const std::string& entry : entries) {
    // Stems are compared in lower case, so "Sheet.png" pairs with "sheet.TSV". The name built
    // below need not match the disk's spelling, since LoadText ignores case too.
    if (Lower(entry).ends_with(".tsv")) tables.push_back(Lower(WithoutExtension(entry)));
  }
  for (const std::string& entry : entries) {
    if (entry.ends_with("/") || !Lower(entry).ends_with(".png")) continue;
    std::string stem = WithoutExtension(entry);
    if (std::find(tables.begin(), tables.end(), Lower(stem)) == tables.end()) continue;
    AddSheet(entry, stem + ".tsv", out);
  }
  if (!subfolders) return;
  for (const std::string& entry : entries) {
    if (entry.ends_with("/")) AddSheets(entry.substr(0, entry.size() - 1), true, out);
  }
}

}  // namespace

void Resources::SetRoot(const std::string& folder) {
  // The new index is built aside and moved in at the end, so nothing from the previous root is
  // left in it. An empty folder name moves in an empty index.
  ResourceIndex fresh;
  if (!folder.empty()) {
    // "data/./packs/" becomes "data/packs". The trailing slash goes because lookups add their own
    // between root and relative path; a root of "/" alone is kept.
    std::string root = std::filesystem::path(folder).lexically_normal().string();
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    fresh.root = root;
    Build(fresh);
  }
  Index() = std::move(fresh);
}

const std::string& Resources::root() { return Index().root; }

bool Resources::Exists(const std::string& path) {
  std::string relative;
  return Find(path, relative) == Lookup::Found;
}

// Missing and refused paths both give an empty string without a log line, unlike the loaders,
// which go through FindForLoading.
std::string Resources::Locate(const std::string& path) {
  std::string relative;
  return Find(path, relative) == Lookup::Found ? Index().root + "/" + relative : std::string();
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(const std::string& path) {
  std::string file = FindForLoading(path);
  if (file.empty()) return std::nullopt;
  return ReadFile(file);
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  auto bytes = LoadBytes(path);
  if (!bytes) return std::nullopt;
  // The bytes are copied unchanged, so Windows line ends survive; AddSheet strips the '\r' itself.
  return std::string(bytes->begin(), bytes->end());
}

std::shared_ptr<Texture2D> Resources::LoadTexture(const std::string& path) {
  std::string file = FindForLoading(path);
  if (file.empty()) return nullptr;
  auto bytes = ReadFile(file);
  if (!bytes) return nullptr;
  auto texture = Texture2D::FromImage(*bytes, path);
  // Named from the file found and not from the request: asking for "pages/PAGE_01" can give a
  // texture named "Page_01".
  if (texture) texture->name = FileStem(file);
  return texture;
}

std::vector<std::string> Resources::List(const std::string& folder) {
  std::string key;
  if (!Normalise(folder, key)) {
    Log::Warning("Resources: refused \"" + folder + "\": paths stay inside the resources folder.");
    return {};
  }
  // An unknown folder gives an empty list quietly; only a refused path is logged.
  auto it = Index().folders.find(key);
  return it == Index().folders.end() ? std::vector<std::string>() : it->second;
}

std::vector<std::shared_ptr<Sprite>> Resources::LoadSheetSprites(const std::string& folder, bool subfolders) {
  std::vector<std::shared_ptr<Sprite>> sprites;
  std::string key;
  // The key serves only as a check here, since List normalises the folder again.
  if (!Normalise(folder, key)) {
    Log::Warning("Resources: refused \"" + folder + "\": paths stay inside the resources folder.");
    return sprites;
  }
  AddSheets(folder, subfolders, sprites);
  return sprites;
}

}  // namespace eng
