#include "platform/Zip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace eng {
namespace {

std::string ErrorText(int error) { return std::system_category().message(error); }

// Each file is written under this prefix and its entry's index first; an entry of that name would
// be removed or overwritten by a later entry's temporary.
constexpr std::string_view kTemporaryPrefix = ".unzipping-";

bool Reserved(const std::vector<std::string>& parts) {
  for (const std::string& part : parts)
    if (part.starts_with(kTemporaryPrefix)) return true;
  return false;
}

// Entry names come from the archive; control bytes must not split the log line.
std::string Printable(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

void Skip(const std::string& name, const std::string& reason) {
  Log::Warning("Zip: skipped \"" + Printable(name) + "\" (" + reason + ").");
}

// The parts of an entry name, '/' or '\' separated; false when it would leave the target folder.
bool SafeParts(const std::string& name, std::vector<std::string>& parts) {
  parts.clear();
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  std::string part;
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size() && name[i] != '/' && name[i] != '\\') {
      part += name[i];
      continue;
    }
    if (part == "..") return false;
    if (!part.empty() && part != ".") parts.push_back(part);
    part.clear();
  }
  bool driveLetter = !parts.empty() && parts[0].size() >= 2 && parts[0][1] == ':';
  return !driveLetter;
}

// The kind of file the entry's Unix mode names; 0 when the archive records none.
mode_t UnixFileType(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0 || system != ZIP_OPSYS_UNIX)
    return 0;
  return static_cast<mode_t>((attributes >> 16) & S_IFMT);
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Opens (creating as needed) the folders of `parts` below the target, refusing to pass through a
// link, so an existing link in the target cannot send the file elsewhere.
FileDescriptor OpenFolders(int target, const std::vector<std::string>& parts, size_t count, std::string& error) {
  FileDescriptor folder(::dup(target));
  for (size_t i = 0; i < count && folder.valid(); ++i) {
    if (::mkdirat(folder.get(), parts[i].c_str(), 0755) != 0 && errno != EEXIST) {
      error = "cannot create folder " + parts[i] + ": " + ErrorText(errno);
      return FileDescriptor();
    }
    FileDescriptor next(::openat(folder.get(), parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!next.valid()) {
      error = parts[i] + " is not a plain folder: " + ErrorText(errno);
      return FileDescriptor();
    }
    folder = std::move(next);
  }
  return folder;
}

// Copies the entry's bytes, checking them against the size the archive declares.
bool CopyEntry(zip_t* archive, zip_uint64_t index, uint64_t declared, int out, std::string& error) {
  zip_file_t* entry = zip_fopen_index(archive, index, 0);
  if (!entry) {
    error = zip_strerror(archive);
    return false;
  }
  std::vector<uint8_t> buffer(1 << 16);
  uint64_t written = 0;
  bool ok = true;
  while (ok) {
    zip_int64_t n = zip_fread(entry, buffer.data(), buffer.size());
    if (n < 0) {
      error = zip_file_strerror(entry);
      ok = false;
    } else if (n == 0) {
      break;
    } else if (written + static_cast<uint64_t>(n) > declared) {
      error = "more bytes than declared";
      ok = false;
    } else if (fs::FileError failed; !fs::WriteAll(out, std::span(buffer.data(), static_cast<size_t>(n)), failed)) {
      error = failed.message;
      ok = false;
    } else {
      written += static_cast<uint64_t>(n);
    }
  }
  if (ok && written != declared) {
    error = "fewer bytes than declared";
    ok = false;
  }
  if (zip_fclose(entry) != 0 && ok) {
    error = "damaged data";
    ok = false;
  }
  return ok;
}

// Writes one file under a temporary name and renames it into place, so a failed entry leaves no
// partial file and an existing link under the final name is replaced, not followed.
bool ExtractFile(zip_t* archive, zip_uint64_t index, uint64_t size, int target, const std::vector<std::string>& parts,
                 std::string& error) {
  FileDescriptor folder = OpenFolders(target, parts, parts.size() - 1, error);
  if (!folder.valid()) return false;
  const std::string& name = parts.back();
  std::string temporary = std::string(kTemporaryPrefix) + std::to_string(index);
  fs::FileError failed;
  fs::RemoveAt(folder.get(), temporary, failed);
  FileDescriptor out(
      ::openat(folder.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (!out.valid()) {
    error = "cannot create the file: " + ErrorText(errno);
    return false;
  }
  bool ok = CopyEntry(archive, index, size, out.get(), error);
  if (ok && !fs::RenameAt(folder.get(), temporary, name, failed)) {
    error = "cannot put the file in place: " + failed.message;
    ok = false;
  }
  if (!ok) fs::RemoveAt(folder.get(), temporary, failed);
  return ok;
}

}  // namespace

int ExtractZip(const std::string& zipPath, const std::string& targetDir) {
  int code = 0;
  zip_t* archive = zip_open(zipPath.c_str(), ZIP_RDONLY, &code);
  if (!archive) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    Log::Warning("Zip: cannot read " + zipPath + " (" + zip_error_strerror(&error) + ").");
    zip_error_fini(&error);
    return -1;
  }
  fs::FileError made;
  fs::MakeFolders(targetDir, made);
  FileDescriptor target(::open(targetDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!target.valid()) {
    Log::Warning("Zip: cannot use the folder " + targetDir + " (" + ErrorText(errno) + ").");
    zip_discard(archive);
    return -1;
  }
  int filesWritten = 0;
  uint64_t totalBytes = 0;
  std::vector<std::string> parts;
  zip_int64_t entries = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < entries; ++i) {
    auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t st;
    if (zip_stat_index(archive, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE)) {
      Skip("#" + std::to_string(i), "unreadable entry");
      continue;
    }
    std::string name = st.name;
    if (!SafeParts(name, parts)) {
      Skip(name, "outside the target folder");
      continue;
    }
    if (Reserved(parts)) {
      Skip(name, "the name of a temporary");
      continue;
    }
    mode_t type = UnixFileType(archive, index);
    bool isFolder = name.back() == '/' || name.back() == '\\' || type == S_IFDIR;
    if (type == S_IFLNK) {
      Skip(name, "symbolic link");
    } else if (type != 0 && type != S_IFREG && !isFolder) {
      Skip(name, "not a plain file");
    } else if (parts.empty()) {
      continue;
    } else if (isFolder) {
      std::string error;
      if (!OpenFolders(target.get(), parts, parts.size(), error).valid()) Skip(name, error);
    } else if (st.size > kMaxZipEntryBytes || totalBytes + st.size > kMaxZipTotalBytes) {
      Skip(name, "too large");
    } else {
      std::string error;
      if (ExtractFile(archive, index, st.size, target.get(), parts, error)) {
        ++filesWritten;
        totalBytes += st.size;
      } else {
        Skip(name, error);
      }
    }
  }
  zip_discard(archive);
  return filesWritten;
}

}  // namespace eng
