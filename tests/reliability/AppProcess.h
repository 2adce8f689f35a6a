// The built app as a child process: started headless on a data folder with a script, its log
// lines read from its stderr as it writes them, killed or waited for. The reliability tests drive
// the real binary this way, since a kill must end a whole process, writer threads and all.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace reliability {

// The app's binary and the packed resources, as the build passes them in.
std::string AppBinary();
std::string ResourcesFolder();

class AppProcess {
 public:
  // Runs `mandala --headless --script SCRIPT --out OUT --data DATA --resources ... EXTRA...`.
  AppProcess(const std::string& script, const std::string& out, const std::string& data,
             const std::vector<std::string>& extra = {});
  ~AppProcess();
  AppProcess(const AppProcess&) = delete;
  AppProcess& operator=(const AppProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // Reads log lines until `occurrences` of them contain `text` (true), or the app closes its stderr
  // or `limit` passes (false). The limit only guards against a hang: a slow run just waits longer.
  bool WaitForLine(const std::string& text, int occurrences = 1,
                   std::chrono::seconds limit = std::chrono::seconds(300));
  // How many lines read so far contain `text`.
  int Count(const std::string& text) const;
  void Kill();
  // Reads the rest of the log and reaps the process: its exit code, or 128 + signal.
  int Wait();
  const std::vector<std::string>& lines() const { return lines_; }
  std::string Tail(size_t count = 30) const;

 private:
  bool ReadSome(int timeoutMs);

  pid_t pid_ = -1;
  int stderrFd_ = -1;
  std::string partial_;
  std::vector<std::string> lines_;
  int status_ = -1;
};

}  // namespace reliability
