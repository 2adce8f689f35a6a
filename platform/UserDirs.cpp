/*
 * Finds the Pictures folder and makes folders closed to other users. PicturesFolder settles the
 * home folder first, since both the default configuration path and $HOME in the file depend on it,
 * then passes the file's text to ParsePicturesDir and falls back to the home folder's Pictures.
 * MakePrivateFolder stands apart: it creates a folder, then sets its mode through an open
 * descriptor.
 */
#include "platform/UserDirs.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace eng::user_dirs {
namespace {

// The file is a few hundred bytes; anything far larger is not one.
constexpr uint64_t kMaxFileBytes = 64 * 1024;
constexpr std::string_view kKey = "XDG_PICTURES_DIR";
constexpr std::string_view kHome = "$HOME";

std::string_view Trimmed(std::string_view s) {
  size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  size_t last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// The content of a double-quoted value, or nullopt when it is not one.
std::optional<std::string> Unquoted(std::string_view value) {
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::nullopt;
  std::string out;
  for (size_t i = 1; i + 1 < value.size(); ++i) {
    char c = value[i];
    if (c == '"') return std::nullopt;
    if (c == '\\') {
      // A backslash just before the final quote escapes that quote, so the value has no end and is
      // rejected.
      if (i + 2 >= value.size()) return std::nullopt;
      c = value[++i];
    }
    out += c;
  }
  return out;
}

// Takes HOME only when it is absolute, then the user's password entry, and returns an empty string
// when neither gives an absolute path.
std::string HomeFolder(const GetEnv& getenv) {
  const char* home = getenv("HOME");
  if (home && home[0] == '/') return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/')
    return entry->pw_dir;
  return {};
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::optional<std::string> ParsePicturesDir(std::string_view fileText, const std::string& home) {
  std::optional<std::string> found;
  while (!fileText.empty()) {
    size_t end = fileText.find('\n');
    // Without a newline the end is npos and the view takes all that remains, so an unterminated
    // last line is still read.
    std::string_view line = Trimmed(fileText.substr(0, end));
    fileText = end == std::string_view::npos ? std::string_view() : fileText.substr(end + 1);
    if (!line.starts_with(kKey)) continue;
    std::string_view rest = Trimmed(line.substr(kKey.size()));
    // The equals sign must come next after optional blanks, which rules out longer names that
    // merely begin with the key.
    if (rest.empty() || rest.front() != '=') continue;
    std::optional<std::string> value = Unquoted(Trimmed(rest.substr(1)));
    if (!value) continue;
    std::string path;
    // $HOME must be the whole value or be followed by a slash, so "$HOMEWORK/a" is not expanded
    // and, not being absolute, is skipped. A skipped line leaves an earlier match in force.
    if (value->starts_with(kHome) && (value->size() == kHome.size() || (*value)[kHome.size()] == '/')) {
      if (home.empty()) continue;
      path = home + value->substr(kHome.size());
    } else if (!value->empty() && (*value)[0] == '/') {
      path = *value;
    } else {
      continue;
    }
    // A later line wins, as when the file is read by a shell.
    found = WithoutTrailingSlashes(path);
  }
  return found;
}

std::string PicturesFolder(const GetEnv& getenv) {
  std::string home = HomeFolder(getenv);
  const char* config = getenv("XDG_CONFIG_HOME");
  std::string folder = config && config[0] == '/' ? std::string(config) : (home.empty() ? "" : home + "/.config");
  if (!folder.empty()) {
    std::string text;
    fs::FileError error;
    // An unreadable file falls through to the default without a log line; only a file that was
    // read but gave no folder is logged.
    if (fs::ReadTextFile(folder + "/user-dirs.dirs", text, error, kMaxFileBytes)) {
      if (std::optional<std::string> pictures = ParsePicturesDir(text, home)) return *pictures;
      Log::Info("UserDirs: " + folder + "/user-dirs.dirs names no Pictures folder");
    }
  }
  return home.empty() ? std::string() : home + "/Pictures";
}

std::string PicturesFolder() {
  return PicturesFolder([](const char* name) { return std::getenv(name); });
}

bool MakePrivateFolder(const std::string& path, fs::FileError& error) {
  auto fail = [&](int code) {
    error = {code, code == ELOOP ? "is a symbolic link" : std::system_category().message(code)};
    return false;
  };
  if (!fs::MakeFolders(fs::FolderOf(path), error)) return false;
  // An existing path is accepted here because the open below rejects it unless it is a real
  // folder.
  if (::mkdir(path.c_str(), S_IRWXU) != 0 && errno != EEXIST) return fail(errno);
  // Opened without following a link, so the mode is set on this folder and nothing it points at;
  // a folder made earlier, or under a loose umask, is closed to others now.
  int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  // With these flags a link can be reported as ENOTDIR, so it is checked for and given the clearer
  // link message.
  if (fd < 0) return fail(errno == ENOTDIR && fs::IsSymbolicLink(path) ? ELOOP : errno);
  // The error code is kept before close, which may overwrite errno.
  int code = ::fchmod(fd, S_IRWXU) == 0 ? 0 : errno;
  ::close(fd);
  return code == 0 || fail(code);
}

}  // namespace eng::user_dirs
