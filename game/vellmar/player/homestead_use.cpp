// Homestead: what a hotbar piece would do to a lot (planning a use), the field and watering hints,
// the tilling checks and the lot the tilling lesson points at.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;

// End, exclusive, of the site numbers. Dividing by CELL_COUNT gives the band and the remainder the
// map cell; quarter lots fill bands 1 to 4. With 100 cells, site 237 would be a quarter lot of
// cell 37.
constexpr int LOTS_END = 5 * Land::CELL_COUNT;

bool listed(const std::vector<int>& cells, int cell) {
  return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// Orders name whole cells, so one order covers every quarter lot of its cell. Entries without a
// cell list, or with non-numbers in it, are passed over.
bool order_covers(const Village& village, int tile) {
  if (!village.orders.is_array()) return false;
  for (const OrderRecord& order : village.orders) {
    const Value* cells = engine::find(order, "cells");
    if (!cells || !cells->is_array()) continue;
    for (const Value& c : *cells) {
      if (c.is_number() && c.get<int>() == tile) return true;
    }
  }
  return false;
}

// A kind not listed gives an empty text, which till_error hands on as "no objection". A deposit
// kind that is to block tilling needs its sentence here.
std::string resource_sentence(std::string_view kind) {
  if (kind == "weed") return engine::tr("TILL_CLEAR_WEED");
  if (kind == "outcrop") return engine::tr("TILL_CLEAR_ROCK");
  if (kind == "bush") return engine::tr("TILL_CLEAR_BUSH");
  if (kind == "tree" || kind == "bamboo") return engine::tr("TILL_CLEAR_TREE");
  return {};
}

// A plan without "effect" is a refusal: meal_offer and eat tell the two apart by that key.
Value message(std::string text) { return {{"message", std::move(text)}}; }

Value action(std::string_view effect, std::string_view motion, double cost) {
  return {{"effect", effect}, {"motion", motion}, {"cost", cost}};
}

// A crop missing from the variety table is shown by its raw key.
std::string crop_name(std::string_view crop) {
  const Crops::Variety* variety = Crops::variety(crop);
  return variety != nullptr ? variety->name : std::string(crop);
}

bool holds_water(const ItemPieceRecord& piece) { return engine::get_real(piece, "water") > 0.0; }

}  // namespace

std::string till_error(const Village& village, int site) {
  // Must stay first: the cell below indexes the ground table. Band 0 is refused because only
  // quarter lots can be tilled.
  if (site < Land::CELL_COUNT || site >= LOTS_END) return engine::tr("TILL_PICK_GROUND");
  const int tile = site % Land::CELL_COUNT;
  const int ground = village.land.ground[tile];
  if ((ground != Land::GRASS && ground != Land::EARTH) || listed(village.land.bridges, tile)) {
    return engine::tr("TILL_GRASS_OR_ROAD");
  }
  if (!village.land.lot_bank_clear(Land::lot_point(site), 0.18, -0.05, -0.16, 1)) {
    return engine::tr("TILL_RIVER_SLOPE");
  }
  // The building test concerns this lot, while walls and blocked ground count for the whole cell.
  if (village.building_at(site) >= 0 || listed(village.land.walls, tile) ||
      listed(village.land.blocked, tile)) {
    return engine::tr("TILL_OCCUPIED");
  }
  if (order_covers(village, tile)) return engine::tr("TILL_ORDER_PLANNED");
  if (is_stump(village, tile)) return engine::tr("TILL_DIG_STUMP");
  if (deposit_open(village, tile)) return resource_sentence(FieldNodes::kind_at(tile));
  return {};
}

}  // namespace vellmar

