#include "platform/render/ThreadPool.h"

#include <algorithm>

namespace eng::render {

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
  uint64_t seen = 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
    if (stopping_) return;
    seen = generation_;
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
