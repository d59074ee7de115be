// Channels made on demand and publishing to them.
#include "framework/events/framework_events.hpp"

#include <nlohmann/json.hpp>

namespace framework {

FrameworkEvents::FrameworkEvents() = default;
FrameworkEvents::~FrameworkEvents() = default;

EventChannel& FrameworkEvents::channel(std::string_view topic) {
  auto it = channels_.find(topic);
  if (it == channels_.end())
    it = channels_.emplace(std::string(topic), std::make_shared<EventChannel>()).first;
  return *it->second;
}

void FrameworkEvents::publish(std::string_view topic) { publish(topic, engine::Value()); }

void FrameworkEvents::publish(std::string_view topic, const engine::Value& payload) {
  auto it = channels_.find(topic);
  if (it == channels_.end()) return;
  // Held for the emit, so a receiver may stop the hub without pulling the channel from under it.
  std::shared_ptr<EventChannel> keep = it->second;
  keep->received.emit(payload);
}

}  // namespace framework
