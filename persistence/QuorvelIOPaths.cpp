#include <cctype>

#include "persistence/QuorvelIO.h"
#include "platform/Application.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// A part that steps up a folder, or a first part that names a drive ("C:"), would leave the data
// folder; backslashes count as separators so a name is refused on every platform alike.
bool LeavesTheFolder(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) return true;
  bool first = true;
  size_t i = 0;
  while (i <= path.size()) {
    size_t end = i;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    std::string_view part = path.substr(i, end - i);
    if (part == "..") return true;
    if (!part.empty()) {
      if (first && part.size() >= 2 && part[1] == ':' && std::isalpha(static_cast<unsigned char>(part[0]))) return true;
      first = false;
    }
    i = end + 1;
  }
  return false;
}

// Control bytes in a refused name must not break the log into several lines.
std::string Printable(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

// The first folder between the data folder and the file that is a symbolic link (a link planted
// there would carry writes and deletes outside the data folder), or empty. The data folder itself
// may be a link: the user chose it.
std::string FolderLinkOn(const std::string& root, const std::string& absolute) {
  if (absolute.size() <= root.size() + 1 || !absolute.starts_with(root)) return {};
  for (size_t slash = absolute.find('/', root.size() + 1); slash != std::string::npos;
       slash = absolute.find('/', slash + 1)) {
    std::string folder = absolute.substr(0, slash);
    if (folder.back() == '/') continue;  // a doubled separator names the same folder
    if (eng::fs::IsSymbolicLink(folder)) return folder;
  }
  return {};
}

}  // namespace

const std::string& QuorvelIO::AppRootDevicePath() { return eng::Application::persistentDataPath(); }

std::string QuorvelIO::StripAndTrimDirectory(std::string_view path) {
  while (!path.empty() && IsSpace(path.front())) path.remove_prefix(1);
  while (!path.empty() && IsSpace(path.back())) path.remove_suffix(1);
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  return std::string(path);
}

std::string QuorvelIO::GetCombinedPath(std::optional<std::string_view> fileOrFoldername1,
                                       std::optional<std::string_view> fileOrFoldername2,
                                       std::optional<std::string_view> fileOrFoldername3,
                                       std::optional<std::string_view> fileOrFoldername4,
                                       std::optional<std::string_view> fileOrFoldername5) {
  std::string result =
      fileOrFoldername1 && !fileOrFoldername1->empty() ? StripAndTrimDirectory(*fileOrFoldername1) : std::string();
  for (const auto& part : {fileOrFoldername2, fileOrFoldername3, fileOrFoldername4, fileOrFoldername5})
    if (part) result += "/" + StripAndTrimDirectory(*part);
  return result;
}

std::string QuorvelIO::RemoveExtensionFromFilePath(std::string_view filePath, bool force) {
  size_t dot = filePath.rfind('.');
  if (dot == std::string_view::npos) return std::string(filePath);
  if (!force && filePath.size() - dot > 4) return std::string(filePath);
  return std::string(filePath.substr(0, dot));
}

std::string QuorvelIO::RemovePathFromFilePath(std::string_view filePath) {
  size_t slash = filePath.rfind('/');
  return std::string(slash == std::string_view::npos ? filePath : filePath.substr(slash + 1));
}

bool QuorvelIO::ResolvePath(std::string_view path, std::string& absolute) {
  if (LeavesTheFolder(path)) {
    eng::Log::Warning("QuorvelIO: Refused a path outside the data folder: " + Printable(path));
    return false;
  }
  absolute = GetCombinedPath(AppRootDevicePath(), path);
  if (std::string link = FolderLinkOn(AppRootDevicePath(), absolute); !link.empty()) {
    eng::Log::Warning("QuorvelIO: Refused a path through the symbolic link " + Printable(link));
    return false;
  }
  return true;
}
