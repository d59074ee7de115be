// The defence record, the outcome check of a settled raid and the raid's news text.
#include "game/vellmar/defense/defense.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/config_rows.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Defense {
namespace {

bool whole(const engine::Value* v) { return v != nullptr && Grid::integer(*v); }

// A dictionary of known item ids to whole counts of at least 1.
bool goods(const engine::Value* v) {
  if (v == nullptr || !v->is_object()) return false;
  for (const auto& [item, count] : v->items()) {
    if (ConfigDB::tables().tbItem.get_item(item) == nullptr) return false;
    if (!Grid::integer(count) || count.get<double>() < 1.0) return false;
  }
  return true;
}

bool decimal(const std::string& text) {
  std::size_t i = text.size() > 1 && text[0] == '-' ? 1 : 0;
  if (i >= text.size()) return false;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

std::string item_name(const std::string& item) {
  const std::string name = row_text(find_row("item", item));
  return name.empty() ? item : name;
}

}  // namespace

engine::Value& state(Village& village) {
  engine::Value& player = village.player;
  if (!player.contains("defense") || !player["defense"].is_object()) {
    player["defense"] = {{"due", 0},
                         {"fort_level", 1},
                         {"roster", engine::Value::array()},
                         {"positions", engine::Value::object()},
                         {"slots", engine::Value::array({""})},
                         {"spares", engine::Value::object()},
                         {"match", engine::Value::object()},
                         {"last_report", ""}};
  }
  return player["defense"];
}

bool valid_report(const engine::Value& outcome, std::int64_t capacity) {
  if (!outcome.is_object()) return false;
  const engine::Value* won = engine::find(outcome, "won");
  if (won == nullptr || !won->is_boolean()) return false;
  const engine::Value* gate = engine::find(outcome, "gate");
  const engine::Value* gate_max = engine::find(outcome, "gate_max");
  if (!whole(engine::find(outcome, "wave")) || !whole(gate) || !whole(gate_max)) return false;
  if (engine::to_int(*gate_max) != capacity || engine::to_int(*gate) > capacity) return false;
  if (!whole(engine::find(outcome, "coins"))) return false;
  const engine::Value* people = engine::find(outcome, "people");
  const engine::Value* sites = engine::find(outcome, "sites");
  if (people == nullptr || !people->is_object() || sites == nullptr || !sites->is_array() ||
      !goods(engine::find(outcome, "rewards"))) {
    return false;
  }
  for (const auto& [id, fate] : people->items()) {
    if (!decimal(id) || !fate.is_string()) return false;
    const std::string& f = fate.get_ref<const std::string&>();
    if (f != "serious" && f != "light" && f != "safe") return false;
  }
  for (const engine::Value& site : *sites) {
    if (!site.is_object() || !whole(engine::find(site, "site"))) return false;
    const engine::Value* kind = engine::find(site, "kind");
    if (kind == nullptr || !kind->is_string() ||
        ConfigDB::tables().tbBuilding.get_item(kind->get<std::string>()) == nullptr) {
      return false;
    }
    if (!goods(engine::find(site, "loot"))) return false;
  }
  return true;
}

std::string summary(const engine::Value& outcome, const engine::Value& injured) {
  const bool won = engine::get_bool(outcome, "won");
  std::string text = engine::format(
      engine::tr("DEFENSE_REPORT_TITLE"),
      {engine::get_int(outcome, "wave"), engine::tr(won ? "DEFENSE_HELD" : "DEFENSE_BREACHED"),
       engine::get_int(outcome, "gate"), engine::get_int(outcome, "gate_max")});
  const std::int64_t coins = engine::get_int(outcome, "coins");
  if (won) {
    if (const engine::Value* rewards = engine::find(outcome, "rewards");
        rewards != nullptr && rewards->is_object()) {
      for (const auto& [item, count] : rewards->items()) {
        (void)count;
        text += engine::format(engine::tr("DEFENSE_REWARD"), {coins, item_name(item)});
      }
    }
  } else {
    text += engine::format(engine::tr("DEFENSE_LOST_COINS"), {coins < 0 ? -coins : coins});
    if (const engine::Value* sites = engine::find(outcome, "sites");
        sites != nullptr && sites->is_array()) {
      for (const engine::Value& site : *sites) {
        std::string name = row_text(find_row("building", engine::get_text(site, "kind")));
        if (name.empty()) name = engine::get_text(site, "kind");
        text += engine::format(engine::tr("DEFENSE_LOST_BUILDING"), {name});
      }
    }
  }
  if (injured.is_array() && !injured.empty()) {
    std::string names;
    const std::string join = engine::tr("FARM_SEASON_JOIN");
    for (const engine::Value& label : injured) {
      if (!names.empty()) names += join;
      if (label.is_string()) names += label.get<std::string>();
    }
    text += engine::format(engine::tr("DEFENSE_INJURED"), {names});
  }
  return text;
}

}  // namespace vellmar::Defense

namespace vellmar::Defense {

int expansion_site(Village& village) {
  const engine::Value* defense = engine::find(village.player, "defense");
  const engine::Value* expansion = defense != nullptr ? engine::find(*defense, "expansion") : nullptr;
  return expansion != nullptr ? static_cast<int>(engine::get_int(*expansion, "site", -1)) : -1;
}

}  // namespace vellmar::Defense
