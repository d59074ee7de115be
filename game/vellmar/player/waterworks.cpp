// Homestead: the water pestle and the irrigator: banks and intakes, the pestle's two chests, its
// status and batches, and the fields an irrigator waters.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/subject_hooks.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Homestead {
namespace {

using engine::Value;

// Straight-line distance between two lot points, in the units that WATERWORKS_CHEST_REACH and the
// irrigator radius are compared in.
double lot_distance(int a, int b) {
  const MapPoint p = Land::lot_point(a);
  const MapPoint q = Land::lot_point(b);
  return std::hypot(p.x - q.x, p.y - q.y);
}

// The range check comes first because turn indexes INTAKE_DIRECTIONS; a stored turn outside 0 to 3
// simply counts as no water.
bool flowing(const Village& village, Cell c, std::int64_t turn) {
  if (turn < 0 || turn > 3) return false;
  const Cell step = INTAKE_DIRECTIONS[static_cast<std::size_t>(turn)];
  const int n = Land::index({c.x + step.x, c.y + step.y});
  return n >= 0 && village.land.ground[n] == Land::WATER;
}

// A missing or non-numeric end reads as -1, which callers treat as not connected.
int end_of(const BuildingRecord& pestle, const char* key) {
  const Value* v = engine::find(pestle, key);
  return v != nullptr && v->is_number() ? static_cast<int>(engine::to_int(*v, -1)) : -1;
}

// Null for every other kind, so routing and chest selection refuse an irrigator.
BuildingRecord* pestle_at(Village& village, int site) {
  BuildingRecord* house = village.house(site);
  return house != nullptr && engine::get_text(*house, "kind") == "water_pestle" ? house : nullptr;
}

// The first paddy piece of the chest, or nullptr.
ItemPieceRecord* first_paddy(BuildingRecord& chest) {
  // The result points into the chest's own array, so it must not be kept across a change to those
  // pieces.
  Value* pieces = engine::find(inventory_grid(chest), "pieces");
  if (pieces == nullptr || !pieces->is_array()) return nullptr;
  for (ItemPieceRecord& piece : *pieces) {
    if (engine::get_text(piece, "item") == "paddy") return &piece;
  }
  return nullptr;
}

// What the grain hulled from the paddy piece keeps of it: its quality and harvest marks.
Value marks_of(const ItemPieceRecord& paddy) {
  Value marks = Value::object();
  Grid::copy_harvest(paddy, marks);
  return marks;
}

}  // namespace

double BATCH_SECONDS() { return ConfigDB::cfg().water_pestle_seconds; }

bool is_water_machine(std::string_view kind) {
  return (kind == "water_pestle" || kind == "irrigator") &&
         ConfigDB::tables().tbBuilding.get_item(kind) != nullptr;
}

// The lowest turn facing water wins, so a site with water on sides 1 and 3 answers 1. Sites
// outside the cell range are refused before the ground is indexed, and a site that is itself WATER
// or DRY has no bank.
int bank_turn(const Village& village, int site) {
  if (site < 0 || site >= Land::CELL_COUNT) return -1;
  const int ground = village.land.ground[site];
  if (ground == Land::WATER || ground == Land::DRY) return -1;
  const Cell c = Land::cell(site);
  for (int turn = 0; turn < 4; ++turn) {
    if (flowing(village, c, turn)) return turn;
  }
  return -1;
}

// A site without a water machine passes with water on any side. A standing machine is judged by
// its stored dock_turn alone, so water on another side does not help it.
bool water_access(const Village& village, int site) {
  const BuildingRecord* machine = village.house(site);
  if (machine == nullptr || !is_water_machine(engine::get_text(*machine, "kind"))) {
    return bank_turn(village, site) >= 0;
  }
  return flowing(village, Land::cell(site), engine::get_int(*machine, "dock_turn"));
}

// Status asks this again on each call, so a chest that falls into ruin later breaks a pair that
// was valid when it was routed. A chest exactly at the reach still counts.
bool waterworks_chest_in_range(const Village& village, int site, int chest_site) {
  const BuildingRecord* chest = village.house(chest_site);
  return chest != nullptr && engine::get_text(*chest, "kind") == "locker" &&
         !engine::get_bool(*chest, "ruined") &&
         lot_distance(site, chest_site) <= WATERWORKS_CHEST_REACH;
}

bool waterworks_pair_valid(const Village& village, int site, int source_site, int output_site) {
  return source_site != output_site && waterworks_chest_in_range(village, site, source_site) &&
         waterworks_chest_in_range(village, site, output_site);
}

