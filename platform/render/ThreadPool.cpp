/*
 * Picks a thread count and band height, and runs numbered tasks on workers that sleep between
 * jobs. Run publishes a job under `mutex_` and raises `generation_`; the workers and the caller
 * then claim indices from `next_` until none are left. `busy_` counts the workers inside a job,
 * and Run returns once it is back to zero, so the task's context may live on the caller's stack.
 */
#include "platform/render/ThreadPool.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>

#include "platform/Log.h"

namespace eng::render {

int ThreadCountFor(unsigned cores, std::string_view override) {
  if (!override.empty()) {
    int n = 0;
    auto [end, error] = std::from_chars(override.data(), override.data() + override.size(), n);
    if (error == std::errc{} && end == override.data() + override.size() && n >= 1 && n <= kMaxThreads) return n;
    Log::Warning("ThreadPool: MANDALA_THREADS='" + std::string(override) + "' is not a whole number from 1 to " +
                 std::to_string(kMaxThreads) + "; using the machine's count.");
  }
  int machine = static_cast<int>(std::min(cores, 64u));
  // One core gives 1 thread, two give 2, four give 3 and sixteen give 8. An unknown count,
  // reported as 0, gives 1.
  return std::clamp(machine - 1, std::clamp(machine, 1, 2), kMaxThreads);
}

int MachineThreadCount() {
  const char* override = std::getenv("MANDALA_THREADS");
  return ThreadCountFor(std::thread::hardware_concurrency(), override ? override : "");
}

int BandRows(RectInt rect, int threads) {
  constexpr int64_t kBandPixels = 256 * 1024;
  constexpr int kMinRows = 8;
  int64_t area = static_cast<int64_t>(rect.width) * rect.height;
  // Rounded up: 1920 x 1080 is 2073600 pixels, so 8 bands; three threads raise that to 9, of 120
  // rows each.
  int64_t bands = (area + kBandPixels - 1) / kBandPixels;
  // Less than a band's work is not worth waking the workers for.
  if (threads > 1 && area >= kBandPixels) bands = (bands + threads - 1) / threads * threads;
  int rows = static_cast<int>((rect.height + bands - 1) / std::max<int64_t>(bands, 1));
  return std::clamp(rows, std::min(kMinRows, rect.height), std::max(rect.height, 1));
}

ThreadPool::ThreadPool(int threads) : threads_(std::max(threads, 1)) {}

ThreadPool::~ThreadPool() { StopWorkers(); }

void ThreadPool::SetThreads(int threads) {
  threads = std::max(threads, 1);
  if (threads == threads_) return;
  StopWorkers();
  threads_ = threads;
}

void ThreadPool::StartWorkers() {
  stopping_ = false;
  for (int i = 1; i < threads_; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

void ThreadPool::StopWorkers() {
  {
    // Set under the lock so that a worker about to sleep cannot miss it; the lock is released
    // before joining because the workers need it to leave.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& w : workers_) w.join();
  workers_.clear();
}

void ThreadPool::Drain(void (*task)(void*, int), void* context, int count) {
  for (int i = next_.fetch_add(1); i < count; i = next_.fetch_add(1)) task(context, i);
}

void ThreadPool::WorkerLoop() {
  // A worker started after earlier jobs sees a generation other than 0 and may enter the last one
  // again. It finds `next_` already past that job's count and runs nothing.
  uint64_t seen = 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
    if (stopping_) return;
    seen = generation_;
    // Counted in before the lock is released, so Run cannot see zero while this worker may still
    // claim an index.
    ++busy_;
    auto task = task_;
    void* context = context_;
    int count = count_;
    lock.unlock();
    Drain(task, context, count);
    lock.lock();
    if (--busy_ == 0) done_.notify_all();
  }
}

void ThreadPool::Run(int count, void (*task)(void*, int), void* context) {
  if (count <= 0) return;
  if (threads_ == 1 || count == 1) {
    for (int i = 0; i < count; ++i) task(context, i);
    return;
  }
  if (workers_.empty()) StartWorkers();
  {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return busy_ == 0; });  // a worker late for the last job may still hold its values
    task_ = task;
    context_ = context;
    count_ = count;
    // Reset only while no worker is inside a job; otherwise one holding the previous task could
    // claim an index of this one.
    next_.store(0);
    ++generation_;
  }
  wake_.notify_all();
  Drain(task, context, count);
  // Workers that woke late find no tasks left; wait only for those still running one.
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return busy_ == 0; });
}

}  // namespace eng::render
