/*
 * Implements the file and folder operations of QuorvelIO on top of the engine's file functions. A
 * path relative to the data folder first goes through ResolvePath, and a refused path ends the
 * call before the disk is touched. The engine call then reports through a FileError or a write
 * step, which is turned into log lines and a plain false, null or empty result. Both listing calls
 * share ListMatching, both secure writes share SecureWrite, and ReadText builds on ReadBytes, so
 * the link check and the logging sit in one place for each. No state is kept between calls.
 */
#include <algorithm>
#include <cerrno>

#include "persistence/QuorvelIO.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Zip.h"

namespace fs = eng::fs;

namespace {

void Warn(const std::string& line) { eng::Log::Warning(line); }

// "*" stands for any run of characters, "?" for one.
bool MatchesPattern(std::string_view name, std::string_view pattern) {
  // Greedy matching with one point of return: starP is the last "*" met and starN the place in the
  // name where its run ends for now. For "a.raw.raw" against "*.raw", the first ".raw" uses up the
  // pattern at n = 5 with characters left over, so the star's run grows until the second ".raw"
  // ends both together.
  size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      // The last star takes one more character and the pattern is tried again from just behind it.
      // Earlier stars need no second try, as the last one can take up whatever they would have.
      p = starP + 1;
      n = ++starN;
    } else {
      // With no star passed yet there is nothing to stretch, so the first mismatch is final.
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Pattern left over once the name has run out means no match: "a" fails against "a?", but passes
  // against "a*" because trailing stars may stand for nothing.
  return p == pattern.size();
}

// A missing entry is an answer, not an error worth a log line.
bool IsNotFound(const fs::FileError& error) { return error.code == ENOENT || error.code == ENOTDIR; }

// Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole string comes back.
std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Control bytes in a planted name must not break the log into several lines.
std::string Printable(std::string_view text) {
  // The cast to unsigned char matters where char is signed: bytes from 0x80 up, as in UTF-8 names,
  // would otherwise be negative, count as below 0x20 and turn into "?".
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

// The app never makes a symbolic link, so one in the data folder was planted; it is never followed,
// and nothing outside the folder is read, listed or shown as the user's.
bool IsPlantedLink(const std::string& absolute) {
  if (!fs::IsSymbolicLink(absolute)) return false;
  Warn("QuorvelIO: Refused the symbolic link " + Printable(absolute));
  return true;
}

// Regular files below the folder whose names match; null after the two log lines.
std::optional<std::vector<std::string>> ListMatching(std::string_view folderPath, const std::string& absolute,
                                                     std::string_view searchPattern, bool recursive) {
  fs::FileError error;
  std::optional<std::vector<std::string>> paths;
  // A link in place of the folder itself gets a made-up ELOOP error, so it leaves through the same
  // log lines and null as a listing that failed.
  if (IsPlantedLink(absolute)) error = {ELOOP, "is a symbolic link"};
  else paths = fs::List(absolute, error, {.recursive = recursive});
  // Runs before the name filter, so a link is logged even when its name would not have matched the
  // pattern.
  if (paths) std::erase_if(*paths, IsPlantedLink);
  if (!paths) {
    Warn("QuorvelIO: Error getting filelist from: " + std::string(folderPath));
    Warn("QuorvelIO: Error getting filelist from msg: " + error.message);
    return std::nullopt;
  }
  // An empty pattern means no filter; handed to MatchesPattern it would refuse every name that
  // isn't empty. Only the last path part is compared, so in a recursive listing the subfolder
  // names play no role.
  if (!searchPattern.empty())
    std::erase_if(*paths, [&](const std::string& path) { return !MatchesPattern(NameOf(path), searchPattern); });
  return paths;
}

// A view of the same memory, not a copy: the text must outlive the use of the span.
std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

bool SecureWrite(std::string_view fullPath, std::span<const uint8_t> content) {
  std::string absolute;
  if (!QuorvelIO::ResolvePath(fullPath, absolute)) return false;
  // Used for the log line alone; the suffix has to stay the same as the one passed to
  // WriteAtomically, or the log names the wrong file.
  std::string temporary = absolute + "_tmp";
  fs::WriteResult written = fs::WriteAtomically(absolute, content, "_tmp");
  const std::string& error = written.error.message;
  switch (written.step) {
    case fs::WriteStep::Done: return true;
    case fs::WriteStep::Create:
    case fs::WriteStep::Write:
      Warn("QuorvelIO: Error writing file: " + temporary);
      Warn("QuorvelIO: Error writing file msg: " + error);
      return false;
    case fs::WriteStep::Rename:
      Warn("QuorvelIO: Renaming Failed: " + error);
      Warn("QuorvelIO: Renaming From: " + std::string(fullPath) + "_tmp");
      Warn("QuorvelIO: Renaming To: " + std::string(fullPath));
      return false;
  }
  // A step not listed in the switch counts as a failure.
  return false;
}

}  // namespace

bool QuorvelIO::DirectoryExists(std::string_view path) {
  std::string absolute;
  if (!ResolvePath(path, absolute)) return false;
  fs::FileError error;
  fs::Kind kind = fs::KindOf(absolute, error);
  // Kind::Missing also comes back when the path could not be examined, so the error code decides:
  // ENOENT or ENOTDIR is a quiet "no", anything else is logged first.
  if (kind == fs::Kind::Missing && !IsNotFound(error)) {
    Warn("QuorvelIO: Error checking if Directory exists: " + absolute);
    Warn("QuorvelIO: Error checking if Directory exists msg: " + error.message);
    return false;
  }
  return kind == fs::Kind::Folder;
}

bool QuorvelIO::CreateDirectory(std::string_view path) {
  std::string absolute;
  if (!ResolvePath(path, absolute)) return false;
  fs::FileError error;
  if (!fs::MakeFolders(absolute, error)) {
    Warn("QuorvelIO: Failed creating the folder: " + absolute);
    Warn("QuorvelIO: Failed creating the folder msg: " + error.message);
    return false;
  }
  return true;
}

std::optional<std::vector<std::string>> QuorvelIO::GetFileList(std::string_view folderPath,
                                                               std::string_view searchPattern) {
  std::string absolute;
  // Null means the path was refused or the listing failed; a folder without matches gives an empty
  // list instead.
  if (!ResolvePath(folderPath, absolute)) return std::nullopt;
  std::optional<std::vector<std::string>> paths = ListMatching(folderPath, absolute, searchPattern, false);
  if (!paths) return std::nullopt;
  std::vector<std::string> names;
  for (const std::string& path : *paths) names.push_back(NameOf(path));
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> QuorvelIO::GetFilesList(std::string_view folderPath, std::string_view searchPattern,
                                                 SearchOption searchOption) {
  std::string absolute;
  if (!ResolvePath(folderPath, absolute)) return {};
  std::optional<std::vector<std::string>> paths =
      ListMatching(folderPath, absolute, searchPattern, searchOption == SearchOption::AllDirectories);
  // Nothing is sorted here: the order is the one fs::List delivered, which erasing entries keeps.
  return paths ? std::move(*paths) : std::vector<std::string>();
}

bool QuorvelIO::Exists(std::string_view filePath) {
  std::string absolute;
  if (!ResolvePath(filePath, absolute)) return false;
  fs::FileError error;
  fs::Kind kind = fs::KindOf(absolute, error);
  if (kind == fs::Kind::Missing && !IsNotFound(error)) {
    Warn("QuorvelIO: File not found:" + error.message);
    return false;
  }
  // A folder answers false here, while an entry that is neither file nor folder counts as
  // existing.
  return kind == fs::Kind::File || kind == fs::Kind::Other;
}

QuorvelIO::Clock::time_point QuorvelIO::GetLastWriteTime(std::string_view path) {
  std::string absolute;
  // As the smallest time point, a failure compares as older than any real file time.
  if (!ResolvePath(path, absolute)) return Clock::time_point::min();
  std::optional<Clock::time_point> time = fs::LastWriteTime(absolute);
  if (!time) {
    Warn("QuorvelIO: Error getting the lastWriteFile time of: " + absolute);
    return Clock::time_point::min();
  }
  return *time;
}

bool QuorvelIO::Delete(std::string_view path) {
  std::string absolute;
  if (!ResolvePath(path, absolute)) return false;
  fs::FileError error;
  if (!fs::Remove(absolute, error)) {
    Warn("QuorvelIO: Deleting file failed: " + absolute);
    Warn("QuorvelIO: Deleting file failed msg: " + error.message);
    return false;
  }
  return true;
}

void QuorvelIO::DeleteFiles(std::string_view path, std::string_view selection) {
  // Asking first keeps a missing folder quiet, where GetFileList would log a failed listing.
  if (!DirectoryExists(path)) return;
  std::optional<std::vector<std::string>> names = GetFileList(path, selection);
  if (!names) return;
  // GetFileList returns bare names, so the folder is put back in front before Delete resolves the
  // path again. A failed deletion is logged there and the loop goes on. An empty selection removes
  // every file listed, but nothing in subfolders.
  for (const std::string& name : *names) Delete(GetCombinedPath(path, name));
}

bool QuorvelIO::CreateEmptyFile(std::string_view path) {
  std::string absolute;
  if (!ResolvePath(path, absolute)) return false;
  fs::FileError error;
  if (!fs::WriteFile(absolute, {}, false, error)) {
    Warn("QuorvelIO: Failed to create file: " + absolute);
    Warn("QuorvelIO: Failed to create file msg: " + error.message);
    return false;
  }
  return true;
}

bool QuorvelIO::Rename(std::string_view pathFrom, std::string_view pathTo) {
  std::string from, to;
  if (!ResolvePath(pathFrom, from) || !ResolvePath(pathTo, to)) return false;
  fs::FileError error;
  // A move never replaces a file silently; SecureWriteBytes is the replacing write.
  if (!fs::Rename(from, to, false, error)) {
    Warn("QuorvelIO: Renaming Failed: " + error.message);
    Warn("QuorvelIO: Renaming From: " + std::string(pathFrom));
    Warn("QuorvelIO: Renaming To: " + std::string(pathTo));
    return false;
  }
  return true;
}

bool QuorvelIO::WriteBytes(std::string_view path, std::span<const uint8_t> content) {
  std::string absolute;
  if (!ResolvePath(path, absolute)) return false;
  fs::FileError error;
  if (!fs::WriteFile(absolute, content, false, error)) {
    Warn("QuorvelIO: Error writing file: " + absolute);
    Warn("QuorvelIO: Error writing file msg: " + error.message);
    return false;
  }
  return true;
}

std::optional<std::vector<uint8_t>> QuorvelIO::ReadBytes(std::string_view path) {
  std::string absolute;
  // The order counts: ResolvePath fills in the absolute path that the link check looks at.
  if (!ResolvePath(path, absolute) || IsPlantedLink(absolute)) return std::nullopt;
  std::vector<uint8_t> bytes;
  fs::FileError error;
  if (!fs::ReadFile(absolute, bytes, error)) {
    Warn("QuorvelIO: Error reading file: " + absolute);
    Warn("QuorvelIO: Error reading file msg: " + error.message);
    return std::nullopt;
  }
  return bytes;
}

bool QuorvelIO::WriteText(std::string_view path, std::string_view content) {
  std::string absolute;
  if (!ResolvePath(path, absolute)) return false;
  fs::FileError error;
  if (!fs::WriteFile(absolute, AsBytes(content), false, error)) {
    Warn("QuorvelIO: Failed to write data, path: " + absolute);
    Warn("QuorvelIO: Failed to write data, because: " + error.message);
    return false;
  }
  return true;
}

std::optional<std::string> QuorvelIO::ReadText(std::string_view path) {
  std::optional<std::vector<uint8_t>> bytes = ReadBytes(path);
  if (!bytes) return std::nullopt;
  // The view points into the local byte vector, which is why a string copy is returned. The bytes
  // are not checked for valid UTF-8.
  std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte order mark is not text
  return std::string(text);
}

bool QuorvelIO::SecureWriteBytes(std::string_view fullPath, std::span<const uint8_t> content) {
  return SecureWrite(fullPath, content);
}

bool QuorvelIO::SecureWriteText(std::string_view fullPath, std::string_view content) {
  return SecureWrite(fullPath, AsBytes(content));
}

bool QuorvelIO::UnzipFile(std::string_view zipArchive, std::string_view toPath) {
  std::string archive, target;
  if (!ResolvePath(zipArchive, archive) || !ResolvePath(toPath, target)) return false;
  eng::Log::Info("Unzip data.");
  eng::Log::Info("Unzip data " + std::string(zipArchive));
  eng::Log::Info("Unzip data to: " + target);
  // Only a negative result is a failure; zero still counts as success.
  return eng::ExtractZip(archive, target) >= 0;
}
