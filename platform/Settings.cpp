#include "platform/Settings.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace eng {
namespace {

// Far above any real settings file; a larger one is damage, not data.
constexpr uint64_t kMaxFileBytes = 64 << 20;
constexpr const char* kTemporarySuffix = ".tmp";

struct SettingsState {
  std::string path;
  SettingsEntries entries;
  bool unsaved = false;
  // A save failed and nothing changed since: the frame loop waits for a change (or an explicit
  // Save) instead of retrying a full disk every frame.
  bool holdingAfterFailure = false;
  std::string lastFailure;
};

SettingsState& State() {
  static SettingsState state;
  return state;
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
  return buffer;
}

// Far more than a user restarting within one second leaves behind.
constexpr int kMaxAsideNames = 100;

// Renames the damaged file aside, never over an earlier one; the name kept, or empty with `error`.
std::string KeepAside(const std::string& path, std::string& error) {
  std::string base = path + ".corrupt-" + Timestamp();
  std::string aside = base;
  fs::FileError failed;
  for (int n = 2; n <= kMaxAsideNames; ++n) {
    if (fs::Rename(path, aside, false, failed)) return aside;
    if (failed.code != EEXIST) break;
    aside = base + "-" + std::to_string(n);
  }
  error = failed.message;
  return {};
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

void Load(const std::string& path, SettingsEntries& entries) {
  std::string bytes;
  fs::FileError error;
  if (!fs::ReadTextFile(path, bytes, error, kMaxFileBytes)) {
    if (error.code == ENOENT) return;
    if (error.code == EFBIG) {
      Reject(path, "larger than a settings file can be");
    } else if (fs::KindOf(path) != fs::Kind::File) {
      // A folder, pipe or device is nobody's damaged settings: it stays where it is.
      Log::Warning("Settings: could not use " + path + " (" + error.message +
                   "); left it in place and started from defaults.");
    } else {
      Reject(path, "cannot be read: " + error.message);
    }
    return;
  }
  std::string reason;
  if (!SettingsFile::Decode(bytes, entries, reason)) Reject(path, reason);
}

// A temporary file left by a write that never finished; the settings file itself is still whole.
void RemoveStaleTemporary(const std::string& path) {
  std::string temporary = path + kTemporarySuffix;
  if (fs::KindOf(temporary, false) == fs::Kind::Missing) return;
  fs::FileError error;
  if (fs::Remove(temporary, error))
    Log::Info("Settings: removed " + temporary + " left by an unfinished write.");
  else
    Log::Warning("Settings: could not remove " + temporary + " (" + error.message + ").");
}

// The whole file goes to "<path>.tmp", is flushed to disk and renamed over the old file, so a crash
// at any moment leaves either the old or the new file under the real name.
bool WriteAtomically(const std::string& path, std::string_view bytes, std::string& error) {
  fs::WriteResult written = fs::WriteAtomically(path, bytes, kTemporarySuffix);
  std::string temporary = path + kTemporarySuffix;
  switch (written.step) {
    case fs::WriteStep::Done: return true;
    case fs::WriteStep::Create: error = "cannot create " + temporary + ": " + written.error.message; break;
    case fs::WriteStep::Write: error = "cannot write " + temporary + ": " + written.error.message; break;
    case fs::WriteStep::Rename: error = "cannot rename " + temporary + ": " + written.error.message; break;
  }
  return false;
}

void MarkChanged() {
  State().unsaved = true;
  State().holdingAfterFailure = false;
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
  MarkChanged();
}

}  // namespace

void Settings::Open(const std::string& path) {
  SettingsState& s = State();
  if (s.unsaved) Save();
  s.path = path;
  s.entries.clear();
  s.unsaved = false;
  s.holdingAfterFailure = false;
  s.lastFailure.clear();
  if (path.empty()) return;
  RemoveStaleTemporary(path);
  Load(path, s.entries);
}

const std::string& Settings::path() { return State().path; }

bool Settings::HasKey(const std::string& key) { return State().entries.count(key) != 0; }

void Settings::DeleteKey(const std::string& key) {
  if (State().entries.erase(key) != 0) MarkChanged();
}

void Settings::DeleteAll() {
  SettingsState& s = State();
  if (s.entries.empty()) return;
  s.entries.clear();
  MarkChanged();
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
  if (!s.unsaved) return true;
  if (s.path.empty()) {
    s.unsaved = false;
    return true;
  }
  std::string error;
  if (!WriteAtomically(s.path, SettingsFile::Encode(s.entries), error)) {
    if (error != s.lastFailure) Log::Warning("Settings: could not save (" + error + ").");
    s.lastFailure = error;
    s.holdingAfterFailure = true;
    return false;
  }
  s.lastFailure.clear();
  s.unsaved = false;
  s.holdingAfterFailure = false;
  return true;
}

bool Settings::dirty() { return State().unsaved && !State().holdingAfterFailure; }

bool Settings::unsaved() { return State().unsaved; }

}  // namespace eng
