// Skills: the player's six skills, their levels, the stamina cost of work, experience gains and
// the career paths chosen at levels 5 and 10.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Skills {

// The skills with careers, in the order of the career tables.
inline constexpr std::array<std::string_view, 6> CAREER_SKILLS = {"farm", "wood",  "stone",
                                                                  "craft", "fish", "combat"};

// The skill's experience thresholds (ascending; the last is also the cap); empty for an unknown
// skill.
const std::vector<std::int64_t>& thresholds(std::string_view skill);
// Whole experience points of the skill, 0 when absent.
std::int64_t experience(const PlayerRecord& player, std::string_view skill);
// The number of thresholds at or below the experience: 0 below the first, up to their count.
int level(const PlayerRecord& player, std::string_view skill);
// Stamina cost of work of the skill: base x STAMINA_PER_EFFORT, less the skill's reduction per
// level above the first and the career bonus of kind 0.
double effort(const PlayerRecord& player, std::string_view skill, double base);
// Adds experience up to the skill's last threshold; a new level is written to the news once, with
// the level reached.
void gain(Village& village, std::string_view skill, std::int64_t amount);
// Stars 0 to 3 of a harvest, rolled once per weather seed, day and field: 3 from farming level 8,
// 2 from level 4, 1 by a chance that grows with the level.
int crop_quality(std::int64_t weather_seed, std::int64_t day, int site, int farming_level);
// Extra wood per tree the player fells: 1 from wood level 4, 2 from level 7.
int wood_bonus(const PlayerRecord& player);
// The skill that sells the item: "farm", "fish", "wood", "stone", "craft" or "".
std::string sale_skill(const Village& village, std::string_view item);
// The save check of "proficiency": every key a skill, every value a whole number from 0 to the
// skill's cap.
bool valid(const engine::Value& value);
// Stamina of one unit of effort (configured); construction work spends it without skill scaling.
double STAMINA_PER_EFFORT();

// Careers. A path is 0 or 1 at tier 5 or 10, kept in the quest book: "paths" under the skill and
// the tier ("farm5", "wood10"); fishing at tier 5 also as "specialty" "tide" (0) or "trade" (1),
// which older books hold alone. Each path strengthens one of the skill's two kinds of effect:
// kind 0 (lower effort; for crafting also shorter work, for fishing a slower fish at sea; for
// combat more damage) and kind 1 (better sale prices; for combat a shorter dodge).
//
// The chosen path, -1 when none.
int path(const PlayerRecord& player, std::string_view skill, int tier);
// The bonus fraction of the kind: the base bonus when the level-5 path is the kind, plus the
// advanced bonus when a level-10 path is chosen and (level-5 path + level-10 path) mod 2 is the
// kind; 0 without a level-5 path.
double bonus(const PlayerRecord& player, std::string_view skill, int kind);
// The mail id of the career letter: "mastery" for fishing at tier 5, else skill and tier.
std::string invitation(std::string_view skill, int tier);
// Chooses a path, for good. False, and nothing changed, unless the skill has a career, the tier is
// 5 or 10 and the choice 0 or 1, the tier's letter is in the mail, no path is chosen yet for the
// tier, and for tier 10 a tier-5 path is.
bool choose(Village& village, std::string_view skill, int tier, int choice);

// Skill id -> title in the interface language, in table order (renewed after a language change).
const std::vector<std::pair<std::string, std::string>>& NAMES();
// Six career titles per skill: the two level-5 paths, the two level-10 paths after level-5 path 0,
// the two after path 1. These are the fallback of the translated "CAREER_<SKILL>_NAMES".
const std::map<std::string, std::array<std::string_view, 6>, std::less<>>& PATHS();
// Skill -> the mentor who writes the career letters: name and level-5 invitation line, in the
// interface language.
struct Mentor {
  std::string name;
  std::string line;
};
std::map<std::string, Mentor, std::less<>> MENTORS();

}  // namespace vellmar::Skills
