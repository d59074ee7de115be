// Starts framework modules so each starts after the modules it needs, and stops them in reverse.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/error.hpp"
#include "engine/core/value.hpp"
#include "framework/runtime/framework_module.hpp"

namespace framework {

// The registry's life: NEW (registration open) -> STARTING -> READY or FAILED;
// READY -> STOPPING -> STOPPED on shutdown(). FAILED and STOPPED are final.
enum class Phase { NEW, STARTING, READY, STOPPING, STOPPED, FAILED };

// "NEW" ... "FAILED".
std::string_view phase_name(Phase phase);

class ModuleRegistry {
 public:
  ModuleRegistry();
  ~ModuleRegistry();
  ModuleRegistry(const ModuleRegistry&) = delete;
  ModuleRegistry& operator=(const ModuleRegistry&) = delete;

  // Registers `module` (not owned; must outlive the registry's use of it) under `id`.
  // ERR_ALREADY_IN_USE once boot() has run; ERR_INVALID_PARAMETER for an empty id, a null module
  // or an id among its own dependencies; ERR_ALREADY_EXISTS for a taken id or a module object
  // already registered under another id.
  engine::Error register_module(std::string id, FrameworkModule* module,
                                std::vector<std::string> dependencies = {});

  // Starts every module, one per pass: the earliest registered one whose dependencies have all
  // started. On failure records failure(), stops what started (last first) and answers the code.
  // ERR_ALREADY_IN_USE unless the phase is NEW.
  engine::Error boot();

  // The started module `id` while READY; nullptr in every other phase.
  FrameworkModule* resolve(std::string_view id) const;
  template <class T>
  T* resolve_as(std::string_view id) const {
    return dynamic_cast<T*>(resolve(id));
  }

  // {"failure": {...}, "phase": "READY", "started": ["a", ...]} (a fresh copy).
  engine::Value snapshot() const;
  // The snapshot as JSON text with its members in the order phase, started, failure (for logs).
  std::string snapshot_text() const;

  // From READY only: STOPPING, stop every started module last first, STOPPED. Otherwise nothing.
  void shutdown();

  Phase phase() const { return phase_; }
  // {"code": error code as integer, "fix": English hint, "module": id} after a failed boot, else
  // an empty object.
  const engine::Value& failure() const;
  // Ids in start order (empty again after shutdown() or a failure).
  const std::vector<std::string>& started() const { return started_; }

 private:
  struct Definition {
    std::string id;
    FrameworkModule* module = nullptr;
    std::vector<std::string> dependencies;
  };
  const Definition* _definition(std::string_view id) const;
  engine::Error _fail(const std::string& id, engine::Error code, std::string fix);
  void _stop_started();

  Phase phase_ = Phase::NEW;
  std::vector<Definition> definitions_;  // registration order = scan order
  Services services_;
  std::vector<std::string> started_;
  std::unique_ptr<engine::Value> failure_;
};

}  // namespace framework
