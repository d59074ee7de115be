// Hauling from the ground: choosing a pile, walking or reaching to it, and loading it.
#include "game/vellmar/freight/ground_hauling.hpp"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/freight/freight_dispatch.hpp"
#include "game/vellmar/village/goods_handoff.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/supply/station_queries.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/village/walking.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {
namespace {

using engine::get_int;
using engine::get_real;
using engine::get_text;

// Units a carrier takes from a pile: 1 without a contract, 4 with one, a freight driver its
// cart's load by the yard's level.
int haul_capacity(const Village& village, const ResidentRecord& carrier) {
  const int contract = static_cast<int>(get_int(carrier, "contract", -1));
  if (contract < 0) return 1;
  const BuildingRecord* post = village.house(contract);
  if (post != nullptr && get_text(*post, "kind") == "freight") {
    return Residents::freight_load(get_int(*post, "level", 1));
  }
  // Also the load of a carrier whose contract points to a building that is not found.
  return 4;
}

// Decides in pickup_goods how the carrier reaches the pile and whether it claims the pile on the
// way.
bool freight_driver(const Village& village, const ResidentRecord& carrier) {
  const BuildingRecord* post = village.house(static_cast<int>(get_int(carrier, "contract", -1)));
  return post != nullptr && get_text(*post, "kind") == "freight";
}

// Piles bound for a dock are reached along the shore.
bool shore_only(const Village& village, const GroundPileRecord& pile) {
  return village.land.dock_tiles.count(static_cast<int>(get_int(pile, "destination", -1))) > 0;
}

// Index of the pile to haul, or -1: the claimed pile when it still qualifies, else the nearest.
long choose_pile(Village& village, const ResidentRecord& carrier, int destination) {
  const FreightDispatch& dispatch = FreightDispatch::of(village);
  const std::int64_t id = get_int(carrier, "id");
  // A sentinel for carriers without a pile claim, so that no ordinary pile id is taken for a
  // claimed one.
  std::int64_t preferred = std::numeric_limits<std::int64_t>::min();
  if (auto it = dispatch.claims.find(id);
      it != dispatch.claims.end() && engine::has(it->second, "pile")) {
    preferred = get_int(it->second, "pile");
  }
  const bool contracted = get_int(carrier, "contract", -1) >= 0;
  const int origin = current(village, carrier);
  const double x = get_real(carrier, "x"), y = get_real(carrier, "y");
  long best = -1;
  double best_distance = 0.0;
  for (std::size_t i = 0; i < village.ground_piles.size(); ++i) {
    const GroundPileRecord& pile = village.ground_piles[i];
    const std::string item = get_text(pile, "item");
    const int cell = static_cast<int>(get_int(pile, "cell", -1));
    // Residents without a contract leave seeds lying, and nobody takes a pile that is still
    // settling.
    if (cell < 0 || (!contracted && item.starts_with("seed_")) || get_real(pile, "settle") > 0.0)
      continue;
    const int bound = static_cast<int>(get_int(pile, "destination", -1));
    if (destination >= 0 && bound != destination) continue;
    const bool claimed = get_int(pile, "id") == preferred;
    const Cell at = Land::cell(cell);
    // Squared straight-line distance, enough for comparing: 3 across and 4 down gives 25. The
    // walking route may rank piles differently.
    const double distance = (at.x - x) * (at.x - x) + (at.y - y) * (at.y - y);
    // Farther piles drop out before the depot and route lookups. A tie keeps the earlier pile, and
    // the claimed pile skips this test because it wins at any distance.
    if (!claimed && best >= 0 && distance >= best_distance) continue;
    // Passing the carrier's own id keeps its own claim from making the pile look busy.
    if (dispatch.pile_busy(get_int(pile, "id"), id)) continue;
    if (depot_for(village, bound, item, cell, pile) < 0) continue;
    if (cached_route(village, origin, cell, shore_only(village, pile)).empty()) continue;
    best = static_cast<long>(i);
    best_distance = distance;
    // Reached only if the claimed pile passed every check; otherwise the nearest other pile
    // stands.
    if (claimed) break;
  }
  return best;
}

}  // namespace

