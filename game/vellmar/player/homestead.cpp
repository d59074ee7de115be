// Homestead defaults of the player record, the starter chest and the waterworks' chests.
#include "game/vellmar/player/homestead.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/village/work_stances.hpp"
#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Homestead {
namespace {

void default_to(PlayerRecord& player, const char* key, engine::Value value) {
  if (!player.contains(key)) player[key] = std::move(value);
}

double lot_distance(int a, int b) {
  const MapPoint p = Land::lot_point(a);
  const MapPoint q = Land::lot_point(b);
  return std::hypot(p.x - q.x, p.y - q.y);
}

constexpr Cell SIDES[4] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};

bool flowing(const Village& village, Cell c, int turn) {
  if (turn < 0 || turn > 3) return false;
  const int n = Land::index({c.x + SIDES[turn].x, c.y + SIDES[turn].y});
  return n >= 0 && village.land.ground[n] == Land::WATER;
}

}  // namespace

bool exert(PlayerRecord& player, double cost) {
  if (engine::get_bool(player, "passed_out")) return false;
  const double floor = ConfigDB::cfg().pass_out_stamina;
  const double left = std::max(floor, engine::get_real(player, "stamina", max_stamina()) - cost);
  player["stamina"] = left;
  if (left <= 0.0) player["exhausted"] = true;
  if (left <= floor) player["passed_out"] = true;
  return !engine::get_bool(player, "passed_out");
}

std::string waterworks_status(Village& village, int site) {
  const BuildingRecord* house = village.house(site);
  if (!house || !engine::get_bool(*house, "active", true) || engine::get_bool(*house, "ruined")) {
    return "WATERWORKS_STOPPED";
  }
  if (!water_access(village, site)) return "WATERWORKS_NO_FLOW";
  if (engine::get_text(*house, "kind") == "irrigator") return "WATERWORKS_IRRIGATING";
  const int in = static_cast<int>(engine::get_int(*house, "input_site", -1));
  const int out = static_cast<int>(engine::get_int(*house, "output_site", -1));
  if (in == out || !waterworks_chest_in_range(village, site, in) ||
      !waterworks_chest_in_range(village, site, out)) {
    return "WATERWORKS_CONNECT_BOXES";
  }
  if (stored(*village.house(in), "paddy") <= 0) return "WATERWORKS_NO_PADDY";
  if (!fits_at(village, out, "grain")) return "WATERWORKS_OUTPUT_FULL";
  return "WATERWORKS_MILLING";
}

double max_stamina() { return ConfigDB::cfg().max_stamina; }

bool is_water_machine(std::string_view kind) {
  return (kind == "water_pestle" || kind == "irrigator") &&
         ConfigDB::tables().tbBuilding.get_item(kind) != nullptr;
}

void initialize(PlayerRecord& player, bool legacy) {
  if (!player.contains("hotbar") || !player["hotbar"].is_object()) {
    ItemGridRecord bar = Grid::create(HOTBAR_SIZE, 1);
    bar["personal"] = true;
    player["hotbar"] = std::move(bar);
  }
  default_to(player, "town_bonds", engine::Value::object());
  default_to(player, "hotbar_slot", 0);
  default_to(player, "stamina", max_stamina());
  default_to(player, "exhausted", false);
  default_to(player, "intro_seen", legacy);
  default_to(player, "guide_step", 0);
  default_to(player, "starter_looted", false);
  default_to(player, "passed_out", false);
  default_to(player, "inside_manor", false);
  default_to(player, "practiced_rice", false);
  default_to(player, "tutorial_slept", false);
  default_to(player, "visited_town", false);
  default_to(player, "hotbar_guided", legacy);
}

void supplies(Village& village) {
  auto free_lot = [&](int site) {
    return site >= 0 && village.building_at(site) < 0 &&
           !deposit_open(village, site % Land::CELL_COUNT);
  };
  int candidate = Land::quarter_at(STARTER_POINT);
  if (!free_lot(candidate)) {
    for (const MapPoint offset : STARTER_OFFSETS) {
      candidate = Land::quarter_at({STARTER_POINT.x + offset.x, STARTER_POINT.y + offset.y});
      if (free_lot(candidate)) break;
    }
  }
  if (candidate < 0 || village.building_at(candidate) >= 0) return;
  village.add_house(candidate, "locker");
  BuildingRecord& chest = *village.house(candidate);
  chest["starter"] = true;
  for (const std::string& item : ConfigDB::cfg().starter_items) {
    engine::Value source = engine::Value::object();
    if (item == "watering_can") source["water"] = ConfigDB::cfg().water_can_capacity;
    store_one(village, chest, item, source);
  }
}

int bank_turn(const Village& village, int site) {
  if (site < 0 || site >= 5 * Land::CELL_COUNT) return -1;
  const int own = site % Land::CELL_COUNT;
  const int ground = village.land.ground[own];
  if (ground == Land::WATER || ground == Land::DRY) return -1;
  const Cell c = Land::cell(site);
  for (int turn = 0; turn < 4; ++turn) {
    if (flowing(village, c, turn)) return turn;
  }
  return -1;
}

bool waterworks_chest_in_range(const Village& village, int site, int chest_site) {
  const BuildingRecord* chest = village.house(chest_site);
  return chest != nullptr && engine::get_text(*chest, "kind") == "locker" &&
         !engine::get_bool(*chest, "ruined") &&
         lot_distance(site, chest_site) <= WATERWORKS_CHEST_REACH;
}

void auto_connect_waterworks(Village& village, int only_site) {
  for (const int site : village.sites("water_pestle")) {
    if (only_site >= 0 && site != only_site) continue;
    std::vector<int> chests;
    for (const int chest : village.sites("locker")) {
      if (waterworks_chest_in_range(village, site, chest)) chests.push_back(chest);
    }
    if (chests.size() < 2) continue;
    BuildingRecord& pestle = *village.house(site);
    const int in = static_cast<int>(engine::get_int(pestle, "input_site", -1));
    const int out = static_cast<int>(engine::get_int(pestle, "output_site", -1));
    if (in != out && waterworks_chest_in_range(village, site, in) &&
        waterworks_chest_in_range(village, site, out)) {
      continue;
    }
    int input = chests.front();
    for (const int chest : chests) {
      if (stored(*village.house(chest), "paddy") > 0) {
        input = chest;
        break;
      }
    }
    int output = -1;
    for (const int chest : chests) {
      if (chest != input) {
        output = chest;
        break;
      }
    }
    pestle["input_site"] = input;
    pestle["output_site"] = output;
    pestle["batch_elapsed"] = 0.0;
  }
}

}  // namespace vellmar::Homestead

namespace vellmar::Homestead {

bool water_access(const Village& village, int site) {
  const BuildingRecord* machine = village.house(site);
  if (machine == nullptr || !is_water_machine(engine::get_text(*machine, "kind"))) {
    return bank_turn(village, site) >= 0;
  }
  constexpr Cell SIDES[4] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
  const Cell at = Land::cell(site);
  const Cell side = SIDES[std::clamp<std::int64_t>(engine::get_int(*machine, "dock_turn"), 0, 3)];
  const int n = Land::index({at.x + side.x, at.y + side.y});
  return n >= 0 && village.land.ground[n] == Land::WATER;
}

}  // namespace vellmar::Homestead