bool waterworks_route(Village& village, int site, int source_site, int output_site) {
  BuildingRecord* pestle = pestle_at(village, site);
  if (pestle == nullptr || !waterworks_pair_valid(village, site, source_site, output_site)) {
    return false;
  }
  // Routing to the ends already set succeeds without touching batch_elapsed; only a real change
  // restarts the batch.
  if (end_of(*pestle, "input_site") == source_site &&
      end_of(*pestle, "output_site") == output_site) {
    return true;
  }
  (*pestle)["input_site"] = source_site;
  (*pestle)["output_site"] = output_site;
  (*pestle)["batch_elapsed"] = 0.0;
  return true;
}

bool select_waterworks_chest(Village& village, int site, int chest_site, bool input) {
  BuildingRecord* pestle = pestle_at(village, site);
  if (pestle == nullptr || engine::get_bool(*pestle, "ruined") ||
      !waterworks_chest_in_range(village, site, chest_site)) {
    return false;
  }
  const char* chosen = input ? "input_site" : "output_site";
  const char* other = input ? "output_site" : "input_site";
  const int before = end_of(*pestle, chosen);
  // Choosing the chest already in use keeps the running batch, provided the other end is a
  // different chest.
  if (before == chest_site && end_of(*pestle, other) != chest_site) return true;
  // With input 5 and output 9, choosing 9 as input gives input 9 and output 5. If the old chest is
  // out of range, or both ends named the same chest, the other end is erased and the pestle waits
  // to be connected.
  if (end_of(*pestle, other) == chest_site) {
    // The player swaps the ends: the other end takes the chosen end's chest while it can.
    if (before != chest_site && waterworks_chest_in_range(village, site, before)) {
      (*pestle)[other] = before;
    } else {
      pestle->erase(other);
    }
  }
  (*pestle)[chosen] = chest_site;
  (*pestle)["batch_elapsed"] = 0.0;
  return true;
}

// Fills in missing or unusable ends and leaves a working pair alone. A negative only_site means
// every pestle.
void auto_connect_waterworks(Village& village, int only_site) {
  for (const int site : village.sites("water_pestle")) {
    if (only_site >= 0 && site != only_site) continue;
    const std::vector<int> chests = waterworks_chests(village, site);
    // Two chests are the minimum for a pair, and the choice of output below relies on chests[1]
    // existing.
    if (chests.size() < 2) continue;
    const BuildingRecord& pestle = *village.house(site);
    int in = end_of(pestle, "input_site");
    int out = end_of(pestle, "output_site");
    const auto reached = [&](int chest) {
      return std::find(chests.begin(), chests.end(), chest) != chests.end();
    };
    if (reached(in) && reached(out) && in != out) continue;
    if (!reached(in)) {
      int first = -1;
      int paddy = -1;
      // The first chest holding paddy is preferred as input, else the first in the list; the
      // current output is passed over so that a usable one can stay.
      for (const int chest : chests) {
        if (chest == out) continue;
        if (first < 0) first = chest;
        if (paddy < 0 && stored(*village.house(chest), "paddy") > 0) paddy = chest;
      }
      in = paddy >= 0 ? paddy : first;
    }
    // With chests 4, 7 and 9 and input 4, a missing output becomes 7; with input 9 it becomes 4.
    // The two ends therefore always differ.
    if (!reached(out) || out == in) out = chests[0] != in ? chests[0] : chests[1];
    // The qualifier is needed: vellmar has a function with the same parameters, which
    // argument-dependent lookup through Village would also consider.
    Homestead::waterworks_route(village, site, in, out);
  }
}

// The first obstacle found is the one reported. An irrigator is done once it has flow; a pestle
// also needs a valid pair, paddy, and room for grain carrying the marks of the very piece it will
// hull next.
std::string waterworks_status(Village& village, int site) {
  BuildingRecord* house = village.house(site);
  if (!house || !engine::get_bool(*house, "active", true) || engine::get_bool(*house, "ruined")) {
    return "WATERWORKS_STOPPED";
  }
  if (!water_access(village, site)) return "WATERWORKS_NO_FLOW";
  if (engine::get_text(*house, "kind") == "irrigator") return "WATERWORKS_IRRIGATING";
  const int in = end_of(*house, "input_site");
  const int out = end_of(*house, "output_site");
  if (!waterworks_pair_valid(village, site, in, out)) return "WATERWORKS_CONNECT_BOXES";
  const ItemPieceRecord* paddy = first_paddy(*village.house(in));
  if (paddy == nullptr) return "WATERWORKS_NO_PADDY";
  if (!fits_at(village, out, "grain", marks_of(*paddy))) return "WATERWORKS_OUTPUT_FULL";
  return "WATERWORKS_MILLING";
}

