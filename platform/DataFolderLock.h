// One app per data folder: an advisory lock (flock) on a file in the folder, held while the lock
// object lives and released by the kernel when the process ends however it ends, so an app that
// was killed never blocks the next start. Two apps on one folder would overwrite each other's
// drawings and settings. Built on POSIX flock.
#pragma once

#include <string>

namespace eng {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "mandala.lock";

  enum class Outcome {
    Held,           // this process holds the folder now
    HeldByAnother,  // another process holds it; `reason` says so in one line
    Failed,         // no lock could be taken (no such folder, a link or a folder at the lock's name)
  };

  DataFolderLock() = default;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock() { Release(); }

  Outcome Acquire(const std::string& folder, std::string& reason);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace eng
