// The player's building by hand and field work, the harvest every field shares, and rest.
#include "game/vellmar/labour/player_fields.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/hash.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/construction/construction_orders.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/village/work_stances.hpp"
#include "game/vellmar/construction/construction_work.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/economy/practice.hpp"
#include "game/vellmar/village/village_weather.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/labour/station_hand.hpp"
#include "game/vellmar/stations/station_work.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/life/village_life.hpp"
#include "game/vellmar/village/village_news.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/activities/fields.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/data/result.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar {
namespace {

using engine::get_bool;
using engine::get_int;
using engine::get_real;
using engine::get_text;
using engine::Value;

// The seed item sow falls back on when the crop's own seed is not carried. What it grows into is
// picked by Crops::next_from_seed, so the planted crop may differ from the one asked for.
constexpr std::string_view WILD_SEED = "seed_wild";

// Exact match against Village::WALKABLE_PROJECTS. For these kinds player_build_problem skips the
// rule that the player must stand off the order's cells.
bool walkable_while_built(std::string_view kind) {
  for (std::string_view k : Village::WALKABLE_PROJECTS) {
    if (k == kind) return true;
  }
  return false;
}

// Cells are compared as doubles, so a stored 12.0 matches cell 12. A missing "cells", or one that
// is no array, lists nothing, and entries that are not numbers are passed over.
bool lists(const OrderRecord& order, int cell) {
  const Value* cells = engine::find(order, "cells");
  if (cells == nullptr || !cells->is_array()) return false;
  for (const Value& c : *cells) {
    if (c.is_number() && c.get<double>() == cell) return true;
  }
  return false;
}

// The site whose building record is this very field, or -1.
int site_of(const Village& village, const BuildingRecord& field) {
  if (!village.houses.is_object()) return -1;
  for (auto it = village.houses.begin(); it != village.houses.end(); ++it) {
    // Addresses are compared, not contents: two farms with equal data stay distinct, and a copy of
    // a record is not found. The key is parsed only once its record has matched.
    if (&it.value() == &field) return std::stoi(it.key());
  }
  return -1;
}

// Gives nullptr both for an empty site and for a building of another kind, so callers test one
// pointer.
BuildingRecord* farm(Village& village, int site) {
  BuildingRecord* field = village.house(site);
  return field != nullptr && get_text(*field, "kind") == "farm" ? field : nullptr;
}

}  // namespace

std::string player_build_problem(const Village& village, const OrderRecord& order) {
  const std::string kind = get_text(order, "kind");
  const int anchor = static_cast<int>(get_int(order, "anchor", -1));
  // Only a market asks for a berth at its anchor; a negative answer refuses the work.
  if (kind == "market" && Harbor::berth(village, anchor) < 0) return engine::tr("BUILD_DOCK_CUT_OFF");
  const MapPoint me{get_real(village.player, "x"), get_real(village.player, "y")};
  // A locker is judged by distance to its lot point and never reaches the cell test below. A
  // player 0.3 and 0.1 away along the axes is at about 0.32 and is refused; at 0.3 and 0.2 the
  // distance is about 0.36 and work may go on.
  if (kind == "locker") {
    const MapPoint chest = Land::lot_point(anchor);
    if (std::hypot(me.x - chest.x, me.y - chest.y) < 0.33) return engine::tr("BUILD_STAND_BESIDE_SITE");
  } else if (!walkable_while_built(kind) && lists(order, current(village, village.player))) {
    return engine::tr("BUILD_STAND_BESIDE_SITE");
  }
  const std::int64_t wood = get_int(order, "wood");
  const std::int64_t rock = get_int(order, "rock");
  // These are the amounts the order still owes. With both at zero the stock is not asked at all,
  // and otherwise one short material is enough to refuse: owing 5 wood with 4 in stock fails
  // whatever the rock.
  if ((wood > 0 || rock > 0) &&
      (construction_stock(village, "wood") < wood || construction_stock(village, "rock") < rock)) {
    return engine::format(engine::tr("BUILD_OLD_WORK_SHORT"), {wood, rock});
  }
  return "";
}

std::string player_build(Village& village, const OrderRecord& order, double seconds) {
  // A bad step length would give stamina back rather than spend it.
  if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
  // Work on the village's own record of the order, whatever copy the caller holds.
  const std::int64_t id = get_int(order, "id", -1);
  OrderRecord* own = find_order(village, id);
  if (own == nullptr) return "";
  // Checked before stamina or material is touched, so a refusal costs the player nothing.
  std::string problem = player_build_problem(village, *own);
  if (!problem.empty()) return problem;
  if (!exert_construction(village, seconds)) return engine::tr("TOOL_PASSED_OUT");
  // The whole debt is paid on the first stretch of work and then zeroed. An order owing 6 wood
  // spends 6 now; the next call finds 0, spends nothing and passes the stock check. The has test
  // keeps a missing key from being added to the record.
  for (const char* item : {"wood", "rock"}) {
    const std::int64_t owed = get_int(*own, item);
    if (owed > 0) spend_construction_material(village, item, static_cast<int>(owed));
    if (engine::has(*own, item)) (*own)[item] = 0;
  }
  // This may remove the order from the village, so `own` must not be read after it. The id saved
  // above is what finds the order again.
  advance_project(village, *own, current(village, village.player), seconds);
  // A completed order has left the orders; its news is then the latest entry.
  if (const OrderRecord* open = find_order(village, id)) return project_progress(*open);
  return News::body(village.report_line);
}

