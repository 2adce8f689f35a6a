#include "persistence/RawFileWriter.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "persistence/FileWriting.h"
#include "persistence/RawContainer.h"
#include "platform/Log.h"

namespace {

struct WriterState {
  std::mutex mutex;
  std::condition_variable idle;
  // Files with a running writer, and the write waiting behind the running one, if any.
  std::map<std::string, std::optional<QuorvelIO::RawTexture>> running;
};

// Never destroyed: a writer thread may still be finishing while the program exits.
WriterState& State() {
  static WriterState* state = new WriterState;
  return *state;
}

void RunWriter(std::string path) {
  WriterState& s = State();
  for (;;) {
    QuorvelIO::RawTexture raw;
    {
      std::lock_guard lock(s.mutex);
      auto& next = s.running.at(path);
      if (!next) {
        s.running.erase(path);
        s.idle.notify_all();
        return;
      }
      raw = std::move(*next);
      next.reset();
    }
    RawFileWriter::WriteNow(path, std::move(raw));
  }
}

}  // namespace

void RawFileWriter::Write(const std::string& absolutePath, QuorvelIO::RawTexture raw) {
  WriterState& s = State();
  std::unique_lock lock(s.mutex);
  auto [it, isNew] = s.running.try_emplace(absolutePath);
  it->second = std::move(raw);
  if (!isNew) return;
  try {
    std::thread(RunWriter, absolutePath).detach();
  } catch (const std::system_error& e) {
    eng::Log::Warning(std::string("QuorvelIO: No thread for writing, writing now: ") + e.what());
    QuorvelIO::RawTexture job = std::move(*it->second);
    s.running.erase(it);
    s.idle.notify_all();
    lock.unlock();
    WriteNow(absolutePath, std::move(job));
  }
}

void RawFileWriter::WaitForPendingWrites() {
  WriterState& s = State();
  std::unique_lock lock(s.mutex);
  s.idle.wait(lock, [&] { return s.running.empty(); });
}

bool RawFileWriter::WriteNow(const std::string& absolutePath, QuorvelIO::RawTexture raw) {
  std::vector<uint8_t> bytes = EncodeRawFile(std::move(raw));
  if (bytes.empty()) {
    eng::Log::Warning("QuorvelIO: Writing RAW file failed: " + absolutePath + " (compression failed)");
    return false;
  }
  std::string error;
  WriteStep failed = WriteFileAtomically(absolutePath, absolutePath + "_tmp", bytes, error);
  if (failed == WriteStep::Done) return true;
  eng::Log::Warning("QuorvelIO: Writing RAW file failed: " + absolutePath + " (" + error + ")");
  return false;
}
