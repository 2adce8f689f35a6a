// Index: the fault seam; the counted system calls; whole-file reads; writes (plain, atomic,
// appending); names (rename, remove, folders, kinds, lists). The background writer is in
// BackgroundWriter.cpp.
#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <system_error>

namespace eng::fs {
namespace {

// A single failure for one kind of call; a countdown of 1 means the next call fails.
struct Fault {
  int countdown = 0;  // 0: not armed
  int errnoValue = 0;
};

// FailWritesAfter's mode: `allowed` more whole-file writes run, then all fail.
struct FailingWrites {
  bool armed = false;
  int allowed = 0;
  int errnoValue = 0;
};

// Everything the fault functions set, under one mutex because writer threads consult it too.
struct FaultSeam {
  std::mutex mutex;
  // Indexed by the numeric value of FaultOp, so its values must stay below 4.
  std::array<Fault, 4> faults;
  FailingWrites failing;
  std::chrono::milliseconds writeDelay{0};
};

FaultSeam& Seam() {
  static FaultSeam* seam = new FaultSeam;  // never destroyed: writer threads may count at exit
  return *seam;
}

// The errno this call of `op` must fail with, or 0 when it runs for real.
int InjectedError(FaultOp op) {
  FaultSeam& seam = Seam();
  std::lock_guard lock(seam.mutex);
  Fault& fault = seam.faults[static_cast<size_t>(op)];
  // Armed with 3, two calls count down to 2 and 1 and run for real; the third reaches 0 and fails.
  // Zero also means not armed, so the fault strikes once.
  if (fault.countdown == 0 || --fault.countdown > 0) return 0;
  return fault.errnoValue;
}

// The errno this whole-file write must fail with under FailWritesAfter, or 0.
int FailingWriteError() {
  FaultSeam& seam = Seam();
  std::lock_guard lock(seam.mutex);
  FailingWrites& failing = seam.failing;
  if (!failing.armed) return 0;
  // With 2 allowed, two writes pass and later ones fail until the mode is set again or cleared;
  // unlike a Fault, it does not disarm itself.
  if (failing.allowed > 0) {
    --failing.allowed;
    return 0;
  }
  return failing.errnoValue;
}

// Takes the code as an argument, so a caller that makes other calls first must save errno before
// them, as MakeFolders does.
FileError SystemError(int code) { return {code, std::system_category().message(code)}; }

// Every byte, EINTR-safe; each write(2) call passes the fault seam.
bool WriteChunks(int fd, std::span<const uint8_t> bytes, FileError& error) {
  while (!bytes.empty()) {
    // Checked for each chunk, so a fault can strike after part of the data is already in the file.
    // Empty input makes no call and uses up no count.
    if (int injected = InjectedError(FaultOp::Write)) {
      error = SystemError(injected);
      return false;
    }
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A return of 0 sets no errno, and retrying could loop forever, so it is reported as an I/O
      // error.
      error = n < 0 ? SystemError(errno) : FileError{EIO, "nothing written"};
      return false;
    }
    // write may take less than asked: if 4096 of 10000 bytes went out, the next round sends the
    // remaining 5904.
    bytes = bytes.subspan(static_cast<size_t>(n));
  }
  return true;
}

// Open failures that have plainer words than the system's for what they mean here.
FileError OpenError(int code) {
  if (code == ELOOP) return {code, "is a symbolic link"};
  // Opening a pipe for writing with O_NONBLOCK fails this way when nobody is reading from it.
  if (code == ENXIO) return {code, "not a regular file"};
  return SystemError(code);
}

// Nothing but a regular file is read or written: a folder, a pipe or a device is refused.
bool CheckRegular(int fd, FileError& error) {
  struct stat st;
  // Asks the open descriptor, not the path, so the file checked is the one then used, even if the
  // name is changed meanwhile.
  if (::fstat(fd, &st) != 0) {
    error = SystemError(errno);
    return false;
  }
  if (S_ISREG(st.st_mode)) return true;
  error = S_ISDIR(st.st_mode) ? FileError{EISDIR, "is a folder"} : FileError{EINVAL, "not a regular file"};
  return false;
}

// The fault is counted once, before the loop; retries after an interrupted fsync do not count
// again.
bool CountedSync(int fd, FileError& error) {
  if (int injected = InjectedError(FaultOp::Sync)) {
    error = SystemError(injected);
    return false;
  }
  int result;
  while ((result = ::fsync(fd)) != 0 && errno == EINTR) {
  }
  if (result != 0) error = SystemError(errno);
  return result == 0;
}

bool CountedRename(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags, FileError& error) {
  if (int injected = InjectedError(FaultOp::Rename)) {
    error = SystemError(injected);
    return false;
  }
  // renameat2 is called only when a flag needs it, so plain renames do not depend on its support.
  int result = flags ? ::renameat2(fromFolder, from, toFolder, to, flags) : ::renameat(fromFolder, from, toFolder, to);
  if (result != 0) error = SystemError(errno);
  return result == 0;
}

bool CountedRemove(int folder, const char* name, FileError& error) {
  if (int injected = InjectedError(FaultOp::Remove)) {
    error = SystemError(injected);
    return false;
  }
  // A name that is already gone counts as removed. With flags 0 unlinkat refuses folders.
  if (::unlinkat(folder, name, 0) == 0 || errno == ENOENT) return true;
  error = SystemError(errno);
  return false;
}

// Makes a rename or a new file durable; some file systems refuse to sync a folder, which is harmless.
void SyncFolderOf(const std::string& path) {
  int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  FileError ignored;
  // This passes the fault seam as well: in WriteAtomically the file's sync is the first counted
  // and this the second, whose failure goes unreported.
  CountedSync(folder, ignored);
  ::close(folder);
}

// Opens for writing without following a link or blocking on a pipe, and only a regular file.
int OpenRegularForWriting(const std::string& path, int flags, FileError& error) {
  // The mode applies only when the file is created, and the process's umask is taken off it.
  int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | flags, 0644);
  if (fd < 0) {
    error = OpenError(errno);
    return -1;
  }
  if (!CheckRegular(fd, error)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// close can report a write error that was delayed until now. It is not retried, since Linux
// releases the descriptor even when close fails.
bool CloseWritten(int fd, FileError& error) {
  if (::close(fd) == 0) return true;
  error = SystemError(errno);
  return false;
}

// A view, not a copy: `text` must stay alive while the bytes are in use.
std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string LargerThan(uint64_t maxBytes) { return "larger than " + std::to_string(maxBytes) + " bytes"; }

}  // namespace

// An `nth` of 1 fails the next call, and 0 or less disarms. Arming again replaces a countdown
// already under way.
void InjectFault(FaultOp op, int nth, int errnoValue) {
  FaultSeam& seam = Seam();
  std::lock_guard lock(seam.mutex);
  seam.faults[static_cast<size_t>(op)] = {std::max(nth, 0), errnoValue};
}

// Counts calls of WriteAll, so Append neither uses up the allowance nor fails by it. With `n` 0
// the very next write fails.
void FailWritesAfter(int n, int errnoValue) {
  FaultSeam& seam = Seam();
  std::lock_guard lock(seam.mutex);
  seam.failing = {true, std::max(n, 0), errnoValue > 0 ? errnoValue : EIO};  // 0 would read as success
}

void SlowBackgroundWrites(std::chrono::milliseconds extra) {
  FaultSeam& seam = Seam();
  std::lock_guard lock(seam.mutex);
  seam.writeDelay = std::max(extra, std::chrono::milliseconds(0));
}

// Copies the delay out under the lock, so waiting that long need not block other threads' fault
// checks.
std::chrono::milliseconds BackgroundWriteDelay() {
  FaultSeam& seam = Seam();
  std::lock_guard lock(seam.mutex);
  return seam.writeDelay;
}

// The seam lasts as long as the process, so whatever is armed carries over to later work until
// this runs.
void ClearFaults() {
  FaultSeam& seam = Seam();
  std::lock_guard lock(seam.mutex);
  seam.faults = {};
  seam.failing = {};
  seam.writeDelay = {};
}

// One count for the whole buffer, however many write calls it takes; FaultOp::Write counts those
// calls instead.
bool WriteAll(int fd, std::span<const uint8_t> bytes, FileError& error) {
  if (int failing = FailingWriteError()) {
    error = SystemError(failing);
    return false;
  }
  return WriteChunks(fd, bytes, error);
}

// Both names are relative to the same open folder, and an existing `to` is replaced.
bool RenameAt(int folderFd, const std::string& from, const std::string& to, FileError& error) {
  return CountedRename(folderFd, from.c_str(), folderFd, to.c_str(), 0, error);
}

bool RemoveAt(int folderFd, const std::string& name, FileError& error) {
  return CountedRemove(folderFd, name.c_str(), error);
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& out, FileError& error, uint64_t maxBytes) {
  out.clear();
  // O_NONBLOCK keeps the open from waiting on a pipe without a writer; CheckRegular then refuses
  // the pipe.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = OpenError(errno);
    return false;
  }
  struct stat st;
  if (!CheckRegular(fd, error) || ::fstat(fd, &st) != 0) {
    ::close(fd);
    return false;
  }
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    error = {EFBIG, LargerThan(maxBytes)};
    ::close(fd);
    return false;
  }
  // One byte past the cap is enough to know a file that stat called small has outgrown it.
  const uint64_t limit = maxBytes == UINT64_MAX ? maxBytes : maxBytes + 1;
  // The extra byte leaves room for the read that returns 0: a file of 100000 bytes gets 100001, so
  // finding its end needs no growth. The floor of 65536 serves files whose reported size is too
  // small, and the limit below still caps it.
  size_t capacity = std::max<size_t>(static_cast<size_t>(st.st_size) + 1, 1 << 16);
  out.resize(static_cast<size_t>(std::min<uint64_t>(capacity, limit)));
  size_t filled = 0;
  bool ok = true;
  while (ok) {
    if (filled == out.size()) {
      if (filled >= limit) {
        error = {EFBIG, LargerThan(maxBytes)};
        ok = false;
        break;
      }
      // Doubles up to the limit, for example 65536 to 131072. The size is at least 1 even for a
      // `maxBytes` of 0, so doubling makes progress.
      out.resize(static_cast<size_t>(std::min<uint64_t>(uint64_t{filled} * 2, limit)));
    }
    ssize_t n = ::read(fd, out.data() + filled, out.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = SystemError(errno);
      ok = false;
    } else if (n == 0) {
      break;
    } else {
      filled += static_cast<size_t>(n);
    }
  }
  ::close(fd);
  // Trims the unused room, or drops a partial read so that a failure leaves `out` empty.
  out.resize(ok ? filled : 0);
  return ok;
}

