// Guard duty: an armory's guards walk to their posts during the shift hours and are paid the
// armory's wage for the shift.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/walking.hpp"
#include "game/vellmar/village/work_stances.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar::Militia {
namespace {

using engine::get_int;

// The map point has the cell's own whole coordinates, with no half-tile shift, so bank heights and
// yaws are both taken at that same point.
MapPoint point_of(int tile) {
  const Cell c = Land::cell(tile);
  return {static_cast<double>(c.x), static_cast<double>(c.y)};
}

// A cell a guard may stand on, seen from the work tile.
bool usable(Village& village, int cell, int gate) {
  // A negative index is turned away before any lookup uses it. The gate tile is refused here too,
  // so a guard stands on it only through the fallback in post_position.
  if (cell < 0 || cell == gate || village.land.is_bridge(cell)) return false;
  if (village.land.footpaths.is_solid(Land::cell(cell)) || village.building_at(cell) >= 0) {
    return false;
  }
  if (village.land.bank_height(point_of(cell)) < POST_BANK || deposit_open(village, cell)) {
    return false;
  }
  // The route comes last, so it is asked for only when a cell has passed all the other tests. An
  // empty route means the guard could not walk there from the gate.
  return !cached_route(village, gate, cell, true).empty();
}

// The keys must match those from_record reads, since duty stores the post in the resident's
// journey and reads it back on a later call.
engine::Value to_record(const GuardPost& post) {
  return {{"site", post.site},
          {"rank", post.rank},
          {"gate", post.gate},
          {"tile", post.tile},
          {"offset", engine::Value::array({post.offset.x, post.offset.y})},
          {"yaw", post.yaw},
          {"revision", post.revision}};
}

// A record without a gate reads as -1, which never equals the non-negative gate that duty compares
// it with, so such a post is worked out again. An offset that is not a pair of values leaves the
// default of GuardPost in place.
GuardPost from_record(const engine::Value& record) {
  GuardPost post;
  post.site = static_cast<int>(get_int(record, "site", -1));
  post.rank = static_cast<int>(get_int(record, "rank"));
  post.gate = static_cast<int>(get_int(record, "gate", -1));
  post.tile = static_cast<int>(get_int(record, "tile", -1));
  if (const engine::Value* offset = engine::find(record, "offset");
      offset != nullptr && offset->is_array() && offset->size() == 2) {
    post.offset = {engine::to_real((*offset)[0]), engine::to_real((*offset)[1])};
  }
  post.yaw = engine::get_real(record, "yaw");
  post.revision = get_int(record, "revision", -1);
  return post;
}

// The guard's place among the guards of the same armory: those with a smaller id go first.
int rank_of(const Village& village, int site, std::int64_t id) {
  int rank = 0;
  for (const ResidentRecord& other : village.people) {
    // The site key is tested for first, so a resident who guards nothing is not counted through a
    // default value. With guards 4, 7 and 9 at one armory the ranks are 0, 1 and 2, whatever the
    // order of the list.
    if (engine::has(other, "guard_site") && get_int(other, "guard_site") == site &&
        get_int(other, "id") < id) {
      ++rank;
    }
  }
  return rank;
}

}  // namespace

