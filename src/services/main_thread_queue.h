// Work handed from a service's worker thread to the engine's main thread: a completion posts
// what must happen, and the main thread runs it in a frame. The only state the two threads
// share is this queue, behind its mutex.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace tarvolo {

class MainThreadQueue {
 public:
  /// Any thread.
  void Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(work));
    pending_.store(true, std::memory_order_release);
  }

  /// The main thread: runs what was posted, in order. Work posted meanwhile waits for the
  /// next call.
  void RunPosted() {
    if (!pending_.load(std::memory_order_acquire)) return;
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex_);
      batch.swap(posted_);
      pending_.store(false, std::memory_order_relaxed);
    }
    for (std::function<void()>& work : batch) work();
  }

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> posted_;
  std::atomic<bool> pending_ = false;  // lets the per-frame call skip the lock
};

}  // namespace tarvolo