// Spends the seconds batch by batch. With a batch of 10, 7 already elapsed and 15 to spend, it
// finishes after 3, completes another after 10 and keeps 2, if paddy and room last. Time left when
// milling stops is dropped, not saved.
void advance_waterworks(Village& village, double seconds, bool live) {
  if (!std::isfinite(seconds) || seconds <= 0.0) return;
  const double batch = BATCH_SECONDS();
  for (const int site : village.sites("water_pestle")) {
    double elapsed = std::clamp(engine::get_real(*village.house(site), "batch_elapsed"), 0.0,
                                std::max(0.0, batch));
    double left = seconds;
    while (left > 0.0 && Homestead::waterworks_status(village, site) == "WATERWORKS_MILLING") {
      const double work = std::min(left, batch - elapsed);
      // A beat marks the crossing of a whole second, from 1.8 to 2.3 for instance, but one pass
      // emits at most one however many seconds it crosses.
      if (std::floor(elapsed + work) > std::floor(elapsed)) village.work_beat.emit("water_pestle");
      elapsed += work;
      left -= work;
      if (elapsed < batch) break;
      const BuildingRecord& pestle = *village.house(site);
      BuildingRecord& input = *village.house(end_of(pestle, "input_site"));
      BuildingRecord& output = *village.house(end_of(pestle, "output_site"));
      ItemPieceRecord& paddy = *first_paddy(input);
      const int id = static_cast<int>(engine::get_int(paddy, "id"));
      // Grain is stored before paddy is taken, so a failed store costs no paddy. The elapsed time
      // then stays at a full batch, and the next call tries again without further work.
      if (!store_one(village, output, "grain", marks_of(paddy))) break;
      Grid::take_units(inventory_grid(input), id, 1);
      // The units were taken directly from the grid, so cached fits are dropped and the inventory
      // revision is raised here.
      village.fit_cache.clear();
      if (live) village.labor_contact.emit("pestle_feed", site, Village::NO_POINT);
      ++village.inventory_revision;
      elapsed = 0.0;
      Economy::award(village, "water_hulled");
    }
    (*village.house(site))["batch_elapsed"] = std::min(elapsed, batch);
  }
}

// One working pump within the radius is enough. Entries in pumps that are no longer irrigators,
// are switched off or lack water are skipped.
bool irrigated(const Village& village, int site, const std::vector<int>& pumps) {
  const double reach = ConfigDB::cfg().irrigator_radius;
  for (const int pump : pumps) {
    const BuildingRecord* house = village.house(pump);
    if (house == nullptr || engine::get_text(*house, "kind") != "irrigator" ||
        !engine::get_bool(*house, "active", true) || !water_access(village, pump)) {
      continue;
    }
    if (lot_distance(pump, site) <= reach) return true;
  }
  return false;
}

void house_added(Village& village, const HouseAdded& added) {
  if (is_water_machine(added.kind)) {
    // A given turn is kept even if it faces no water. Without one the first bank is used, or 0
    // where there is none, and water_access then decides whether it flows.
    if (BuildingRecord* record = village.house(added.site)) {
      (*record)["dock_turn"] =
          added.turn >= 0 ? added.turn : std::max(0, bank_turn(village, added.site));
    }
  }
  if (added.kind == "water_pestle") auto_connect_waterworks(village, added.site);
  // A new locker may be the second chest some pestle was waiting for, so all of them are checked.
  if (added.kind == "locker") auto_connect_waterworks(village);
}

}  // namespace vellmar::Homestead

namespace vellmar {

std::vector<int> waterworks_chests(const Village& village, int site) {
  std::vector<int> out;
  for (const int chest : village.sites("locker")) {
    if (Homestead::waterworks_chest_in_range(village, site, chest)) out.push_back(chest);
  }
  return out;
}

// Forwards to the Homestead function for callers in the outer namespace.
std::string waterworks_status(Village& village, int site) {
  return Homestead::waterworks_status(village, site);
}

bool waterworks_route(Village& village, int site, int source_site, int output_site) {
  return Homestead::waterworks_route(village, site, source_site, output_site);
}

}  // namespace vellmar