void load_ground_goods(Village& village, ResidentRecord& carrier, std::size_t index, int depot,
                       int capacity) {
  GroundPileRecord& pile = village.ground_piles[index];
  const int have = Grid::amount(pile);
  const int take = std::min(have, capacity);
  if (take <= 0) return;
  const std::string item = get_text(pile, "item");
  const int cell = static_cast<int>(get_int(pile, "cell", -1));
  // Marks of an earlier cargo go first, so they cannot mix with those copied from the pile.
  Grid::clear_cargo_metadata(carrier);
  Grid::copy_cargo(pile, carrier);
  carrier["cargo"] = item;
  carrier["load"] = take;
  carrier["depot"] = depot;
  // Erasing ends the use of the pile reference and shifts later indices, which is why item and
  // cell were read beforehand. From a pile of 7 with capacity 4, 4 are loaded and 3 stay.
  if (take >= have) {
    village.ground_piles.erase(index);
  } else {
    pile["amount"] = have - take;
  }
  village.labor_contact.emit(item == "wood" ? "load_wood" : "load", cell,
                             MapPoint{get_real(carrier, "x"), get_real(carrier, "y")});
  // Even a partial load changes the goods on the ground and in transit, so the revisions rise and
  // cached fit answers are dropped.
  ++village.goods_revision;
  ++village.inventory_revision;
  village.fit_cache.clear();
}

bool pickup_goods(Village& village, ResidentRecord& carrier, double seconds, int destination,
                  bool farm_shift) {
  if (!village.ground_piles.is_array() || village.ground_piles.empty()) return false;
  FreightDispatch& dispatch = FreightDispatch::of(village);
  // Done before choosing, so that claims their drivers no longer work do not keep piles busy.
  dispatch.prune(village);
  const long found = choose_pile(village, carrier, destination);
  if (found < 0) return false;
  // Asked only after a pile is found, so a step with nothing to haul does not start a farm shift.
  if (farm_shift && !Economy::work_shift(village, carrier, "farm", seconds)) return true;
  const auto index = static_cast<std::size_t>(found);
  // A copy, because it is still read after calls that may change the village.
  const GroundPileRecord pile = village.ground_piles[index];
  const std::string item = get_text(pile, "item");
  const int cell = static_cast<int>(get_int(pile, "cell"));
  const bool driver = freight_driver(village, carrier);
  int capacity = haul_capacity(village, carrier);
  Work::set_status(carrier, "RESIDENT_PICKUP", item);
  // Drivers move through the handoff rules, other carriers by plain steps.
  const bool arrived = driver ? village.handoffs->ground(village, carrier, seconds, pile)
                              : step_to(village, carrier, cell, seconds, shore_only(village, pile));
  const std::int64_t id = get_int(carrier, "id");
  if (!arrived) {
    if (driver) {
      // The claim keeps other carriers off the pile and makes choose_pile return to it next step.
      // No destination is set yet, and rank 3 puts it behind the shelf jobs' ranks 0 to 2.
      dispatch.reserve(village, carrier,
                       {{"source", -1},
                        {"dest", -1},
                        {"pile", get_int(pile, "id")},
                        {"cell", cell},
                        {"item", item},
                        {"qty", std::min(capacity, Grid::amount(pile))},
                        {"rank", 3}});
    }
    return true;
  }
  // From here the goods count as cargo, so a claim left standing would reserve them twice.
  dispatch.claims.erase(id);
  const int bound = static_cast<int>(get_int(pile, "destination", -1));
  int depot = depot_for(village, bound, item, cell, pile);
  if (get_int(carrier, "contract", -1) >= 0) {
    // Contracted carriers prefer a receiving store; the pile's own depot stays when none is found.
    if (const int store = Economy::receiving_store(village, cell, item, pile); store >= 0) {
      depot = store;
    }
  }
  if (farm_shift) {
    for (const Crops::Variety& crop : Crops::VARIETIES()) {
      // On a farm shift a crop's product is carried by its full yield: with capacity 4 and a yield
      // of 6 the limit becomes 6. It is never lowered.
      if (crop.product == item) capacity = std::max(capacity, crop.yield);
    }
  }
  load_ground_goods(village, carrier, index, depot, capacity);
  return true;
}

}  // namespace vellmar
