// Snapshot writer: the data object of a running village, its section and its title summary.
#include <cmath>
#include <nlohmann/json.hpp>

#include "game/vellmar/prosperity/prosperity.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/save/village_snapshot.hpp"

namespace vellmar::Snapshot {
namespace {

using engine::Value;

// Object keys are already texts in our records; this copies the value as plain JSON.
Value disk(const Value& v) {
  // Containers are rebuilt level by level, so nested records are copied to any depth; a text,
  // number, bool or null falls through to the last return unchanged. An empty object or array
  // stays one, because out starts as that kind and not as null.
  if (v.is_object()) {
    Value out = Value::object();
    for (const auto& [k, item] : v.items()) out[k] = disk(item);
    return out;
  }
  if (v.is_array()) {
    Value out = Value::array();
    for (const Value& item : v) out.push_back(disk(item));
    return out;
  }
  return v;
}

// Keeps the order of the cells, and gives an empty array, not null, for an empty vector.
Value int_array(const std::vector<int>& cells) {
  Value out = Value::array();
  for (const int c : cells) out.push_back(c);
  return out;
}

// The saved place of the player: off the town path onto the trail row, out of the coast mouth
// onto the arrival point.
void move_off_edges(Value& player, const SceneFacts& scene) {
  const double x = engine::get_real(player, "x");
  const double y = engine::get_real(player, "y");
  // The tests below work on whole cells, so the place is rounded first: (3.6, 7.2) is tested as
  // cell (4, 7).
  const Cell nearest{static_cast<int>(std::round(x)), static_cast<int>(std::round(y))};
  // At most one of the two moves is made, and the town path is tried first. A player on neither
  // keeps the exact fractional place.
  if (Land::TOWN_PATH.contains(nearest)) {
    player["x"] = 0.0;
    player["y"] = scene.town_trail_row;
  } else if (Land::COAST_MOUTH.contains(nearest)) {
    player["x"] = Land::COAST_VILLAGE_SPAWN.x;
    player["y"] = Land::COAST_VILLAGE_SPAWN.y;
  }
}

}  // namespace

Value build_data(const Village& sim, const SceneFacts& scene) {
  Value d = Value::object();
  d["weather_seed"] = sim.weather_seed;
  d["training_choice_pending"] = scene.return_choice;
  d["primary_dock"] = sim.MARKET;
  d["merchant_day"] = sim.merchant_day;
  // Where a container is checked like this, a field of another kind, null included, is written as
  // an empty container, so the saved key keeps its kind.
  d["fleet"] = sim.fleet.is_array() ? sim.fleet : Value::array();
  d["consignment"] = sim.consignment;
  d["houses"] = sim.houses.is_object() ? sim.houses : Value::object();
  d["people"] = sim.people.is_array() ? sim.people : Value::array();
  d["enemies"] = sim.enemies.is_array() ? sim.enemies : Value::array();
  d["orders"] = sim.orders.is_array() ? sim.orders : Value::array();
  d["reports"] = sim.reports.is_array() ? sim.reports : Value::array();
  d["shots"] = sim.shots.is_array() ? sim.shots : Value::array();
  d["copper"] = sim.copper;
  d["day"] = sim.day;
  d["clock"] = sim.clock;
  d["campaign_start"] = sim.campaign_start;
  d["wave"] = sim.wave;
  d["battle"] = sim.battle;
  d["victory"] = sim.victory;
  d["workers"] = sim.workers;
  d["muster"] = sim.muster;
  d["food_grown"] = sim.food_grown;
  d["serial"] = sim.serial;
  d["report_line"] = sim.report_line.is_null() ? Value("") : sim.report_line;
  d["visitor"] = sim.visitor;
  d["official"] = sim.official.is_object() ? sim.official : Value::object();
  d["work_round"] = sim.work_round;
  d["arches"] = sim.arches.is_array() ? sim.arches : Value::array();
  d["bridge_axis"] = sim.bridge_axis.is_object() ? sim.bridge_axis : Value::object();
  d["bridge_spans"] = sim.bridge_spans.is_array() ? sim.bridge_spans : Value::array();
  d["primary_sites"] = {{"inn", sim.INN}, {"home", sim.HOME}, {"armory", sim.ARMORY}};
  d["ground_piles"] = sim.ground_piles.is_array() ? sim.ground_piles : Value::array();
  // The move is made on this separate value; sim is const, so the village that goes on running
  // keeps the player where it stands.
  Value player = sim.player;
  move_off_edges(player, scene);
  d["player"] = std::move(player);
  d["home_chest"] = sim.home_chest;
  Value ground = Value::array();
  for (const int g : sim.land.ground) ground.push_back(g);
  d["ground"] = std::move(ground);
  d["bridges"] = int_array(sim.land.bridges);
  d["walls"] = int_array(sim.land.walls);
  d["blocked"] = int_array(sim.land.blocked);
  // Made of the village's own records, which are plain JSON already, less the stamps that tell
  // records apart while the village runs.
  Pack::drop_stamps(d);
  return d;
}

Value make_section(Value data) {
  Value section = Value::object();
  section["version"] = CURRENT_VERSION;
  // Has to be taken before the next line moves data away. It covers the data alone, so the version
  // beside it does not enter the sum.
  section["checksum"] = checksum(data);
  section["data"] = std::move(data);
  return section;
}

Value summary(const Village& sim) {
  Value player = Value::object();
  // A key the player lacks is left out of the summary rather than written as null.
  for (const char* key : {"name", "appearance", "head", "body"}) {
    if (const Value* v = engine::find(sim.player, key)) player[key] = disk(*v);
  }
  // People that are not an array count as a population of 0. Prosperity is worked out from the
  // village at this call.
  return {{"error", 0},
          {"player", std::move(player)},
          {"day", sim.day},
          {"copper", sim.copper},
          {"population", sim.people.is_array() ? sim.people.size() : 0},
          {"prosperity", Economy::prosperity(sim)}};
}

}  // namespace vellmar::Snapshot
