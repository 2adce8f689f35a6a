#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "persistence/FileWriting.h"
#include "persistence/QuorvelIO.h"
#include "platform/Log.h"
#include "platform/Zip.h"

namespace fs = std::filesystem;

namespace {

void Warn(const std::string& line) { eng::Log::Warning(line); }

// "*" stands for any run of characters, "?" for one.
bool MatchesPattern(std::string_view name, std::string_view pattern) {
  size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    error = std::strerror(errno);
    close(fd);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? "is a folder" : "not a regular file";
    close(fd);
    return false;
  }
  out.clear();
  out.reserve(static_cast<size_t>(st.st_size));
  uint8_t buffer[1 << 16];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      close(fd);
      return false;
    }
    if (n == 0) break;
    out.insert(out.end(), buffer, buffer + n);
  }
  close(fd);
  return true;
}

std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

bool SecureWrite(std::string_view fullPath, std::span<const uint8_t> content) {
  std::string absolute;
  if (!QuorvelIO::ResolvePath(fullPath, absolute)) return false;
  std::string error;
  std::string temporary = absolute + "_tmp";
  switch (WriteFileAtomically(absolute, temporary, content, error)) {
    case WriteStep::Done: return true;
    case WriteStep::Write:
      Warn("QuorvelIO: Error writing file: " + temporary);
      Warn("QuorvelIO: Error writing file msg: " + error);
      return false;
    case WriteStep::Rename:
      Warn("QuorvelIO: Renaming Failed: " + error);
      Warn("QuorvelIO: Renaming From: " + std::string(fullPath) + "_tmp");
      Warn("QuorvelIO: Renaming To: " + std::string(fullPath));
      return false;
  }
  return false;
}

}  // namespace

bool QuorvelIO::DirectoryExists(std::string_view path) {
  std::string absolute;
  if (!ResolvePath(path, absolute)) return false;
  std::error_code ec;
  bool exists = fs::is_directory(absolute, ec);
  if (ec) {
    Warn("QuorvelIO: Error checking if Directory exists: " + absolute);
    Warn("QuorvelIO: Error checking if Directory exists msg: " + ec.message());
    return false;
  }
  return exists;
}