bool ReadTextFile(const std::string& path, std::string& out, FileError& error, uint64_t maxBytes) {
  std::vector<uint8_t> bytes;
  out.clear();
  if (!ReadFile(path, bytes, error, maxBytes)) return false;
  out.assign(bytes.begin(), bytes.end());
  return true;
}

// Writes in place: opening empties the old file, so a failure afterwards leaves it empty or cut
// short. WriteAtomically keeps the old content in that case.
bool WriteFile(const std::string& path, std::span<const uint8_t> bytes, bool flushToDisk, FileError& error) {
  int fd = OpenRegularForWriting(path, O_CREAT | O_TRUNC, error);
  if (fd < 0) return false;
  if (!WriteAll(fd, bytes, error) || (flushToDisk && !CountedSync(fd, error))) {
    ::close(fd);
    return false;
  }
  return CloseWritten(fd, error);
}

WriteResult WriteAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string_view temporarySuffix) {
  // The temporary sits in the target's own folder, which a rename within one file system relies
  // on. The suffix must not be empty, or the Remove below would delete the target itself.
  std::string temporary = path + std::string(temporarySuffix);
  WriteResult result;
  // A stale entry (a file from a write that never finished, a planted link) is not reused: the
  // new file is made fresh, so nothing already there is written through.
  int fd = -1;
  // O_EXCL makes the open fail if something takes the name again after the removal.
  if (Remove(temporary, result.error)) fd = OpenRegularForWriting(temporary, O_CREAT | O_EXCL, result.error);
  if (fd < 0) {
    result.step = WriteStep::Create;
    return result;
  }
  // The data is synced before the rename; otherwise a crash could leave the final name on a file
  // whose content never reached the disk.
  bool written = WriteAll(fd, bytes, result.error) && CountedSync(fd, result.error);
  if (!written) ::close(fd);
  // The descriptor is closed once on either path: above after a failed write, here by CloseWritten
  // after a good one.
  if (!written || !CloseWritten(fd, result.error)) {
    result.step = WriteStep::Write;
    // A separate error, so cleaning up does not overwrite the cause held in `result`.
    FileError ignored;
    Remove(temporary, ignored);
    return result;
  }
  if (!CountedRename(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), 0, result.error)) {
    result.step = WriteStep::Rename;
    FileError ignored;
    Remove(temporary, ignored);
    return result;
  }
  // The new content is already in place, so trouble syncing the folder does not turn the result
  // into a failure.
  SyncFolderOf(path);
  return result;
}

