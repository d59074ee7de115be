// Stand-ins for the modules other parts of the game provide (sounds, settings, platform input,
// button motion): same ids and needs, so the shell boots in its real order from the start.
// Each is replaced by its real class when that lands.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/signal.hpp"
#include "engine/core/value.hpp"
#include "framework/runtime/framework_module.hpp"
#include "framework/runtime/value_box.hpp"

namespace engine {
class SceneTree;
}

namespace game {

class App;

// Module "sounds", given the shell as its host.
class PlaceholderSounds : public framework::FrameworkModule {
 public:
  explicit PlaceholderSounds(App& host) : host_(host) {}
  App& host() const { return host_; }

 private:
  App& host_;
};

// Module "settings" (needs "storage"): typed defaults and the `changed` signal the shell follows.
class PlaceholderSettings : public framework::FrameworkModule {
 public:
  // `defaults` maps each key to a flag, integer, real or text.
  explicit PlaceholderSettings(const engine::Value& defaults);
  // ERR_INVALID_DATA for a default of another kind, ERR_UNCONFIGURED without "storage".
  engine::Error start(const framework::Services& services) override;
  void stop() override { started_ = false; }
  bool started() const { return started_; }

  engine::Signal<const std::string&, const engine::Value&> changed;

 private:
  framework::ValueBox defaults_;
  bool started_ = false;
};

// Module "platform_input" (needs "settings"), given the shell as its host.
class PlaceholderPlatformInput : public framework::FrameworkModule {
 public:
  explicit PlaceholderPlatformInput(App& host) : host_(host) {}

 private:
  App& host_;
};

// Module "button_motion", given the running scene tree.
class PlaceholderButtonMotion : public framework::FrameworkModule {
 public:
  explicit PlaceholderButtonMotion(engine::SceneTree& tree) : tree_(tree) {}

 private:
  engine::SceneTree& tree_;
};

using AppSounds = PlaceholderSounds;
using AppSettings = PlaceholderSettings;
using AppPlatformInput = PlaceholderPlatformInput;
using AppButtonMotion = PlaceholderButtonMotion;

// The defaults table the shell's settings are made from.
engine::Value app_settings_defaults();

}  // namespace game
