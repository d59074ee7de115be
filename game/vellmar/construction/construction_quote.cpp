// Construction quotes, first-build prices, required work and the unlock tiers of the catalogue.
#include "game/vellmar/construction/construction_quote.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/translation.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/config_rows.hpp"
#include "game/vellmar/activities/hunter.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/village/work_stances.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

// Prices construction, tells how much work an order needs and decides which kinds are open for
// building. A quote starts from the catalogue row times the units, may then take first-build
// values, and is weighed against copper and stock by check_construction_budget. The progress texts
// read the order record rather than a new quote, so a duration stored in the order holds even if
// prices change later. Unlocking combines the tier lists with standing buildings, pending orders
// and the village's progress. The functions take the village as const and leave it unchanged.
template <std::size_t N>
bool among(const std::array<std::string_view, N>& list, std::string_view kind) {
  return std::find(list.begin(), list.end(), kind) != list.end();
}

constexpr std::array<std::string_view, 5> SECOND_TIER = {"market", "home", "bridge", "ditch",
                                                         "fill"};
constexpr std::array<std::string_view, 7> THIRD_TIER = {
    "timber", "quarry", "pasture", "stone", "arch", "water_pestle", "irrigator"};
constexpr std::array<std::string_view, 9> FOURTH_TIER = {
    "weaver", "workshop", "kiln", "smith", "mine", "freight", "clinic", "inn", "restaurant"};

// An orders value that is not an array counts as no orders, so the callers need no check of their
// own.
bool has_order(const Village& village, std::string_view kind) {
  if (!village.orders.is_array()) return false;
  return std::any_of(village.orders.begin(), village.orders.end(),
                     [&](const OrderRecord& o) { return engine::get_text(o, "kind") == kind; });
}

bool stands(const Village& village, std::string_view kind) { return !village.sites(kind).empty(); }

int residents(const Village& village) {
  return village.people.is_array() ? static_cast<int>(village.people.size()) : 0;
}

// The first building of a kind takes the first-build prices of the building table.
bool first_of_kind(const Village& village, std::string_view kind) {
  // A pending order counts like a standing building, so a second farm ordered before the first is
  // finished is quoted at the normal price.
  if (kind == "farm") return !stands(village, "farm") && !has_order(village, "farm");
  // Homes go by the player's settlement_open flag, not by whether a home stands; a pending home
  // order ends the first-build price as well.
  if (kind == "home") {
    return !engine::get_bool(village.player, "settlement_open") && !has_order(village, "home");
  }
  if (kind == "market") return village.MARKET < 0 && !has_order(village, "market");
  if (kind == "canteen") return !stands(village, "canteen") && !has_order(village, "canteen");
  return false;
}

}  // namespace

engine::Value ConstructionQuoteRecord::to_value() const {
  return {{"cost", cost}, {"wood", wood}, {"rock", rock}, {"duration", duration}};
}

bool is_road_kind(std::string_view kind) {
  return std::find(Village::ROAD_KINDS.begin(), Village::ROAD_KINDS.end(), kind) !=
         Village::ROAD_KINDS.end();
}

bool is_span_kind(std::string_view kind) {
  return is_road_kind(kind) || kind == "bridge" || kind == "arch";
}

// Later steps overwrite earlier ones: catalogue price, then duration by kind, then first-build
// values, then the free first home. A kind without a catalogue row keeps zero prices but still
// gets a duration.
ConstructionQuoteRecord construction_quote(const Village& village, std::string_view kind,
                                           int units) {
  ConstructionQuoteRecord quote;
  const auto& build = Catalog::BUILD();
  if (const auto row = build.find(kind); row != build.end()) {
    quote.cost = row->second.cost * units;
    quote.wood = row->second.wood * units;
    quote.rock = row->second.rock * units;
  }
  // The default when no rule below applies: 3 units take 5.5 seconds.
  quote.duration = 2.5 + units;
  if (const auto days = Catalog::BUILD_DAYS.find(kind);
      days != Catalog::BUILD_DAYS.end() && days->second > 0.0) {
    // A positive day count replaces the per-unit time altogether, whatever the units, and is held
    // between 8 and 70 seconds: 1 day gives 6 and is raised to 8, 2 days give 12, 12 days give 72
    // and are cut to 70.
    quote.duration = std::clamp(days->second * 6.0, 8.0, 70.0);
  } else if (kind == "bridge") {
    quote.duration = 6.0 * units;
  } else if (kind == "arch") {
    quote.duration = 10.0 * units;
  }
  if (!first_of_kind(village, kind)) return quote;
  if (const VlBuilding* row = ConfigDB::tables().tbBuilding.get_item(kind); row != nullptr) {
    // A negative table value leaves the catalogue amount in place, while 0 is a real price of
    // nothing. These values are totals and are not multiplied by units.
    if (row->first_cost >= 0) quote.cost = row->first_cost;
    if (row->first_wood >= 0) quote.wood = row->first_wood;
    if (row->first_rock >= 0) quote.rock = row->first_rock;
    if (row->first_work_seconds > 0.0) quote.duration = row->first_work_seconds;
  }
  // Comes after the table so that it wins over the first-build values. Both conditions are needed:
  // a household that is available but not yet invited pays the first-build price.
  if (kind == "home" && Residents::first_household_available(village) &&
      engine::get_bool(village.player, "first_household_invited")) {
    quote = {0, 0, 0, 12.0};
  }
  return quote;
}

