// State changes of the flow state machine.
#include "framework/state/flow_state_machine.hpp"

#include <algorithm>

namespace framework {

// Holds one current state name and changes it only along the listed transitions. transition
// refuses while an announcement runs, then asks can_enter, and switches current_ before emitting
// `changed`, so handlers already see the new state.
FlowStateMachine::FlowStateMachine(std::string initial, Transitions transitions)
    : current_(std::move(initial)), transitions_(std::move(transitions)) {}

bool FlowStateMachine::can_enter(std::string_view target) const {
  if (target == current_) return false;
  auto it = transitions_.find(current_);
  return it != transitions_.end() &&
         std::find(it->second.begin(), it->second.end(), target) != it->second.end();
}

engine::Error FlowStateMachine::transition(std::string_view target) {
  if (announcing_) return engine::Error::ERR_BUSY;
  if (!can_enter(target)) return engine::Error::ERR_INVALID_PARAMETER;
  std::string previous = std::exchange(current_, std::string(target));
  const std::string now = current_;
  announcing_ = true;
  // Clears the flag on every way out, even when a handler throws; otherwise each later transition
  // would answer ERR_BUSY.
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{announcing_};
  changed.emit(previous, now);
  return engine::Error::OK;
}

}  // namespace framework
