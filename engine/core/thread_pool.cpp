// Worker pool with completion handles polled from the main thread.
#include "engine/core/thread_pool.hpp"

#include <atomic>

namespace engine {

// Runs submitted jobs first in, first out on worker threads, or inside submit() when the pool has
// none. Each job shares a State with the handle given to its caller: finish() sets done under the
// state's mutex, then wakes whoever waits. The destructor lets the workers empty the queue before
// it joins them.
bool JobHandle::done() const {
  if (!state_) return true;
  std::lock_guard lock(state_->m);
  return state_->done;
}

void JobHandle::wait() const {
  if (!state_) return;
  std::unique_lock lock(state_->m);
  state_->cv.wait(lock, [&] { return state_->done; });
}

ThreadPool::ThreadPool(std::size_t workers) {
  for (std::size_t i = 0; i < workers; ++i) threads_.emplace_back([this] { run(); });
}

ThreadPool::~ThreadPool() {
  {
    // The flag changes under the lock, so a worker between testing its condition and falling
    // asleep can't miss the wake-up that follows.
    std::lock_guard lock(m_);
    stopping_ = true;
  }
  cv_.notify_all();
  for (auto& t : threads_) t.join();
}

static void finish(JobHandle::State& s) {
  {
    std::lock_guard lock(s.m);
    s.done = true;
  }
  s.cv.notify_all();
}

JobHandle ThreadPool::submit(std::function<void()> job) {
  JobHandle handle;
  handle.state_ = std::make_shared<JobHandle::State>();
  if (threads_.empty()) {
    job();
    finish(*handle.state_);
    return handle;
  }
  {
    std::lock_guard lock(m_);
    // The queued copy of the handle keeps the State alive even when the caller drops its own.
    queue_.emplace_back(std::move(job), handle);
  }
  cv_.notify_one();
  return handle;
}

void ThreadPool::run() {
  for (;;) {
    std::pair<std::function<void()>, JobHandle> item;
    {
      std::unique_lock lock(m_);
      cv_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping with nothing left
      item = std::move(queue_.front());
      queue_.pop_front();
    }
    // The job runs with the queue unlocked, so other workers go on taking jobs and a job may
    // itself call submit().
    item.first();
    finish(*item.second.state_);
  }
}

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
std::size_t shared_workers = 0;  // no threads in this build: jobs run when submitted
#else
std::size_t shared_workers = 2;
#endif
std::atomic<bool> shared_made{false};

}  // namespace

ThreadPool& ThreadPool::shared() {
  static ThreadPool pool([] {
    shared_made = true;
    return shared_workers;
  }());
  return pool;
}

bool ThreadPool::set_shared_workers(std::size_t workers) {
  if (shared_made) return false;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  workers = 0;
#endif
  shared_workers = workers;
  return true;
}

}  // namespace engine
