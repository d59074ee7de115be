// The hunter's standing with the player (met, invited, a member), the lodge's bounties, the barter
// at his stand, and his look.
#include "game/vellmar/activities/hunter.hpp"

#include <algorithm>
#include <string>

#include "engine/core/value.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/village/cash_book.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Hunter {

// trade looks a row up by the item it gives and takes the first match, so a second row for the
// same item would not be reached.
const std::array<Barter, 5> BARTER = {{
    {"bow", {{"fang", 5}, {"bristle", 3}}},
    {"helm", {{"bristle", 5}, {"wild_fruit", 4}}},
    {"armor", {{"fang", 9}, {"shed_antler", 3}}},
    {"bronze_blade", {{"copper_ore", 4}, {"wood", 3}}},
    {"steel_blade", {{"copper_ore", 6}, {"rock", 6}, {"reed_arrow", 4}, {"shed_antler", 3}}},
}};

namespace {

// Builds the counter keys: "hunt_" with kind 2 gives "hunt_2".
std::string numbered(std::string_view prefix, int kind) {
  return std::string(prefix) + std::to_string(kind);
}

// Guards each index into BOUNTIES. With four bounties, kinds 0 to 3 pass, and the raiders' kinds 4
// to 7 are turned away.
bool known_kind(int kind) { return kind >= 0 && kind < static_cast<int>(BOUNTIES.size()); }

}  // namespace

bool unlocked(const Village& village) {
  if (Quests::count(village, "mountain_visit") > 0 || Quests::count(village, "hunter_sword") > 0) {
    return true;
  }
  // A player who has already climbed past the first floor, or hunted, knows the hunter.
  const engine::Value* survey = engine::find(village.player, "range_survey");
  // A deepest floor of 1 is not enough; 2 is the first value that counts.
  if (survey != nullptr && engine::get_int(*survey, "deepest") > 1) return true;
  return Quests::count(village, "hunt") > 0;
}

bool lodge_open(const Village& village) {
  return Quests::has_mail(village, "initiation") || Quests::count(village, "hunter_member") > 0;
}

int bounty_kills(const Village& village, int kind) {
  if (!known_kind(kind)) return 0;
  const std::int64_t kills = Quests::count(village, numbered("hunt_", kind));
  const auto goal = static_cast<std::int64_t>(BOUNTIES[static_cast<std::size_t>(kind)].goal);
  // Held between 0 and the goal for display: 20 kills against a goal of 16 show as 16.
  // claim_bounty compares the raw counter instead.
  return static_cast<int>(std::clamp<std::int64_t>(kills, 0, goal));
}

bool bounty_claimed(const Village& village, int kind) {
  // An unknown kind reads as not claimed, so claim_bounty has to reject it on its own before it
  // gets this far.
  return known_kind(kind) && Quests::count(village, numbered("hunter_reward_", kind)) > 0;
}

bool claim_bounty(Village& village, int kind) {
  if (!known_kind(kind)) return false;
  if (Quests::count(village, "hunter_member") <= 0 || bounty_claimed(village, kind)) return false;
  const Bounty& bounty = BOUNTIES[static_cast<std::size_t>(kind)];
  if (Quests::count(village, numbered("hunt_", kind)) < bounty.goal) return false;
  // This counter is what bounty_claimed reads, so a second call stops there and the pay is given
  // once.
  Quests::set_count(village, numbered("hunter_reward_", kind), 1);
  cash_change(village, "other", bounty.pay);
  return true;
}

bool trade(Village& village, std::string_view item) {
  if (!unlocked(village)) return false;
  const auto row = std::find_if(BARTER.begin(), BARTER.end(),
                                [item](const Barter& b) { return b.gives == item; });
  if (row == BARTER.end()) return false;
  const engine::Value* bag = engine::find(village.player, "bag");
  const engine::Value* belt = engine::find(village.player, "hotbar");
  if (bag == nullptr || belt == nullptr || !bag->is_object() || !belt->is_object()) return false;
  // All taking and storing is done on copies. If the third material of four runs short, the first
  // two are still in the player's real bag and hotbar.
  engine::Value bag_copy = *bag, belt_copy = *belt;
  for (const Material& m : row->takes) {
    if (Pack::take_carried(bag_copy, belt_copy, m.item, m.count) < m.count) return false;
  }
  // The item is stored after the materials have been taken, so the room they freed in the bag
  // counts. If it still does not fit, the copies are dropped and nothing has been paid.
  if (!Grid::store_piece(bag_copy, row->gives, engine::Value::object(), 1)) return false;
  village.player["bag"] = std::move(bag_copy);
  village.player["hotbar"] = std::move(belt_copy);
  ++village.inventory_revision;
  // The contents have changed, so cached answers about what fits are cleared along with raising
  // the revision.
  village.fit_cache.clear();
  return true;
}

AppearanceRecord look() {
  return Appearance::with_head({{"sex", "M"},
                                {"outfit", "Outfit_M02"},
                                {"palette", 2},
                                {"skin_color", "b78362"},
                                {"hair_color", "776b61"},
                                {"brow_color", "594b40"}},
                               "straw");
}

}  // namespace vellmar::Hunter
