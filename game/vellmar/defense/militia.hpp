// Militia: names and labels of residents, armory guards and their duty, and the gear issued to
// residents from an armory or the player's bag.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/vellmar/data/records.hpp"
#include "game/vellmar/data/result.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Militia {

// Post cells tried around an armory, and the lowest river bank a guard stands on.
inline constexpr std::size_t POST_CELLS = 5;
inline constexpr double POST_BANK = -0.055;

// Where a guard of an armory stands ("guard_post" of its walking entry).
struct GuardPost {
  int site = -1;
  int rank = 0;
  int gate = -1;  // the work tile the guard walks from
  int tile = -1;  // the post's cell
  MapPoint offset;
  double yaw = 0.0;
  std::int64_t revision = -1;  // of the land when computed
};

// The name, with "  #id" when another resident shares it; "" for an empty record.
std::string label(const Village& village, const ResidentRecord& person);
// How many automatically named residents share their name; with `apply` they are renamed.
std::int64_t duplicate_names(Village& village, bool apply = false);
// The workplace: the contract, else the guard post, else the mine dug at; -1 for none.
int job(const Village& village, const ResidentRecord& person);

// Posts an enlisted resident as guard of the armory at the site; `confirm` gives up a workplace.
Result post(Village& village, std::int64_t id, int site, bool confirm = false);
// Ends a guard posting (its pay settled).
void release(Village& village, ResidentRecord& person);
// A resident leaving the village leaves the roster and the remembered positions.
void forget(Village& village, std::int64_t id);
// Ids and guard posts put in order after loading and before a raid.
void restore(Village& village);
// One step of guard duty; true when it took the resident's step.
bool duty(Village& village, ResidentRecord& person, double seconds);
// The post of the guard of `rank` at the armory of the site, walking from the work tile `gate`.
GuardPost post_position(Village& village, int site, int gate, int rank);

// The player's bag for site -1, the stock of an unruined armory at the site, else nullptr.
engine::Value* inventory(Village& village, int site);
// A living grown resident with the id, and no raid board open.
bool valid_recipient(const Village& village, std::int64_t id);
// Slot -> item that wearing the item puts on ("gear" is a whole kit); empty when not wearable.
engine::Value outfit(const Village& village, const ResidentRecord& person, std::string_view item);
// Issues one unit of piece `piece_id` (holding `item`) of the stock of `site` to the resident, or
// with `remove_slot` takes the worn `item` off into that stock. With `empty_only` worn slots stay.
Result exchange(Village& village, std::int64_t id, int site, int piece_id, std::string_view item,
                std::string_view remove_slot = "", bool empty_only = false);
// Fills the empty gear slots of the residents from the armory at the site, then the bag.
Result fill(Village& village, const std::vector<std::int64_t>& ids, int site);

// The save check of the militia's resident keys.
bool valid_actor(const ResidentRecord& person);

}  // namespace vellmar::Militia