WriteResult WriteAtomically(const std::string& path, std::string_view text, std::string_view temporarySuffix) {
  return WriteAtomically(path, AsBytes(text), temporarySuffix);
}

// O_APPEND puts each write at the file's current end, even with other writers. The caller owns the
// descriptor and ends it with Close; a failure gives -1, which Close accepts.
int OpenForAppend(const std::string& path, FileError& error) {
  return OpenRegularForWriting(path, O_CREAT | O_APPEND, error);
}

bool Append(int fd, std::string_view text, FileError& error) { return WriteChunks(fd, AsBytes(text), error); }

void Close(int fd) {
  if (fd >= 0) ::close(fd);
}

bool Link(const std::string& existing, const std::string& newName, FileError& error) {
  // Links are not followed, so a symbolic link is refused even when it points at a file. A missing
  // `existing` gets the same message.
  if (KindOf(existing, false) != Kind::File) {
    error = {EINVAL, "not a regular file"};
    return false;
  }
  if (::linkat(AT_FDCWD, existing.c_str(), AT_FDCWD, newName.c_str(), 0) == 0) return true;
  error = SystemError(errno);
  return false;
}

bool Rename(const std::string& from, const std::string& to, bool replace, FileError& error) {
  if (replace) return CountedRename(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0, error);
  if (CountedRename(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE, error)) return true;
  // An existing target fails with EEXIST and returns here. Only EINVAL goes on, and the fallback's
  // rename then counts as a second call at the fault seam.
  if (error.code != EINVAL) return false;
  // A file system without the no-replace flag: check, then rename (the gap is accepted there).
  if (KindOf(to, false) != Kind::Missing) {
    error = SystemError(EEXIST);
    return false;
  }
  return CountedRename(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0, error);
}

