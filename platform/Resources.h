// Packed resources by path under the resources folder (`--resources DIR`), looked up ignoring case
// and with or without the file extension ("ColoringPages/1024/page_01" finds
// "coloringpages/1024/Page_01.png"). The folder is indexed once when it is set. Paths with ".." or
// an absolute path are refused. Built on FileSystem.h, std::filesystem for the index, and the
// texture codecs.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Sprite;
class Texture2D;

class Resources {
 public:
  // Indexes the tree below `folder`; an empty folder name forgets the index.
  static void SetRoot(const std::string& folder);
  static const std::string& root();

  static bool Exists(const std::string& path);
  // The file's path on disk, for readers that want a file name (fonts, SVG); empty when missing.
  static std::string Locate(const std::string& path);
  // Empty (and one log line) when missing, refused or unreadable.
  static std::optional<std::vector<uint8_t>> LoadBytes(const std::string& path);
  static std::optional<std::string> LoadText(const std::string& path);
  // A PNG or JPEG decoded into a texture named after the file; null and one log line when missing
  // or not decodable.
  static std::shared_ptr<Texture2D> LoadTexture(const std::string& path);
  // The entries directly inside a folder as resource paths spelled as on disk, sorted ignoring
  // case; sub-folders end with '/'. Empty when the folder does not exist.
  static std::vector<std::string> List(const std::string& folder);
  // The named sprites of the sheets directly inside `folder`: each PNG with a table of the same
  // name ending ".tsv" beside it, one row "name<TAB>x<TAB>y<TAB>width<TAB>height" a sprite, in
  // pixels from the picture's top-left corner ('#' starts a comment line). Sheets in listing
  // order, sprites in table order, all of a sheet sharing its texture; with `subfolders` the
  // folders below follow, depth first in listing order. A row that is not five fields of a name
  // and whole numbers, or whose rectangle leaves the picture, is skipped with one log line; an
  // undecodable sheet is skipped the same way.
  static std::vector<std::shared_ptr<Sprite>> LoadSheetSprites(const std::string& folder, bool subfolders = false);
};

}  // namespace eng
