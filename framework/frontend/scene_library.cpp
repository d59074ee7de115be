// Scene lookup and the threaded load with polling.
#include "framework/frontend/scene_library.hpp"

#include "engine/core/thread_pool.hpp"

namespace framework {

// Keeps loaders by path and runs them on the calling thread or as pool jobs: request starts a job,
// status polls it, and take hands out its result and forgets it. One mutex guards both maps and
// each job has another for its result; where both are held, the library's is locked first.
SceneLibrary::~SceneLibrary() = default;

void SceneLibrary::add(std::string path, Loader loader) {
  std::lock_guard lock(mutex_);
  loaders_[std::move(path)] = std::move(loader);
}

bool SceneLibrary::exists(std::string_view path) const {
  std::lock_guard lock(mutex_);
  return loaders_.find(path) != loaders_.end();
}

bool SceneLibrary::has_threads() const { return threads_ && pool_ && pool_->workers() > 0; }

PackedSceneRef SceneLibrary::load(std::string_view path) {
  Loader loader;
  {
    std::lock_guard lock(mutex_);
    auto it = loaders_.find(path);
    if (it == loaders_.end()) return nullptr;
    // Copied so that the loader runs outside the lock; it may be slow or call the library itself.
    loader = it->second;
  }
  return loader ? loader() : nullptr;
}

engine::Error SceneLibrary::request(std::string_view path) {
  Loader loader;
  auto job = std::make_shared<Job>();
  // Checked before the threads, so an unknown path is reported as such even without a pool.
  if (!exists(path)) return engine::Error::ERR_FILE_NOT_FOUND;
  if (!has_threads()) return engine::Error::ERR_UNAVAILABLE;
  {
    std::lock_guard lock(mutex_);
    auto it = loaders_.find(path);
    if (it == loaders_.end()) return engine::Error::ERR_FILE_NOT_FOUND;
    if (auto j = jobs_.find(path); j != jobs_.end()) {
      std::lock_guard job_lock(j->second->mutex);
      if (!j->second->done) return engine::Error::ERR_BUSY;
    }
    loader = it->second;
    // A finished job that was not taken is replaced here and its result dropped.
    jobs_[std::string(path)] = job;
  }
  pool_->submit([job, loader] {
    PackedSceneRef result = loader ? loader() : nullptr;
    std::lock_guard lock(job->mutex);
    job->result = std::move(result);
    job->done = true;
  });
  return engine::Error::OK;
}

LoadStatus SceneLibrary::status(std::string_view path) const {
  std::lock_guard lock(mutex_);
  auto it = jobs_.find(path);
  if (it == jobs_.end()) return LoadStatus::INVALID;
  std::lock_guard job_lock(it->second->mutex);
  if (!it->second->done) return LoadStatus::IN_PROGRESS;
  return it->second->result ? LoadStatus::LOADED : LoadStatus::FAILED;
}

PackedSceneRef SceneLibrary::take(std::string_view path) {
  std::lock_guard lock(mutex_);
  auto it = jobs_.find(path);
  if (it == jobs_.end()) return nullptr;
  PackedSceneRef result;
  {
    std::lock_guard job_lock(it->second->mutex);
    // Null means unfinished here but failed below, so ask status first to tell them apart.
    if (!it->second->done) return nullptr;
    result = std::move(it->second->result);
  }
  // The job's lock is released by now, since erasing may destroy the mutex it holds.
  jobs_.erase(it);
  return result;
}

SceneLibrary& SceneLibrary::shared() {
  static SceneLibrary library(&engine::ThreadPool::shared());
  return library;
}

}  // namespace framework