bool Remove(const std::string& path, FileError& error) { return CountedRemove(AT_FDCWD, path.c_str(), error); }

bool MakeFolders(const std::string& path, FileError& error) {
  if (path.empty()) {
    error = SystemError(ENOENT);
    return false;
  }
  // The search starts at 1 to skip a leading slash: "/a/b/c" makes "/a", "/a/b" and, when no slash
  // is left, the whole path.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string part = path.substr(0, slash);
    if (::mkdir(part.c_str(), 0755) != 0) {
      int code = errno;
      // mkdir may fail with another code, such as for a read-only file system, though the folder
      // exists; that is accepted. The code is saved first because IsFolder can change errno.
      if (code != EEXIST && !IsFolder(part)) {
        error = SystemError(code);
        return false;
      }
    }
    if (slash == std::string::npos) break;
  }
  // EEXIST was let through for files too, so the final path is checked here.
  if (IsFolder(path)) return true;
  error = SystemError(ENOTDIR);
  error.message = "not a folder";
  return false;
}

// Missing stands for every failed lookup, including a denied one; `error` tells them apart and is
// left alone on success. Without `followLinks`, a symbolic link is Other.
Kind KindOf(const std::string& path, FileError& error, bool followLinks) {
  struct stat st;
  if ((followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) {
    error = SystemError(errno);
    return Kind::Missing;
  }
  if (S_ISREG(st.st_mode)) return Kind::File;
  if (S_ISDIR(st.st_mode)) return Kind::Folder;
  return Kind::Other;
}

Kind KindOf(const std::string& path, bool followLinks) {
  FileError ignored;
  return KindOf(path, ignored, followLinks);
}

bool IsFile(const std::string& path) { return KindOf(path) == Kind::File; }
bool IsFolder(const std::string& path) { return KindOf(path) == Kind::Folder; }

// lstat looks at the link itself, so one whose target is gone still counts.
bool IsSymbolicLink(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Follows links. Anything but a regular file has no value, since its st_size is not a content
// length.
std::optional<uint64_t> SizeOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<uint64_t>(st.st_size);
}

std::optional<std::chrono::system_clock::time_point> LastWriteTime(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  auto since = std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec);
  // The cast drops whatever is finer than the clock's own tick.
  return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(since));
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  // Inode numbers are unique only within a device, so both must match. Hard links to one file
  // count as the same.
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

