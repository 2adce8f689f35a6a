/*
 * Starts the app with posix_spawn and collects its stderr through a pipe. Nothing reads in the
 * background: lines_ grows only while WaitForLine or Wait pulls data in through ReadSome, and
 * Count and Tail see just what was read by then. status_ stays -1 until Wait has reaped the child,
 * which tells Kill and the destructor whether there is still a process to end.
 */
#include "tests/reliability/AppProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

extern char** environ;

namespace reliability {

std::string AppBinary() { return MANDALA_APP_BINARY; }
std::string ResourcesFolder() { return MANDALA_RESOURCES; }

AppProcess::AppProcess(const std::string& script, const std::string& out, const std::string& data,
                       const std::vector<std::string>& extra) {
  std::vector<std::string> args = {AppBinary(), "--headless", "--script", script,        "--out",
                                   out,         "--data",     data,       "--resources", ResourcesFolder()};
  args.insert(args.end(), extra.begin(), extra.end());
  // argv points into the strings of args, so args must be complete by now and outlive the spawn.
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int pipeFds[2];
  // O_CLOEXEC keeps the pipe out of other children: a stray copy of the write end would hold it
  // open and ReadSome would not see the end.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  pid_t pid = -1;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (spawned != 0) {
    ::close(pipeFds[0]);
    return;
  }
  pid_ = pid;
  stderrFd_ = pipeFds[0];
}

AppProcess::~AppProcess() {
  if (pid_ > 0 && status_ < 0) {
    Kill();
    Wait();
  }
  if (stderrFd_ >= 0) ::close(stderrFd_);
}

// Adds what the pipe holds to the lines; false once the app closed its end (or on a read error).
bool AppProcess::ReadSome(int timeoutMs) {
  if (stderrFd_ < 0) return false;
  pollfd fd{stderrFd_, POLLIN, 0};
  int ready = ::poll(&fd, 1, timeoutMs);
  if (ready < 0) return errno == EINTR;
  if (ready == 0) return true;
  char buffer[8192];
  ssize_t n = ::read(stderrFd_, buffer, sizeof buffer);
  if (n < 0) return errno == EINTR || errno == EAGAIN;
  if (n == 0) return false;
  // A read can stop mid-line, so the text after the last newline waits in partial_ for the next
  // read.
  partial_.append(buffer, static_cast<size_t>(n));
  for (size_t end; (end = partial_.find('\n')) != std::string::npos;) {
    lines_.push_back(partial_.substr(0, end));
    partial_.erase(0, end + 1);
  }
  return true;
}

bool AppProcess::WaitForLine(const std::string& text, int occurrences, std::chrono::seconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  // Starts at 0, so lines read before the call count too, then moves on so that no line counts
  // twice.
  size_t checked = 0;
  int seen = 0;
  for (;;) {
    for (; checked < lines_.size(); ++checked)
      if (lines_[checked].find(text) != std::string::npos && ++seen >= occurrences) return true;
    if (std::chrono::steady_clock::now() > deadline || !ReadSome(100)) return false;
  }
}

int AppProcess::Count(const std::string& text) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

void AppProcess::Kill() {
  // Once the child is reaped its pid may belong to another process, so no signal is sent then.
  if (pid_ > 0 && status_ < 0) ::kill(pid_, SIGKILL);
}

int AppProcess::Wait() {
  if (pid_ <= 0) return -1;
  if (status_ < 0) {
    // The pipe is drained before waitpid, since a child blocked on a full pipe would not exit.
    while (ReadSome(1000)) {
    }
    if (!partial_.empty()) lines_.push_back(partial_);
    partial_.clear();
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // SIGKILL is 9, so a killed app gives 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  return status_;
}

std::string AppProcess::Tail(size_t count) const {
  std::string text;
  // With 10 lines and a count of 30 the unsigned difference would wrap, so the start is 0.
  for (size_t i = lines_.size() > count ? lines_.size() - count : 0; i < lines_.size(); ++i) text += lines_[i] + "\n";
  return text;
}

}  // namespace reliability
