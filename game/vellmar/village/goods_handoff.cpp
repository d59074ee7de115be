// Goods hand-offs: standing places, gesture timing and the reservations of supply runs.
#include "game/vellmar/village/goods_handoff.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "game/vellmar/village/village.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/data/result.hpp"
#include "game/vellmar/village/work_stances.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar {
namespace {

std::int64_t id_of(const ResidentRecord& resident) { return engine::get_int(resident, "id"); }

MapPoint position(const ResidentRecord& r) {
  return {engine::get_real(r, "x"), engine::get_real(r, "y")};
}

// Compares what identifies an exchange and leaves out slot, offset, elapsed, yaw and tick, which
// belong to a gesture already under way. The default of -1 for the pile matches what contact()
// stores when there is none.
bool same_exchange(const engine::Value& pose, int site, int tile, std::string_view item,
                   std::string_view action, int pile, bool bench) {
  return engine::get_int(pose, "site") == site && engine::get_int(pose, "tile") == tile &&
         engine::get_text(pose, "item") == item && engine::get_text(pose, "action") == action &&
         engine::get_int(pose, "pile", -1) == pile && engine::get_bool(pose, "bench") == bench;
}

}  // namespace

// Gives the lowest number no other resident holds at the tile: with 0 and 2 taken the answer is 1.
// The resident's own pose is skipped so that it does not block itself, and bench poses store slot
// -1, which the count from 0 never meets.
int GoodsHandoff::free_slot(std::int64_t id, int tile) const {
  std::set<std::int64_t> taken;
  for (const auto& [other, pose] : poses) {
    if (other != id && engine::get_int(pose, "tile") == tile) {
      taken.insert(engine::get_int(pose, "slot"));
    }
  }
  int slot = 0;
  while (taken.count(slot)) ++slot;
  return slot;
}

void GoodsHandoff::play(engine::Value& pose, ResidentRecord& resident, double dt) {
  // The cap at SECONDS keeps work_progress from passing 1, however long the step is.
  const double elapsed = std::min(SECONDS, engine::get_real(pose, "elapsed") + dt);
  pose["elapsed"] = elapsed;
  // Marks the pose as used in this step, or end_tick() would drop it.
  pose["tick"] = tick;
  resident["moving"] = false;
  resident["work_kind"] = "freight";
  resident["work_action"] = pose["action"];
  resident["work_item"] = pose["item"];
  resident["work_progress"] = elapsed / SECONDS;
  resident["work_yaw"] = pose["yaw"];
}

// Called again on each step of an exchange. The pose stored under the resident's id carries the
// standing place and the elapsed time from one call to the next, and a call with other goods,
// another place or another action starts afresh.
bool GoodsHandoff::contact(Village& village, ResidentRecord& resident, double dt,
                           std::string_view action, std::string_view item, int site, int tile,
                           bool bench, const GroundPileRecord* pile, bool shore_only) {
  const std::int64_t id = id_of(resident);
  const int pile_id = pile ? static_cast<int>(engine::get_int(*pile, "id", -1)) : -1;
  auto found = poses.find(id);
  if (found == poses.end() ||
      !same_exchange(found->second, site, tile, item, action, pile_id, bench)) {
    const int slot = bench ? -1 : free_slot(id, tile);
    // A bench has its own station offset, while other places are shared by slot. The count passed
    // for sharing is at least 3 and grows with the slot: slots 0 to 2 pass 3, slot 3 passes 4.
    const MapPoint offset =
        bench ? Work::station_offset_for_tile(village, site,
                                              village.house(site)
                                                  ? engine::get_text(*village.house(site), "kind")
                                                  : std::string(),
                                              tile)
              : Work::shared_stance(village, site, tile, slot, std::max(3, slot + 1));
    engine::Value pose = {
        {"site", site},     {"tile", tile}, {"slot", slot},    {"offset", {offset.x, offset.y}},
        {"action", action}, {"item", item}, {"pile", pile_id}, {"bench", bench},
        {"elapsed", 0.0},   {"yaw", 0.0},   {"tick", tick}};
    // A resident has at most one pose, so a new exchange replaces the old one and its elapsed
    // time.
    found = poses.insert_or_assign(id, std::move(pose)).first;
  }
  engine::Value& pose = found->second;
  // Renewed before walking, so that the standing place stays claimed while the resident is still
  // on its way.
  pose["tick"] = tick;
  const MapPoint offset{pose["offset"][0].get<double>(), pose["offset"][1].get<double>()};
  const MapPoint before = position(resident);
  // No gesture time builds up until step_to() succeeds. A resident that has to walk again starts
  // the gesture from 0.
  if (!step_to(village, resident, tile, dt, shore_only, offset)) {
    pose["elapsed"] = 0.0;
    return false;
  }
  // The part of the step left after arriving, at walking pace.
  const MapPoint after = position(resident);
  const double walked = std::hypot(after.x - before.x, after.y - before.y);
  // If walking used 0.04 s of a 0.1 s step, the gesture gets the other 0.06 s. The lower bound
  // keeps a rounding error from turning the gesture back.
  const double left = std::max(0.0, dt - walked / Village::WALK_CELLS_PER_SECOND);
  // The resident faces the site, or else the cell of the pile. With neither, the yaw stored in the
  // pose stays as it is.
  if (site >= 0) {
    pose["yaw"] = Work::station_yaw(village, site, after);
  } else if (pile) {
    const Cell c = Land::cell(static_cast<int>(engine::get_int(*pile, "cell")));
    pose["yaw"] = Work::look_yaw({static_cast<double>(c.x), static_cast<double>(c.y)}, after);
  }
  play(pose, resident, left);
  // Read before the erase below, which ends the life of the record that pose refers to. A step
  // long enough to reach SECONDS at once still answers true, and finishing() then finds no pose to
  // play.
  const bool ready = engine::get_real(pose, "elapsed") >= CONTACT;
  if (engine::get_real(pose, "elapsed") >= SECONDS) poses.erase(found);
  return ready;
}