// Without a numeric duration the cells decide: an order with 3 cells needs 5.5 seconds, and one
// without a cell array needs 2.5.
double required_work(const OrderRecord& order) {
  if (const engine::Value* d = engine::find(order, "duration");
      d != nullptr && engine::is_number(*d)) {
    return engine::to_real(*d);
  }
  const engine::Value* cells = engine::find(order, "cells");
  return 2.5 + (cells != nullptr && cells->is_array() ? static_cast<double>(cells->size()) : 0.0);
}

std::string work_time(double seconds) {
  // A NaN or infinite value shows as 0, because converting it to an integer would be undefined.
  // Rounding up keeps 0.2 seconds left from reading as 0.
  const double shown = std::isfinite(seconds) ? std::max(0.0, std::ceil(seconds)) : 0.0;
  return engine::format(engine::tr("BUILD_TIME_SECONDS"), {static_cast<std::int64_t>(shown)});
}

// With 10 seconds needed and 4.5 done this shows 45 percent and 6 seconds left. Work beyond the
// need shows 100 percent and 0 seconds, since the share is clamped here and the time in work_time.
std::string project_progress(const OrderRecord& order) {
  const double need = required_work(order);
  const double done = engine::get_real(order, "work");
  // An order that needs no work counts as complete, which also avoids dividing by zero.
  const double share = need > 0.0 ? 100.0 * done / need : 100.0;
  // Truncating instead of rounding keeps 99.9 percent from showing as 100 before the work is done.
  const auto percent = static_cast<std::int64_t>(std::clamp(std::trunc(share), 0.0, 100.0));
  return engine::format(engine::tr("GOV_PROJECT_PROGRESS"), {percent, work_time(need - done)});
}

// The first rule that applies answers, so the order of the tests matters. A kind missing from the
// catalogue is refused before any achievement is looked at.
bool building_unlocked(const Village& village, std::string_view kind) {
  if (!Catalog::BUILD().count(kind)) return false;
  if (Economy::achieved(village, "built_" + std::string(kind))) return true;
  // The armory is settled before the training test, so skipping the training does not open it; it
  // takes a defense that is due or an armory already standing. A pending order alone does not
  // count here.
  if (kind == "armory") {
    const engine::Value* defense = engine::find(village.player, "defense");
    return (defense != nullptr && engine::get_int(*defense, "due") > 0) ||
           stands(village, "armory");
  }
  // Keeps a kind open once it stands or is ordered, even if the condition that opened its tier no
  // longer holds.
  if (engine::get_text(village.player, "training") == "skip" || stands(village, kind) ||
      has_order(village, kind)) {
    return true;
  }
  if (kind == "warehouse" || kind == "locker" || kind == "earth") return true;
  // Lets the first household's home through before the second tier's conditions are tested.
  if (kind == "home" && Residents::first_household_available(village)) return true;
  if (among(SECOND_TIER, kind)) {
    return stands(village, "warehouse") || Quests::count(village, "fresh_wood") > 0 ||
           engine::get_bool(village.player, "visited_town") || village.day >= 2;
  }
  if (among(THIRD_TIER, kind)) {
    return engine::get_int(village.player, "harvested") > 0 || residents(village) > 0 ||
           Economy::achieved(village, "first_sale") || stands(village, "home") ||
           village.MARKET >= 0;
  }
  if (among(FOURTH_TIER, kind)) {
    return stands(village, "pasture") || stands(village, "quarry") || stands(village, "timber") ||
           Hunter::unlocked(village) || Quests::count(village, "first_copper") > 0 ||
           Quests::has_mail(village, "copper_lesson") || residents(village) >= 2;
  }
  // Catalogue kinds in none of the tier lists are open from the start.
  return true;
}

int project_units(std::string_view kind, const std::vector<int>& cells) {
  return is_span_kind(kind) ? static_cast<int>(cells.size()) : 1;
}

// Copper is tested first and alone, so a village short of both copper and wood hears about the
// copper only. Wood and rock shortages are gathered into one message.
Result check_construction_budget(const Village& village, const ConstructionQuoteRecord& bill) {
  if (village.copper < bill.cost) return Result(false, "BUILD_COST", {bill.cost});
  std::string lines;
  for (const auto& [item, amount, shop] : {std::tuple{"wood", bill.wood, "SHOP_TIMBER_NAME"},
                                           {"rock", bill.rock, "SHOP_POTTERY_NAME"}}) {
    // Holds the missing part, not the full price: a bill of 12 wood with 9 in stock reports 3.
    // Zero or less means there is enough.
    const std::int64_t short_by = amount - construction_stock(village, item);
    if (short_by <= 0) continue;
    if (!lines.empty()) lines += engine::tr("BUILD_MATERIAL_SEPARATOR");
    lines += engine::format(engine::tr("BUILD_MATERIAL_AMOUNT"),
                            {row_text(find_row("item", item)), short_by, engine::tr(shop)});
  }
  if (!lines.empty()) return Result(false, "BUILD_MATERIAL_SHORT", {lines});
  return Result(true);
}

}  // namespace vellmar
