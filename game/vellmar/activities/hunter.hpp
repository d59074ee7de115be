// The hunter: his visit that opens the mountain, the lodge's bounties on the mountain's beasts,
// the barter at his stand by the town gate, and his look. His state is quest counters and the
// lodge's letter: "mountain_visit" and "hunter_sword" (the visit gave the sword), "hunt" and
// "hunt_0".."hunt_3" (beasts killed), "hunter_member" (signed at the lodge),
// "hunter_reward_0".."hunter_reward_3" (bounties claimed) and the letter "initiation".
#pragma once

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "game/vellmar/data/records.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Hunter {

// The first day the hunter may come to the manor gate.
inline constexpr int DAY = 5;
// Where he stands in the town's ground coordinates; the barter is offered within 1 of it.
inline constexpr MapPoint STAND{53.35, -6.35};
// The pages of the hunter's welcome visit.
inline constexpr std::array<std::string_view, 4> VISIT = {"HUNTER_UI_VISIT_1", "HUNTER_UI_VISIT_2",
                                                          "HUNTER_UI_VISIT_3", "HUNTER_UI_VISIT_4"};
// What the mountain's raiders of kinds 4 to 7 drop, in that order; also sold at his stand.
inline constexpr std::array<std::string_view, 4> RAID_GOODS = {"wood", "rock", "reed_arrow",
                                                               "copper_ore"};

// The lodge's bounty on one kind of beast (kinds as the mountain numbers them, 0 to 3).
struct Bounty {
  std::string_view beast;  // the beast's name key
  std::string_view drop;   // what it drops, shown on the bounty's card
  int goal = 0;            // kills needed
  int pay = 0;             // copper paid
};
inline constexpr std::array<int, 4> BOUNTY_GOALS = {16, 12, 10, 10};
inline constexpr std::array<int, 4> BOUNTY_PAY = {120, 90, 80, 80};
inline constexpr std::array<Bounty, 4> BOUNTIES = {{
    {"RANGE_UI_NAMES_WOLF", "fang", BOUNTY_GOALS[0], BOUNTY_PAY[0]},
    {"RANGE_UI_NAMES_FOX", "bristle", BOUNTY_GOALS[1], BOUNTY_PAY[1]},
    {"RANGE_UI_NAMES_DOE", "wild_fruit", BOUNTY_GOALS[2], BOUNTY_PAY[2]},
    {"RANGE_UI_NAMES_STAG", "shed_antler", BOUNTY_GOALS[3], BOUNTY_PAY[3]},
}};

// What the hunter hands over, and the materials he takes for it, in his list's order.
struct Material {
  std::string_view item;
  int count = 0;
};
struct Barter {
  std::string_view gives;
  std::vector<Material> takes;
};
extern const std::array<Barter, 5> BARTER;
// Where each barter material comes from: the tip of its requirement in the barter list.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 8> SOURCE_TEXT = {{
    {"fang", "HUNTER_SOURCE_FANG"},
    {"bristle", "HUNTER_SOURCE_BRISTLE"},
    {"wild_fruit", "HUNTER_SOURCE_FRUIT"},
    {"shed_antler", "HUNTER_SOURCE_ANTLER"},
    {"copper_ore", "HUNTER_SOURCE_ORE"},
    {"rock", "HUNTER_SOURCE_ROCK"},
    {"wood", "HUNTER_SOURCE_WOOD"},
    {"reed_arrow", "HUNTER_SOURCE_ARROW"},
}};

// The hunter has been met: the quest counters hold "mountain_visit" or "hunter_sword", the
// player has climbed past the mountain's first floor, or has hunted.
bool unlocked(const Village& village);
// The lodge admits the player: its letter "initiation" has come, or he has signed.
bool lodge_open(const Village& village);
// Pays the bounty of the beast kind once its kills reach the goal; only a member of the lodge
// claims, and each bounty once. False, and nothing changes, otherwise.
bool claim_bounty(Village& village, int kind);
// Kills counted toward the kind's bounty (at most its goal), and whether it was claimed.
int bounty_kills(const Village& village, int kind);
bool bounty_claimed(const Village& village, int kind);
// Barters for the item: takes its materials from the bag, the rest from the hotbar (last stacks
// first), and puts the item into the bag. All or nothing.
bool trade(Village& village, std::string_view item);

// The hunter's look: a man in the long gown, earthy skin and greying hair, under a straw hat.
AppearanceRecord look();

}  // namespace vellmar::Hunter
