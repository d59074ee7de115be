// The harvest of a ripe field (quality stars, provenance, the bag and the drop cell, regrowth)
// and the watering of a dry one.
#include "game/vellmar/activities/field_harvest.hpp"

#include <string>

#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::get_text;
using engine::Value;

// The harvest's stars: 3 only from farming level 8, 2 from level 4, 1 by a chance that grows with
// the level; one roll per field and day, so a reloaded village harvests the same quality.
int stars_for(const Village& village, int site, int level) {
  return Skills::crop_quality(village.weather_seed, village.day, site, level);
}

}  // namespace

void harvest_field(Village& village, BuildingRecord& field, int site, int drop_cell, bool personal,
                   int worker_level) {
  if (!Crops::ripe(field)) return;
  const Crops::Variety* variety = Crops::variety(get_text(field, "crop"));
  if (variety == nullptr) return;  // a crop the tables no longer know yields nothing to name
  if (personal) {
    const Value* batch = engine::find(field, "batch");
    if (batch != nullptr && batch->is_object() && !batch->empty()) Economy::finish_batch(field);
    field["hand_day"] = village.day;
  }
  const std::string product = variety->product;
  const int level = personal ? Skills::level(village.player, "farm") : worker_level;
  Value source = Value::object();
  const int stars = stars_for(village, site, level);
  if (stars > 0) source["stars"] = stars;
  int harvest_site = -1;
  bool recovery = false;
  if (product == "paddy") {
    harvest_site = site;
    recovery =
        village.wave == static_cast<std::int64_t>(Catalog::RAIDS.size()) && village.battle <= 0.0;
    source["harvest_site"] = site;
    if (recovery) source["recovery_harvest"] = true;
  }
  int left = variety->yield;
  if (personal) {
    Quests::record(village, "fresh_" + product, variety->yield);
    while (left > 0 && player_add_item(village, product, source)) --left;
  }
  drop_goods(village, drop_cell, product, left, site, recovery, harvest_site, Value::object(),
             source);
  if (variety->regrow > 0) {
    field["growth"] = 0.0;
    field["regrowing"] = true;
  } else {
    Crops::clear(field, true);
  }
  village.food_grown = true;
  if (!personal) {
    const Cell c = Land::cell(drop_cell);
    village.labor_contact.emit("harvest", site, MapPoint{double(c.x), double(c.y)});
  }
}

std::string water_field(Village& village, int site) {
  BuildingRecord* field = village.house(site);
  if (field == nullptr || get_text(*field, "kind") != "farm" || !Crops::needs_water(*field)) {
    return "";
  }
  (*field)["moisture"] = Crops::WATERED;
  return "这格田已浇水。";
}

}  // namespace vellmar
