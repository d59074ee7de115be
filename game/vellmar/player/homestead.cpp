// Homestead: the player record's defaults and save check, stamina, the starter chest, eating and
// the guided farming tutorial.
#include "game/vellmar/player/homestead.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Homestead {
namespace {

using engine::Value;

// Fills a gap only: a key that is already there keeps its value, whatever its type, so running
// initialize again on a used record does not reset progress.
void default_to(PlayerRecord& player, const char* key, Value value) {
  if (!player.contains(key)) player[key] = std::move(value);
}

// Both bounds are inclusive, and a missing key, a non-number or a fraction fails. The number test
// must come before get<double>(), which throws on other JSON types.
bool whole_in(const Value* v, double lo, double hi) {
  if (v == nullptr || !v->is_number() || !Grid::integer(*v)) return false;
  const double n = v->get<double>();
  return n >= lo && n <= hi;
}

// The board's own piece that is the shown one: the same object, or a copy carrying its stamp.
const ItemPieceRecord* very_piece(const ItemGridRecord& board, const ItemPieceRecord& piece) {
  // A piece without an id is looked up as -1. The id alone is not proof: a copy taken earlier may
  // name an id that now belongs to another record, so the stamp must agree as well.
  const ItemPieceRecord* own =
      Grid::find_piece(board, static_cast<int>(engine::get_int(piece, "id", -1)));
  if (own == nullptr) return nullptr;
  if (own == &piece) return own;
  const std::int64_t stamp = engine::get_int(piece, Pack::RECORD_STAMP, 0);
  return Pack::same_record(own, stamp) ? own : nullptr;
}

// Same idea as very_piece, for a whole grid: identity settles it at once, otherwise the caller's
// copy has to carry the stamp of the player's own grid.
bool same_board(const ItemGridRecord& board, const Value* own) {
  if (own == nullptr) return false;
  if (&board == own) return true;
  const std::int64_t stamp = engine::get_int(board, Pack::RECORD_STAMP, 0);
  return Pack::same_record(own, stamp);
}

}  // namespace

double max_stamina() { return ConfigDB::cfg().max_stamina; }
double tired_stamina() { return ConfigDB::cfg().tired_stamina; }
double pass_out_stamina() { return ConfigDB::cfg().pass_out_stamina; }
int can_capacity() { return Grid::WATER_CAPACITY; }
const std::vector<std::string>& starter_items() { return ConfigDB::cfg().starter_items; }