// Gathers the site's entrance cells, then the gate's neighbours, keeps the usable ones up to
// POST_CELLS and lets the rank choose among them. The same rank gets the same post while the land
// and the cells' usability stay as they are.
GuardPost post_position(Village& village, int site, int gate, int rank) {
  std::vector<int> candidates;
  // An entry may exist and still hold no list, so both are tested. The list is copied because the
  // gate's neighbours are appended to it below.
  if (auto e = village.land.entrances.find(Land::index(Land::cell(site)));
      e != village.land.entrances.end() && e->second) {
    candidates = *e->second;
  }
  const Cell at = Land::cell(gate);
  for (const Cell step : Land::NEIGHBORS) {
    const int cell = Land::index({at.x + step.x, at.y + step.y});
    // A cell listed twice would be dealt to two ranks with the same stance number, and both guards
    // would stand on one spot.
    if (std::find(candidates.begin(), candidates.end(), cell) == candidates.end()) {
      candidates.push_back(cell);
    }
  }
  std::vector<int> cells;
  for (const int cell : candidates) {
    // The size is tested first, so no more routes are looked up once enough cells are found.
    if (cells.size() < POST_CELLS && usable(village, cell, gate)) cells.push_back(cell);
  }
  GuardPost post;
  post.site = site;
  post.rank = rank;
  post.gate = gate;
  post.revision = village.land.revision;
  // With no usable cell the guards stand at the gate itself, and this branch also avoids a
  // division by a count of zero.
  if (cells.empty()) {
    post.tile = gate;
    post.offset = Work::shared_stance(village, site, gate, rank + 3, rank + 4);
  } else {
    const int count = static_cast<int>(cells.size());
    // Ranks go round the cells in turn. With 3 cells, ranks 0 to 2 take one each with stance 0;
    // rank 3 returns to the first cell with stance 3 / 3 = 1.
    post.tile = cells[static_cast<std::size_t>(rank % count)];
    post.offset = Work::guard_stance(village, site, post.tile, rank / count);
  }
  post.yaw = Work::look_yaw(point_of(post.tile), Work::lot_center(village, site, "armory"));
  return post;
}

// False means the guard rules leave the resident free: no guard site, a lost armory, an inactive
// one or an hour outside the shift. True means this step belonged to guard duty, even if the way
// was blocked or no walking was done.
bool duty(Village& village, ResidentRecord& person, double seconds) {
  if (!engine::has(person, "guard_site")) return false;
  const int site = static_cast<int>(get_int(person, "guard_site"));
  const BuildingRecord* armory = village.house(site);
  // The site number may outlive its building, so a missing, changed or ruined armory ends the
  // assignment through release, not just the shift.
  if (armory == nullptr || engine::get_text(*armory, "kind") != "armory" ||
      engine::get_bool(*armory, "ruined")) {
    release(village, person);
    return false;
  }
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  // The clock is a fraction of the day, so an hour of 6 is compared as 0.25. The start belongs to
  // the shift and the end does not. The start must come before the end, or no time of day would
  // pass both tests.
  if (!engine::get_bool(*armory, "active", true) || village.clock < cfg.shift_start_hour / 24.0 ||
      village.clock >= cfg.shift_end_hour / 24.0) {
    Economy::settle_pay(village, person);
    return false;
  }
  const int gate = Supply::work_tile(village, site, current(village, person));
  if (gate < 0) {
    Economy::settle_pay(village, person);
    Work::set_status(person, "RESIDENT_PATH_BLOCKED");
    return true;
  }
  // The shift is accounted for before any post is chosen; when work_shift answers false the
  // resident neither walks nor changes status here.
  if (!Economy::work_shift(village, person, "armory", seconds)) return true;
  const std::int64_t id = get_int(person, "id");
  const int rank = rank_of(village, site, id);
  GuardPost post;
  bool fresh = true;
  if (auto it = village.journeys.find(id); it != village.journeys.end()) {
    if (const engine::Value* cached = engine::find(it->second, "guard_post");
        cached != nullptr && cached->is_object()) {
      post = from_record(*cached);
      // The stored post holds only while everything it was worked out from is unchanged. A guard
      // of lower id joining or leaving shifts the rank and so forces a new post. A journey with no
      // "resources" entry takes the current revision as its default and counts as unchanged.
      fresh = post.site != site || post.rank != rank || post.gate != gate ||
              post.revision != village.land.revision ||
              get_int(it->second, "resources", village.player_resource_revision) !=
                  village.player_resource_revision;
    }
  }
  if (fresh) post = post_position(village, site, gate, rank);
  if (step_to(village, person, post.tile, seconds, true, post.offset)) {
    person["moving"] = false;
    person["idle_yaw"] = post.yaw;
    Work::set_status(person, "RESIDENT_DOING_TASK", "guard");
  } else {
    Work::set_status(person, "RESIDENT_TO_TASK", "guard");
  }
  // The journey is looked up again because step_to has run since the first lookup. If there is
  // none, the post is not kept and the next call works it out anew.
  if (auto it = village.journeys.find(id); it != village.journeys.end()) {
    it->second["guard_post"] = to_record(post);
  }
  return true;
}

}  // namespace vellmar::Militia
