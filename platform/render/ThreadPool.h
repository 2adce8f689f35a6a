// A small persistent pool of worker threads for the compositor: Run() spreads numbered tasks over the
// workers and the calling thread and returns when all are done; the machine's thread count for it.
// Built on std::thread.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/Math.h"

namespace eng::render {

// Threads for the compositor: the cores less one (the main thread has its own work), but both cores
// of a two-core machine (the main thread only waits while the bands are drawn), at least one, at
// most kMaxThreads, unless `override` (MANDALA_THREADS) is a whole number from 1 to kMaxThreads.
// A value that is not is ignored with one log line.
inline constexpr int kMaxThreads = 8;
int ThreadCountFor(unsigned cores, std::string_view override);
// ThreadCountFor this machine's cores and MANDALA_THREADS.
int MachineThreadCount();

class ThreadPool {
 public:
  explicit ThreadPool(int threads = 1);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // Threads including the caller's; workers start on first use.
  void SetThreads(int threads);
  int threads() const { return threads_; }

  // Calls task(context, i) for every i in [0, count).
  void Run(int count, void (*task)(void*, int), void* context);
  template <class F>
  void Run(int count, F& f) {
    Run(count, [](void* c, int i) { (*static_cast<F*>(c))(i); }, &f);
  }

 private:
  void StartWorkers();
  void StopWorkers();
  void WorkerLoop();
  void Drain(void (*task)(void*, int), void* context, int count);

  int threads_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  uint64_t generation_ = 0;
  bool stopping_ = false;
  void (*task_)(void*, int) = nullptr;
  void* context_ = nullptr;
  int count_ = 0;
  std::atomic<int> next_{0};
  int busy_ = 0;  // workers inside the current generation
};

// Rows per band for ForEachBand: bands small enough to stay in a core's cache while every item that
// crosses them is drawn (which matters more than the arithmetic when sprites overlap), and as many
// as a multiple of the threads, so none waits long for the last.
int BandRows(RectInt rect, int threads);

// Calls draw(band) for horizontal bands of `rect` that together cover it exactly once, spread over
// the pool when `parallel`.
template <class F>
void ForEachBand(ThreadPool& pool, RectInt rect, bool parallel, F&& draw) {
  if (rect.Empty()) return;
  int rows = BandRows(rect, parallel ? pool.threads() : 1);
  int bands = (rect.height + rows - 1) / rows;
  auto task = [&](int i) {
    int y0 = rect.y + i * rows;
    draw(RectInt{rect.x, y0, rect.width, std::min(rows, rect.yMax() - y0)});
  };
  if (parallel) {
    pool.Run(bands, task);
    return;
  }
  for (int i = 0; i < bands; ++i) task(i);
}

}  // namespace eng::render