bool QuorvelIO::CreateDirectory(std::string_view path) {
  std::string absolute;
  if (!ResolvePath(path, absolute)) return false;
  std::error_code ec;
  fs::create_directories(absolute, ec);
  if (!ec && !fs::is_directory(absolute, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) {
    Warn("QuorvelIO: Failed creating the folder: " + absolute);
    Warn("QuorvelIO: Failed creating the folder msg: " + ec.message());
    return false;
  }
  return true;
}

std::optional<std::vector<std::string>> QuorvelIO::GetFileList(std::string_view folderPath,
                                                               std::string_view searchPattern) {
  std::string absolute;
  if (!ResolvePath(folderPath, absolute)) return std::nullopt;
  std::error_code ec;
  std::vector<std::string> names;
  for (fs::directory_iterator it(absolute, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    std::string name = it->path().filename().string();
    if (searchPattern.empty() || MatchesPattern(name, searchPattern)) names.push_back(std::move(name));
  }
  if (ec) {
    Warn("QuorvelIO: Error getting filelist from: " + std::string(folderPath));
    Warn("QuorvelIO: Error getting filelist from msg: " + ec.message());
    return std::nullopt;
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> QuorvelIO::GetFilesList(std::string_view folderPath, std::string_view searchPattern,
                                                 SearchOption searchOption) {
  std::string absolute;
  if (!ResolvePath(folderPath, absolute)) return {};
  std::error_code ec;
  std::vector<std::string> paths;
  auto consider = [&](const fs::directory_entry& entry) {
    std::error_code typeError;
    if (entry.is_regular_file(typeError) &&
        (searchPattern.empty() || MatchesPattern(entry.path().filename().string(), searchPattern)))
      paths.push_back(entry.path().string());
  };
  if (searchOption == SearchOption::AllDirectories) {
    for (fs::recursive_directory_iterator it(absolute, ec), end; !ec && it != end; it.increment(ec)) consider(*it);
  } else {
    for (fs::directory_iterator it(absolute, ec), end; !ec && it != end; it.increment(ec)) consider(*it);
  }
  if (ec) {
    Warn("QuorvelIO: Error getting filelist from: " + std::string(folderPath));
    Warn("QuorvelIO: Error getting filelist from msg: " + ec.message());
    return {};
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

bool QuorvelIO::Exists(std::string_view filePath) {
  std::string absolute;
  if (!ResolvePath(filePath, absolute)) return false;
  std::error_code ec;
  fs::file_status status = fs::status(absolute, ec);
  if (ec && status.type() != fs::file_type::not_found) {
    Warn("QuorvelIO: File not found:" + ec.message());
    return false;
  }
  return fs::exists(status) && !fs::is_directory(status);
}

QuorvelIO::Clock::time_point QuorvelIO::GetLastWriteTime(std::string_view path) {
  std::string absolute;
  if (!ResolvePath(path, absolute)) return Clock::time_point::min();
  std::error_code ec;
  fs::file_time_type time = fs::last_write_time(absolute, ec);
  if (ec) {
    Warn("QuorvelIO: Error getting the lastWriteFile time of: " + absolute);
    return Clock::time_point::min();
  }
  return std::chrono::time_point_cast<Clock::duration>(fs::file_time_type::clock::to_sys(time));
}

bool QuorvelIO::Delete(std::string_view path) {
  std::string absolute;
  if (!ResolvePath(path, absolute)) return false;
  std::error_code ec, statusError;
  if (fs::is_directory(fs::symlink_status(absolute, statusError))) ec = std::make_error_code(std::errc::is_a_directory);
  if (!ec) fs::remove(absolute, ec);
  if (ec && ec != std::errc::no_such_file_or_directory) {
    Warn("QuorvelIO: Deleting file failed: " + absolute);
    Warn("QuorvelIO: Deleting file failed msg: " + ec.message());
    return false;
  }
  return true;
}

void QuorvelIO::DeleteFiles(std::string_view path, std::string_view selection) {
  if (!DirectoryExists(path)) return;
  std::optional<std::vector<std::string>> names = GetFileList(path, selection);
  if (!names) return;
  for (const std::string& name : *names) Delete(GetCombinedPath(path, name));
}

bool QuorvelIO::CreateEmptyFile(std::string_view path) {
  std::string absolute;
  if (!ResolvePath(path, absolute)) return false;
  std::string error;
  if (!WriteWholeFile(absolute, {}, false, error)) {
    Warn("QuorvelIO: Failed to create file: " + absolute);
    Warn("QuorvelIO: Failed to create file msg: " + error);
    return false;
  }
  return true;
}

bool QuorvelIO::Rename(std::string_view pathFrom, std::string_view pathTo) {
  std::string from, to;
  if (!ResolvePath(pathFrom, from) || !ResolvePath(pathTo, to)) return false;
  std::error_code ec, statusError;
  // A move never replaces a file silently; SecureWriteBytes is the replacing write.
  if (fs::exists(fs::symlink_status(to, statusError))) ec = std::make_error_code(std::errc::file_exists);
  if (!ec) fs::rename(from, to, ec);
  if (ec) {
    Warn("QuorvelIO: Renaming Failed: " + ec.message());
    Warn("QuorvelIO: Renaming From: " + std::string(pathFrom));
    Warn("QuorvelIO: Renaming To: " + std::string(pathTo));
    return false;
  }
  return true;
}

bool QuorvelIO::WriteBytes(std::string_view path, std::span<const uint8_t> content) {
  std::string absolute;
  if (!ResolvePath(path, absolute)) return false;
  std::string error;
  if (!WriteWholeFile(absolute, content, false, error)) {
    Warn("QuorvelIO: Error writing file: " + absolute);
    Warn("QuorvelIO: Error writing file msg: " + error);
    return false;
  }
  return true;
}

std::optional<std::vector<uint8_t>> QuorvelIO::ReadBytes(std::string_view path) {
  std::string absolute;
  if (!ResolvePath(path, absolute)) return std::nullopt;
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadWholeFile(absolute, bytes, error)) {
    Warn("QuorvelIO: Error reading file: " + absolute);
    Warn("QuorvelIO: Error reading file msg: " + error);
    return std::nullopt;
  }
  return bytes;
}

bool QuorvelIO::WriteText(std::string_view path, std::string_view content) {
  std::string absolute;
  if (!ResolvePath(path, absolute)) return false;
  std::string error;
  if (!WriteWholeFile(absolute, AsBytes(content), false, error)) {
    Warn("QuorvelIO: Failed to write data, path: " + absolute);
    Warn("QuorvelIO: Failed to write data, because: " + error);
    return false;
  }
  return true;
}

std::optional<std::string> QuorvelIO::ReadText(std::string_view path) {
  std::optional<std::vector<uint8_t>> bytes = ReadBytes(path);
  if (!bytes) return std::nullopt;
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

std::unique_ptr<std::ofstream> QuorvelIO::CreateFileStream(std::string_view path) {
  eng::Log::Info("QuorvelIO: CreateFileStream: " + std::string(path));
  std::string absolute;
  if (!ResolvePath(path, absolute)) return nullptr;
  errno = 0;
  auto stream = std::make_unique<std::ofstream>(absolute, std::ios::binary | std::ios::trunc);
  if (!*stream) {
    Warn("QuorvelIO: Error creating filestream: " + std::string(path));
    Warn("QuorvelIO: Error creating filestream msg: " + std::string(errno ? std::strerror(errno) : "cannot open"));
    return nullptr;
  }
  return stream;
}

std::unique_ptr<std::ifstream> QuorvelIO::ReadFileStream(std::string_view path) {
  if (!Exists(path)) return nullptr;
  std::string absolute;
  if (!ResolvePath(path, absolute)) return nullptr;
  auto stream = std::make_unique<std::ifstream>(absolute, std::ios::binary);
  if (!*stream) {
    Warn("QuorvelIO: Error reading file: " + absolute);
    return nullptr;
  }
  return stream;
}

bool QuorvelIO::UnzipFile(std::string_view zipArchive, std::string_view toPath) {
  std::string archive, target;
  if (!ResolvePath(zipArchive, archive) || !ResolvePath(toPath, target)) return false;
  eng::Log::Info("Unzip data.");
  eng::Log::Info("Unzip data " + std::string(zipArchive));
  eng::Log::Info("Unzip data to: " + target);
  return eng::ExtractZip(archive, target) >= 0;
}