// Guards the seconds itself because the hand work at stations calls it directly, not only
// player_build. NaN, infinite and negative lengths count as 0. With an effort of 2 and 0.5 stamina
// per effort, 3 seconds ask for 3 stamina.
bool exert_construction(Village& village, double seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
  const auto& cfg = ConfigDB::cfg();
  return Homestead::exert(village.player,
                          seconds * cfg.construction_effort * cfg.stamina_per_effort);
}

void plant_field(Village& village, BuildingRecord& field, std::string_view crop, int site) {
  // The lookup goes by address, so the caller must pass the village's own record; for a copy the
  // site stays -1.
  if (site < 0) site = site_of(village, field);
  // Has to be read before the new crop is written below, or the field would never look bare.
  const bool unplanted = get_text(field, "crop").empty();
  const Value* batch = engine::find(field, "batch");
  // A batch counts as sowing work only while the field has no crop; on a planted field it gives no
  // seed back.
  const bool sowing_batch = unplanted && batch != nullptr && batch->is_object() && !batch->empty();
  if (engine::has(field, "seed_trip") || sowing_batch) Fields::return_seed(village, site, field);
  field.erase("hand_day");
  field["crop"] = std::string(crop);
  const PlayerRecord& p = village.player;
  // The flag on the player lets this happen once. The crop tested is the one really planted, so
  // wheat that came up from a wild seed qualifies too.
  if (crop == "wheat" && get_text(p, "training") == "guided" && get_int(p, "harvested") == 0 &&
      !get_bool(p, "tutorial_wheat_sown") && Calendar::season(village.day) == 0) {
    village.player["tutorial_wheat_sown"] = true;
    field["tutorial_wheat"] = true;
  }
}

Result sow(Village& village, int site, std::string_view crop) {
  BuildingRecord* field = farm(village, site);
  const Crops::Variety* variety = Crops::variety(crop);
  // Three cases share one refusal without a message key: no farm at the site, a crop already
  // standing, and an unknown crop.
  if (field == nullptr || !get_text(*field, "crop").empty() || variety == nullptr) {
    return Result(false);
  }
  // The season is tested for the crop asked for, before seeds are looked at. A crop out of season
  // is therefore refused even when a wild seed is carried.
  if (!Crops::in_season(crop, village.day)) {
    return Result(false, "CROP_NOT_IN_SEASON", {variety->name});
  }
  std::string seed = "seed_" + std::string(crop);
  std::string planted(crop);
  PlayerRecord& p = village.player;
  if (Pack::carried(p["bag"], p["hotbar"], seed) <= 0) {
    if (Pack::carried(p["bag"], p["hotbar"], WILD_SEED) <= 0) {
      return Result(false, "CROP_NEEDS_SEED");
    }
    seed = WILD_SEED;
    // The roll depends only on the weather seed, the site and the day, so trying again on the same
    // lot on the same day gives the same roll.
    const std::uint32_t roll =
        engine::stable_hash_of({Value(village.weather_seed), Value(site), Value(village.day)});
    planted = Crops::next_from_seed(seed, village.day, roll);
  }
  // Comes before the seed is taken, so a player too exhausted to sow keeps the seed.
  if (!Homestead::exert(p, Skills::effort(p, "farm", Homestead::SOW_EFFORT))) {
    return Result(false, "WORK_EXHAUSTED");
  }
  Pack::take_carried(p["bag"], p["hotbar"], seed, 1);
  ++village.inventory_revision;
  plant_field(village, *field, planted, site);
  if (seed == WILD_SEED) (*field)["wild_seed"] = true;
  const bool raining = precipitation_strength(village) > 0.0;
  // Looked up again because a wild seed may have changed the crop; the message names what was
  // planted, or the raw crop id if it has no variety.
  const Crops::Variety* grown = Crops::variety(planted);
  const std::string name = grown != nullptr ? grown->name : planted;
  if (planted == "rice") {
    // Nearby water or rain wets the plot, but the message and the growing days follow the water
    // alone. Rice sown in rain away from water is watered and still answers "RICE_PLOT_DRY".
    const bool by_water = rice_by_water(village, site);
    if (by_water || raining) (*field)["moisture"] = Crops::WATERED;
    return Result(true, by_water ? "RICE_PLOT_WET" : "RICE_PLOT_DRY",
                  {Crops::days("rice", by_water)});
  }
  if (raining) {
    (*field)["moisture"] = Crops::WATERED;
    return Result(true, "CROP_SOWN_WET", {name});
  }
  return Result(true, "CROP_SOWN_DRY", {name});
}

std::string player_harvest(Village& village, int site) {
  BuildingRecord* field = farm(village, site);
  if (field == nullptr || !Crops::ripe(*field)) return "";
  const Crops::Variety* variety = Crops::variety(get_text(*field, "crop"));
  if (variety == nullptr) return "";
  // Read before the harvest; nothing below looks at the field record again.
  const std::string product = variety->product;
  // The remainder gives the map cell beneath the lot: if CELL_COUNT were 1000, site 2007 would lie
  // over cell 7.
  harvest_field(village, *field, site, site % Land::CELL_COUNT, true);
  Skills::gain(village, "farm", 8);
  // The harvest may have changed the houses: the field is looked up again by its site.
  Economy::practice(village, site);
  Economy::award(village, "crop_" + product);
  // A count above zero also ends the chance of tutorial wheat in plant_field.
  village.player["harvested"] = get_int(village.player, "harvested") + 1;
  return engine::format(engine::tr("FARM_HARVEST_RECEIPT"), {Economy::result_name(product)});
}

void rest(Village& village, ResidentRecord& resident, double seconds) {
  VillageLife::of(village).stroll(village, resident, seconds);
}

}  // namespace vellmar
