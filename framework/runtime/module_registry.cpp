// Registration, one-module-per-pass boot, failure records and reverse-order stop of modules.
#include "framework/runtime/module_registry.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/json.hpp"

namespace framework {

using engine::Error;

// Keeps module definitions in registration order and boots them by repeated scans, each starting
// the first definition whose dependencies are already in services_. started_ records the start
// order and services_ maps the same ids to running modules, so the two grow together in boot() and
// shrink together in _stop_started(). phase_ gates the public calls: registration and boot need
// NEW, resolving and shutdown need READY. A boot error goes through _fail(), which records it,
// unwinds the started modules and ends in FAILED.
std::string_view phase_name(Phase phase) {
  switch (phase) {
    case Phase::NEW:
      return "NEW";
    case Phase::STARTING:
      return "STARTING";
    case Phase::READY:
      return "READY";
    case Phase::STOPPING:
      return "STOPPING";
    case Phase::STOPPED:
      return "STOPPED";
    case Phase::FAILED:
      return "FAILED";
  }
  return "NEW";
}

ModuleRegistry::ModuleRegistry()
    : failure_(std::make_unique<engine::Value>(engine::Value::object())) {}
ModuleRegistry::~ModuleRegistry() = default;

// The result points into definitions_, so it holds only while that vector does not grow. boot()
// keeps such pointers across its passes, which works because registration is refused once the
// phase leaves NEW.
const ModuleRegistry::Definition* ModuleRegistry::_definition(std::string_view id) const {
  for (const auto& d : definitions_)
    if (d.id == id) return &d;
  return nullptr;
}

Error ModuleRegistry::register_module(std::string id, FrameworkModule* module,
                                      std::vector<std::string> dependencies) {
  if (phase_ != Phase::NEW) return Error::ERR_ALREADY_IN_USE;
  if (id.empty() || module == nullptr ||
      std::find(dependencies.begin(), dependencies.end(), id) != dependencies.end())
    return Error::ERR_INVALID_PARAMETER;
  if (_definition(id)) return Error::ERR_ALREADY_EXISTS;
  // One object under two ids would be started and stopped twice, so the pointer is compared as
  // well as the id.
  for (const auto& d : definitions_)
    if (d.module == module) return Error::ERR_ALREADY_EXISTS;
  definitions_.push_back(Definition{std::move(id), module, std::move(dependencies)});
  return Error::OK;
}

Error ModuleRegistry::boot() {
  if (phase_ != Phase::NEW) return Error::ERR_ALREADY_IN_USE;
  // Set before any module runs, so a start() that calls back into register_module() or boot() gets
  // ERR_ALREADY_IN_USE, and resolve() answers nullptr until the whole boot is done.
  phase_ = Phase::STARTING;
  std::vector<const Definition*> remaining;
  for (const auto& d : definitions_) remaining.push_back(&d);

  while (!remaining.empty()) {
    const Definition* chosen = nullptr;
    // The scan restarts from the front after each start. With c (needs a), a and b registered in
    // that order, the passes start a, then c, then b.
    for (const Definition* d : remaining) {
      bool ready = true;
      // Every dependency is looked at, so a missing one is found even behind one not yet started.
      for (const auto& dep : d->dependencies) {
        if (!_definition(dep))
          return _fail(d->id, Error::ERR_DOES_NOT_EXIST, "Register dependency " + dep + ".");
        if (!services_.contains(dep)) ready = false;
      }
      if (ready) {
        chosen = d;
        break;
      }
    }
    // The scan has shown that each dependency is registered, so when nothing is ready the
    // remaining modules wait on one another. The list can also name modules that only depend on a
    // cycle without being part of it.
    if (!chosen) {
      std::string ids;
      for (const Definition* d : remaining) ids += (ids.empty() ? "" : ", ") + d->id;
      return _fail(remaining.front()->id, Error::ERR_CYCLIC_LINK,
                   "Break dependency cycle among " + ids + ".");
    }
    Services given;
    // A module receives just the services it declared, and at() cannot miss because the chosen
    // module was found ready.
    for (const auto& dep : chosen->dependencies) given[dep] = services_.at(dep);
    Error code = chosen->module->start(given);
    if (code != Error::OK) {
      // The failing module is not in started_ yet, so _stop_started() would pass it by. It gets
      // its stop() here, before those it depends on, and must therefore cope with stop() after an
      // unsuccessful start().
      chosen->module->stop();
      return _fail(chosen->id, code, "Inspect the module start() inputs.");
    }
    started_.push_back(chosen->id);
    services_[chosen->id] = chosen->module;
    remaining.erase(std::find(remaining.begin(), remaining.end(), chosen));
  }
  phase_ = Phase::READY;
  return Error::OK;
}

Error ModuleRegistry::_fail(const std::string& id, Error code, std::string fix) {
  *failure_ =
      engine::Value{{"module", id}, {"code", static_cast<int>(code)}, {"fix", std::move(fix)}};
  // The phase is still STARTING while the modules stop, and FAILED is set once they have.
  _stop_started();
  phase_ = Phase::FAILED;
  return code;
}

void ModuleRegistry::_stop_started() {
  while (!started_.empty()) {
    std::string id = started_.back();
    // Both records are dropped before stop() runs, so a module being stopped is no longer listed
    // as started.
    started_.pop_back();
    if (auto it = services_.find(id); it != services_.end()) {
      FrameworkModule* module = it->second;
      services_.erase(it);
      module->stop();
    }
  }
}

FrameworkModule* ModuleRegistry::resolve(std::string_view id) const {
  if (phase_ != Phase::READY) return nullptr;
  auto it = services_.find(id);
  return it == services_.end() ? nullptr : it->second;
}

engine::Value ModuleRegistry::snapshot() const {
  return engine::Value{
      {"phase", std::string(phase_name(phase_))}, {"started", started_}, {"failure", *failure_}};
}

std::string ModuleRegistry::snapshot_text() const {
  // Written by hand: records keep their keys sorted, but this line reads best in this order.
  return "{\"phase\":" + engine::Value(std::string(phase_name(phase_))).dump() +
         ",\"started\":" + engine::Value(started_).dump() + ",\"failure\":" + failure_->dump() +
         "}";
}

void ModuleRegistry::shutdown() {
  if (phase_ != Phase::READY) return;
  phase_ = Phase::STOPPING;
  _stop_started();
  phase_ = Phase::STOPPED;
}

const engine::Value& ModuleRegistry::failure() const { return *failure_; }

}  // namespace framework
