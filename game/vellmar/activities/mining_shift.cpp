// The village mine at work: the miners' walk to their places before the door during the shift,
// and the ore the mine's fit miners dig, stored at dawn.
#include <charconv>
#include <map>
#include <string>

#include "engine/core/value.hpp"
#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/walking.hpp"
#include "game/vellmar/village/work_stances.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar::Mining {
namespace {

// A miner's id from its key in the mine's "miners" (-1 for a key that is no id).
std::int64_t id_of(const std::string& key) {
  // from_chars stops at the first character that is not part of the number, so "12x" reads as 12
  // with the end short of the key's. Comparing the ends turns that into -1, as the error test does
  // for an empty or overflowing key.
  std::int64_t id = -1;
  const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), id);
  return error == std::errc() && end == key.data() + key.size() ? id : -1;
}

// The miner's place before the door: one further on for each miner with a smaller id.
int stance_slot(const engine::Value& miners, std::int64_t id) {
  int slot = 0;
  for (const auto& [key, pick] : miners.items()) {
    // With miners 4, 9 and 11, miner 9 gets slot 1. The keys are compared as numbers, since as
    // text "11" would come before "9".
    if (id_of(key) < id) ++slot;
  }
  return slot;
}

}  // namespace

// False leaves the step unhandled: outside the hours, without a mine, or with a ruined one. True
// means the miner was dealt with, even when there is no tile to work from.
bool shift(Village& village, ResidentRecord& resident, double seconds) {
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  // The clock is a fraction of the day, so an hour of 6 would be 0.25. The end hour itself is
  // already outside the shift.
  if (village.clock < cfg.shift_start_hour / 24.0 || village.clock >= cfg.shift_end_hour / 24.0) {
    return false;
  }
  const int site = site_for(village, resident);
  BuildingRecord* mine = site >= 0 ? village.house(site) : nullptr;
  if (mine == nullptr || engine::get_bool(*mine, "ruined")) return false;
  const int door = Supply::work_tile(village, site, current(village, resident));
  if (door < 0) {
    Work::set_status(resident, "RESIDENT_PATH_BLOCKED");
    return true;
  }
  const engine::Value& miners = (*mine)["miners"];
  const std::int64_t id = engine::get_int(resident, "id");
  const MapPoint stance = Work::mine_stance(village, site, door, stance_slot(miners, id));
  Work::set_status(resident, "RESIDENT_TO_MINE");
  // Until step_to answers true the miner keeps the walking status; the yaw, tool and mining status
  // below are set on arrival.
  if (!step_to(village, resident, door, seconds, true, stance)) return true;
  resident["moving"] = false;
  resident["work_yaw"] = Work::station_yaw(
      village, site, {engine::get_real(resident, "x"), engine::get_real(resident, "y")});
  resident["work_tool"] = engine::get_text(miners, std::to_string(id));
  Work::working(resident, "mine", "RESIDENT_MINING", "");
  return true;
}

void dawn(Village& village) {
  for (const auto& [site, mine] : village.site_records("mine")) {
    const engine::Value* miners = engine::find(*mine, "miners");
    if (miners == nullptr || !miners->is_object()) continue;
    const std::int64_t level = engine::get_int(*mine, "level", 1);
    // Units are summed over the miners first, so each item goes to the store in one call, in name
    // order.
    std::map<std::string, std::int64_t> totals;
    for (const auto& [key, pick] : miners->items()) {
      const std::int64_t id = id_of(key);
      const ResidentRecord* person = Residents::find_resident(village, id);
      const std::int64_t home = person ? engine::get_int(*person, "home_site", -1) : -1;
      // The home is also -1 when no resident was found, so testing it first keeps a null person
      // from being dereferenced.
      if (home < 0 || !Defense::eligible(village, *person)) continue;
      if (cached_route(village, int(home), site, true).empty()) continue;
      const int tier = pick.is_string() ? Rural::tier(pick.get_ref<const std::string&>()) : 0;
      const engine::Value ore =
          output_for(village.weather_seed, village.day, site, id, level, tier);
      for (const auto& [item, units] : ore.items()) totals[item] += engine::to_int(units);
    }
    std::int64_t stored = 0;
    ItemGridRecord& stock = inventory_grid(*mine);
    for (const auto& [item, units] : totals) {
      if (units > 0 && Grid::store_piece(stock, item, engine::Value::object(), int(units))) {
        stored += units;
      }
    }
    // The sum counts units that went in, not units dug. When nothing was stored, the revision, the
    // cache and the news stay as they were.
    if (stored > 0) {
      ++village.inventory_revision;
      village.fit_cache.clear();
      village.log_key("NEWS_ORE", engine::Value::array({stored}));
    }
  }
}

}  // namespace vellmar::Mining
