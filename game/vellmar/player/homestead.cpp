// Homestead defaults of the player record, the starter chest and the waterworks' chests.
#include "game/vellmar/player/homestead.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/config_db.hpp"
#include "game/vellmar/deposits.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/grid.hpp"
#include "game/vellmar/stock.hpp"
#include "game/vellmar/village.hpp"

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

}  // namespace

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
  constexpr Cell SIDES[4] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
  for (int turn = 0; turn < 4; ++turn) {
    const int n = Land::index({c.x + SIDES[turn].x, c.y + SIDES[turn].y});
    if (n >= 0 && village.land.ground[n] == Land::WATER) return turn;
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
