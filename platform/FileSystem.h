// Every file operation of the app: whole-file reads that refuse anything but a regular file,
// atomic writes (temporary name in the same folder, write, fsync, rename over, fsync the folder),
// rename, delete, listing, folders, and a background writer with one queue per path whose writes
// each return a result the caller can wait for. Nothing above the engine layer calls POSIX file
// functions or starts threads for files itself. A fault seam lets tests make the N-th write, fsync,
// rename or delete fail with a chosen errno, or every write after the next N. Built on POSIX files
// and std::thread.
#pragma once

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng::fs {

// Far above any picture or record the app reads; a larger file is refused, not read.
inline constexpr uint64_t kMaxReadBytes = uint64_t{512} << 20;

// What went wrong, for the log line of the layer that asked. `code` is the errno (0 on success);
// refusals use EISDIR for a folder, EINVAL for anything else that is not a regular file (ENXIO
// when a pipe without a reader or a device refused to open) and EFBIG for a file over the cap.
struct FileError {
  int code = 0;
  std::string message;  // the system's text, or a plain reason ("is a folder", "larger than ...")
};

// The steps of an atomic write, so callers can keep their own log texts for each: Create is the
// temporary file that could not be made, Write its bytes, flush or close.
enum class WriteStep { Done, Create, Write, Rename };

struct WriteResult {
  WriteStep step = WriteStep::Done;
  FileError error;
  bool ok() const { return step == WriteStep::Done; }
};

// Reads a regular file whole. Opened with O_NONBLOCK so a named pipe never blocks, then refused
// unless fstat says regular file: folders, devices and pipes are refused with a reason, and so is a
// file over `maxBytes` (checked while reading too, for files whose size stat does not know). Read
// errors are returned, never thrown.
bool ReadFile(const std::string& path, std::vector<uint8_t>& out, FileError& error,
              uint64_t maxBytes = kMaxReadBytes);
bool ReadTextFile(const std::string& path, std::string& out, FileError& error, uint64_t maxBytes = kMaxReadBytes);

// Writes `path + temporarySuffix` (O_NOFOLLOW, O_CLOEXEC), fsyncs it, renames it over `path` and
// fsyncs the folder. A stale entry at the temporary name is removed first and never followed (a
// folder there fails the write). On failure the temporary file is removed and the old file is
// untouched.
WriteResult WriteAtomically(const std::string& path, std::span<const uint8_t> bytes,
                            std::string_view temporarySuffix = ".tmp");
WriteResult WriteAtomically(const std::string& path, std::string_view text, std::string_view temporarySuffix = ".tmp");

// Writes (creating or truncating) without the rename; `flushToDisk` adds an fsync. Does not follow
// a symbolic link at `path`.
bool WriteFile(const std::string& path, std::span<const uint8_t> bytes, bool flushToDisk, FileError& error);

// Appends for logs: opens (creating) a regular file for appending without following a link and
// without blocking on a pipe; -1 with `error` otherwise. The caller owns the descriptor.
int OpenForAppend(const std::string& path, FileError& error);
bool Append(int fd, std::string_view text, FileError& error);
void Close(int fd);

// The steps inside a folder already opened without following links (zip extraction), so they
// share the fault seam: every byte written (EINTR-safe), a rename and a removal by name.
bool WriteAll(int fd, std::span<const uint8_t> bytes, FileError& error);
bool RenameAt(int folderFd, const std::string& from, const std::string& to, FileError& error);
bool RemoveAt(int folderFd, const std::string& name, FileError& error);

// A second name for an existing regular file (a hard link), never following a link at `existing`;
// a rename over the first name then leaves the second holding the old bytes. Not a write: the
// fault seam does not count it.
bool Link(const std::string& existing, const std::string& newName, FileError& error);
// Renames; with `replace` false an existing target is an error (EEXIST) rather than replaced.
bool Rename(const std::string& from, const std::string& to, bool replace, FileError& error);
// Removes a file (never a folder); a missing file counts as removed.
bool Remove(const std::string& path, FileError& error);
// Makes the folder and its parents; true when it exists as a folder afterwards.
bool MakeFolders(const std::string& path, FileError& error);

enum class Kind { Missing, File, Folder, Other };
// Without following a final symbolic link when `followLinks` is false. Missing also when the kind
// cannot be learnt; the overload with `error` tells that apart (error set, code not ENOENT).
Kind KindOf(const std::string& path, bool followLinks = true);
Kind KindOf(const std::string& path, FileError& error, bool followLinks = true);
bool IsFile(const std::string& path);
bool IsFolder(const std::string& path);
// Whether the entry itself is a symbolic link, whatever it points at.
bool IsSymbolicLink(const std::string& path);
std::optional<uint64_t> SizeOf(const std::string& path);
std::optional<std::chrono::system_clock::time_point> LastWriteTime(const std::string& path);
// True when both paths name one existing file (the same path, or the same device and inode after
// following links), such as an input and an output that must not be the same.
bool SameFile(const std::string& a, const std::string& b);

struct ListOptions {
  bool recursive = false;
  bool filesOnly = true;  // regular files only (folders, links to folders and devices skipped)
};
// Paths below `folder` (full paths, sorted); nullopt with `error` when it cannot be listed.
std::optional<std::vector<std::string>> List(const std::string& folder, FileError& error, ListOptions options = {});

// The parent folder of a path ("." for a bare name, "/" for a file in the root).
std::string FolderOf(const std::string& path);

// Background writing: one queue per path. A write asked for while that path's writer is busy
// replaces any write still waiting for it (the last one wins, and the replaced one's result reads
// as replaced: ok with `superseded`). `produce` runs on the writer's thread (compression, encoding);
// empty bytes from it fail the write with its reason. Writes are atomic as above. When no thread
// can be started the write runs on the calling thread.
struct BackgroundResult {
  WriteResult write;
  bool superseded = false;  // a later write to the same path replaced this one before it ran
  std::string produceError;
  std::string noThreadReason;  // set when the write ran on the calling thread for want of a thread
  bool ok() const { return superseded || (produceError.empty() && write.ok()); }
};

class PendingWrite {
 public:
  PendingWrite() = default;
  // Blocks until the write has ended (or was replaced) and returns its result. An empty
  // PendingWrite, for which no write was asked, reads as failed.
  const BackgroundResult& Wait() const;
  bool done() const;
  bool valid() const { return static_cast<bool>(state_); }

  struct State;
  explicit PendingWrite(std::shared_ptr<State> state) : state_(std::move(state)) {}

 private:
  std::shared_ptr<State> state_;
};

// `produce` returns the bytes to write, or empty bytes with `reason` set. `ended`, when given, runs
// on the writer's thread once the write has run (not when it was replaced), for the caller's log.
using ProduceBytes = std::function<std::vector<uint8_t>(std::string& reason)>;
using WriteEnded = std::function<void(const BackgroundResult& result)>;
PendingWrite WriteInBackground(const std::string& path, ProduceBytes produce, std::string temporarySuffix = ".tmp",
                               WriteEnded ended = {});
// Blocks until no background write is running or waiting.
void WaitForBackgroundWrites();
// Whether any background write is running or waiting (a window keeps running frames until it ends).
bool BackgroundWritesPending();

// The fault seam, for tests only. The n-th call (1 = the next) of the operation from now on fails
// with `errnoValue` without being made; one fault per operation, process-wide, cleared by
// ClearFaults. Write counts each write(2) call, Sync each fsync (file or folder), Remove each
// unlink, including the clean-ups inside an atomic write.
enum class FaultOp { Write, Sync, Rename, Remove };
void InjectFault(FaultOp op, int nth, int errnoValue);
// A full disk from now on: the next n whole-file writes run, and every one after them fails with
// `errnoValue` until ClearFaults. A whole-file write is one call of WriteAtomically, WriteFile or
// WriteAll (zip extraction makes one WriteAll call per buffer); appends to the log are not counted
// and never fail this way, so the log still tells what happened.
void FailWritesAfter(int n, int errnoValue = ENOSPC);
// Slow storage from now on: every background write waits `extra` on its writer thread before it
// starts, until ClearFaults (or a zero). Saves and deletes then overlap as on a slow phone.
void SlowBackgroundWrites(std::chrono::milliseconds extra);
std::chrono::milliseconds BackgroundWriteDelay();
void ClearFaults();

}  // namespace eng::fs
