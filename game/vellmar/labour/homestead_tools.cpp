// Homestead: the effects of the field tools and of eating from the hotbar, with their stamina.
#include "game/vellmar/labour/homestead_tools.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/hash.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/labour/player_fields.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_weather.hpp"

namespace vellmar::Homestead {
namespace {

using engine::Value;

constexpr std::string_view WILD_SEED = "seed_wild";

// The step only ever rises: a player at step 4 who tills another lot stays at 4, not back at 2.
void raise_guide(PlayerRecord& player, std::int64_t step) {
  player["guide_step"] = std::max(step, engine::get_int(player, "guide_step"));
}

// A tilled field with nothing sown has an empty crop and does not count.
bool any_crop(const Village& village) {
  if (!village.houses.is_object()) return false;
  for (const auto& [site, house] : village.houses.items()) {
    if (engine::get_text(house, "kind") == "farm" && !engine::get_text(house, "crop").empty()) {
      return true;
    }
  }
  return false;
}

// The crop a seed sown now gives: the guided first spring's wild seed is wheat; otherwise the
// seed's own crop, a wild one rolled by the village, the lot and the day.
std::string sown_crop(const Village& village, int site, std::string_view seed) {
  // All the conditions must hold together: once something has been harvested or another crop
  // stands, a wild seed is rolled even on these first days.
  if (seed == WILD_SEED && Calendar::season(village.day) == 0 && village.day <= 2 &&
      engine::get_int(village.player, "harvested") == 0 && !any_crop(village)) {
    return "wheat";
  }
  // The roll depends only on the village's weather seed, the lot and the day, so trying the same
  // lot again on the same day gives the same roll.
  const std::uint32_t roll =
      engine::stable_hash_of({Value(village.weather_seed), Value(site), Value(village.day)});
  return Crops::next_from_seed(seed, village.day, roll);
}

// A crop without a known variety is shown by its id.
std::string crop_name(std::string_view crop) {
  const Crops::Variety* variety = Crops::variety(crop);
  return variety != nullptr ? variety->name : std::string(crop);
}

// The site must already hold a field. The crop is chosen before planting, because any_crop would
// otherwise find the new crop itself and the guided wheat would never come up.
std::string sow(Village& village, int site, ItemPieceRecord* own, std::string_view seed) {
  BuildingRecord& field = *village.house(site);
  const std::string crop = sown_crop(village, site, seed);
  plant_field(village, field, crop, site);
  if (seed == WILD_SEED) field["wild_seed"] = true;
  village.field_contact("sow", site);
  // Rain, or water near enough for rice, does the watering: the field starts at full moisture and
  // the guide goes straight to step 4, the step that watering by hand reaches. A dry sowing stops
  // at 3.
  const bool wet =
      precipitation_strength(village) > 0.0 || (crop == "rice" && rice_by_water(village, site));
  if (wet) field["moisture"] = Crops::WATERED;
  // One unit is taken from the hotbar's own piece, found by its id, and not from the copy the
  // caller passed in.
  if (own != nullptr) {
    Grid::take_units(village.player["hotbar"], static_cast<int>(engine::get_int(*own, "id")), 1);
  }
  ++village.inventory_revision;
  raise_guide(village.player, wet ? 4 : 3);
  Skills::gain(village, "farm", 2);
  if (crop == "rice") return rice_plot_hint(village, site);
  return engine::format(engine::tr("FARM_SOWN"), {crop_name(crop)});
}

}  // namespace

// The plan from prepare_use decides what the piece would do on this lot. Only when that matches
// the wanted effect is stamina spent, and only then is the effect carried out; otherwise the
// plan's key or message is the answer.
ToolAnswer apply_tool(Village& village, int site, const ItemPieceRecord& piece,
                      std::string_view effect) {
  const UsePlanRecord plan = prepare_use(village, site, piece);
  if (engine::get_text(plan, "effect") != effect) {
    if (const std::string key = engine::get_text(plan, "key"); !key.empty()) {
      return Result(false, key);
    }
    return engine::get_text(plan, "message");
  }
  const std::string item = engine::get_text(piece, "item");
  PlayerRecord& player = village.player;
  // A plan without a numeric cost uses no stamina.
  if (const Value* cost = engine::find(plan, "cost"); cost != nullptr && cost->is_number()) {
    const double base = Rural::field_cost(cost->get<double>(), Rural::tier(item));
    // The effort is paid before anything else, so a player who cannot manage it leaves the field
    // and the piece as they were.
    if (!exert(player, Skills::effort(player, "farm", base))) {
      return Result(false, "TOOL_PASSED_OUT");
    }
  }
  // The hotbar's own piece, which the effect changes.
  ItemPieceRecord* own =
      Grid::find_piece(player["hotbar"], static_cast<int>(engine::get_int(piece, "id", -1)));
  // The id may by now belong to another item. That piece must not lose seeds or water, so it is
  // treated as not found.
  if (own != nullptr && engine::get_text(*own, "item") != item) own = nullptr;
  if (effect == "eat") return eat(village, player["hotbar"], piece);
  if (effect == "harvest") {
    village.field_contact("harvest", site);
    return player_harvest(village, site);
  }
  // Tilling puts up the "farm" house that sowing and watering later look up on this lot, so it has
  // to come before them.
  if (effect == "till") {
    village.add_house(site, "farm");
    village.field_contact("till", site);
    Skills::gain(village, "farm", 2);
    raise_guide(village.player, 2);
    return engine::tr("FARM_TILLED");
  }
  if (effect == "sow") return sow(village, site, own, item);
  // The can is set to its capacity whatever was left in it, so refilling a half-full one does not
  // add up.
  if (effect == "refill") {
    if (own != nullptr) (*own)["water"] = can_capacity();
    village.field_contact("refill", site);
    ++village.inventory_revision;
    return engine::tr("FARM_CAN_FULL");
  }
  if (effect == "water") {
    std::int64_t left = 0;
    if (own != nullptr) {
      // Each watering uses one measure and the level never drops below zero: a can at 1 goes to 0,
      // and the answer is then "TOOL_WATERED_EMPTY", though the field is still watered.
      left = std::max<std::int64_t>(0, engine::get_int(*own, "water") - 1);
      (*own)["water"] = left;
    }
    village.field_contact("water", site);
    (*village.house(site))["moisture"] = Crops::WATERED;
    ++village.inventory_revision;
    raise_guide(village.player, 4);
    return Result(true, left <= 0 ? "TOOL_WATERED_EMPTY" : "TOOL_WATERED");
  }
  // Reached when the plan agrees with an effect that has no branch above.
  return std::string();
}

// For callers that only show text: a Result is turned into its message and a plain string passes
// through, so whether the use succeeded can no longer be told from the answer.
std::string apply_use(Village& village, int site, const ItemPieceRecord& piece,
                      std::string_view effect) {
  const ToolAnswer answer = apply_tool(village, site, piece, effect);
  if (const Result* result = std::get_if<Result>(&answer)) return result->message();
  return std::get<std::string>(answer);
}

}  // namespace vellmar::Homestead