namespace {

// Adds the entries below `folder`; real sub-folders are entered (never a link to one), so the walk
// cannot loop.
bool ListInto(const std::string& folder, const ListOptions& options, std::vector<std::string>& out, FileError& error) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) {
    error = SystemError(errno);
    return false;
  }
  // Entered only after this folder is closed, so the walk holds one folder open at a time however
  // deep it goes.
  std::vector<std::string> subFolders;
  // readdir returns null both at the end and on an error, and only errno tells which. It is
  // cleared again after each entry because KindOf may set it.
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::string path = folder == "/" ? "/" + name : folder + "/" + name;
    Kind own = KindOf(path, false);
    // A link to a folder can thus be listed as a folder, yet is not entered because its own kind
    // is Other. A link to nothing becomes Missing and is left out.
    Kind target = own == Kind::Other ? KindOf(path, true) : own;  // a link names what it points at
    if (target == Kind::File || (!options.filesOnly && target == Kind::Folder)) out.push_back(path);
    if (options.recursive && own == Kind::Folder) subFolders.push_back(path);
    errno = 0;
  }
  // Saved before closedir can change it.
  int readError = errno;
  ::closedir(dir);
  if (readError != 0) {
    error = SystemError(readError);
    return false;
  }
  for (const std::string& sub : subFolders)
    if (!ListInto(sub, options, out, error)) return false;
  return true;
}

}  // namespace

std::optional<std::vector<std::string>> List(const std::string& folder, FileError& error, ListOptions options) {
  std::vector<std::string> paths;
  std::string base = folder;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  // One sub-folder that cannot be read fails the whole list; the paths gathered so far are
  // dropped.
  if (!ListInto(base, options, paths, error)) return std::nullopt;
  // readdir promises no order, so sorting makes the result repeatable.
  std::sort(paths.begin(), paths.end());
  return paths;
}

// "a/b.txt" gives "a", "/x" gives "/", and a bare "x" gives ".", so the result can be opened as a
// folder.
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace eng::fs
