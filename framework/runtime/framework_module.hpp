// The base of every framework module and the map of started services handed to its start().
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/error.hpp"

namespace framework {

class FrameworkModule;

// The started modules a module declared as dependencies, by id (and nothing else).
using Services = std::map<std::string, FrameworkModule*, std::less<>>;

// A module the registry starts after the modules it needs and stops in reverse order.
// Modules are owned by their creator (the application shell); the registry only points at them.
class FrameworkModule {
 public:
  virtual ~FrameworkModule() = default;
  // Takes what the module needs from `services`. Anything but OK fails the boot; stop() is then
  // called on this module all the same, so it must cope with a partial start.
  virtual engine::Error start(const Services& services) {
    (void)services;
    return engine::Error::OK;
  }
  // Releases what start() took. Called once per start(), also after a failed one.
  virtual void stop() {}
};

// The service `id` as a `T`, or nullptr when it is absent or of another kind.
template <class T>
T* find_service(const Services& services, std::string_view id) {
  auto it = services.find(id);
  return it == services.end() ? nullptr : dynamic_cast<T*>(it->second);
}

}  // namespace framework
