// SaveChecks: key, type and range checks of the neighbouring records inside a village save.
#include "game/vellmar/save/save_checks.hpp"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/save/village_snapshot.hpp"
#include "game/vellmar/town/town_social.hpp"

namespace vellmar::SaveChecks {
namespace {

using engine::Value;
using Snapshot::integer;
using Snapshot::integer_in;
using Snapshot::number;

constexpr std::int64_t BIG = 9007199254740991LL;

bool opt_bool(const Value& r, const char* key) {
  const Value* v = engine::find(r, key);
  return v == nullptr || v->is_boolean();
}
bool opt_int(const Value& r, const char* key, std::int64_t lo, std::int64_t hi) {
  const Value* v = engine::find(r, key);
  return v == nullptr || integer_in(*v, lo, hi);
}
bool req_int(const Value& r, const char* key, std::int64_t lo, std::int64_t hi) {
  const Value* v = engine::find(r, key);
  return v != nullptr && integer_in(*v, lo, hi);
}
double real(const Value& v) { return v.get<double>(); }
bool is_town_resident(const Value& v) {
  return v.is_string() && ConfigDB::tables().tbTownResident.get_item(v.get<std::string>());
}
bool is_meal(const Value& v) {
  if (!v.is_string()) return false;
  const std::string dish = v.get<std::string>();
  for (const VlRecipe& r : ConfigDB::tables().tbRecipe.get_data_list()) {
    if (r.scope == "meal" && r.output == dish) return true;
  }
  return false;
}

}  // namespace

bool valid_fields(const Value& farm) {
  const bool planted = !engine::get_text(farm, "crop").empty();
  if (const Value* wild = engine::find(farm, "wild_seed")) {
    if (!wild->is_boolean() || !planted) return false;
  }
  if (const Value* plan = engine::find(farm, "farm_plan")) {
    if (!plan->is_object() || !engine::find(*plan, "paused") || !(*plan)["paused"].is_boolean()) {
      return false;
    }
    const Value* crop = engine::find(*plan, "crop");
    if (crop == nullptr || !crop->is_string()) return false;
    const std::string c = crop->get<std::string>();
    if (!c.empty() && !ConfigDB::tables().tbCrop.get_item(c)) return false;
  }
  if (const Value* trip = engine::find(farm, "seed_trip")) {
    if (!trip->is_object() || planted) return false;
    const Value* crop = engine::find(*trip, "crop");
    if (crop == nullptr || !crop->is_string() ||
        !ConfigDB::tables().tbCrop.get_item(crop->get<std::string>())) {
      return false;
    }
    if (!req_int(*trip, "source", -BIG, BIG)) return false;
  }
  return opt_int(farm, "hand_day", 0, BIG);
}

bool valid_field_groups(const Value& houses, const Value& people) {
  if (!houses.is_object() || !people.is_array()) return false;
  std::set<int> plan_cells, trip_cells;
  for (const auto& [key, h] : houses.items()) {
    const bool plan = h.contains("farm_plan"), trip = h.contains("seed_trip");
    if (!plan && !trip) continue;
    const std::int64_t site = std::stoll(key);
    if (engine::get_text(h, "kind") != "farm" || site < Snapshot::CELL_LIMIT) return false;
    const int cell = static_cast<int>(site % Snapshot::CELL_LIMIT);
    if (plan && !plan_cells.insert(cell).second) return false;
    if (trip && !trip_cells.insert(cell).second) return false;
    if (plan) {
      const Value* batch = engine::find(h, "batch");
      const Value* queue = engine::find(h, "queue");
      if ((batch && !batch->empty() && !batch->is_null()) ||
          (queue && !queue->empty() && !queue->is_null())) {
        return false;
      }
    }
  }
  if (plan_cells.empty() && !trip_cells.empty()) return false;
  for (const auto& [key, h] : houses.items()) {
    const Value* plan = engine::find(h, "farm_plan");
    const Value* trip = engine::find(h, "seed_trip");
    if (plan == nullptr && trip == nullptr) continue;
    const std::int64_t site = std::stoll(key);
    int farmers = 0;
    for (const Value& r : people) {
      if (engine::get_int(r, "contract", -1) == site) ++farmers;
    }
    if (plan && farmers > 1) return false;
    if (trip) {
      if (farmers == 0 || plan == nullptr || engine::get_bool(*plan, "paused") ||
          engine::get_text(*plan, "crop") != engine::get_text(*trip, "crop")) {
        return false;
      }
    }
  }
  return true;
}

bool valid_inn(const Value& inn, std::int64_t day) {
  if (!opt_int(inn, "rate", 0, 2) || !opt_bool(inn, "shop_open")) return false;
  const Value* stay = engine::find(inn, "stay");
  if (stay == nullptr) return true;
  if (!stay->is_object() || !req_int(*stay, "day", 1, day)) return false;
  const Value* rooms = engine::find(*stay, "rooms");
  if (rooms == nullptr || !rooms->is_array() || rooms->size() > 2) return false;
  for (const Value& room : *rooms) {
    if (!room.is_object() || !req_int(room, "lodging", 0, BIG) || !req_int(room, "goods", 0, BIG)) {
      return false;
    }
    for (const char* key : {"fee", "meal"}) {
      const Value* v = engine::find(room, key);
      if (v != nullptr && (!number(*v) || real(*v) <= 0)) return false;
    }
  }
  return true;
}

bool valid_visits(const Value& player) {
  for (const char* key : {"table_order", "day_trip"}) {
    const Value* v = engine::find(player, key);
    if (v == nullptr) continue;
    if (!v->is_object() || !is_town_resident(engine::get_text(*v, "guest")) ||
        !req_int(*v, "day", -BIG, BIG) || !req_int(*v, "site", -BIG, BIG)) {
      return false;
    }
    if (std::string_view(key) == "day_trip") {
      const Value* booked = engine::find(*v, "booked");
      if (booked == nullptr || !booked->is_boolean()) return false;
    } else {
      if (!opt_bool(*v, "held") || !is_meal(engine::get_text(*v, "dish"))) return false;
    }
  }
  return true;
}

bool valid_defense(const Value& d, std::int64_t rows) { return Defense::valid_snapshot(d, rows); }

bool valid_militia(const Value& r) { return Militia::valid_actor(r); }

bool valid_town_bonds(const Value& bonds) { return TownSocial::valid(bonds); }

bool valid_survey(const Value& r) {
  if (!r.is_object()) return false;
  if (r.empty()) return true;
  if (!req_int(r, "day", 1, BIG)) return false;
  if (!opt_int(r, "deepest", 0, 120) || !opt_int(r, "landscape_seed", -BIG, BIG)) return false;
  for (const char* key : {"routes", "digs", "boulders", "loot", "victories", "caches"}) {
    const Value* v = engine::find(r, key);
    if (v != nullptr && !v->is_object() && !v->is_array()) return false;
  }
  for (const char* key : {"reached", "cleared"}) {
    const Value* v = engine::find(r, key);
    if (v != nullptr && !integer_in(*v, 0, BIG)) return false;
  }
  return true;
}

bool freight_destination(std::string_view kind) {
  return kind == "kiln" || kind == "smith" || kind == "weaver" || kind == "workshop" ||
         kind == "armory";
}

}  // namespace vellmar::SaveChecks
