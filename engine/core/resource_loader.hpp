// Packaged resources read and parsed on a worker while frames go on, their status polled from the
// main thread; builds without threads read them at once instead.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/error.hpp"

namespace engine {

class ThreadPool;

enum class ResourceLoadStatus { INVALID, IN_PROGRESS, LOADED, FAILED };

class ResourceLoader {
 public:
  // Turns a file's bytes into the loaded value; an empty value when the bytes are not one. It runs
  // on a worker, so it must touch nothing shared.
  using Parser = std::function<std::any(std::string bytes)>;

  // `pool` runs the loads; nullptr or a pool without workers means no threads.
  explicit ResourceLoader(ThreadPool* pool) : pool_(pool) {}
  ResourceLoader(const ResourceLoader&) = delete;
  ResourceLoader& operator=(const ResourceLoader&) = delete;

  bool threaded() const;

  // Reads and parses on the calling thread: empty when no content root has the path, it cannot be
  // read or it does not parse.
  static std::any load(std::string_view path, const Parser& parse);

  // Starts reading and parsing `path` on a worker. ERR_UNAVAILABLE without threads,
  // ERR_FILE_NOT_FOUND when no content root has the path, ERR_BUSY while a load of the same path
  // runs. The file is looked up here, on the calling thread.
  Error request(std::string_view path, Parser parse);
  // INVALID when no load of the path was requested (or its result was taken), IN_PROGRESS while it
  // runs, then LOADED or FAILED (unreadable, or the parser gave nothing).
  ResourceLoadStatus status(std::string_view path) const;
  // The value of a finished load, handed over once (the load is then forgotten); empty while it
  // runs, after a failure and for a path never requested.
  std::any take(std::string_view path);

  // The program's loader, over the shared pool.
  static ResourceLoader& shared();

 private:
  // Shared with the worker, which may finish after the loader is gone.
  struct Job {
    std::mutex mutex;
    bool done = false;
    std::any result;
  };
  ThreadPool* pool_;
  std::map<std::string, std::shared_ptr<Job>, std::less<>> jobs_;
  mutable std::mutex mutex_;
};

}  // namespace engine
