// Skills: the player's proficiency levels, the stamina cost of work and experience gains.
#pragma once

#include <string>
#include <cstdint>
#include <string_view>

#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Skills {

// The level reached by the skill's experience: the number of thresholds of the proficiency table
// at or below it, at least 1.
int level(const PlayerRecord& player, std::string_view skill);
// Stamina cost of work of the skill: base x stamina_per_effort, less the skill's reduction per
// level above the first and the career bonus of effort.
double effort(const PlayerRecord& player, std::string_view skill, double base);
// Adds experience up to the skill's last threshold; a new level is written to the news.
void gain(Village& village, std::string_view skill, std::int64_t amount);
// Stars 0 to 3 of a harvest, rolled once per weather seed, day and field: 3 from farming level 8,
// 2 from level 4, 1 by a chance that grows with the level.
int crop_quality(std::int64_t weather_seed, std::int64_t day, int site, int farming_level);

}  // namespace vellmar::Skills

namespace vellmar::Skills {
// The player's career bonus of a skill in a category (0 effort, 1 sales); 0 without a career.
double bonus(const PlayerRecord& player, std::string_view skill, int category);
// The skill that sells the item: "farm", "fish", "wood", "stone", "craft" or "".
std::string sale_skill(const Village& village, std::string_view item);
}  // namespace vellmar::Skills
