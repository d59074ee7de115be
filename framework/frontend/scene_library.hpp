// Scenes by resource path: loaded plainly or on a worker thread whose status is polled.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/error.hpp"

namespace engine {
class Node;
class ThreadPool;
}  // namespace engine

namespace framework {

// A loaded scene, ready to be made into nodes.
struct PackedScene {
  std::string path;
  // Makes a new instance; empty when the scene cannot be instantiated.
  std::function<std::unique_ptr<engine::Node>()> instantiate;
  bool can_instantiate() const { return static_cast<bool>(instantiate); }
};
using PackedSceneRef = std::shared_ptr<const PackedScene>;

enum class LoadStatus { INVALID, IN_PROGRESS, LOADED, FAILED };

class SceneLibrary {
 public:
  // The loader does the slow work (reading data, building meshes) and may run on a worker; it
  // answers the packed scene or null on failure.
  using Loader = std::function<PackedSceneRef()>;

  // `pool` runs threaded loads; nullptr or a pool without workers means no threads.
  explicit SceneLibrary(engine::ThreadPool* pool = nullptr) : pool_(pool) {}
  ~SceneLibrary();

  void add(std::string path, Loader loader);
  bool exists(std::string_view path) const;
  bool has_threads() const;
  // Loads only on the calling thread from now on (false) or on the pool again (true). A run
  // that counts its frames does so: a threaded load would end in a frame that depends on the
  // machine's speed, and two runs of one script would part there.
  void use_threads(bool on) { threads_ = on; }

  // Loads on the calling thread; null when missing or failed.
  PackedSceneRef load(std::string_view path);
  // Starts a threaded load. ERR_FILE_NOT_FOUND for an unknown path, ERR_BUSY while one runs.
  engine::Error request(std::string_view path);
  LoadStatus status(std::string_view path) const;
  // The result of a finished threaded load (once), or null.
  PackedSceneRef take(std::string_view path);

  // The program's library.
  static SceneLibrary& shared();

 private:
  // Shared with the worker, which may finish after the library is gone.
  struct Job {
    std::mutex mutex;
    bool done = false;
    PackedSceneRef result;
  };
  engine::ThreadPool* pool_;
  bool threads_ = true;
  std::map<std::string, Loader, std::less<>> loaders_;
  std::map<std::string, std::shared_ptr<Job>, std::less<>> jobs_;
  mutable std::mutex mutex_;
};

}  // namespace framework
