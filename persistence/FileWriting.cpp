/*
 * Writes byte spans to files through POSIX calls and reports failures as text. WriteFileAtomically
 * builds on WriteWholeFile, and its order matters: the data is flushed before the rename, and the
 * folder after it.
 */
#include "persistence/FileWriting.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::string SystemMessage() { return std::strerror(errno); }

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  // "a/b.raw" gives "a", "/b.raw" gives "/", and a bare name gives the working folder.
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself durable; a folder that cannot be opened is not an error.
void FlushFolder(const std::string& path) {
  int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes, bool flushToDisk, std::string& error) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = SystemMessage();
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    // A write may take only part of the bytes, so each round continues from `done`; an interrupted
    // call is simply repeated.
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? SystemMessage() : "nothing written";
      close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (flushToDisk && fsync(fd) != 0) {
    // The message is taken before close, which may overwrite errno.
    error = SystemMessage();
    close(fd);
    return false;
  }
  if (close(fd) != 0) {
    error = SystemMessage();
    return false;
  }
  return true;
}

WriteStep WriteFileAtomically(const std::string& path, const std::string& temporaryPath, std::span<const uint8_t> bytes,
                              std::string& error) {
  if (!WriteWholeFile(temporaryPath, bytes, true, error)) {
    unlink(temporaryPath.c_str());
    return WriteStep::Write;
  }
  // A rename cannot cross file systems, so the temporary path must be on the same one as the
  // target.
  if (std::rename(temporaryPath.c_str(), path.c_str()) != 0) {
    error = SystemMessage();
    unlink(temporaryPath.c_str());
    return WriteStep::Rename;
  }
  FlushFolder(path);
  return WriteStep::Done;
}
