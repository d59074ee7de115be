// Background loads of packaged resources: the file found on the caller's thread, read and parsed
// on a worker, the result handed back once.
#include "engine/core/resource_loader.hpp"

#include <fstream>

#include "engine/core/resources.hpp"
#include "engine/core/thread_pool.hpp"

namespace engine {

namespace {

// The file's bytes read in one piece (a baked mesh is most of a megabyte: growing a buffer as it
// comes costs more than decoding it). False when it cannot be read.
bool read_whole(const std::string& file, std::string& out) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  const std::streamoff size = in.tellg();
  if (!in || size < 0) return false;
  out.resize(std::size_t(size));
  in.seekg(0);
  return bool(in.read(out.data(), size));
}

std::any parsed(const std::string& file, const ResourceLoader::Parser& parse) {
  std::string bytes;
  if (file.empty() || !read_whole(file, bytes) || !parse) return {};
  return parse(std::move(bytes));
}

}  // namespace

bool ResourceLoader::threaded() const { return pool_ && pool_->workers() > 0; }

std::any ResourceLoader::load(std::string_view path, const Parser& parse) {
  return parsed(resource_file(path), parse);
}

Error ResourceLoader::request(std::string_view path, Parser parse) {
  if (!threaded()) return Error::ERR_UNAVAILABLE;
  const std::string file = resource_file(path);
  if (file.empty()) return Error::ERR_FILE_NOT_FOUND;
  auto job = std::make_shared<Job>();
  {
    std::lock_guard lock(mutex_);
    if (auto j = jobs_.find(path); j != jobs_.end()) {
      std::lock_guard job_lock(j->second->mutex);
      if (!j->second->done) return Error::ERR_BUSY;
    }
    jobs_[std::string(path)] = job;
  }
  pool_->submit([job, file, parse = std::move(parse)] {
    std::any result = parsed(file, parse);
    std::lock_guard lock(job->mutex);
    job->result = std::move(result);
    job->done = true;
  });
  return Error::OK;
}

ResourceLoadStatus ResourceLoader::status(std::string_view path) const {
  std::lock_guard lock(mutex_);
  auto it = jobs_.find(path);
  if (it == jobs_.end()) return ResourceLoadStatus::INVALID;
  std::lock_guard job_lock(it->second->mutex);
  if (!it->second->done) return ResourceLoadStatus::IN_PROGRESS;
  return it->second->result.has_value() ? ResourceLoadStatus::LOADED : ResourceLoadStatus::FAILED;
}

std::any ResourceLoader::take(std::string_view path) {
  std::lock_guard lock(mutex_);
  auto it = jobs_.find(path);
  if (it == jobs_.end()) return {};
  std::any result;
  {
    std::lock_guard job_lock(it->second->mutex);
    if (!it->second->done) return {};
    result = std::move(it->second->result);
  }
  jobs_.erase(it);
  return result;
}

ResourceLoader& ResourceLoader::shared() {
  static ResourceLoader loader(&ThreadPool::shared());
  return loader;
}

}  // namespace engine
