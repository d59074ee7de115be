// The event hub: one channel per topic, each with a `received` (payload) signal.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/core/signal.hpp"
#include "engine/core/value.hpp"
#include "framework/runtime/framework_module.hpp"

namespace framework {

class EventChannel {
 public:
  engine::Signal<const engine::Value&> received;
};

// Registered as module "events" without dependencies.
class FrameworkEvents : public FrameworkModule {
 public:
  FrameworkEvents();
  ~FrameworkEvents() override;

  // The topic's channel, made on first request. Valid until stop().
  EventChannel& channel(std::string_view topic);
  // Emits `received` on the topic's channel when it exists; otherwise nothing (and no channel is
  // made). Without a payload the receivers get null.
  void publish(std::string_view topic);
  void publish(std::string_view topic, const engine::Value& payload);
  bool has_channel(std::string_view topic) const { return channels_.contains(topic); }

  // Forgets every channel (and so every connection to them).
  void stop() override { channels_.clear(); }

 private:
  std::map<std::string, std::shared_ptr<EventChannel>, std::less<>> channels_;
};

}  // namespace framework
