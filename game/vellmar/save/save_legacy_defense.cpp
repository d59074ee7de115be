// Older sections: the in-village raid of early formats and the defence board before nine rows.
#include <nlohmann/json.hpp>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/save/save_checks.hpp"
#include "game/vellmar/save/save_legacy.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::SaveLegacy {
namespace {

using engine::Value;

// The board of version 16 had this many rows; the three added rows lie in front of the foes.
constexpr std::int64_t LEGACY_BATTLE_ROWS = 6;
constexpr std::int64_t BOARD_WIDTH = 8;

}  // namespace

Value fresh_defense() {
  Village fresh(0);
  return Defense::state(fresh);
}

void clear_older_raid(Value& data) {
  const bool running = engine::get_real(data, "battle", 0.0) > 0;
  const bool started = engine::get_int(data, "campaign_start", 0) > 0;
  if (!running && !started && engine::get_text(data, "victory").empty()) return;
  if (Value* player = engine::find(data, "player"); player && player->is_object()) {
    if (!player->contains("defense") || !(*player)["defense"].is_object()) {
      (*player)["defense"] = fresh_defense();
    }
    const std::int64_t day = engine::get_int(data, "day", 1);
    (*player)["defense"]["due"] = running ? day : day + 3;
  }
  data["battle"] = 0.0;
  data["enemies"] = Value::array();
  data["shots"] = Value::array();
  data["victory"] = "";
}

bool convert_legacy_defense(Value& player, std::int64_t version) {
  if (version >= 46) return true;
  Value* d = engine::find(player, "defense");
  if (d == nullptr) {
    player["defense"] = fresh_defense();  // what the installer would take from a fresh village
    return true;
  }
  if (version < 16) {
    if (!SaveChecks::valid_defense(*d, 9)) player["defense"] = fresh_defense();
    return true;
  }
  if (!d->is_object()) return false;
  (*d)["fort_level"] = 1;
  // Older formats could keep a board with no raid due, which the coast cannot fight; the village
  // loads without it rather than not at all.
  const Value* due = engine::find(*d, "due");
  Value* board = engine::find(*d, "match");
  if (due != nullptr && Defense::whole(*due) && engine::to_int(*due) == 0 && board != nullptr &&
      board->is_object()) {
    *board = Value::object();
  }
  for (const char* key : {"match", "pending_report"}) {
    Value* record = engine::find(*d, key);
    if (record != nullptr && record->is_object() && !record->empty()) {
      (*record)["gate_max"] = ConfigDB::cfg().gate_max_hp;
    }
  }
  const std::int64_t rows = version == 16 ? LEGACY_BATTLE_ROWS : 9;
  if (!SaveChecks::valid_defense(*d, rows)) return false;
  Value& match = (*d)["match"];
  if (version == 16 && !match.empty() && engine::get_text(match, "phase") == "deployment") {
    for (Value& foe : match["foes"]) {
      foe["cell"] = engine::get_int(foe, "cell") + BOARD_WIDTH * (9 - LEGACY_BATTLE_ROWS);
    }
  }
  return true;
}

}  // namespace vellmar::SaveLegacy
