// Quests: the player's quest book, as far as the village rules count toward it.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/vellmar/records.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Quests {

// The quest book in the player record ("quests"), created with its defaults when missing:
// "counts" (counter -> integer), "mail" and "stories_seen".
engine::Value& state(Village& village);
// Adds the amount to a quest counter.
void record(Village& village, std::string_view key, std::int64_t amount = 1);
// Sets a quest counter.
void set_count(Village& village, std::string_view key, std::int64_t value);
// A counter's value, 0 when never recorded.
std::int64_t count(const Village& village, std::string_view key);

}  // namespace vellmar::Quests