namespace vellmar::Homestead {

UsePlanRecord prepare_use(const Village& village, int site, const ItemPieceRecord& piece) {
  const PlayerRecord& p = village.player;
  if (engine::get_bool(p, "passed_out")) return Value::object();
  const std::string item = engine::get_text(piece, "item");
  // Food is settled before the site is checked, because eating passes -1 as the site.
  if (Rural::FOOD_ENERGY.contains(item)) {
    const bool full = engine::get_real(p, "stamina", max_stamina()) >= max_stamina();
    const bool healthy = engine::get_real(p, "hp", 100.0) >= 100.0;
    // Food that gives no health is refused once stamina is full; food that does is refused only
    // when health is full too. At full stamina and 80 health, the first is turned down and the
    // second eaten.
    if (full && (!Rural::FOOD_ENERGY.at(item).health || healthy)) {
      return message(engine::tr("FARM_FULL"));
    }
    return {{"effect", "eat"}};
  }
  if (site < 0 || site >= 5 * Land::CELL_COUNT) return Value::object();
  const BuildingRecord* field = village.house(site);
  const bool farm = field != nullptr && engine::get_text(*field, "kind") == "farm";
  const bool hoe = Rural::is_hoe(item);
  const bool can = item == "watering_can";
  const bool ripe = farm && Crops::ripe(*field);
  // Bare hand and hoe both harvest at the same cost; only the motion differs.
  if (ripe && (item.empty() || hoe)) return action("harvest", hoe ? "Hoe" : "PickUp", 2.0);
  // A ripe field answers every other item with the hint, the can included. A growing one lets only
  // the can through, so the hoe and seed branches below meet no planted field.
  if (ripe || (farm && !engine::get_text(*field, "crop").empty() && !can)) {
    return message(field_hint(village, *field));
  }
  if (hoe) {
    if (farm) return message(Crops::status(*field));
    // The reason is passed on as it stands; an empty one means the lot can be tilled.
    if (std::string reason = till_error(village, site); !reason.empty()) return message(reason);
    return action("till", "Hoe", 3.0);
  }
  if (item.starts_with("seed_")) {
    if (!farm || !engine::get_text(*field, "crop").empty()) {
      return message(engine::tr("FARM_SOW_EMPTY"));
    }
    // The season is checked for the crop the seed would yield on this day, not for the seed item.
    const std::string crop = Crops::next_from_seed(item, village.day, 0);
    if (!Crops::in_season(crop, village.day)) {
      return message(engine::format(engine::tr("FARM_SOW_SEASONS"),
                                    {crop_name(crop), Crops::season_text(crop)}));
    }
    return action("sow", "Sow", SOW_EFFORT);
  }
  if (can) {
    // Comes before the water check, so that an empty can may be filled here.
    if (village.land.ground[site % Land::CELL_COUNT] == Land::WATER) {
      return {{"effect", "refill"}, {"motion", "Refill"}};
    }
    if (!holds_water(piece)) {
      // The key goes along with the text so that a caller can recognise this case without
      // comparing translated words.
      return {{"key", "TOOL_REFILL_REQUIRED"}, {"message", engine::tr("TOOL_REFILL_REQUIRED")}};
    }
    if (!farm) return message(engine::tr("FARM_WATER_TARGET"));
    // Any moisture left refuses another watering, so neither water nor stamina is spent on a wet
    // field.
    if (engine::get_real(*field, "moisture") > 0.0) return message(Crops::status(*field));
    return action("water", "Water", 1.0);
  }
  // Only an unplanted field gets this far: other items receive its status, the bare hand an empty
  // plan.
  if (farm && !item.empty()) return message(field_hint(village, *field));
  return Value::object();
}

std::string field_hint(const Village& village, const BuildingRecord& field) {
  const std::string crop = engine::get_text(field, "crop");
  if (Crops::ripe(field)) {
    return engine::format(engine::tr("FARM_TAP_TO_PICK"), {crop_name(crop)});
  }
  std::string text = Crops::status(field);
  if (Crops::needs_water(field)) {
    const std::string hint = watering_hint(village);
    // "GUIDE_WATER" means the player can water right away, so nothing is added; any other key
    // names what is missing and goes on a second line.
    if (hint != "GUIDE_WATER") text += "\n" + engine::tr(hint);
  }
  return text;
}

std::string watering_hint(const Village& village) {
  const PlayerRecord& p = village.player;
  const ItemGridRecord& hotbar = p["hotbar"];
  const ItemPieceRecord* selected =
      Grid::at_cell(hotbar, {static_cast<int>(engine::get_int(p, "hotbar_slot")), 0});
  // A selected can decides alone: if it is empty the answer is to refill, even when another can on
  // the hotbar holds water.
  if (selected != nullptr && engine::get_text(*selected, "item") == "watering_can") {
    return holds_water(*selected) ? "GUIDE_WATER" : "TOOL_REFILL_REQUIRED";
  }
  bool cans = false;
  if (const Value* pieces = engine::find(hotbar, "pieces"); pieces && pieces->is_array()) {
    for (const ItemPieceRecord& piece : *pieces) {
      if (engine::get_text(piece, "item") != "watering_can") continue;
      // Among unselected cans one with water wins at once; empty ones are only remembered until
      // the whole bar has been searched.
      if (holds_water(piece)) return "GUIDE_WATER";
      cans = true;
    }
  }
  if (cans) return "TOOL_REFILL_REQUIRED";
  const Value* bag = engine::find(p, "bag");
  // The bag is asked only for the presence of a can, not for its water.
  return bag != nullptr && Grid::count(*bag, "watering_can") > 0 ? "GUIDE_EQUIP_CAN"
                                                                 : "GUIDE_TAKE_CAN";
}

int preferred_till_lot(const Village& village) {
  // A point off the map gives a negative lot and is skipped, so the rings may run past the edges.
  auto tillable = [&](MapPoint point) {
    const int lot = Land::quarter_at(point);
    return lot >= 0 && till_error(village, lot).empty() ? lot : -1;
  };
  if (const int lot = tillable(STARTER_TILL_SITE); lot >= 0) return lot;
  // Each ring lies half a map point further out, so twice the longer side is enough to cross the
  // map: a side of 20 gives 39 rings, reaching 19.5 points.
  const int rings = 2 * std::max(Land::W, Land::H) - 1;
  for (int r = 1; r <= rings; ++r) {
    for (int o = -r; o <= r; ++o) {
      // One point on each side of the square: top, bottom, left, right. For r = 1 and o = 0 these
      // are (0, -0.5), (0, 0.5), (-0.5, 0) and (0.5, 0). Corners come up twice, which changes
      // nothing. Within a ring the first tillable lot wins, not the one closest in a straight
      // line.
      const MapPoint steps[4] = {
          {0.5 * o, -0.5 * r}, {0.5 * o, 0.5 * r}, {-0.5 * r, 0.5 * o}, {0.5 * r, 0.5 * o}};
      for (const MapPoint step : steps) {
        const int lot = tillable({STARTER_TILL_SITE.x + step.x, STARTER_TILL_SITE.y + step.y});
        if (lot >= 0) return lot;
      }
    }
  }
  return -1;
}

}  // namespace vellmar::Homestead