bool GoodsHandoff::ground(Village& village, ResidentRecord& resident, double dt,
                          const GroundPileRecord& pile) {
  const auto destination = static_cast<int>(engine::get_int(pile, "destination", -1));
  // The limit to the shore applies only to goods bound for a dock tile.
  const bool shore_only = village.land.dock_tiles.count(destination) > 0;
  const int start = current(village, resident);
  const auto target = static_cast<int>(engine::get_int(pile, "cell", -1));
  if (start < 0 || target < 0) return false;
  const std::vector<Cell>& route = cached_route(village, start, target, shore_only);
  if (route.empty()) return false;
  // The resident stands on the last cell of the route, which is the tile claimed in the pose. Site
  // -1 makes contact() turn it toward the pile instead of a building.
  return contact(village, resident, dt, "pickup", engine::get_text(pile, "item"), -1,
                 Land::index(route.back()), false, &pile, shore_only);
}

// A pose short of CONTACT is left to contact(), since its goods have not changed hands yet. The
// call that completes the gesture erases the pose and still returns true, so the resident is busy
// for that step too.
bool GoodsHandoff::finishing(ResidentRecord& resident, double dt) {
  if (poses.empty()) return false;  // the common case, without reading the resident's id
  const std::int64_t id = id_of(resident);
  auto found = poses.find(id);
  if (found == poses.end() || engine::get_real(found->second, "elapsed") < CONTACT) return false;
  // Keeps the reservation past end_tick() during steps in which only the gesture is played and
  // reserve() is not called.
  if (auto run = runs.find(id); run != runs.end()) run->second["tick"] = tick;
  play(found->second, resident, dt);
  if (engine::get_real(found->second, "elapsed") >= SECONDS) poses.erase(found);
  return true;
}

// Replaces any earlier run of the resident and stamps it with the current step. It has to be
// called again, or renewed by finishing(), in each later step for the reservation to last.
void GoodsHandoff::reserve(const ResidentRecord& resident, const engine::Value& parcels) {
  runs[id_of(resident)] = {
      {"site", engine::get_int(resident, "contract", -1)}, {"parcels", parcels}, {"tick", tick}};
}

// Suppose runs for sites 20 and 30 have parcels of 3 and 2 grain at source 12. The result is 5 by
// default, and 2 when own_site is 20, because a workplace does not compete with its own carriers.
int GoodsHandoff::reserved(int source, std::string_view item, int own_site) const {
  std::int64_t total = 0;
  for (const auto& [id, run] : runs) {
    const std::int64_t site = engine::get_int(run, "site", -1);
    // With the default own_site of -1 this also passes over runs of residents without a contract,
    // which are stored with site -1.
    if (site == own_site || site == source) continue;
    const engine::Value* parcels = engine::find(run, "parcels");
    if (!parcels || !parcels->is_array()) continue;
    for (const engine::Value& parcel : *parcels) {
      if (engine::get_int(parcel, "site", -1) == source &&
          engine::get_text(parcel, "item") == item) {
        total += engine::get_int(parcel, "amount");
      }
    }
  }
  return static_cast<int>(total);
}

void GoodsHandoff::cancel(std::int64_t resident_id) {
  poses.erase(resident_id);
  runs.erase(resident_id);
}

// The comparison must come before the increment. Entries used in this step carry the present
// number, so counting up first would drop all of them.
void GoodsHandoff::end_tick() {
  std::erase_if(poses, [this](const auto& p) { return engine::get_int(p.second, "tick") != tick; });
  std::erase_if(runs, [this](const auto& r) { return engine::get_int(r.second, "tick") != tick; });
  ++tick;
}

}  // namespace vellmar
