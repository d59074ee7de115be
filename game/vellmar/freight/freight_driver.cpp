// The freight driver's step: picks, claims, walks to and loads a shelf job or a ground pile.
#include <optional>

#include "game/vellmar/freight/freight_jobs.hpp"
#include "game/vellmar/village/goods_handoff.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/freight/ground_hauling.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/supply/village_supply.hpp"
#include "game/vellmar/village/walking.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar::Supply {
namespace {

using engine::get_int;
using engine::get_text;
using engine::Value;

// Index of the settled pile with the id at the cell carrying the item, or -1.
long pile_index(const Village& village, std::int64_t id, int cell, std::string_view item) {
  // The id, cell and item must all match, so a pile that was moved or now holds something else
  // ends the job. The index is good only until the array changes.
  if (!village.ground_piles.is_array()) return -1;
  for (std::size_t i = 0; i < village.ground_piles.size(); ++i) {
    const GroundPileRecord& p = village.ground_piles[i];
    if (get_int(p, "id", -1) == id && get_int(p, "cell", -1) == cell &&
        get_text(p, "item") == item) {
      return static_cast<long>(i);
    }
  }
  return -1;
}

bool same_job(const Value& claim, const ShelfJobRecord& job) {
  const bool pile_a = engine::has(claim, "pile"), pile_b = engine::has(job, "pile");
  // Destination, quantity and piece are left out on purpose of identity: a claim still matches
  // when these were recalculated, and the fresh job's values are then used.
  return get_int(claim, "source", -2) == get_int(job, "source", -2) && pile_a == pile_b &&
         (!pile_a || get_int(claim, "pile") == get_int(job, "pile")) &&
         get_text(claim, "item") == get_text(job, "item");
}

void loaded_goods(Village& village) {
  // Called once units have left a shelf, so that results cached for the earlier contents are not
  // reused.
  ++village.inventory_revision;
  village.fit_cache.clear();
}

bool ground_job(Village& village, ResidentRecord& driver, double dt, const ShelfJobRecord& job) {
  const long at = pile_index(village, get_int(job, "pile"), static_cast<int>(get_int(job, "cell")),
                             get_text(job, "item"));
  if (at < 0) return false;
  Work::set_status(driver, "RESIDENT_PICKUP", get_text(job, "item"));
  // Copied, because a reference into the array would dangle if the array changed during the
  // handoff.
  const GroundPileRecord pile = village.ground_piles[static_cast<std::size_t>(at)];
  FreightDispatch& dispatch = FreightDispatch::of(village);
  // While the handoff is unfinished the claim must be written anew at each step, since freight has
  // taken it out of the map. Once the goods are loaded it simply stays out.
  if (!village.handoffs->ground(village, driver, dt, pile)) {
    dispatch.reserve(village, driver, job);
    return true;
  }
  const int dest = static_cast<int>(get_int(job, "dest"));
  load_ground_goods(village, driver, static_cast<std::size_t>(at), dest,
                    static_cast<int>(get_int(job, "qty")));
  dispatch.loaded(-1, get_text(job, "item"), dest);
  driver["shelf_runs"] = 0;
  return true;
}

bool shelf_job(Village& village, ResidentRecord& driver, double dt, const ShelfJobRecord& job) {
  const std::string item = get_text(job, "item");
  const int source = static_cast<int>(get_int(job, "source"));
  const int origin = current(village, driver);
  Work::set_status(driver, "RESIDENT_FETCH_INPUT", item);
  const int tile = work_tile(village, source, origin);
  // Without a reachable work tile the step fails before reserving, so no claim is left behind.
  if (tile < 0) return false;
  FreightDispatch& dispatch = FreightDispatch::of(village);
  if (!village.handoffs->contact(village, driver, dt, "pickup", item, source, tile)) {
    dispatch.reserve(village, driver, job);
    return true;
  }
  BuildingRecord* house = village.house(source);
  Value* grid = house ? engine::find(*house, "grid") : nullptr;
  const int id = static_cast<int>(get_int(job, "piece"));
  const ItemPieceRecord* piece = grid ? Grid::find_piece(*grid, id) : nullptr;
  // The walk may have taken many steps, so the piece is looked up again and its item compared.
  // Cargo is written to the driver only after these checks and a successful take.
  if (piece == nullptr || get_text(*piece, "item") != item) return false;
  // Copied before the take, which may remove the piece that the pointer refers to.
  const Value marks = *piece;
  const int taken = Grid::take_units(*grid, id, static_cast<int>(get_int(job, "qty")));
  if (taken <= 0) return false;
  const int rank = static_cast<int>(get_int(job, "rank"));
  const int dest = static_cast<int>(get_int(job, "dest"));
  Grid::copy_cargo(marks, driver);
  driver["cargo"] = item;
  driver["depot"] = dest;
  // The load is what was really taken, not the quantity the job asked for.
  driver["load"] = taken;
  // The flag is set only for direct supply from a building other than a warehouse; erasing it
  // otherwise keeps a former trip's flag from staying on.
  if (rank == 0 && get_text(*house, "kind") != "warehouse") {
    driver["direct_supply"] = true;
  } else {
    driver.erase("direct_supply");
  }
  dispatch.loaded(source, item, rank == 0 ? dest : -1);
  // Counts shelf loads up to 3, the point at which freight gives a ground run its turn ahead of
  // jobs that are not direct.
  driver["shelf_runs"] = std::min<std::int64_t>(3, get_int(driver, "shelf_runs") + 1);
  const MapPoint at{engine::get_real(driver, "x"), engine::get_real(driver, "y")};
  village.labor_contact.emit(item == "wood" ? "load_wood" : "load", origin, at);
  loaded_goods(village);
  return true;
}

}  // namespace

