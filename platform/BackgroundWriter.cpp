// The background writer: per path, at most one thread writing and one write waiting behind it. A
// newer write replaces the waiting one, so the writes of one file never interleave and the last
// asked for is the last written.
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/FileSystem.h"

namespace eng::fs {

struct PendingWrite::State {
  mutable std::mutex mutex;
  mutable std::condition_variable ended;
  bool finished = false;
  BackgroundResult result;
};

namespace {

struct Job {
  ProduceBytes produce;
  std::string temporarySuffix;
  WriteEnded ended;
  std::shared_ptr<PendingWrite::State> state;
};

struct Writers {
  std::mutex mutex;
  std::condition_variable idle;
  // Paths with a running writer, and the write waiting behind the running one, if any.
  std::map<std::string, std::optional<Job>> running;
};

// Never destroyed: a writer thread may still be finishing while the program exits.
Writers& TheWriters() {
  static Writers* writers = new Writers;
  return *writers;
}

void Finish(PendingWrite::State& state) {
  std::lock_guard lock(state.mutex);
  state.finished = true;
  state.ended.notify_all();
}

// The result is filled before `finished` is set, and only read by waiters after it is.
void Run(const std::string& path, Job& job) {
  BackgroundResult& result = job.state->result;
  try {
    if (std::chrono::milliseconds delay = BackgroundWriteDelay(); delay.count() > 0) std::this_thread::sleep_for(delay);
    std::string reason;
    std::vector<uint8_t> bytes = job.produce(reason);
    if (bytes.empty()) result.produceError = reason.empty() ? "nothing to write" : reason;
    else result.write = WriteAtomically(path, bytes, job.temporarySuffix);
  } catch (const std::exception& e) {
    // A failed allocation while encoding must not end the program from a writer thread.
    result.produceError = e.what();
  }
  if (job.ended) job.ended(result);
  Finish(*job.state);
}

// Runs the path's writes until none is waiting, then gives the path up.
void RunWriter(const std::string& path) {
  Writers& w = TheWriters();
  for (;;) {
    Job job;
    {
      std::lock_guard lock(w.mutex);
      auto it = w.running.find(path);
      if (!it->second) {
        w.running.erase(it);
        w.idle.notify_all();
        return;
      }
      job = std::move(*it->second);
      it->second.reset();
    }
    Run(path, job);
  }
}

}  // namespace

const BackgroundResult& PendingWrite::Wait() const {
  static const BackgroundResult kNoWrite{{WriteStep::Write, {EINVAL, "no write was asked for"}}, false, {}, {}};
  if (!state_) return kNoWrite;
  std::unique_lock lock(state_->mutex);
  state_->ended.wait(lock, [&] { return state_->finished; });
  return state_->result;
}

bool PendingWrite::done() const {
  if (!state_) return true;
  std::lock_guard lock(state_->mutex);
  return state_->finished;
}

PendingWrite WriteInBackground(const std::string& path, ProduceBytes produce, std::string temporarySuffix,
                               WriteEnded ended) {
  auto state = std::make_shared<PendingWrite::State>();
  Writers& w = TheWriters();
  std::unique_lock lock(w.mutex);
  auto [it, isNew] = w.running.try_emplace(path);
  if (it->second) {
    it->second->state->result.superseded = true;
    Finish(*it->second->state);
  }
  it->second = Job{std::move(produce), std::move(temporarySuffix), std::move(ended), state};
  if (!isNew) return PendingWrite(state);
  try {
    std::thread(RunWriter, path).detach();
  } catch (const std::system_error& e) {
    // The calling thread becomes this path's writer until its queue is empty.
    state->result.noThreadReason = e.what();
    lock.unlock();
    RunWriter(path);
  }
  return PendingWrite(state);
}

void WaitForBackgroundWrites() {
  Writers& w = TheWriters();
  std::unique_lock lock(w.mutex);
  w.idle.wait(lock, [&] { return w.running.empty(); });
}

bool BackgroundWritesPending() {
  Writers& w = TheWriters();
  std::lock_guard lock(w.mutex);
  return !w.running.empty();
}

}  // namespace eng::fs
