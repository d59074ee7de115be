// A small worker pool for background jobs (scene loads, terrain chunks, music decoding).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// A job's completion flag, polled from the main thread.
class JobHandle {
 public:
  JobHandle() = default;
  bool valid() const { return state_ != nullptr; }
  bool done() const;
  void wait() const;

 private:
  friend class ThreadPool;

 public:
  struct State {
    mutable std::mutex m;
    mutable std::condition_variable cv;
    bool done = false;
  };

 private:
  std::shared_ptr<State> state_;
};

class ThreadPool {
 public:
  // `workers` 0 means no threads: submit() then runs the job at once on the caller's thread (the
  // build without threads).
  explicit ThreadPool(std::size_t workers = 2);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  JobHandle submit(std::function<void()> job);
  std::size_t workers() const { return threads_.size(); }

  // The program's shared pool.
  static ThreadPool& shared();
  // The number of workers the shared pool is made with, before its first use (false after it:
  // the pool is made once). 0 runs every shared job on the thread that submits it, so loads
  // finish in the frame that asks for them: what a run that counts its frames needs to play the
  // same way on a busy machine as on an idle one.
  static bool set_shared_workers(std::size_t workers);

 private:
  void run();
  std::vector<std::thread> threads_;
  std::deque<std::pair<std::function<void()>, JobHandle>> queue_;
  std::mutex m_;
  std::condition_variable cv_;
  bool stopping_ = false;
};

}  // namespace engine
