/*
 * Takes an exclusive lock on a file in the folder without waiting for it. Acquire drops a lock
 * already held, and stores the descriptor in fd_ only once the lock is taken, so each failure
 * leaves the object unlocked. Release closes the descriptor but leaves the file in place.
 */
#include "platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace eng {

DataFolderLock::Outcome DataFolderLock::Acquire(const std::string& folder, std::string& reason) {
  Release();
  std::string path = folder + "/" + kFileName;
  // Never through a planted link, and never blocking on a pipe put at the name.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::string why = errno == ELOOP ? "is a symbolic link" : std::system_category().message(errno);
    reason = "cannot open " + path + " (" + why + ")";
    return Outcome::Failed;
  }
  // Checks the opened descriptor, not the path, so the file tested is the one that gets locked.
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    reason = "cannot use " + path + " (not a regular file)";
    ::close(fd);
    return Outcome::Failed;
  }
  int locked;
  while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (locked != 0) {
    // Saved first because close may overwrite errno.
    int code = errno;
    ::close(fd);
    if (code == EWOULDBLOCK) {
      reason = "another mandala is running on the data folder " + folder;
      return Outcome::HeldByAnother;
    }
    reason = "cannot lock " + path + " (" + std::system_category().message(code) + ")";
    return Outcome::Failed;
  }
  fd_ = fd;
  return Outcome::Held;
}

void DataFolderLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor drops the lock
  fd_ = -1;
}

}  // namespace eng
