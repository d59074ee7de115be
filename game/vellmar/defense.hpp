// Defense: the player's defence record, the check of a saved raid outcome and its news text.
#pragma once

#include <cstdint>
#include <string>

#include "game/vellmar/records.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Defense {

// The defence record in the player record under "defense", created on first use.
engine::Value& state(Village& village);
// Whether a saved raid outcome is sound for a gate of `capacity` hit points.
bool valid_report(const engine::Value& outcome, std::int64_t capacity);
// The news text of a raid outcome and the labels of the injured.
std::string summary(const engine::Value& outcome, const engine::Value& injured);

}  // namespace vellmar::Defense