bool freight(Village& village, ResidentRecord& driver, double dt) {
  FreightDispatch& dispatch = FreightDispatch::of(village);
  dispatch.prune(village);
  if (!get_text(driver, "cargo").empty()) return false;
  const std::int64_t id = get_int(driver, "id");
  std::optional<Value> claim;
  if (auto it = dispatch.claims.find(id); it != dispatch.claims.end()) {
    // With the claim out of the map, reserved and pile_busy no longer count this driver's own
    // goods while jobs are listed. Any return that does not reserve again gives the claim up.
    claim = std::move(it->second);
    dispatch.claims.erase(it);
  }
  const BuildingRecord* post = village.house(static_cast<int>(get_int(driver, "contract", -1)));
  if (post == nullptr || get_text(*post, "kind") != "freight" ||
      !engine::get_bool(*post, "active", true) || engine::get_bool(*post, "ruined")) {
    return false;
  }
  const std::vector<ShelfJobRecord> jobs = shelf_jobs(village, current(village, driver), *post);
  const ShelfJobRecord* best = nullptr;
  const ShelfJobRecord* active = nullptr;
  for (const ShelfJobRecord& job : jobs) {
    // best and active point into jobs, which must stay unchanged until the chosen job is copied
    // below.
    if (best == nullptr || dispatch.earlier(job, *best)) best = &job;
    if (claim && active == nullptr && same_job(*claim, job)) active = &job;
  }
  // A driver keeps to its claimed job against others of equal rank, even when earlier now favours
  // another, and leaves it only for a lower rank. A rank 1 claim yields to a rank 0 job.
  if (active && get_int(*active, "rank") <= get_int(*best, "rank")) best = active;
  const bool collecting = claim && engine::has(*claim, "pile") && get_int(*claim, "rank") > 0;
  // Direct jobs skip this branch. Otherwise the ground comes first when no shelf job exists, when
  // a ground run has begun or after three shelf loads.
  if (best == nullptr ||
      (get_int(*best, "rank") > 0 && (collecting || get_int(driver, "shelf_runs") >= 3))) {
    // The claim goes back before pickup_goods runs, so the pile remains marked as busy for other
    // drivers.
    if (collecting) dispatch.claims[id] = *claim;
    if (pickup_goods(village, driver, dt)) {
      // True may also mean that the driver is still walking; the count restarts only when cargo is
      // in hand.
      if (!get_text(driver, "cargo").empty()) driver["shelf_runs"] = 0;
      return true;
    }
    // Nothing could be collected, so the ground claim ends and the driver falls back to the best
    // shelf job, if there is one.
    dispatch.claims.erase(id);
    if (best == nullptr) return false;
  }
  const ShelfJobRecord job = *best;
  return get_int(job, "source") < 0 ? ground_job(village, driver, dt, job)
                                    : shelf_job(village, driver, dt, job);
}

}  // namespace vellmar::Supply

namespace vellmar::Economy {

bool freight(Village& village, ResidentRecord& person, double seconds) {
  return Supply::freight(village, person, seconds);
}

}  // namespace vellmar::Economy