// With legacy set, a record lacking the keys counts as having seen the intro and the hotbar
// guidance; a new one starts with both false. max_stamina() is read at this moment, so the
// configured value goes into the record.
void initialize(PlayerRecord& player, bool legacy) {
  // A hotbar that is present but not an object is replaced too, because later code indexes into it
  // as a grid.
  if (!player.contains("hotbar") || !player["hotbar"].is_object()) {
    ItemGridRecord bar = Grid::create(HOTBAR_SIZE, 1);
    bar["personal"] = true;
    player["hotbar"] = std::move(bar);
  }
  default_to(player, "town_bonds", Value::object());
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

// Checks without repairing: the first broken rule refuses the record. The version widens or
// narrows single rules, so a change to a range here needs a version test to keep older saves
// loading.
bool valid(const PlayerRecord& p, std::int64_t version) {
  const Value* bar = engine::find(p, "hotbar");
  if (bar == nullptr || !Grid::valid(*bar) || engine::get_int(*bar, "h") != 1) return false;
  const std::int64_t w = engine::get_int(*bar, "w");
  if (w != HOTBAR_SIZE && !(version < 23 && w == 7)) return false;
  // Pack items may not lie on the hotbar; one such piece refuses the whole record.
  for (const Value& piece : (*bar)["pieces"]) {
    if (Grid::PACK_SIZES.contains(engine::get_text(piece, "item"))) return false;
  }
  // The slot is bound by the saved width, not by HOTBAR_SIZE: a 7 wide bar allows 0 to 6, a 12
  // wide one 0 to 11.
  if (!whole_in(engine::find(p, "hotbar_slot"), 0, static_cast<double>(w - 1))) return false;
  const Value* stamina = engine::find(p, "stamina");
  const double floor = version >= 24 ? pass_out_stamina() : 0.0;
  if (stamina == nullptr || !stamina->is_number() || !std::isfinite(stamina->get<double>()) ||
      stamina->get<double>() < floor || stamina->get<double>() > max_stamina()) {
    return false;
  }
  if (version >= 24) {
    const Value* ex = engine::find(p, "exhausted");
    if (ex == nullptr || !ex->is_boolean()) return false;
    // The rule runs one way only. Stamina at or below 0 demands the latch, but a latch with
    // positive stamina is valid, since restore_food raises stamina without clearing it.
    if (stamina->get<double>() <= 0 && !ex->get<bool>()) return false;
  }
  if (!whole_in(engine::find(p, "guide_step"), 0, version < 29 ? 5 : 6)) return false;
  for (const char* key : {"intro_seen", "starter_looted", "passed_out", "inside_manor",
                          "practiced_rice", "tutorial_slept"}) {
    const Value* v = engine::find(p, key);
    if (v == nullptr || !v->is_boolean()) return false;
  }
  return true;
}

bool exert(PlayerRecord& player, double cost) {
  if (engine::get_bool(player, "passed_out")) return false;
  const double floor = pass_out_stamina();
  // The cost is clamped, not refused. With a floor of -15, stamina 1 and cost 3 leave -2:
  // exhausted, yet the result is true. Stamina -14 and cost 3 give -17, held at -15: the player
  // passes out and the result is false.
  const double left = std::max(floor, engine::get_real(player, "stamina", max_stamina()) - cost);
  player["stamina"] = left;
  // Only ever set here, never cleared, so recovering stamina does not by itself end exhaustion.
  if (left <= 0.0) player["exhausted"] = true;
  player["passed_out"] = left <= floor;
  return left > floor;
}

int fatigue_level(const PlayerRecord& player) {
  const double stamina = engine::get_real(player, "stamina", max_stamina());
  // Tested before the tired level, which 0 would satisfy as well. With a tired level of 15,
  // stamina 15 gives 1, 15.5 gives 0 and 0 gives 2.
  if (stamina <= 0.0) return 2;
  return stamina <= tired_stamina() ? 1 : 0;
}

bool tool_action(std::string_view item) {
  return item == "watering_can" || item == "fishing_rod" || Rural::FOOD_ENERGY.contains(item) ||
         Rural::tier(item) > 0 || item.starts_with("seed_");
}

void founded(Village& village) { initialize(village.player); }

void supplies(Village& village) {
  // Buildings are looked up by lot, deposits by map cell, hence the remainder: the lots of one
  // cell share its deposit.
  auto free_lot = [&](int site) {
    return site >= 0 && village.building_at(site) < 0 &&
           !deposit_open(village, site % Land::CELL_COUNT);
  };
  int candidate = Land::quarter_at(STARTER_POINT);
  if (!free_lot(candidate)) {
    // Tried in order until one is free: (4, 5.75), (3.25, 6.75), (2.25, 5.75), (4.25, 6.75). If
    // none is, candidate keeps the last one tried.
    for (const MapPoint offset : STARTER_OFFSETS) {
      candidate = Land::quarter_at({STARTER_POINT.x + offset.x, STARTER_POINT.y + offset.y});
      if (free_lot(candidate)) break;
    }
  }
  // Stops for a place off the map or already built on. Deposits are not asked about again, so the
  // last offset still serves when only a deposit stood in the way.
  if (candidate < 0 || village.building_at(candidate) >= 0) return;
  village.add_house(candidate, "locker");
  BuildingRecord& chest = *village.house(candidate);
  // This flag, not the position, is how starter_taken and tutorial_key recognise the chest later.
  chest["starter"] = true;
  for (const std::string& item : starter_items()) {
    Value source = Value::object();
    // The can starts full, so the first watering lesson needs no trip to the water.
    if (item == "watering_can") source["water"] = can_capacity();
    store_one(village, chest, item, source);
  }
}

// ---- Eating ----

Value meal_offer(Village& village) {
  PlayerRecord& p = village.player;
  if (engine::get_bool(p, "passed_out") || engine::get_real(p, "hp", 100.0) <= 0.0) {
    return Value::object();
  }
  ItemPieceRecord* selected =
      Grid::at_cell(p["hotbar"], {static_cast<int>(engine::get_int(p, "hotbar_slot")), 0});
  // Food in the selected slot is offered at any stamina, as long as prepare_use would let it be
  // eaten. If it refuses, the answer is empty and the search below is not reached.
  if (selected != nullptr && Rural::FOOD_ENERGY.contains(engine::get_text(*selected, "item"))) {
    if (!engine::has(prepare_use(village, -1, *selected), "effect")) return Value::object();
    // Hold first, copy second: the copy in the offer must already carry the stamp that eat
    // compares.
    Pack::hold(*selected);
    return {{"board", "hotbar"}, {"piece", *selected}};
  }
  // Unselected food is offered only when stamina runs low, at or below twice the tired level: 30
  // for a tired level of 15.
  if (engine::get_real(p, "stamina", max_stamina()) > 2.0 * tired_stamina()) {
    return Value::object();
  }
  // The hotbar is searched before the bag, and only the two plain meals count, so other food is
  // not offered unasked.
  for (const char* board : {"hotbar", "bag"}) {
    Value* grid = engine::find(p, board);
    Value* pieces = grid != nullptr ? engine::find(*grid, "pieces") : nullptr;
    if (pieces == nullptr || !pieces->is_array()) continue;
    for (ItemPieceRecord& piece : *pieces) {
      const std::string item = engine::get_text(piece, "item");
      if (item != "steamed_rice" && item != "ration") continue;
      Pack::hold(piece);
      return {{"board", board}, {"piece", piece}};
    }
  }
  return Value::object();
}

std::string eat(Village& village, const ItemGridRecord& board, const ItemPieceRecord& piece) {
  PlayerRecord& p = village.player;
  Value* own = nullptr;
  for (const char* key : {"hotbar", "bag"}) {
    // p[key] is reached only after find has returned a grid, so the lookup cannot insert an empty
    // entry.
    if (same_board(board, engine::find(p, key))) own = &p[key];
  }
  if (own == nullptr || very_piece(*own, piece) == nullptr) return "";
  // Planned anew, since stamina and health may have changed after the offer was made. Something
  // that is not food yields an empty plan and therefore "".
  const UsePlanRecord plan = prepare_use(village, -1, piece);
  if (engine::get_text(plan, "effect") != "eat") return engine::get_text(plan, "message");
  // Name and quality are read before take_units, because piece may refer to the very record on the
  // board that is about to be used up.
  const std::string item = engine::get_text(piece, "item");
  const std::vector<double>& scales = ConfigDB::cfg().quality_multipliers;
  const auto stars = static_cast<std::size_t>(std::clamp(Grid::quality(piece), 0, 3));
  // A star level without a configured multiplier counts as 1.0.
  const double scale = stars < scales.size() ? scales[stars] : 1.0;
  // The unit is taken first; if that fails, nothing is restored and the revision stays as it was.
  if (Grid::take_units(*own, static_cast<int>(engine::get_int(piece, "id")), 1) != 1) return "";
  restore_food(p, item, scale);
  ++village.inventory_revision;
  return engine::format(engine::tr("FARM_ATE"), {Economy::result_name(item)});
}

void restore_food(PlayerRecord& player, std::string_view item, double quality_scale) {
  const auto food = Rural::FOOD_ENERGY.find(item);
  if (food == Rural::FOOD_ENERGY.end()) return;
  // Only the upper cap is applied: with a cap of 100, stamina 90 and a gain of 20 end at 100,
  // while a negative stamina simply climbs by the gain.
  player["stamina"] = std::min(max_stamina(), engine::get_real(player, "stamina", max_stamina()) +
                                                  food->second.stamina * quality_scale);
  player["hp"] =
      std::min(100.0, engine::get_real(player, "hp", 100.0) + food->second.health * quality_scale);
}

// ---- The guided farming tutorial ----

std::string tutorial_key(Village& village) {
  PlayerRecord& p = village.player;
  if (engine::get_text(p, "training") != "guided") return "";
  // Called for its effect on the record: it can lift guide_step from 0 to 1, so the step has to be
  // read after it or the chest lesson would show once more.
  starter_taken(village);
  const std::int64_t step = engine::get_int(p, "guide_step");
  const bool harvested = engine::get_int(p, "harvested") > 0;
  switch (step) {
    case 0:
      return "GUIDE_START_CHEST";
    case 1:
      return "GUIDE_TILL";
    case 2:
      return "GUIDE_SOW";
    case 3:
      return watering_hint(village);
    case 4:
      if (!harvested) return "GUIDE_FIRST_HARVEST";
      p["guide_step"] = 5;
      break;
    default:
      break;
  }
  // Reached from step 4 on. The first harvest ends the hints; until then the daily watering
  // reminder shows while a starter chest stands.
  if (harvested) return "";
  const Value& houses = village.houses;
  if (houses.is_object()) {
    for (const auto& [site, house] : houses.items()) {
      if (engine::get_bool(house, "starter")) return "GUIDE_DAILY_WATER";
    }
  }
  return "";
}

// Steps 0 to 3 hold the player back, but not before the intro has been seen; from step 4, with the
// crop in the ground and watered, the way is open.
bool farming_turnback(const PlayerRecord& player) {
  return engine::get_text(player, "training") == "guided" &&
         engine::get_int(player, "guide_step") < 4 && engine::get_bool(player, "intro_seen");
}

}  // namespace vellmar::Homestead

namespace vellmar {

bool starter_taken(Village& village) {
  for (const int site : village.sites("locker")) {
    const BuildingRecord& chest = *village.house(site);
    if (!engine::get_bool(chest, "starter")) continue;
    // The hoe alone decides; other items left in the chest do not matter. The larger of 1 and the
    // current step is kept, so a guide already at 3 does not fall back.
    if (stored(chest, "hoe") <= 0) {
      village.player["starter_looted"] = true;
      village.player["guide_step"] =
          std::max<std::int64_t>(1, engine::get_int(village.player, "guide_step"));
      // The first story's milestone: the hoe and the seeds are out of the chest.
      Economy::award(village, "seed");
    }
    // Once set, the flag keeps the answer true even if a hoe is put back. The first flagged chest
    // settles the matter; further lockers are not looked at.
    return engine::get_bool(village.player, "starter_looted");
  }
  return true;
}

}  // namespace vellmar
