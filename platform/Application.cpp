/*
 * Keeps the data folder and the last copied text in one shared state, and hands links and files to
 * the desktop. Initialise depends on its order: the folder is chosen, then resolved and created,
 * and then the log and settings files are opened inside it. Choosing another folder later does not
 * reopen those two files. OpenURL and OpenFile check their input in different ways, then share
 * OpenWithHandler, which looks xdg-open up in $PATH and starts it detached.
 */
#include "platform/Application.h"

#include <SDL.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Settings.h"

namespace eng {
namespace {

struct DataFolderState {
  std::string chosen;    // from SetDataPath; empty for the default
  std::string resolved;  // worked out and created on first use
  std::string clipboard;
};

// Built on the first call, so it can be used during static initialisation as well; nothing here
// locks its fields.
DataFolderState& State() {
  static DataFolderState state;
  return state;
}

// An empty $HOME counts as unset; the user database is asked next, and the result is empty when
// neither names a folder.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return {};
}

std::string DefaultDataPath() {
  // The base folder standard asks to ignore a relative $XDG_DATA_HOME.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/" + Application::kIdentifier;
  std::string home = HomeFolder();
  // Without a home folder the bare id is a relative path, which Resolve places below the current
  // folder.
  if (home.empty()) return Application::kIdentifier;
  return home + "/.local/share/" + Application::kIdentifier;
}

// Works on the text of the path and follows no links: "/a/../b/" becomes "/b". Trailing slashes go
// so that callers can append "/" and a name; a lone "/" stays.
std::string Resolve(const std::string& chosen) {
  std::error_code error;
  std::filesystem::path path = chosen.empty() ? DefaultDataPath() : chosen;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  std::string text = (error ? path : absolute).lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

bool HasControlBytes(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
  return false;
}

// Control bytes in a refused link must not break the log into several lines.
std::string Printable(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithIgnoringCase(const std::string& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// Only https: a plain http link would send whatever it carries unprotected.
bool IsHttpsLink(const std::string& url) {
  return StartsWithIgnoringCase(url, "https://") && url.size() > 8 && !HasControlBytes(url);
}

// The program's full path through $PATH, so the child needs no search after fork.
std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (!folders.empty()) {
    size_t colon = folders.find(':');
    std::string_view folder = folders.substr(0, colon);
    // Empties the view after the last folder, which ends the loop. "/a::bin:/b" yields "/a", "",
    // "bin" and "/b", of which the middle two are skipped.
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    if (folder.empty() || folder[0] != '/') continue;  // never a program from the current folder
    std::string candidate = std::string(folder) + "/" + name;
    struct stat st;
    // A folder can carry execute permission too, hence the test for a regular file; stat follows
    // links, so a linked program is found.
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return {};
}

// Starts `program` with one argument, detached (double fork, so no child is left to reap), and
// reports whether exec succeeded through a close-on-exec pipe. No shell is involved.
bool StartDetached(const std::string& program, const std::string& argument, std::string& error) {
  int report[2];
  // A successful exec closes the write end, so the parent reads end of file; a failed one sends
  // its errno through the pipe first.
  if (pipe2(report, O_CLOEXEC) != 0) {
    error = std::system_category().message(errno);
    return false;
  }
  // Prepared before the fork, because allocating memory in the child is not async-signal-safe.
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()), nullptr};
  pid_t child = fork();
  if (child < 0) {
    error = std::system_category().message(errno);
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (child == 0) {
    // Only async-signal-safe calls from here to exec.
    close(report[0]);
    pid_t grandchild = fork();
    // The middle process exits at once, so the parent's waitpid returns without waiting for the
    // handler to end.
    if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
    // A session of its own keeps the terminal's signals to this program, such as Ctrl+C, away from
    // the handler.
    setsid();
    execv(argv[0], argv);
    int execError = errno;
    ssize_t ignored = write(report[1], &execError, sizeof execError);
    (void)ignored;
    _exit(127);
  }
  // The parent must drop its own write end before reading, or end of file would never arrive and
  // the read would hang.
  close(report[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int execError = 0;
  ssize_t n;
  while ((n = read(report[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = "could not fork";
    return false;
  }
  // A whole int means exec failed and carries the reason; zero bytes mean the program started,
  // which says nothing about whether it could show the target.
  if (n == static_cast<ssize_t>(sizeof execError)) {
    error = std::system_category().message(execError);
    return false;
  }
  return true;
}

bool OpenWithHandler(const std::string& target) {
  std::string handler = FindProgram("xdg-open");
  if (handler.empty()) {
    Log::Warning("Application: cannot open " + target + ": xdg-open was not found.");
    return false;
  }
  std::string error;
  if (!StartDetached(handler, target, error)) {
    Log::Warning("Application: cannot open " + target + ": " + handler + " did not start (" + error + ").");
    return false;
  }
  return true;
}

}  // namespace

void Application::SetDataPath(const std::string& path) {
  State().chosen = path;
  // Makes the next persistentDataPath call resolve and create the folder again. References it
  // returned earlier see the change, as they refer to this same string.
  State().resolved.clear();
}

const std::string& Application::persistentDataPath() {
  DataFolderState& s = State();
  if (s.resolved.empty()) {
    s.resolved = Resolve(s.chosen);
    // A failure is only logged: the resolved path stays set, so creation is not tried again until
    // SetDataPath clears it.
    fs::FileError error;
    if (!fs::MakeFolders(s.resolved, error))
      Log::Warning("Application: cannot create the data folder " + s.resolved + " (" + error.message + ").");
  }
  return s.resolved;
}

void Application::Initialise(const std::string& dataPath, const std::string& resourcesPath) {
  SetDataPath(dataPath);
  const std::string& folder = persistentDataPath();
  Log::SetFile(folder + "/" + kLogFileName);
  Settings::Open(folder + "/" + kSettingsFileName);
  if (!resourcesPath.empty()) Resources::SetRoot(resourcesPath);
}

bool Application::OpenURL(const std::string& url) {
  if (!IsHttpsLink(url)) {
    Log::Warning("Application: refused to open \"" + Printable(url) + "\": only https links are opened.");
    return false;
  }
  return OpenWithHandler(url);
}

bool Application::OpenFile(const std::string& path) {
  // Stays empty when the path passes; otherwise the first failed test gives the reason for the
  // log.
  std::string refusal;
  // An absolute path cannot be read as an option of the handler, and its folders are spelt out.
  if (path.empty() || path[0] != '/' || HasControlBytes(path)) refusal = "not an absolute path";
  else if (fs::IsSymbolicLink(path)) refusal = "a symbolic link";
  else if (fs::KindOf(path, false) != fs::Kind::File) refusal = "not a file";
  if (!refusal.empty()) {
    Log::Warning("Application: refused to open \"" + Printable(path) + "\": " + refusal + ".");
    return false;
  }
  return OpenWithHandler(path);
}

bool Application::SetClipboardText(const std::string& text) {
  State().clipboard = text;
  // With no video subsystem running there is no desktop clipboard to fill, and keeping the text
  // above counts as success.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return true;
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    Log::Warning(std::string("Application: the clipboard took no text (") + SDL_GetError() + ").");
    return false;
  }
  return true;
}

const std::string& Application::ClipboardText() { return State().clipboard; }

}  // namespace eng
