#include "platform/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#include "platform/Log.h"

namespace eng {
namespace {

// Far above any real settings file; a larger one is damage, not data.
constexpr size_t kMaxFileBytes = 64 << 20;

struct SettingsState {
  std::string path;
  SettingsEntries entries;
  bool dirty = false;
  std::string lastFailure;
};

SettingsState& State() {
  static SettingsState state;
  return state;
}

std::string ErrorText(int error) { return std::system_category().message(error); }

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
  return buffer;
}

bool PathExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Renames the damaged file aside, never over an earlier one; the name kept, or empty with `error`.
std::string KeepAside(const std::string& path, std::string& error) {
  std::string base = path + ".corrupt-" + Timestamp();
  std::string aside = base;
  for (int n = 2; PathExists(aside); ++n) aside = base + "-" + std::to_string(n);
  if (std::rename(path.c_str(), aside.c_str()) != 0) {
    error = ErrorText(errno);
    return {};
  }
  return aside;
}

void Reject(const std::string& path, const std::string& reason) {
  std::string error;
  std::string aside = KeepAside(path, error);
  if (aside.empty())
    Log::Warning("Settings: could not use " + path + " (" + reason + ") nor keep it aside (" + error +
                 "); started from defaults.");
  else
    Log::Warning("Settings: could not use " + path + " (" + reason + "); kept it as " + aside +
                 " and started from defaults.");
}

// Reads the whole file; false with errno set (ENOENT when it does not exist, EFBIG when too large).
bool ReadFile(const std::string& path, std::string& bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char chunk[65536];
  int error = 0;
  while (true) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : 0;
      break;
    }
    bytes.append(chunk, static_cast<size_t>(n));
    if (bytes.size() > kMaxFileBytes) {
      error = EFBIG;
      break;
    }
  }
  ::close(fd);
  errno = error;
  return error == 0;
}

void Load(const std::string& path, SettingsEntries& entries) {
  std::string bytes;
  errno = 0;
  if (!ReadFile(path, bytes)) {
    if (errno == ENOENT) return;
    Reject(path, errno == EFBIG ? "larger than a settings file can be" : "cannot be read: " + ErrorText(errno));
    return;
  }
  std::string reason;
  if (!SettingsFile::Decode(bytes, entries, reason)) Reject(path, reason);
}

// A temporary file left by a write that never finished; the settings file itself is still whole.
void RemoveStaleTemporary(const std::string& path) {
  std::string temporary = path + ".tmp";
  if (!PathExists(temporary)) return;
  if (::unlink(temporary.c_str()) == 0)
    Log::Info("Settings: removed " + temporary + " left by an unfinished write.");
  else
    Log::Warning("Settings: could not remove " + temporary + " (" + ErrorText(errno) + ").");
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The whole file goes to "<path>.tmp", is flushed to disk and renamed over the old file, so a crash
// at any moment leaves either the old or the new file under the real name.
bool WriteAtomically(const std::string& path, std::string_view bytes, std::string& error) {
  std::string temporary = path + ".tmp";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    error = "cannot create " + temporary + ": " + ErrorText(errno);
    return false;
  }
  bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int writeError = errno;
  bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    error = "cannot write " + temporary + ": " + ErrorText(written ? errno : writeError);
    ::unlink(temporary.c_str());
    return false;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = "cannot rename " + temporary + ": " + ErrorText(errno);
    ::unlink(temporary.c_str());
    return false;
  }
  // Makes the rename itself durable; some file systems refuse to sync a folder, which is harmless.
  int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

template <class T>
const T* Find(const std::string& key) {
  auto it = State().entries.find(key);
  return it == State().entries.end() ? nullptr : std::get_if<T>(&it->second);
}

bool SameValue(const SettingValue& a, const SettingValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    float fb = std::get<float>(b);
    return std::memcmp(fa, &fb, sizeof fb) == 0;
  }
  return a == b;
}

void Store(const std::string& key, SettingValue value) {
  SettingsState& s = State();
  auto it = s.entries.find(key);
  if (it != s.entries.end() && SameValue(it->second, value)) return;
  s.entries.insert_or_assign(key, std::move(value));
  s.dirty = true;
}

}  // namespace

void Settings::Open(const std::string& path) {
  SettingsState& s = State();
  if (s.dirty) Save();
  s.path = path;
  s.entries.clear();
  s.dirty = false;
  s.lastFailure.clear();
  if (path.empty()) return;
  RemoveStaleTemporary(path);
  Load(path, s.entries);
}

const std::string& Settings::path() { return State().path; }

bool Settings::HasKey(const std::string& key) { return State().entries.count(key) != 0; }

void Settings::DeleteKey(const std::string& key) {
  if (State().entries.erase(key) != 0) State().dirty = true;
}

void Settings::DeleteAll() {
  SettingsState& s = State();
  if (s.entries.empty()) return;
  s.entries.clear();
  s.dirty = true;
}

int Settings::GetInt(const std::string& key, int defaultValue) {
  const int* value = Find<int>(key);
  return value ? *value : defaultValue;
}

float Settings::GetFloat(const std::string& key, float defaultValue) {
  const float* value = Find<float>(key);
  return value ? *value : defaultValue;
}

std::string Settings::GetString(const std::string& key, const std::string& defaultValue) {
  const std::string* value = Find<std::string>(key);
  return value ? *value : defaultValue;
}

void Settings::SetInt(const std::string& key, int value) { Store(key, value); }
void Settings::SetFloat(const std::string& key, float value) { Store(key, value); }
void Settings::SetString(const std::string& key, const std::string& value) { Store(key, value); }

bool Settings::Save() {
  SettingsState& s = State();
  if (!s.dirty) return true;
  if (s.path.empty()) {
    s.dirty = false;
    return true;
  }
  std::string error;
  if (!WriteAtomically(s.path, SettingsFile::Encode(s.entries), error)) {
    if (error != s.lastFailure) Log::Warning("Settings: could not save (" + error + ").");
    s.lastFailure = error;
    return false;
  }
  s.lastFailure.clear();
  s.dirty = false;
  return true;
}

bool Settings::dirty() { return State().dirty; }

}  // namespace eng
