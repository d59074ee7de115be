// A flow of named states with the allowed changes between them and a `changed` announcement.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/error.hpp"
#include "engine/core/signal.hpp"

namespace framework {

class FlowStateMachine {
 public:
  // State -> the states it may change to.
  using Transitions = std::map<std::string, std::vector<std::string>, std::less<>>;

  FlowStateMachine(std::string initial, Transitions transitions);

  const std::string& current() const { return current_; }
  // True when `target` differs from the current state and is listed under it.
  bool can_enter(std::string_view target) const;
  // ERR_BUSY from inside a `changed` handler; ERR_INVALID_PARAMETER unless can_enter(target).
  // Otherwise makes `target` current, announces `changed` (previous, current) and answers OK.
  engine::Error transition(std::string_view target);

  // Handlers must not destroy the machine.
  engine::Signal<const std::string&, const std::string&> changed;

 private:
  std::string current_;
  Transitions transitions_;
  bool announcing_ = false;
};

}  // namespace framework
