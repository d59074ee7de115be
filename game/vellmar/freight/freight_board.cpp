// The freight board of a post: what its drivers carry or fetch, and what a free driver takes next.
#include <string>
#include <vector>

#include "game/vellmar/freight/freight_dispatch.hpp"
#include "game/vellmar/freight/freight_jobs.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/supply/station_queries.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar {
namespace {

using engine::get_int;
using engine::get_text;

// Rank 2 shelf jobs and the rank 3 ground runs added by snapshot share the last state.
const char* waiting_state(std::int64_t rank) {
  if (rank == 0) return "FREIGHT_DIRECT";
  return rank == 1 ? "FREIGHT_FULL" : "FREIGHT_WAITING";
}

}  // namespace

engine::Value FreightDispatch::snapshot(Village& village, int site) {
  // Pruning first keeps ended claims from showing as pickups, and it means that reading the board
  // can change the dispatcher's claims.
  prune(village);
  engine::Value rows = engine::Value::array();
  const BuildingRecord* post = village.house(site);
  if (post == nullptr) return rows;
  const int capacity = Residents::freight_load(get_int(*post, "level", 1));
  // Jobs are measured from the station until a free driver is found, then from where that driver
  // stands.
  int origin = Economy::station(village, site);
  bool free_found = false;
  bool ground_due = false;
  if (village.people.is_array()) {
    for (const ResidentRecord& p : village.people) {
      if (get_int(p, "contract", -1) != site) continue;
      const std::string cargo = get_text(p, "cargo");
      // Cargo is tested before the claim, so a driver gives at most one row. Once loaded, the
      // source is shown as -1.
      if (!cargo.empty()) {
        rows.push_back({{"state", "FREIGHT_ON_WAY"},
                        {"driver", Militia::label(village, p)},
                        {"item", cargo},
                        {"qty", get_int(p, "load")},
                        {"source", -1},
                        {"dest", get_int(p, "depot", -1)}});
        continue;
      }
      if (const auto claim = claims.find(get_int(p, "id")); claim != claims.end()) {
        rows.push_back({{"state", "FREIGHT_PICKUP"},
                        {"driver", Militia::label(village, p)},
                        {"item", get_text(claim->second, "item")},
                        {"qty", get_int(claim->second, "qty")},
                        {"source", get_int(claim->second, "source", -1)},
                        {"dest", get_int(claim->second, "dest", -1)}});
        continue;
      }
      // Only the first driver with neither cargo nor claim sets the origin and the ground turn;
      // further free drivers add no row and change nothing.
      if (!free_found) {
        free_found = true;
        origin = current(village, p);
        ground_due = get_int(p, "shelf_runs") >= 3;
      }
    }
  }
  // A paused post still lists the drivers already under way, but offers no waiting jobs.
  if (!engine::get_bool(*post, "active", true)) return rows;

  // The candidate jobs in the order a driver takes them: each time the first of the strictly
  // earliest, as the driver's own choice does.
  std::vector<ShelfJobRecord> left = Supply::shelf_jobs(village, origin, *post);
  std::vector<ShelfJobRecord> waiting;
  // Repeated selection is used since earlier is not transitive, which std::sort requires. Within
  // equal rank, job A1 can beat A2 from the same source by item age, A2 can beat B by preference,
  // and B can beat A1 by distance.
  while (!left.empty()) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < left.size(); ++i) {
      if (earlier(left[i], left[best])) best = i;
    }
    waiting.push_back(std::move(left[best]));
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(best));
  }

  // A ground collection run: after the direct jobs when the free driver's shelf runs are used
  // up, else last. Only the first such job can reach the board.
  if (village.ground_piles.is_array()) {
    for (const GroundPileRecord& pile : village.ground_piles) {
      const std::int64_t id = get_int(pile, "id");
      const int cell = static_cast<int>(get_int(pile, "cell", -1));
      // Piles still settling, without a cell or claimed by any driver are passed over.
      if (engine::get_real(pile, "settle") > 0 || cell < 0 || pile_busy(id)) continue;
      bool taken = false;
      for (const ShelfJobRecord& job : waiting) {
        // A pile that shelf_jobs already offered as a job must not be listed twice.
        taken = taken || (engine::has(job, "pile") && get_int(job, "pile") == id);
      }
      if (taken) continue;
      const int destination = static_cast<int>(get_int(pile, "destination", -1));
      const bool shore = village.land.dock_tiles.count(destination) > 0;
      if (cached_route(village, origin, cell, shore).empty()) continue;
      const std::string item = get_text(pile, "item");
      // The receiving store has first say and depot_for is the fallback; a pile for which both
      // give a negative site is skipped.
      int dest = Economy::receiving_store(village, cell, item, pile);
      if (dest < 0) dest = depot_for(village, destination, item, cell, pile);
      if (dest < 0) continue;
      // Rank 3 lies behind the shelf ranks 0 to 2, and the quantity is cut to one load at the
      // post's level.
      ShelfJobRecord job = {{"source", -1}, {"dest", dest},
                            {"pile", id},   {"cell", cell},
                            {"item", item}, {"qty", std::min(capacity, Grid::amount(pile))},
                            {"rank", 3}};
      std::size_t at = waiting.size();
      // Selection has put all rank 0 jobs in front, so the scan stops right behind them. For ranks
      // 0, 0, 1, 2 a due ground run goes in at index 2, otherwise at index 4.
      if (ground_due) {
        at = 0;
        while (at < waiting.size() && get_int(waiting[at], "rank") == 0) ++at;
      }
      waiting.insert(waiting.begin() + static_cast<std::ptrdiff_t>(at), std::move(job));
      // The run is within the shown rows, so the search can end. With a ground turn due, a further
      // pile would be inserted at the same index and push this one back.
      if (at < MAX_WAITING) break;
    }
  }
  for (std::size_t i = 0; i < waiting.size() && i < MAX_WAITING; ++i) {
    const ShelfJobRecord& job = waiting[i];
    rows.push_back({{"state", waiting_state(get_int(job, "rank"))},
                    {"item", get_text(job, "item")},
                    {"qty", get_int(job, "qty")},
                    {"source", get_int(job, "source", -1)},
                    {"dest", get_int(job, "dest", -1)}});
  }
  return rows;
}

}  // namespace vellmar
